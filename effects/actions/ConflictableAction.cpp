/*
 * Keeps the idle action in a per-application slot, so callers within one application share a
 * single NullAction, built together with the slot.
 */
#include "effects/actions/ConflictableAction.h"

#include "platform/engine/core/Application.h"

namespace Quornix::Effects::ActionResolver {

namespace {

struct NullActionSlot {
    std::shared_ptr<ConflictableAction> action = std::make_shared<ConflictableAction::NullAction>();
};

}  // namespace

std::shared_ptr<ConflictableAction> ConflictableAction::NULL_ACTION() {
    return Engine::AppStatic<NullActionSlot>::Get().action;
}

}  // namespace Quornix::Effects::ActionResolver
