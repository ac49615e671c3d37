#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Transform.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

// A type outside the component tree that some components also are.
struct Tagged {
    virtual ~Tagged() = default;
    int mark = 0;
};

class Base : public Component {
protected:
    bool WantsFrameCalls() const override { return false; }
};
class Derived : public Base {};
class Other : public Component {};
class TaggedOther : public Other, public Tagged {};
class Late : public Component {};

class Touchy : public Component {
protected:
    void OnTriggerEnter(Collider*) override {}
};
class TouchyChild : public Touchy {};
class Hidden : public Component {
private:
    void OnCollisionStay(const Collision&) override {}
};

static_assert(!HearsContacts<Base>() && !HearsContacts<Derived>() && !HearsContacts<Other>());
static_assert(HearsContacts<Touchy>() && HearsContacts<TouchyChild>() && HearsContacts<Hidden>());

// What a walk of every object of the loaded scenes, kept ones last, finds.
template <class T>
std::vector<T*> Walked(Application& app, bool includeInactive) {
    std::vector<T*> out;
    for (Scene* scene : {&app.Scenes().ActiveScene(), &app.Scenes().KeptScene()})
        for (const auto& object : scene->Objects()) {
            if (!object || object->IsDestroying() || (!includeInactive && !object->ActiveInHierarchy()))
                continue;
            for (const auto& c : object->Components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    return out;
}

template <class T>
void ExpectLikeAWalk(Application& app, const std::string& when) {
    for (bool inactive : {false, true}) {
        const auto walked = Walked<T>(app, inactive);
        EXPECT_EQ(GameObject::FindObjectsOfType<T>(inactive), walked) << when << ", inactive " << inactive;
        EXPECT_EQ(GameObject::FindObjectOfType<T>(inactive), walked.empty() ? nullptr : walked.front())
            << when << ", inactive " << inactive;
    }
}

void ExpectAllLikeAWalk(Application& app, const std::string& when) {
    ExpectLikeAWalk<Base>(app, when);
    ExpectLikeAWalk<Derived>(app, when);
    ExpectLikeAWalk<Other>(app, when);
    ExpectLikeAWalk<Tagged>(app, when);
    ExpectLikeAWalk<Late>(app, when);
    ExpectLikeAWalk<Component>(app, when);
}

}  // namespace

// The searches by type answer in the order a walk of the scenes gives, through every change a scene sees:
// objects made, parented, kept across a load, deactivated, marked for destruction, components added
// after a first search and removed again, a type whose every instance went and came back.
TEST(EngineLookups, SearchesByTypeFindWhatAWalkOfTheScenesFinds) {
    Application app;
    Application::Scope scope(app);
    app.Scenes().Register(0, "Next", [](Scene&) {
        auto* fresh = GameObject::Create("fresh");
        fresh->AddComponent<Derived>();
        fresh->AddComponent<TaggedOther>();
    });

    auto* a = GameObject::Create("a");
    a->AddComponent<Derived>();
    a->AddComponent<Base>();
    auto* b = GameObject::Create("b");
    b->AddComponent<TaggedOther>();
    b->AddComponent<Other>();
    auto* child = GameObject::Create("child");
    child->transform()->SetParent(b->transform());
    child->AddComponent<Base>();
    ExpectAllLikeAWalk(app, "made");

    // Kept objects come after the active scene's, whatever their age.
    Object::DontDestroyOnLoad(a);
    auto* c = GameObject::Create("c");
    c->AddComponent<Derived>();
    ExpectAllLikeAWalk(app, "one kept");

    b->SetActive(false);
    ExpectAllLikeAWalk(app, "a parent inactive");
    b->SetActive(true);

    auto* late = c->AddComponent<Late>();
    ExpectAllLikeAWalk(app, "a type seen after the first search");
    Object::DestroyImmediate(late);
    ExpectAllLikeAWalk(app, "its only instance gone");
    c->AddComponent<Late>();
    ExpectAllLikeAWalk(app, "and back");

    Object::Destroy(c);
    ExpectAllLikeAWalk(app, "an object marked for destruction");
    app.Step(1.0 / 60);
    ExpectAllLikeAWalk(app, "and destroyed");

    ASSERT_TRUE(app.Scenes().LoadScene("Next"));
    ExpectAllLikeAWalk(app, "after a load");
    EXPECT_EQ(GameObject::FindObjectsOfType<Derived>().size(), 2u);
    EXPECT_EQ(GameObject::FindObjectOfType<Tagged>()->mark, 0);
}

// On one object: the first component that is of the type, a subclass ahead of the type itself, and the
// exact type alone when asked for.
TEST(EngineLookups, ComponentsOfOneObjectInTheirOrder) {
    Application app;
    Application::Scope scope(app);
    auto* go = GameObject::Create("go");
    auto* derived = go->AddComponent<Derived>();
    auto* base = go->AddComponent<Base>();
    auto* tagged = go->AddComponent<TaggedOther>();

    EXPECT_EQ(go->GetComponent<Base>(), derived);
    EXPECT_EQ(go->GetComponentExact<Base>(), base);
    EXPECT_EQ(go->GetComponents<Base>(), (std::vector<Base*>{derived, base}));
    EXPECT_EQ(go->GetComponent<Tagged>(), static_cast<Tagged*>(tagged));
    EXPECT_EQ(go->GetComponent<Other>(), tagged);
    EXPECT_EQ(go->GetComponent<Late>(), nullptr);
    EXPECT_EQ(go->GetComponent<Transform>(), go->transform());

    Object::DestroyImmediate(derived);
    EXPECT_EQ(go->GetComponent<Base>(), base);
    EXPECT_EQ(go->GetComponents<Component>().size(), 3u);
}

// Objects count the components that answer contacts, so contacts can pass the others by.
TEST(EngineLookups, ObjectsCountTheirContactListeners) {
    Application app;
    Application::Scope scope(app);
    auto* go = GameObject::Create("go");
    go->AddComponent<Base>();
    EXPECT_EQ(go->ContactListeners(), 0);
    auto* touchy = go->AddComponent<TouchyChild>();
    go->AddComponent<Hidden>();
    EXPECT_EQ(go->ContactListeners(), 2);
    Object::DestroyImmediate(touchy);
    EXPECT_EQ(go->ContactListeners(), 1);
}

}  // namespace Quornix::Testing
