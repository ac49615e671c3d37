/*
 * Brings a list of bosses into the arena one at a time and tracks whether the current one still
 * counts. The master's RPC_InitNextBoss makes InitNextBoss run on the clients, which starts Rise
 * and advances _currentIndex; a death goes through OneMobDead to DisableLastBoss, which marks it
 * reported and hides the body later. The clients keep the index and the reported flag as well, so
 * OnMasterClientSwitched can carry on from them.
 */
#include "ai/mobs/NemesisSpawner.h"

#include "ai/mobs/BossCommon.h"
#include "battle/net/NetworkMessageInterceptor.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::AI {

NemesisSpawner* NemesisSpawner::Instance() {
    return Foundation::GetInstance<NemesisSpawner>();
}

void NemesisSpawner::Awake() {
    MobSpawner::Awake();
    if (NemesisSpawner* existing = Instance(); existing && existing != this) {
        Engine::Log::Error("[Mob] a second boss spawner " + gameObject()->Name() + " removes itself");
        Engine::Object::Destroy(this);
        return;
    }
    Foundation::SetInstance(this);
    if (Battle::NetworkMessageInterceptor* interceptor = Battle::NetworkMessageInterceptor::Instance())
        masterSwitched = interceptor->MasterClientSwitchedEvent.Connect(
            [this](const Net::PlayerPtr& newMaster) { OnMasterClientSwitched(newMaster); });
    Net::NetworkView* view = networkView.Get();
    if (!view) {
        Engine::Log::Error("[Mob] the boss spawner " + gameObject()->Name() + " has no network view");
        return;
    }
    view->On(this, InitNextBossCall, [this] { InitNextBoss(); });
    view->On(this, DisableLastBossCall, [this] { DisableLastBoss(); });
}

void NemesisSpawner::OnDestroy() {
    // The connected handler captures this spawner, so it must not outlive it.
    masterSwitched.Disconnect();
    Foundation::ClearInstance(this);
}

// _currentIndex counts the bosses brought in: it is 1 while _bosses[0] is in play and 0 before
// any.
BossCommon* NemesisSpawner::CurrentBoss() const {
    if (_currentIndex <= 0 || static_cast<std::size_t>(_currentIndex) > _bosses.size()) return nullptr;
    return _bosses[static_cast<std::size_t>(_currentIndex - 1)].Get();
}

// The list is checked before sending, so a spent one leaves the index alone: with two bosses the
// third request finds _currentIndex at 2 and fails. A missing network view also gives false.
bool NemesisSpawner::RPC_InitNextBoss() {
    if (static_cast<std::size_t>(_currentIndex) >= _bosses.size() ||
        !_bosses[static_cast<std::size_t>(_currentIndex)]) {
        Engine::Log::Error("[Mob] no boss is left for boss round " + std::to_string(_currentIndex + 1) +
                           ": the round goes on without one");
        return false;
    }
    Net::NetworkView* view = networkView.Get();
    return view && view->Send(InitNextBossCall, Net::RpcTarget::All);
}

void NemesisSpawner::InitNextBoss() {
    const std::size_t index = static_cast<std::size_t>(_currentIndex);
    BossCommon* boss = index < _bosses.size() ? _bosses[index].Get() : nullptr;
    if (!boss) {
        Engine::Log::Error("[Mob] InitNextBoss past the end of the boss list (" +
                           std::to_string(_bosses.size()) + " bosses): no boss rises");
        return;
    }
    // Rise gets the index from before the increment and scales the acid by it: the third boss,
    // index 2, has a scale of 1.1.
    StartCoroutine(Rise(Engine::Ref<BossCommon>(boss), _currentIndex));
    aliveNumber = 1;
    _reported = false;
    ++_currentIndex;
}

// The boss shows after 2 s, is set up a frame later, and the acid goes about 3 s after that. The
// Ref is looked up again after a wait because the boss may be destroyed meanwhile.
Engine::Routine NemesisSpawner::Rise(Engine::Ref<BossCommon> boss, int index) {
    ++_rising;
    if (Engine::GameObject* acid = _acidMain.Get()) acid->SetActive(true);
    if (Engine::GameObject* vfx = _acidBossVFX.Get()) {
        const float scale = 1 + AcidScaleStep * static_cast<float>(index);
        vfx->transform()->SetLocalScale({scale, scale, scale});
    }
    co_await Engine::WaitForSeconds{AcidLead};
    if (BossCommon* body = boss.Get()) {
        body->gameObject()->SetActive(true);
        // Asked after the wait, so a client that became master during the lead places the boss.
        if (IsMaster())
            if (Engine::Transform* point = _respawnPoint.Get())
                body->transform()->SetPosition(point->Position());
        body->StartAppearance();
    }
    co_await Engine::NextFrame{};
    if (BossCommon* body = boss.Get()) body->Init(true);
    // Lowered even if the boss is gone, or IsActive would stay true.
    --_rising;
    co_await Engine::WaitForSeconds{AcidTail};
    if (Engine::GameObject* acid = _acidMain.Get()) acid->SetActive(false);
}

// A reported boss stops counting at once, though its body stays visible until HideLater runs out.
bool NemesisSpawner::IsActive() const {
    if (_rising > 0) return true;
    const BossCommon* boss = CurrentBoss();
    return boss && boss->gameObject()->ActiveInHierarchy() && !_reported &&
           (boss->GetCurrentHp() > 0 || aliveNumber > 0);
}

void NemesisSpawner::OneMobDead() {
    MobSpawner::OneMobDead();
    RPC_DisableLastBoss();
}

void NemesisSpawner::RPC_DisableLastBoss() {
    if (Net::NetworkView* view = networkView.Get()) view->Send(DisableLastBossCall, Net::RpcTarget::All);
}

void NemesisSpawner::DisableLastBoss() {
    _reported = true;
    // The Ref fixes which boss gets hidden: if the next one comes in during the delay, CurrentBoss
    // already means that one.
    if (BossCommon* boss = CurrentBoss()) StartCoroutine(HideLater(Engine::Ref<BossCommon>(boss)));
}

Engine::Routine NemesisSpawner::ReportDeadLater() {
    co_await Engine::NextFrame{};
    // Tested again after the frame, since the death may have been reported in between.
    if (!_reported && aliveNumber > 0) OneMobDead();
}

Engine::Routine NemesisSpawner::HideLater(Engine::Ref<BossCommon> boss) {
    co_await Engine::WaitForSeconds{HideDelay};
    if (BossCommon* body = boss.Get()) body->gameObject()->SetActive(false);
}

void NemesisSpawner::OnMasterClientSwitched(const Net::PlayerPtr& newMaster) {
    const Net::PlayerPtr local = Net::Network::Client().LocalPlayer();
    if (!local || !newMaster || newMaster->actorNumber != local->actorNumber) return;
    // A boss still rising is set up by its rise, now on this client as the master.
    if (_rising > 0) {
        aliveNumber = 1;
        return;
    }
    // A hidden or already reported boss has to leave the count at 0.
    aliveNumber = 0;
    BossCommon* boss = CurrentBoss();
    if (!boss || !boss->gameObject()->ActiveInHierarchy() || _reported) return;
    aliveNumber = 1;
    // A boss that died unreported is only reported: a corpse neither greets nor walks.
    if (boss->GetCurrentHp() > 0)
        boss->Init(false);
    else
        StartCoroutine(ReportDeadLater());
}

Engine::Routine NemesisSpawner::StartSpawnCoroutine() {
    Engine::Log::Error("[Mob] the boss spawner has no spawn routine: bosses rise through InitNextBoss");
    // This makes the body a coroutine; without it the function would have to return a Routine
    // itself.
    co_return;
}

Engine::Routine NemesisSpawner::CreateNextWave(std::vector<TwoPoints> /*positions*/) {
    Engine::Log::Error("[Mob] the boss spawner sends no waves");
    co_return;
}

}  // namespace Quornix::AI
