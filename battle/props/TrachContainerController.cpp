#include "battle/props/TrachContainerController.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::Battle {

void TrachContainerController::Start() {
    // The followed part may be made after the map (the crab is), so names are looked up at the first frame.
    if (!_t1 && !followName.empty()) {
        if (Engine::GameObject* part = Engine::GameObject::Find(followName))
            _t1.Reset(part->transform());
        else
            Engine::Log::Error("[Props] " + gameObject()->Name() + " finds no " + followName + " to follow");
    }
    if (!_container && !containerName.empty())
        if (Engine::Transform* child = transform()->FindDeep(containerName)) _container.Reset(child);
}

void TrachContainerController::Update() {
    Engine::Transform* container = _container.Get();
    Engine::Transform* followed = _t1.Get();
    if (container && followed) container->SetPosition(followed->Position());
}

}  // namespace Quornix::Battle
