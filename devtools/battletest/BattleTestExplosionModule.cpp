#include "devtools/battletest/BattleTestExplosionModule.h"

#include "foundation/props/RandomObjectsController.h"
#include "heroes/weapons/Interim.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

namespace Quornix::DevTools {

void BattleTestExplosionModule::Start() {
    // The props are made at the pool's start, which may come after this one's.
    StartCoroutine([](Engine::Ref<BattleTestExplosionModule> self) -> Engine::Routine {
        co_await Engine::NextFrame{};
        if (self) self->Collect();
    }(Engine::Ref<BattleTestExplosionModule>(this)));
}

void BattleTestExplosionModule::OnDestroy() {
    Unsubscribe();
}

void BattleTestExplosionModule::Collect() {
    Unsubscribe();
    _explosionElements.clear();
    for (Heroes::ObjectDamageHandler* element :
         gameObject()->GetComponentsInChildren<Heroes::ObjectDamageHandler>(true)) {
        if (element->gameObject()->IsDestroying()) continue;
        _explosionElements.emplace_back(element);
        subscriptions.push_back(element->OnDamage.Connect([this] { Bomb_Damaged(); }));
    }
}

void BattleTestExplosionModule::Unsubscribe() {
    for (Engine::Connection& subscription : subscriptions) subscription.Disconnect();
    subscriptions.clear();
}

void BattleTestExplosionModule::Bomb_Damaged() {
    // Unsubscribing ends the handler list this call came from only after it returns.
    if (resetting) return;
    resetting = true;
    StartCoroutine(ResetRoutine());
}

Engine::Routine BattleTestExplosionModule::ResetRoutine() {
    Unsubscribe();
    co_await Engine::WaitForSeconds{ResetDelay};
    if (Foundation::RandomObjectsController* props = _objectController.Get())
        props->Init();
    else
        Engine::Log::Error("[BattleTest] The prop reset has no random props to re-create");
    ++resets;
    // The old props go at the end of the frame; the new ones are found after it.
    co_await Engine::NextFrame{};
    resetting = false;
    Collect();
}

}  // namespace Quornix::DevTools
