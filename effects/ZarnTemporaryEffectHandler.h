#pragma once
#include <cstdint>
#include <memory>
#include <tuple>

#include "effects/ComponentEventSubscription.h"
#include "effects/core/TemporaryEffectHandler.h"
#include "effects/throwers/SenderAllowances.h"
#include "effects/throwers/ThrownEffects.h"
#include "heroes/BattleRoster.h"
#include "heroes/DamageHandler.h"
#include "heroes/HeroSeams.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Net {
class NetworkView;
}

namespace Quornix::Effects {

// The effect handler of the game's damageable objects: every running effect goes when the object dies
// or the round ends, and no new one registers while the object is dead (until it is enabled again).
// Chains thrown at the object from other clients arrive here on its owner as their record and level.
class ZarnTemporaryEffectHandler : public Core::TemporaryEffectHandler, public Heroes::FearTarget {
public:
    static constexpr int MaxThrownLevel = 1000;
    static constexpr int MaxThrownCopies = 1000;
    // Record id (high and low halves), level, damage-over-time level, the thrower's view, gate and copy
    // limit: any client's hero may throw at this one, as itself only and only what its weapon and ulta
    // give. Sent to all: the owner runs the chain, every client keeps what the throw allows back (its
    // withdrawal, the end of its damage over time), so a new master or owner still knows it.
    static constexpr Net::RpcDecl ThrowCall{"ThrowEffectRPC",
                                            Net::RpcSender::Anyone,
                                            Net::RpcArg<std::int64_t>{},
                                            Net::RpcArg<std::int64_t>{},
                                            Net::RpcArg<std::int32_t>{}.Range(0, MaxThrownLevel),
                                            Net::RpcArg<std::int32_t>{}.Range(0, MaxThrownLevel),
                                            Net::RpcArg<std::int32_t>{},
                                            Net::RpcArg<std::int32_t>{}.Range(0, 2),
                                            Net::RpcArg<std::int32_t>{}.Range(0, MaxThrownCopies)};
    // Record id and levels of a thrown chain to take off again (a hero leaving a zone): from the master,
    // or from a sender whose hero threw that chain here, once per throw. Sent to all, as the throw.
    static constexpr Net::RpcDecl WithdrawCall{"WithdrawEffectRPC",
                                               Net::RpcSender::Anyone,
                                               Net::RpcArg<std::int64_t>{},
                                               Net::RpcArg<std::int64_t>{},
                                               Net::RpcArg<std::int32_t>{}.Range(0, MaxThrownLevel),
                                               Net::RpcArg<std::int32_t>{}.Range(0, MaxThrownLevel)};

    // The death: every running effect is deactivated and dropped, then registrations are refused.
    void ClearEffect();
    // A fear of that many seconds with its icon (the sticky grenade's).
    void Frighten(const std::string& effectName, float seconds) override;

    Net::NetworkView* View() const { return _networkView.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    using ThrowKey = std::tuple<Core::EffectGuid, int, int>;

    // Whether the sender owns the thrower it names (or is the master, for the room's objects), and the
    // thrower can give that record at those levels.
    bool ThrowerSpeaksForSource(const ThrowRecipe& recipe, std::int32_t sourceView,
                                std::int32_t sender) const;
    void ThrowRPC(const ThrowRecipe& recipe, std::int32_t sourceView, int gate, int copyLimit,
                  std::int32_t sender);
    // Whether the chain runs here now (on the owner, when the gate admits it).
    bool RunThrown(const std::shared_ptr<Core::ITemporary>& chain, std::int32_t sourceView, int gate,
                   int copyLimit);
    void WithdrawRPC(const ThrowRecipe& recipe, std::int32_t sender);
    void ForgetThrowers();

    // Chains thrown here from other clients that their senders may still take off, by sender and recipe.
    SenderAllowances<ThrowKey> withdrawable;
    Engine::Ref<Heroes::DamageHandler> _damageHandler;
    Engine::Ref<Net::NetworkView> _networkView;
    ComponentEventSubscription<Heroes::DamageHandler, Heroes::HeroGlobalData> death;
    ComponentEventSubscription<Heroes::BattleRoster> roundEnd;
};

}  // namespace Quornix::Effects
