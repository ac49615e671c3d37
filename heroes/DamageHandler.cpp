/*
 * Turns hits, heals and deaths into network messages and applies them to the local copy when they
 * arrive. Damage, Heal and Death only send; the handlers that Awake registers on the view do the
 * work. An accepted hit goes through DamageInternal, and once health reaches zero SafeDeath hands
 * it to the object's DeathResolver. A death message ends in DeathBase, which marks the object dead
 * and lets the owner report the kill. Without a network view nothing is sent or received.
 */
#include "heroes/DamageHandler.h"
#include "heroes/DamageSource.h"

#include <cmath>
#include <exception>

#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/HeroSeams.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/core/Log.h"
#include "platform/net/Network.h"

namespace Quornix::Heroes {

void DamageHandler::Awake() {
    networkView.Reset(GetComponent<Net::NetworkView>());
    identityComponent.Reset(GetComponent<HeroGlobalDataComponent>());
    auto* view = View();
    if (!view) return;
    view->On(this, DamageCall,
             [this](float damage, std::int32_t weapon, const HeroGlobalData& source,
                    const std::optional<Engine::Vector3>& position, const Net::MessageInfo& info) {
                 const std::int32_t own = View() ? View()->ViewId() : 0;
                 auto refuse = [&](const std::string& kind, const std::string& why) {
                     Net::Network::Client().LogPeerRefusal(std::string(DamageCall.name) + ": " + kind,
                                                           info.senderActor,
                                                           "[Damage] ignored DamageRPC from actor " +
                                                               std::to_string(info.senderActor) + ": " + why);
                 };
                 // The source is judged before the amount, because the amount is measured against
                 // what that source can deal. Either refusal drops the hit on this client before
                 // health is touched.
                 if (auto why = DamageSource::Refusal(source, info.senderActor, own))
                     return refuse(*why, *why);
                 if (auto why = DamageSource::AmountRefusal(damage, source, info.senderActor, own))
                     return refuse(DamageSource::AmountKind, *why);
                 DamageInternal(damage, weapon, source, position);
             });
    view->On(this, HealCall, [this](float value) { HealRpc(value); });
    view->On(this, DeathCall,
             [this](std::int32_t weapon, const HeroGlobalData& source) { DeathInternal(weapon, source); });
}

bool DamageHandler::IsOwnedHere() const {
    auto* view = View();
    return view && view->IsMine();
}

// The tolerance grows with the maximum and has a floor of 1e-4. With a maximum of 100 it is 0.01,
// so 99.995 counts as full.
bool DamageHandler::HealthIsFull() const {
    return std::fabs(currentHealth - healthMaximal) < 1e-4f * std::max(1.0f, std::fabs(healthMaximal));
}

void DamageHandler::Damage(float damage, int weaponId, const HeroGlobalData& source,
                           std::optional<Engine::Vector3> hitPosition) {
    if (auto* view = View())
        view->Send(DamageCall, Net::RpcTarget::All, damage, static_cast<std::int32_t>(weaponId), source,
                   hitPosition);
}

void DamageHandler::Heal(float value) {
    if (auto* view = View()) view->Send(HealCall, Net::RpcTarget::All, value);
}

void DamageHandler::Death(int weaponId, const HeroGlobalData& source) {
    if (!IsOwnedHere()) return;
    View()->Send(DeathCall, Net::RpcTarget::All, static_cast<std::int32_t>(weaponId), source);
}

void DamageHandler::SafeDeath(int weaponId, const HeroGlobalData& source) {
    if (auto* resolver = GetComponent<DeathResolver>()) resolver->ResolveDeath(source, weaponId);
}

// Takes a copy, so TeamNumber() and the kill report use the identity as it was at the last Init.
void DamageHandler::Init() {
    if (identityComponent) ownIdentity = identityComponent->Data();
}

void DamageHandler::DamageInternal(float& damage, int weaponId, const HeroGlobalData& source,
                                   std::optional<Engine::Vector3> /*hitPosition*/) {
    // The enum value is the percentage taken off: 15 at Thirty becomes 15 * 70 / 100 = 10.5, which
    // the ceil below makes 11 if no armour component steps in.
    if (damageReduction != DamageMultiply::None)
        damage = damage * (100 - static_cast<int>(damageReduction)) / 100.0f;
    // Armour may be added by an effect after the handler started, so it is looked up per hit.
    if (const auto* armor = GetComponent<Heroes::DamageReduction>()) damage = armor->ReduceDamage(damage);
    damage = std::ceil(damage);
    // Armour effects may push a hit below zero; a hit never heals.
    if (!(damage > 0)) {
        // Written back through the reference, so an overriding layer sees that nothing got
        // through. OnDamage is not raised.
        damage = 0;
        return;
    }
    // The inner max keeps the upper bound from dropping below 0, since std::clamp is undefined
    // when its bounds cross.
    currentHealth = std::clamp(currentHealth - damage, 0.0f, std::max(0.0f, healthMaximal));
    OnDamage.Invoke();
    if (currentHealth <= 0) SafeDeath(weaponId, source);
}

void DamageHandler::HealRpc(float value) {
    currentHealth = std::clamp(currentHealth + value, 0.0f, std::max(0.0f, healthMaximal));
}

void DamageHandler::DeathInternal(int weaponId, const HeroGlobalData& source) {
    DeathBase(weaponId, source);
}

void DamageHandler::DeathBase(int weaponId, const HeroGlobalData& source) {
    // Listeners run before isDead is set, so on a first death IsDead() is still false inside
    // OnDeath.
    OnDeath.Invoke(source);
    isDead = true;
    // The death message goes to all clients; without the owner test each of them would send the
    // killer a report.
    if (!IsOwnedHere() || source.IsEmpty()) return;
    try {
        if (auto* killer = Net::Network::Get().FindView(source.OwnerViewID))
            killer->Send(WeaponSystem::KillCall, Net::RpcTarget::All, ownIdentity,
                         static_cast<std::int32_t>(weaponId));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(e.what()) + "\n" + "(kill report)");
    }
}

}  // namespace Quornix::Heroes
