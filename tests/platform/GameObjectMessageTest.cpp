/*
 * Sends messages to objects whose components destroy their own object or a child while the message
 * is being handled. The send has to go on without touching what has just gone, and the results are
 * looked up by name because the pointers may dangle.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

// Destroys a chosen object at once when it hears the message.
class Destroyer : public Component {
public:
    GameObject* victim = nullptr;
    int heard = 0;
    bool OnMessage(std::string_view, const std::any&) override {
        ++heard;
        // The member is emptied before the destruction, since the victim may own this very
        // component; writing to it afterwards would touch freed memory.
        if (victim) Object::DestroyImmediate(std::exchange(victim, nullptr));
        return true;
    }
};

TEST(GameObjectMessages, AReceiverThatDestroysItsObjectEndsTheSendSafely) {
    Application app;
    Destroyer* second = nullptr;
    GameObject* go = GameObject::Build("Target", [&](GameObject& o) {
        // The first receiver's victim is its own object, so both components vanish while the send
        // is still going through them.
        o.AddComponent<Destroyer>()->victim = &o;
        second = o.AddComponent<Destroyer>();
    });
    (void)second;
    // The send still reports a receiver, though go dangles from here on.
    EXPECT_TRUE(go->SendMessage("Hit"));
    EXPECT_EQ(GameObject::Find("Target"), nullptr);
}

TEST(GameObjectMessages, BroadcastSkipsObjectsDestroyedOnTheWay) {
    Application app;
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    auto* grandChild = GameObject::Create("GrandChild");
    grandChild->transform()->SetParent(child->transform());
    auto* listener = grandChild->AddComponent<Destroyer>();
    (void)listener;
    root->AddComponent<Destroyer>()->victim = child;  // takes the grandchild with it
    root->BroadcastMessage("Hit");
    EXPECT_EQ(GameObject::Find("GrandChild"), nullptr);
    EXPECT_EQ(root->transform()->ChildCount(), 0);
}

}  // namespace

}  // namespace Quornix::Testing
