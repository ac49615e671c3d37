#pragma once
#include <cstdint>
#include <memory>

#include "effects/ComponentEventSubscription.h"
#include "effects/WeaponDamageSubscription.h"
#include "effects/core/EffectGuid.h"
#include "effects/core/ITemporary.h"
#include "effects/core/StackType.h"
#include "effects/throwers/SenderAllowances.h"
#include "effects/ultas/UltaController.h"
#include "heroes/DamageHandler.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Net {
class NetworkView;
}

namespace Quornix::Effects {

// A hero's source of effect stacks: turns the hero's battle events into (kind, amount) for its listeners,
// while input is enabled. The kinds' numbers are the effect records' stack-gain numbers.
class StacksInput : public Engine::Component {
public:
    using Kind = std::shared_ptr<const Core::StackType<>>;
    // The kind of the end of a damage over time that this hero threw, keyed by the ended link.
    using DotKind = Core::StackType<std::shared_ptr<Core::ITemporary>>;

    static constexpr int HIT_VALUE_ID = 0, HIT_ID = 1, KILL_ID = 2, DEATH_ID = 3, ULTA_ID = 5;
    // The damage over time ended on another client: the key's record id (high and low halves) goes to
    // the thrower's owner, where its activator listens. Accepted from the master, or from the owner of a
    // hero this one threw that damage over time at, once per throw; sent to all, so that every client
    // counts the throws alike and a new owner of the thrower (a new master, for a bot) still knows them.
    static constexpr Net::RpcDecl DotEndCall{"StackDotRPC", Net::RpcSender::Anyone,
                                             Net::RpcArg<std::int64_t>{}, Net::RpcArg<std::int64_t>{}};

    static const Kind& HIT_VALUE();
    static const Kind& HIT();
    static const Kind& KILL();
    static const Kind& DEATH();
    static const Kind& ULTA();
    // Hero deaths counted on this client since the active scene last changed.
    static int DieCount();

    Engine::Event<const Kind&, int> Stack;

    bool InputEnabled() const { return inputEnabled; }
    void SetInputEnabled(bool value) { inputEnabled = value; }
    // Off for `seconds` of game time, counted again from each call; the input itself keeps the time, so
    // it comes back on also when whatever switched it off is gone.
    void DisableFor(float seconds);

    // Sent only while input is enabled and somebody listens.
    void OnStack(const Kind& type, int value);
    // What the end of a damage over time thrown by this hero sends; a copy of a hero owned elsewhere
    // passes it on to the owner.
    void StackDot(std::shared_ptr<const DotKind> stackType);
    // This hero's damage over time `dotId` went to a hero that `actor` owns: one end of it may come back.
    // Every client hears of the throw and keeps it.
    void ExpectDotEnd(std::int32_t actor, const Core::EffectGuid& dotId);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine SendDeaths();
    Engine::Routine EnableAfter(float seconds);
    void SubscribeDamage();
    void OnDamaged(float damage);
    void OnKill(int weaponId);
    void DotEndRPC(std::int64_t idHigh, std::int64_t idLow, std::int32_t sender);

    bool inputEnabled = true;
    // Ends of damage over time still to come back, by the victim's owner and the record id.
    SenderAllowances<Core::EffectGuid> expectedDotEnds;
    Engine::RoutineHandle enableAgain;
    Engine::Ref<Heroes::DamageHandler> _damageHandler;
    Engine::Ref<Ulta::UltaController> _ultaController;
    Engine::Ref<Heroes::WeaponSystem> _weaponSystem;
    Engine::Ref<Net::NetworkView> _networkView;
    WeaponDamageSubscription damaged;
    ComponentEventSubscription<Heroes::WeaponSystem, const Heroes::Weapon&, Heroes::WeaponAbstractAction*>
        weaponChanged;
    ComponentEventSubscription<Heroes::WeaponSystem, Heroes::HeroGlobalData, int> killed;
    ComponentEventSubscription<Heroes::DamageHandler, Heroes::HeroGlobalData> death;
    ComponentEventSubscription<Ulta::UltaController, bool> ultaWork;
};

}  // namespace Quornix::Effects
