/*
 * Keeps one registered routine host: Awake registers it and keeps its object across scene loads,
 * and Ensure creates one only when Instance finds none.
 */
#include "foundation/start/CoroutineTicker.h"

#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/GameObject.h"

namespace Quornix::Foundation {

CoroutineTicker* CoroutineTicker::Instance() {
    return GetInstance<CoroutineTicker>();
}

CoroutineTicker& CoroutineTicker::Ensure() {
    if (CoroutineTicker* existing = Instance()) return *existing;
    Engine::GameObject* go = Engine::GameObject::Create("CoroutineTicker");
    auto* ticker = go->AddComponent<CoroutineTicker>();
    return *ticker;
}

void CoroutineTicker::Awake() {
    SetInstance(this);
    Engine::Object::DontDestroyOnLoad(gameObject());
}

void CoroutineTicker::OnDestroy() {
    // Routines stop while the host is still registered.
    StopAllCoroutines();
    ClearInstance(this);
}

}  // namespace Quornix::Foundation
