/*
 * Decides where a thrown chain runs, and hands it over or takes it back. RemoteReceiver makes the
 * choice for both Hand and Withdraw, so both follow the same route. Remotely only the recipe's
 * numbers and the throw's terms are sent; locally the chain is cloned into the target's handler
 * once Admits lets it through. ThrowableCatalogue turns a recipe into a chain again.
 */
#include "effects/throwers/ThrownEffects.h"

#include <algorithm>

#include "effects/ZarnTemporaryEffectHandler.h"
#include "effects/catalogue/TemporaryFactory.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Effects {

namespace {

// The receiver on the owner when the target is another client's hero and the chain can be made again
// there; none when the chain is to run here.
ZarnTemporaryEffectHandler* RemoteReceiver(Engine::GameObject& target,
                                           const std::optional<ThrowRecipe>& recipe) {
    if (!recipe) return nullptr;
    auto* receiver = target.GetComponent<ZarnTemporaryEffectHandler>();
    Net::NetworkView* view = receiver ? receiver->View() : nullptr;
    // A hero with no view is treated like one's own: null sends the caller down the local path.
    return view && !view->IsMine() ? receiver : nullptr;
}

}  // namespace

void ThrowableCatalogue::Set(Builder value) {
    Engine::AppStatic<ThrowableCatalogue>::Get().builder = std::move(value);
}

std::shared_ptr<Core::ITemporary> ThrowableCatalogue::Build(const ThrowRecipe& recipe) {
    auto* catalogue = Engine::AppStatic<ThrowableCatalogue>::Find();
    // An empty builder counts as unset, so calling Set with an empty function brings back the
    // factory.
    if (!catalogue || !catalogue->builder) return TemporaryFactory::CreateThrown(recipe);
    return catalogue->builder(recipe);
}

bool ThrownEffects::Admits(const Core::TemporaryEffectHandler& handler, const Core::ITemporary& throwable,
                           ThrowGate gate, int copyLimit) {
    switch (gate) {
        case ThrowGate::Always:
            return true;
        case ThrowGate::NotCarried:
            return !handler.ContainsInEffects(throwable);
        case ThrowGate::FewerCopies:
            // With a limit of 2, counts 0 and 1 admit and 2 refuses; a limit of 0 admits none.
            return handler.CountInEffects(throwable) < copyLimit;
    }
    // Reached only by a number outside the enum, which is refused.
    return false;
}

void ThrownEffects::Hand(Engine::GameObject& target, const std::shared_ptr<Core::ITemporary>& throwable,
                         const std::optional<ThrowRecipe>& recipe, ThrowGate gate, int copyLimit,
                         Engine::GameObject* source) {
    if (!throwable) return;
    if (auto* receiver = RemoteReceiver(target, recipe)) {
        // The gate is not tested on this route but sent along with the limit, which is clamped
        // first: -1 goes out as 0. A source without a view is sent as id 0.
        auto* sourceView = source ? source->GetComponent<Net::NetworkView>() : nullptr;
        // To all: every client keeps what the throw allows back; the hero's owner runs it.
        receiver->View()->Send(ZarnTemporaryEffectHandler::ThrowCall, Net::RpcTarget::All,
                               recipe->recordId.High(), recipe->recordId.Low(), recipe->level,
                               recipe->dotLevel, sourceView ? sourceView->ViewId() : 0,
                               static_cast<std::int32_t>(gate),
                               std::clamp(copyLimit, 0, ZarnTemporaryEffectHandler::MaxThrownCopies));
        return;
    }
    auto* handler = target.GetComponent<Core::TemporaryEffectHandler>();
    if (!handler || !Admits(*handler, *throwable, gate, copyLimit)) return;
    // Cloned for each target, so heroes hit by the same thrower do not share one running chain.
    handler->Handle(source, throwable->CloneTemporary());
}

void ThrownEffects::Withdraw(Engine::GameObject& target, const Core::ITemporary& throwable,
                             const std::optional<ThrowRecipe>& recipe) {
    if (auto* receiver = RemoteReceiver(target, recipe)) {
        receiver->View()->Send(ZarnTemporaryEffectHandler::WithdrawCall, Net::RpcTarget::All,
                               recipe->recordId.High(), recipe->recordId.Low(), recipe->level,
                               recipe->dotLevel);
        return;
    }
    // Matched by equality, since the handler was given clones and not this very object.
    if (auto* handler = target.GetComponent<Core::TemporaryEffectHandler>()) handler->Remove(throwable);
}

}  // namespace Quornix::Effects
