/*
 * Gives each object its identity and passes requests to destroy or keep it on to the application,
 * sorting game objects from components by dynamic_cast.
 */
#include "platform/engine/core/Object.h"

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"

namespace Quornix::Engine {

// Identities are counted per application, so two runs of one test give the same ones.
Object::Object() : life(std::make_shared<const int>(0)) {
    auto* app = Application::Current();
    // Objects made without a current application all get 0, so that value does not identify one.
    instanceId = app ? app->NextInstanceId() : 0;
}
Object::~Object() = default;

void Object::Destroy(Object* object, double delay) {
    if (!object) return;
    auto* app = Application::Current();
    if (!app) return;
    // Only a request without delay sets the flag, so an object waiting on a delay is not yet
    // marked and can still be destroyed sooner.
    if (delay <= 0) {
        if (object->destroying) return;
        object->destroying = true;
    }
    if (auto* go = dynamic_cast<GameObject*>(object))
        app->QueueDestroy(go, delay);
    else if (auto* c = dynamic_cast<Component*>(object))
        app->QueueDestroy(c, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    auto& app = Application::Require();
    if (auto* go = dynamic_cast<GameObject*>(object))
        app.DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        app.DestroyNow(c);
}

void Object::DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    if (!go) return;
    // The root is moved, so the object's whole hierarchy goes with it.
    GameObject* root = go->transform()->Root()->gameObject();
    root->MoveToScene(&Application::Require().Scenes().KeptScene());
}

}  // namespace Quornix::Engine
