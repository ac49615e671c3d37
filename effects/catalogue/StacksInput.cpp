/*
 * Turns what happens to a hero (damage dealt, kills, ulta, past deaths, ended damage over time)
 * into stack notifications, all of which leave through OnStack and its gate. The kinds and the
 * death count live in one application-wide object, so the heroes on a client share them. Awake
 * fills the component references, Start subscribes through them and OnDestroy drops the
 * subscriptions. The end of a damage over time may take a detour over the network: StackDot sends
 * the ended link's id, and DotEndRPC checks the sender and raises the stack on the copy that is
 * owned here.
 */
#include "effects/catalogue/StacksInput.h"

#include <cmath>
#include <string>

#include "effects/core/TemporaryBase.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Scene.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Effects {

namespace {

using IntKind = Core::StackType<int>;

// The kinds and the death count of one client. The count starts again with every scene made active.
struct StacksShared {
    // The handler looks the object up with Find instead of capturing `this`, so it does nothing
    // when no shared object exists.
    StacksShared() {
        Engine::Application& app = Engine::Application::Require();
        sceneLoaded = app.Scenes().SceneLoaded().Connect([](Engine::Scene&, Engine::LoadSceneMode mode) {
            // An additive load leaves the count as it is; a Single load sets it back to zero.
            if (mode != Engine::LoadSceneMode::Single) return;
            if (auto* shared = Engine::AppStatic<StacksShared>::Find()) shared->dieCount = 0;
        });
    }
    StacksInput::Kind hitValue = std::make_shared<const IntKind>(StacksInput::HIT_VALUE_ID);
    StacksInput::Kind hit = std::make_shared<const IntKind>(StacksInput::HIT_ID);
    StacksInput::Kind kill = std::make_shared<const IntKind>(StacksInput::KILL_ID);
    StacksInput::Kind death = std::make_shared<const IntKind>(StacksInput::DEATH_ID);
    StacksInput::Kind ulta = std::make_shared<const IntKind>(StacksInput::ULTA_ID);
    int dieCount = 0;
    Engine::Connection sceneLoaded;
};

StacksShared& Shared() {
    return Engine::AppStatic<StacksShared>::Get();
}

}  // namespace

const StacksInput::Kind& StacksInput::HIT_VALUE() {
    return Shared().hitValue;
}
const StacksInput::Kind& StacksInput::HIT() {
    return Shared().hit;
}
const StacksInput::Kind& StacksInput::KILL() {
    return Shared().kill;
}
const StacksInput::Kind& StacksInput::DEATH() {
    return Shared().death;
}
const StacksInput::Kind& StacksInput::ULTA() {
    return Shared().ulta;
}
int StacksInput::DieCount() {
    return Shared().dieCount;
}

void StacksInput::Awake() {
    // Touched early so that the scene handler is connected before the first death is counted.
    Shared();
    _weaponSystem.Reset(GetComponent<Heroes::WeaponSystem>());
    _damageHandler.Reset(GetComponent<Heroes::DamageHandler>());
    _ultaController.Reset(GetComponent<Ulta::UltaController>());
    _networkView.Reset(GetComponent<Net::NetworkView>());
    if (auto* view = _networkView.Get())
        view->On(this, DotEndCall, [this](std::int64_t high, std::int64_t low, const Net::MessageInfo& info) {
            DotEndRPC(high, low, info.senderActor);
        });
}

void StacksInput::Start() {
    if (auto* weapons = _weaponSystem.Get()) {
        // The event below reports later changes, so the action already in use has to be subscribed
        // here.
        SubscribeDamage();
        // The weapon system drops the old action's listeners at a change; the new action gets ours.
        weaponChanged.Subscribe(
            *weapons, &Heroes::WeaponSystem::WeaponChanged,
            [this](const Heroes::Weapon&, Heroes::WeaponAbstractAction*) { SubscribeDamage(); });
        killed.Subscribe(*weapons, &Heroes::WeaponSystem::Killed,
                         [this](Heroes::HeroGlobalData, int weaponId) { OnKill(weaponId); });
    }
    // A death raises the shared count and sends no stack; SendDeaths turns the count into stacks
    // when a StacksInput starts.
    if (auto* handler = _damageHandler.Get())
        death.Subscribe(*handler, &Heroes::DamageHandler::OnDeath,
                        [](Heroes::HeroGlobalData) { ++Shared().dieCount; });
    if (auto* ulta = _ultaController.Get())
        ultaWork.Subscribe(*ulta, &Ulta::UltaController::OnUltaWork, [this](bool working) {
            // The event also reports the ulta's end with false, which must not count as a second
            // stack.
            if (working) OnStack(ULTA(), 1);
        });
    StartCoroutine(SendDeaths());
}

Engine::Routine StacksInput::SendDeaths() {
    // OnStack drops what nobody listens to, so listeners get one frame to subscribe first.
    co_await Engine::NextFrame{};
    // The count is read, not used up: after 3 deaths, a hero that starts gets three stacks of 1.
    const int deaths = Shared().dieCount;
    for (int i = 0; i < deaths; ++i) OnStack(DEATH(), 1);
}

void StacksInput::DisableFor(float seconds) {
    // Without this stop the older routine would switch input on at its own time: with 2 s asked
    // for at 0 s and again at 1.5 s, input returns at 3.5 s, not at 2 s.
    if (enableAgain.Running()) StopCoroutine(enableAgain);
    inputEnabled = false;
    enableAgain = StartCoroutine(EnableAfter(seconds));
}

Engine::Routine StacksInput::EnableAfter(float seconds) {
    co_await Engine::WaitForSeconds{static_cast<double>(seconds)};
    inputEnabled = true;
}

void StacksInput::SubscribeDamage() {
    if (auto* weapons = _weaponSystem.Get())
        damaged.Subscribe(*weapons, [this](Heroes::DamageHandler*, float damage) { OnDamaged(damage); });
}

void StacksInput::OnDamaged(float damage) {
    // One hit gives two stacks: damage of 37.8 sends HIT with 1, then HIT_VALUE with 37.
    OnStack(HIT(), 1);
    // Whole damage only; a value past the int range counts as its largest.
    const double whole = std::floor(static_cast<double>(damage));
    // Casting a double outside the int range is undefined, so the bounds are tested first. NaN
    // fails both comparisons and gives 0, as does a value of -2147483648 or less.
    const int value = whole >= 2147483647.0   ? 2147483647
                      : whole > -2147483648.0 ? static_cast<int>(whole)
                                              : 0;
    OnStack(HIT_VALUE(), value);
}

void StacksInput::OnKill(int weaponId) {
    // Kills with a special weapon or during the ulta give no stack. An id without a weapon item
    // passes this test and can still count.
    if (auto item = Heroes::WeaponsStaticLib::GetWeaponItem(weaponId); item && item->IsSpecial) return;
    if (auto* ulta = _ultaController.Get(); ulta && ulta->IsUsingNow()) return;
    OnStack(KILL(), 1);
}

void StacksInput::OnStack(const Kind& type, int value) {
    if (!inputEnabled || !Stack.HasListeners() || !type) return;
    Stack.Invoke(type, value);
}

void StacksInput::StackDot(std::shared_ptr<const DotKind> stackType) {
    if (!stackType) return;
    Net::NetworkView* view = _networkView.Get();
    // The key may be a chain of wrapped effects; the id that identifies the damage over time sits
    // on the innermost link.
    const auto* innermost =
        stackType->Id() ? dynamic_cast<const Core::TemporaryBase*>(&stackType->Id()->Innermost()) : nullptr;
    // Without a view, on the owner's copy, or when the link has no id, the stack is raised locally
    // instead.
    if (view && !view->IsMine() && innermost && innermost->Id()) {
        view->Send(DotEndCall, Net::RpcTarget::All, innermost->Id()->High(), innermost->Id()->Low());
        return;
    }
    OnStack(std::move(stackType), 1);
}

void StacksInput::ExpectDotEnd(std::int32_t actor, const Core::EffectGuid& dotId) {
    expectedDotEnds.Grant(actor, dotId);
}

void StacksInput::DotEndRPC(std::int64_t idHigh, std::int64_t idLow, std::int32_t sender) {
    if (!_networkView) return;
    const auto id = Core::EffectGuid::FromWire(idHigh, idLow);
    Net::NetworkClient& client = Net::Network::Client();
    // The master passes without an allowance. Another sender, or any sender while no master is
    // known, needs one granted earlier by ExpectDotEnd for the same actor and id.
    const Net::PlayerPtr master = client.MasterClient();
    // Every client uses up the allowance, so that whoever owns the hero later counts alike.
    if ((!master || master->actorNumber != sender) && !expectedDotEnds.Take(sender, id)) {
        client.LogPeerRefusal(DotEndCall.name, sender,
                              "[Effects] ignored StackDotRPC from actor " + std::to_string(sender) +
                                  ": this hero threw no such damage over time at its heroes");
        return;
    }
    if (!_networkView->IsMine()) return;
    // Just the two id halves travelled, so the key is rebuilt as a bare TemporaryBase with that
    // id.
    OnStack(std::make_shared<const DotKind>(std::make_shared<Core::TemporaryBase>(id)), 1);
}

void StacksInput::OnDestroy() {
    damaged.Unsubscribe();
    weaponChanged.Unsubscribe();
    killed.Unsubscribe();
    death.Unsubscribe();
    ultaWork.Unsubscribe();
}

}  // namespace Quornix::Effects
