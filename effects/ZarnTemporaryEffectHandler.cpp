/*
 * Receives effect chains thrown at this object over the network and takes them off again on
 * request. A throw arrives as a recipe: the sender's right to it is checked, the chain is rebuilt
 * from the catalogue, the owner runs it, and an allowance for a later withdrawal is recorded. A
 * withdrawal spends such an allowance unless the sender is the master or acts for this object.
 * Awake registers both calls, while OnEnable and OnDisable pair the death and round-end
 * subscriptions that clear effects and allowances together.
 */
#include "effects/ZarnTemporaryEffectHandler.h"

#include "effects/catalogue/HeroReach.h"
#include "effects/catalogue/StacksInput.h"
#include "effects/core/TemporaryBase.h"
#include "effects/core/TemporaryBuilder.h"
#include "effects/properties/ZarnPropertiesCreator.h"
#include "effects/throwers/ThrownEffects.h"
#include "platform/engine/core/Log.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Effects {

namespace {

// The record id travels as two 64-bit halves and is joined again here.
ThrowRecipe Recipe(std::int64_t idHigh, std::int64_t idLow, int level, int dotLevel) {
    return {Core::EffectGuid::FromWire(idHigh, idLow), level, dotLevel};
}

}  // namespace

void ZarnTemporaryEffectHandler::Awake() {
    _damageHandler.Reset(GetComponent<Heroes::DamageHandler>());
    _networkView.Reset(GetComponent<Net::NetworkView>());
    auto* view = _networkView.Get();
    // Without a view no remote throws arrive, but Frighten and the clearing on death and round end
    // do not depend on it.
    if (!view) return;
    view->On(
        this, ThrowCall,
        [this](std::int64_t high, std::int64_t low, std::int32_t level, std::int32_t dotLevel,
               std::int32_t source, std::int32_t gate, std::int32_t limit, const Net::MessageInfo& info) {
            // The sender comes from the message info and not from an argument, so the claimed
            // source view can be checked against it.
            ThrowRPC(Recipe(high, low, level, dotLevel), source, gate, limit, info.senderActor);
        });
    view->On(this, WithdrawCall,
             [this](std::int64_t high, std::int64_t low, std::int32_t level, std::int32_t dotLevel,
                    const Net::MessageInfo& info) {
                 WithdrawRPC(Recipe(high, low, level, dotLevel), info.senderActor);
             });
}

// Accepts a throw in three cases: source view 0 from the master or whoever acts for this object, a
// source without HeroReach from the master, and a hero source whose reach gives the recipe. In the
// last two the sender must also act for the source view.
bool ZarnTemporaryEffectHandler::ThrowerSpeaksForSource(const ThrowRecipe& recipe, std::int32_t sourceView,
                                                        std::int32_t sender) const {
    Net::NetworkClient& client = Net::Network::Client();
    // Logs the refusal and returns false, so each failed check can end in a single return
    // statement; kind keeps the different reasons apart in the name that is logged.
    auto refuse = [&](const char* kind, const std::string& why) {
        client.LogPeerRefusal(
            std::string(ThrowCall.name) + kind, sender,
            "[Effects] ignored ThrowEffectRPC from actor " + std::to_string(sender) + ": " + why);
        return false;
    };
    // An effect without a source is the level's: only the master or this hero's owner throws one.
    if (!sourceView) {
        // With no view on this object there is nothing to compare against, and even the master is
        // refused.
        if (_networkView && client.IsMasterOrActsFor(sender, _networkView->ViewId())) return true;
        return refuse("", "it does not speak for the source view 0");
    }
    if (!client.ActsFor(sender, sourceView))
        return refuse("", "it does not speak for the source view " + std::to_string(sourceView));
    Net::NetworkView* view = Net::Network::Get().FindView(sourceView);
    // A source view that cannot be found here takes the same path as one without HeroReach, so
    // only the master passes.
    const auto* reach = view ? view->GetComponent<HeroReach>() : nullptr;
    // A map object throws for the master that holds it.
    if (!reach) {
        const Net::PlayerPtr master = client.MasterClient();
        if (master && master->actorNumber == sender) return true;
        return refuse(": no hero", "the source view " + std::to_string(sourceView) + " is no hero");
    }
    // Gives may return no answer; that counts as a refusal.
    if (reach->Gives(recipe).value_or(false)) return true;
    return refuse(": not its effect", "the hero of view " + std::to_string(sourceView) + " has no effect " +
                                          recipe.recordId.ToString() + " at levels " +
                                          std::to_string(recipe.level) + "/" +
                                          std::to_string(recipe.dotLevel));
}

void ZarnTemporaryEffectHandler::ThrowRPC(const ThrowRecipe& recipe, std::int32_t sourceView, int gate,
                                          int copyLimit, std::int32_t sender) {
    if (!ThrowerSpeaksForSource(recipe, sourceView, sender)) return;
    // Built on every client and not just on the owner: a recipe that cannot be built must leave no
    // allowance, and the innermost effect's id is needed below.
    auto chain = ThrowableCatalogue::Build(recipe);
    if (!chain) {
        Engine::Log::Warning("[Effects] Брошенный эффект " + recipe.recordId.ToString() + " уровня " +
                             std::to_string(recipe.level) + " здесь не собрать");
        return;
    }
    const bool owner = _networkView && _networkView->IsMine();
    // RunThrown is called only on the owner. A chain refused there returns before Grant, so the
    // owner keeps no allowance for something that never ran.
    if (owner && !RunThrown(chain, sourceView, gate, copyLimit)) return;
    // Every client keeps what the throw allows back, for whoever owns the hero or the thrower later.
    withdrawable.Grant(sender, {recipe.recordId, recipe.level, recipe.dotLevel});
    Net::NetworkView* source = sourceView ? Net::Network::Get().FindView(sourceView) : nullptr;
    auto* stacks = source ? source->GetComponent<StacksInput>() : nullptr;
    const auto* base = dynamic_cast<const Core::TemporaryBase*>(&chain->Innermost());
    // The thrower's stacks are told which actor owns this object and which effect id will end, so
    // a source without StacksInput or an innermost effect without an id is skipped.
    if (stacks && base && base->Id() && _networkView)
        stacks->ExpectDotEnd(Net::Network::Client().OwnerOf(_networkView->ViewId()), *base->Id());
}

bool ZarnTemporaryEffectHandler::RunThrown(const std::shared_ptr<Core::ITemporary>& chain,
                                           std::int32_t sourceView, int gate, int copyLimit) {
    // The gate arrives as a plain integer; ThrowCall declares its range as 0 to 2.
    if (!ThrownEffects::Admits(*this, *chain, static_cast<ThrowGate>(gate), copyLimit)) return false;
    Net::NetworkView* source = sourceView ? Net::Network::Get().FindView(sourceView) : nullptr;
    // The source is null for view 0 or a view that no longer exists, and the chain then runs
    // without a source object.
    Handle(source ? source->gameObject() : nullptr, chain);
    return true;
}

// The master and whoever acts for this object may withdraw freely: the check stops before Take, so
// they use up no allowance. Other senders spend one per call, so an actor that threw a recipe
// twice has its third withdrawal refused.
void ZarnTemporaryEffectHandler::WithdrawRPC(const ThrowRecipe& recipe, std::int32_t sender) {
    if (!_networkView) return;
    Net::NetworkClient& client = Net::Network::Client();
    // Every client uses up the allowance, so that whoever owns the hero later counts alike.
    if (!client.IsMasterOrActsFor(sender, _networkView->ViewId()) &&
        !withdrawable.Take(sender, {recipe.recordId, recipe.level, recipe.dotLevel})) {
        client.LogPeerRefusal(WithdrawCall.name, sender,
                              "[Effects] ignored WithdrawEffectRPC from actor " + std::to_string(sender) +
                                  ": it threw no such effect at this hero");
        return;
    }
    if (!_networkView->IsMine()) return;
    // The chain is rebuilt from the recipe, so Remove receives an equal chain and not the object
    // that was passed to Handle.
    if (auto chain = ThrowableCatalogue::Build(recipe)) Remove(*chain);
}

// Called wherever the running effects are cleaned, since an allowance for a chain that is gone
// could otherwise be spent on a later one.
void ZarnTemporaryEffectHandler::ForgetThrowers() {
    withdrawable.Clear();
}

void ZarnTemporaryEffectHandler::OnEnable() {
    // A template may add the damage handler after this component.
    if (!_damageHandler) _damageHandler.Reset(GetComponent<Heroes::DamageHandler>());
    if (auto* handler = _damageHandler.Get())
        death.Subscribe(*handler, &Heroes::DamageHandler::OnDeath,
                        [this](Heroes::HeroGlobalData) { ClearEffect(); });
    // When there is no current roster, the round end stays unobserved until the next enable.
    if (auto* mode = Heroes::BattleRoster::Current())
        roundEnd.Subscribe(*mode, &Heroes::BattleRoster::OnEndRound, [this] {
            // Cleans without marking the object dead, unlike ClearEffect, so effects can register
            // again in the next round.
            Cleans();
            ForgetThrowers();
        });
    SetIsDead(false);
}

// Ends only the subscriptions; running effects and allowances are left as they are.
void ZarnTemporaryEffectHandler::OnDisable() {
    death.Unsubscribe();
    roundEnd.Unsubscribe();
}

void ZarnTemporaryEffectHandler::Frighten(const std::string& effectName, float seconds) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative times.
    if (!(seconds > 0)) return;
    Core::TemporaryBuilder<> fear;
    // The same seconds serve as lifetime, fear power and icon time: with 3, the chain lives 3
    // seconds and a firing at power 1 offers a 3-second fear.
    fear.InitByLifetime(effectName, seconds)
        .SetPropertyOnActivate(ZarnPropertiesCreator::Fear(seconds))
        .SetPropertyOnActivate(ZarnPropertiesCreator::Icon(TemporaryEffectIcon::Fear, seconds));
    Handle(fear.Build());
}

void ZarnTemporaryEffectHandler::ClearEffect() {
    Cleans();
    ForgetThrowers();
    SetIsDead(true);
}

}  // namespace Quornix::Effects
