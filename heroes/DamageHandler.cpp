#include "heroes/DamageHandler.h"

#include <cmath>
#include <exception>

#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/HeroSeams.h"
#include "heroes/PeerInput.h"
#include "platform/engine/Log.h"
#include "platform/net/Network.h"

namespace Quornix::Heroes {

void DamageHandler::Awake() {
    networkView.Reset(GetComponent<Net::NetworkView>());
    identityComponent.Reset(GetComponent<HeroGlobalDataComponent>());
    auto* view = View();
    if (!view) return;
    view->RegisterRpc(this, "DamageRPC",
                      [this](const Net::ValueArray& a, const Net::MessageInfo& i) { OnDamageRpc(a, i); });
    view->RegisterRpc(this, "HealRpc",
                      [this](const Net::ValueArray& a, const Net::MessageInfo& i) { OnHealRpc(a, i); });
    view->RegisterRpc(this, "DeathRPC",
                      [this](const Net::ValueArray& a, const Net::MessageInfo& i) { OnDeathRpc(a, i); });
}

bool DamageHandler::IsOwnedHere() const {
    auto* view = View();
    return view && view->IsMine();
}

bool DamageHandler::HealthIsFull() const {
    return std::fabs(currentHealth - healthMaximal) < 1e-4f * std::max(1.0f, std::fabs(healthMaximal));
}

void DamageHandler::Damage(float damage, int weaponId, const HeroGlobalData& source,
                           std::optional<Engine::Vector3> hitPosition) {
    auto* view = View();
    if (!view) return;
    if (!std::isfinite(damage) || (hitPosition && !PeerInput::Finite(*hitPosition))) {
        Engine::Log::Warning("[Hero] a hit with a non-finite damage or position is not sent");
        return;
    }
    view->RPC("DamageRPC", Net::RpcTarget::All,
              {Net::Value(damage), Net::Value(static_cast<std::int32_t>(weaponId)), source.ToValue(),
               hitPosition ? Net::Value(*hitPosition) : Net::Value()});
}

void DamageHandler::Heal(float value) {
    auto* view = View();
    if (!view || !std::isfinite(value)) return;
    healArguments[0] = Net::Value(value);
    view->RPC("HealRpc", Net::RpcTarget::All, healArguments);
}

void DamageHandler::Death(int weaponId, const HeroGlobalData& source) {
    if (!IsOwnedHere()) return;
    View()->RPC("DeathRPC", Net::RpcTarget::All,
                {Net::Value(static_cast<std::int32_t>(weaponId)), source.ToValue()});
}

void DamageHandler::SafeDeath(int weaponId, const HeroGlobalData& source) {
    if (auto* resolver = GetComponent<DeathResolver>()) resolver->ResolveDeath(source, weaponId);
}

void DamageHandler::Init() {
    if (identityComponent) ownIdentity = identityComponent->Data();
}

void DamageHandler::DamageInternal(float& damage, int weaponId, const HeroGlobalData& source,
                                   std::optional<Engine::Vector3> /*hitPosition*/) {
    if (damageReduction != DamageMultiply::None)
        damage = damage * (100 - static_cast<int>(damageReduction)) / 100.0f;
    // Armour may be added by an effect after the handler started, so it is looked up per hit.
    if (const auto* armor = GetComponent<Heroes::DamageReduction>()) damage = armor->ReduceDamage(damage);
    damage = std::ceil(damage);
    // Armour effects may push a hit below zero; a hit never heals.
    if (!(damage > 0)) {
        damage = 0;
        return;
    }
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
    OnDeath.Invoke(source);
    isDead = true;
    if (!IsOwnedHere() || source.IsEmpty()) return;
    try {
        if (auto* killer = Net::Network::Get().FindView(source.OwnerViewID))
            killer->RPC("OnKillRpc", Net::RpcTarget::All,
                        {ownIdentity.ToValue(), Net::Value(static_cast<std::int32_t>(weaponId))});
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(e.what()) + "\n" + "(kill report)");
    }
}

void DamageHandler::OnDamageRpc(const Net::ValueArray& args, const Net::MessageInfo& info) {
    if (args.size() != 4) return PeerInput::Reject("DamageRPC", info, "argument count");
    auto damage = PeerInput::FiniteFloat(args, 0);
    auto weapon = Net::NetworkView::Arg<std::int32_t>(args, 1);
    auto source = HeroGlobalData::FromValue(args[2]);
    std::optional<Engine::Vector3> position;
    if (!args[3].IsNull()) {
        position = args[3].As<Engine::Vector3>();
        if (!position || !PeerInput::Finite(*position))
            return PeerInput::Reject("DamageRPC", info, "position");
    }
    if (!damage || !weapon || !source) return PeerInput::Reject("DamageRPC", info, "argument types");
    if (*damage < 0) return PeerInput::Reject("DamageRPC", info, "negative damage");
    float value = *damage;
    DamageInternal(value, *weapon, *source, position);
}

void DamageHandler::OnHealRpc(const Net::ValueArray& args, const Net::MessageInfo& info) {
    auto value = PeerInput::FiniteFloat(args, 0);
    if (args.size() != 1 || !value) return PeerInput::Reject("HealRpc", info, "arguments");
    if (*value < 0) return PeerInput::Reject("HealRpc", info, "negative heal");
    HealRpc(*value);
}

void DamageHandler::OnDeathRpc(const Net::ValueArray& args, const Net::MessageInfo& info) {
    auto weapon = Net::NetworkView::Arg<std::int32_t>(args, 0);
    auto source = args.size() == 2 ? HeroGlobalData::FromValue(args[1]) : std::nullopt;
    if (!weapon || !source) return PeerInput::Reject("DeathRPC", info, "arguments");
    if (!PeerInput::FromController(*View(), info))
        return PeerInput::Reject("DeathRPC", info, "not the owner");
    DeathInternal(*weapon, *source);
}

}  // namespace Quornix::Heroes
