#include "effects/ZarnTemporaryEffectHandler.h"

#include "effects/ThrownEffects.h"
#include "effects/ZarnPropertiesCreator.h"
#include "effects/core/TemporaryBuilder.h"
#include "platform/engine/core/Log.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Effects {

namespace {

ThrowRecipe Recipe(std::int64_t idHigh, std::int64_t idLow, int level, int dotLevel) {
    return {Core::EffectGuid::FromWire(idHigh, idLow), level, dotLevel};
}

}  // namespace

void ZarnTemporaryEffectHandler::Awake() {
    _damageHandler.Reset(GetComponent<Heroes::DamageHandler>());
    _networkView.Reset(GetComponent<Net::NetworkView>());
    auto* view = _networkView.Get();
    if (!view) return;
    view->On(
        this, ThrowCall,
        [this](std::int64_t high, std::int64_t low, std::int32_t level, std::int32_t dotLevel,
               std::int32_t source, std::int32_t gate, std::int32_t limit, const Net::MessageInfo& info) {
            if (!ThrowerSpeaksForSource(source, info.senderActor)) return;
            const ThrowRecipe recipe = Recipe(high, low, level, dotLevel);
            if (ThrownRPC(recipe, source, gate, limit))
                ++withdrawable[{info.senderActor, {recipe.recordId, recipe.level, recipe.dotLevel}}];
        });
    view->On(this, WithdrawCall,
             [this](std::int64_t high, std::int64_t low, std::int32_t level, std::int32_t dotLevel,
                    const Net::MessageInfo& info) {
                 WithdrawRPC(Recipe(high, low, level, dotLevel), info.senderActor);
             });
}

bool ZarnTemporaryEffectHandler::ThrowerSpeaksForSource(std::int32_t sourceView, std::int32_t sender) const {
    Net::NetworkClient& client = Net::Network::Client();
    // An effect without a source is the level's: only the master or this hero's owner throws one.
    const bool speaks = sourceView ? client.ActsFor(sender, sourceView)
                                   : _networkView && client.IsMasterOrActsFor(sender, _networkView->ViewId());
    if (!speaks)
        client.LogPeerRefusal(ThrowCall.name, sender,
                              "[Effects] ignored ThrowEffectRPC from actor " + std::to_string(sender) +
                                  ": it does not speak for the source view " + std::to_string(sourceView));
    return speaks;
}

bool ZarnTemporaryEffectHandler::ThrownRPC(const ThrowRecipe& recipe, std::int32_t sourceView, int gate,
                                           int copyLimit) {
    // Only the owner's copy of the hero moves, shoots and resolves its actions.
    if (!_networkView || !_networkView->IsMine()) return false;
    auto chain = ThrowableCatalogue::Build(recipe);
    if (!chain) {
        Engine::Log::Warning("[Effects] Брошенный эффект " + recipe.recordId.ToString() + " уровня " +
                             std::to_string(recipe.level) + " здесь не собрать");
        return false;
    }
    if (!ThrownEffects::Admits(*this, *chain, static_cast<ThrowGate>(gate), copyLimit)) return false;
    Net::NetworkView* source = sourceView ? Net::Network::Get().FindView(sourceView) : nullptr;
    Handle(source ? source->gameObject() : nullptr, chain);
    return true;
}

void ZarnTemporaryEffectHandler::WithdrawRPC(const ThrowRecipe& recipe, std::int32_t sender) {
    if (!_networkView || !_networkView->IsMine()) return;
    Net::NetworkClient& client = Net::Network::Client();
    if (!client.IsMasterOrActsFor(sender, _networkView->ViewId())) {
        auto thrown = withdrawable.find({sender, {recipe.recordId, recipe.level, recipe.dotLevel}});
        if (thrown == withdrawable.end()) {
            client.LogPeerRefusal(WithdrawCall.name, sender,
                                  "[Effects] ignored WithdrawEffectRPC from actor " + std::to_string(sender) +
                                      ": it threw no such effect at this hero");
            return;
        }
        if (--thrown->second == 0) withdrawable.erase(thrown);
    }
    if (auto chain = ThrowableCatalogue::Build(recipe)) Remove(*chain);
}

void ZarnTemporaryEffectHandler::ForgetThrowers() {
    withdrawable.clear();
}

void ZarnTemporaryEffectHandler::OnEnable() {
    // A template may add the damage handler after this component.
    if (!_damageHandler) _damageHandler.Reset(GetComponent<Heroes::DamageHandler>());
    if (auto* handler = _damageHandler.Get())
        death.Subscribe(*handler, &Heroes::DamageHandler::OnDeath,
                        [this](Heroes::HeroGlobalData) { ClearEffect(); });
    if (auto* mode = Heroes::BattleRoster::Current())
        roundEnd.Subscribe(*mode, &Heroes::BattleRoster::OnEndRound, [this] {
            Cleans();
            ForgetThrowers();
        });
    SetIsDead(false);
}

void ZarnTemporaryEffectHandler::OnDisable() {
    death.Unsubscribe();
    roundEnd.Unsubscribe();
}

void ZarnTemporaryEffectHandler::Frighten(const std::string& effectName, float seconds) {
    if (!(seconds > 0)) return;
    Core::TemporaryBuilder<> fear;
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
