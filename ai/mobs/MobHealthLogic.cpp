#include "ai/mobs/MobHealthLogic.h"

#include "ai/mobs/AbstractMob.h"
#include "battle/LevelController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::AI {

void AbstractMob::Awake() {
    if (!_networkView) _networkView.Reset(GetComponent<Net::NetworkView>());
    if (!_heroGlobalData) _heroGlobalData.Reset(GetComponent<Heroes::HeroGlobalDataComponent>());
    if (!_mobHealth) _mobHealth.Reset(GetComponent<MobHealthLogic>());
}

void MobHealthLogic::Awake() {
    _networkView.Reset(GetComponent<Net::NetworkView>());
    if (!_networkView) return;
    _networkView->On(this, ClientInitCall, [this] { ClientInit(); });
    _networkView->On(this, DamageCall,
                     [this](float damage, std::int32_t weapon, Engine::Vector3 at, Heroes::HeroGlobalData source) {
                         Damage(damage, weapon, at, source);
                     });
    _networkView->On(this, DeathCall, [this](Heroes::HeroGlobalData source) { Death(source); });
}

bool MobHealthLogic::IsMaster() const {
    return Net::Network::Client().IsMasterClient();
}

void MobHealthLogic::Init() {
    healthCurrent = healthMaximal;
    isDead = false;
    RPC_ClientInit();
}

void MobHealthLogic::RPC_ClientInit() {
    if (auto* view = _networkView.Get()) view->Send(ClientInitCall, Net::RpcTarget::All);
}

void MobHealthLogic::ClientInit() {
    healthCurrent = healthMaximal;
    isDead = false;
    if (Battle::LevelController* level = Battle::LevelController::Instance()) level->AddMob(transform());
}

void MobHealthLogic::RPC_Damage(float damage, int weaponID, const Engine::Vector3& applyPosition,
                                const Heroes::HeroGlobalData& source) {
    if (auto* view = _networkView.Get())
        view->Send(DamageCall, Net::RpcTarget::All, damage, static_cast<std::int32_t>(weaponID), applyPosition,
                   source);
}

void MobHealthLogic::Damage(float damage, int /*weaponID*/, const Engine::Vector3& /*applyPosition*/,
                            const Heroes::HeroGlobalData& source) {
    // The master alone applies hits; a hit after death changes nothing.
    if (!IsMaster() || isDead) return;
    healthCurrent -= damage;
    if (healthCurrent <= 0) RPC_Death(source);
}

void MobHealthLogic::RPC_Death(const Heroes::HeroGlobalData& source) {
    if (auto* view = _networkView.Get()) view->Send(DeathCall, Net::RpcTarget::All, source);
}

void MobHealthLogic::Death(const Heroes::HeroGlobalData& source) {
    if (isDead) return;
    isDead = true;
    if (IsMaster()) OnDeath.Invoke();
    OnDied.Invoke(source);
}

void MobHealthLogic::WaterDeath(const Heroes::HeroGlobalData& source) {
    if (IsMaster() && _canDieInWater && !isDead) RPC_Death(source);
}

}  // namespace Quornix::AI
