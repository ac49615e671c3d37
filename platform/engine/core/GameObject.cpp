/*
 * Builds scene objects, holds their components and decides when those wake, sleep and hear
 * messages. CreateIn gives the scene ownership of the object and adds its Transform;
 * AttachComponent then wakes each further component at once, or leaves that to the end of the
 * outermost ConstructionScope or to a later activation. Changes of active state run down the
 * hierarchy through RefreshActive, which calls the components' own transitions. Those callbacks
 * may create, switch or destroy objects, so the loops around them read the state again after each
 * call.
 */
#include "platform/engine/core/GameObject.h"

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::Engine {

GameObject::GameObject(std::string n, Scene* s) : name(std::move(n)), scene(s) {}

GameObject::~GameObject() {
    // Components go in reverse order; the transform, added first, goes last.
    while (!components.empty()) {
        // The index must let go while the component still exists: Remove reads its bucket and slot
        // to fill the gap with the bucket's last member.
        index->Remove(components.back().get());
        if (components.back()->hearsContacts) --contactListeners;
        components.pop_back();
    }
}

GameObject* GameObject::CreateIn(std::string name, Scene* scene) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
    GameObject* raw = object.get();
    raw->index = &Application::Require().Components();
    // The object's position in the scene's list, taken just before the push. MoveToScene and the
    // search order rely on it staying true.
    raw->sceneSlot = scene->objects.size();
    scene->objects.push_back(std::move(object));
    auto t = std::make_unique<Transform>();
    t->Attach(raw);
    // The transform does not go through AttachComponent, so it is marked as awake here by hand.
    t->awakened = true;
    raw->transformComponent = t.get();
    // The field starts as true, and the destructor lowers contactListeners for each component that
    // has it set. The transform was not counted, so it must be cleared.
    t->hearsContacts = false;
    raw->index->Add(t.get(), ComponentIndex::KeyOf<Transform>());
    // Most objects hold a few components: one block instead of a list grown step by step.
    raw->components.reserve(4);
    raw->components.push_back(std::move(t));
    // Done last, once the transform is in place. Defer marks the object as constructing, which
    // keeps AttachComponent from waking what is added next.
    if (ConstructionScope::Active()) ConstructionScope::Defer(raw);
    return raw;
}

GameObject* GameObject::Create(std::string name) {
    return CreateIn(std::move(name), &Application::Require().Scenes().ActiveScene());
}

// Parenting and `build` happen while callbacks are held back, so Awake sees the finished object.
// If this scope is the outermost, an active object has been woken by the time of the return; a
// Build nested in another returns one that still waits for the outer scope.
GameObject* GameObject::Build(std::string name, const std::function<void(GameObject&)>& build,
                              Transform* parent) {
    GameObject* object = nullptr;
    {
        ConstructionScope scope;
        object = Create(std::move(name));
        if (parent) object->transform()->SetParent(parent, false);
        if (build) build(*object);
    }
    return object;
}

GameObject* GameObject::Find(std::string_view n) {
    GameObject* found = nullptr;
    SceneManager::ForEachLoadedObject([&](GameObject& go) {
        // The walk goes on after a match, so `!found` is what keeps the first one.
        if (!found && go.activeInHierarchy && go.name == n) found = &go;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    GameObject* found = nullptr;
    SceneManager::ForEachLoadedObject([&](GameObject& go) {
        if (!found && go.activeInHierarchy && go.tag == t) found = &go;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    SceneManager::ForEachLoadedObject([&](GameObject& go) {
        if (go.activeInHierarchy && go.tag == t) out.push_back(&go);
    });
    return out;
}

void GameObject::SetLayerRecursively(int l) {
    ForEachInHierarchy([l](GameObject& go) { go.layer = l; });
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, ComponentIndex::TypeKey exactType,
                                 bool hearsContacts) {
    Component* c = component.get();
    c->Attach(this);
    c->hearsContacts = hearsContacts;
    if (hearsContacts) ++contactListeners;
    index->Add(c, exactType);
    components.push_back(std::move(component));
    auto& app = Application::Require();
    if (c->WantsFrameCalls()) app.RegisterBehaviour(c);
    // Components skipped here are woken later by ActivateComponents. The index, the list and the
    // frame registration above are complete before Awake runs.
    if (constructing || !activeInHierarchy) return;
    c->DoAwake();
    // Awake may have deactivated the object; OnEnable then waits for the next activation.
    if (activeInHierarchy && c->owner) c->DoEnable();
}

void GameObject::DetachComponent(Component* component) {
    for (auto it = components.begin(); it != components.end(); ++it) {
        if (it->get() == component) {
            index->Remove(component);
            if (component->hearsContacts) --contactListeners;
            // The list owns the component, so erasing destroys it. No OnDisable or OnDestroy is
            // called from here.
            components.erase(it);
            return;
        }
    }
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    Transform* parent = transformComponent->Parent();
    // Under an inactive parent, SetActive(true) only records the wish: false && true stays false,
    // and no callback runs until the parent becomes active. An object without a parent counts as
    // having an active one.
    RefreshActive(parent ? parent->gameObject()->activeInHierarchy : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf;
    if (now != activeInHierarchy) {
        // Stored before any callback, so the hooks already see the new state.
        activeInHierarchy = now;
        auto& app = Application::Require();
        for (auto& c : components) app.SetBehaviourAsleep(c.get(), !now);
        if (!constructing) {
            if (now)
                ActivateComponents();
            else
                DeactivateComponents();
        }
    }
    // Children read the state as it is after this object's callbacks ran.
    auto children = transformComponent->Children();
    for (Transform* child : children) child->gameObject()->RefreshActive(activeInHierarchy);
}

void GameObject::ActivateComponents() {
    // Goes by index because a callback may add a component and move the list's storage. The loop
    // reaches the new one as well, and its own flags keep Awake and OnEnable from running twice.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!activeInHierarchy) return;  // a callback deactivated the object
        c->DoAwake();
        if (activeInHierarchy && c->enabled) c->DoEnable();
    }
}

void GameObject::DeactivateComponents() {
    auto& routines = Application::Require().Routines();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        c->DoDisable();
        // Stopping comes after OnDisable, so a routine started inside that hook ends too.
        // SetEnabled(false) on a single component does not pass through here.
        routines.StopAllOf(c);
    }
}

void GameObject::ForEachInHierarchy(const std::function<void(GameObject&)>& fn, bool includeInactive) {
    // An inactive object ends the walk for its whole branch, as nothing below it can be active.
    if (!includeInactive && !activeInHierarchy) return;
    fn(*this);
    auto children = transformComponent->Children();
    for (Transform* child : children) child->gameObject()->ForEachInHierarchy(fn, includeInactive);
}

bool GameObject::SendMessage(std::string_view message, const std::any& argument) {
    bool handled = false;
    // A receiver may destroy this object at once (DestroyImmediate); the rest then hear nothing.
    LifeWatch alive = Life().Watch();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        // Only the component's own flag counts here; whether the object is active is checked by
        // BroadcastMessage, not by this method.
        if (!c->enabled) continue;
        try {
            // OnMessage stands left of `||` so that later components are still called after one
            // has answered true.
            handled = c->OnMessage(message, argument) || handled;
        } catch (const std::exception& e) {
            // The name is read only here: copying it for every message would cost a string each.
            Log::Error("Exception in message '" + std::string(message) + "' of '" +
                       (alive.Alive() ? name : std::string("(destroyed)")) + "': " + e.what());
        }
        if (!alive.Alive()) break;
    }
    return handled;
}

void GameObject::BroadcastMessage(std::string_view message, const std::any& argument) {
    // Receivers may destroy or deactivate objects of the hierarchy while it is walked.
    std::vector<Ref<GameObject>> targets;
    ForEachInHierarchy([&](GameObject& go) { targets.emplace_back(&go); }, false);
    for (const auto& target : targets)
        if (GameObject* go = target.Get(); go && go->activeInHierarchy) go->SendMessage(message, argument);
}

void GameObject::MoveToScene(Scene* target) {
    if (scene == target) return;
    std::vector<GameObject*> all;
    ForEachInHierarchy([&](GameObject& go) { all.push_back(&go); });
    for (GameObject* go : all) {
        Scene* from = go->scene;
        // Leaves an empty pointer in the old scene's list instead of erasing the entry, so the
        // other objects' slots stay valid: when slot 3 moves away, the object in slot 4 is still
        // found at 4.
        auto owned = std::move(from->objects[go->sceneSlot]);
        go->scene = target;
        go->sceneSlot = target->objects.size();
        target->objects.push_back(std::move(owned));
    }
}

GameObject::LoadedScenes GameObject::Loaded() {
    auto& scenes = Application::Require().Scenes();
    return {&scenes.ActiveScene(), &scenes.KeptScene()};
}

ComponentIndex& GameObject::Index() {
    return Application::Require().Components();
}

bool GameObject::Searched(const Component& c, const LoadedScenes& loaded, bool includeInactive,
                          SearchOrder& order) {
    const GameObject* go = c.owner;
    if (!go || go->IsDestroying() || (!includeInactive && !go->activeInHierarchy)) return false;
    // The active scene ranks 0 and the kept one 1; an object in neither is left out. An object in
    // slot 2 of the kept scene thus gets rank 1, slot 2, then its component's attach number.
    const int rank = go->scene == loaded.active ? 0 : go->scene == loaded.kept ? 1 : -1;
    if (rank < 0) return false;
    order = {rank, go->sceneSlot, c.attachOrder};
    return true;
}

// ---- ConstructionScope ----

ConstructionScope::ConstructionScope() {
    Application::Require().constructionDepth++;
}

ConstructionScope::~ConstructionScope() {
    auto& app = Application::Require();
    // Only the outermost scope activates; inner ones just lower the depth.
    if (--app.constructionDepth > 0) return;
    // Objects made by Awake or OnEnable below are activated in the same pass.
    for (std::size_t i = 0; i < app.deferredObjects.size(); ++i) {
        auto [object, token] = app.deferredObjects[i];
        if (!token.Alive()) continue;
        // All flags are cleared before the first callback below, so an Awake that reaches another
        // object of the same batch can switch it or add to it as usual.
        object->constructing = false;
    }
    for (std::size_t i = 0; i < app.deferredObjects.size(); ++i) {
        // The pair is copied because a callback may open a scope of its own, whose end works
        // through this same list and clears it. The loop reads the size afresh and then stops.
        auto [object, token] = app.deferredObjects[i];
        if (!token.Alive()) continue;
        if (object->activeInHierarchy) object->ActivateComponents();
    }
    app.deferredObjects.clear();
}

bool ConstructionScope::Active() {
    auto* app = Application::Current();
    return app && app->constructionDepth > 0;
}

void ConstructionScope::Defer(GameObject* object) {
    auto& app = Application::Require();
    object->constructing = true;
    // The watch lets the scope's end pass over an object destroyed before its turn, without
    // touching the pointer.
    app.deferredObjects.emplace_back(object, object->Life().Watch());
}

}  // namespace Quornix::Engine
