#pragma once
#include "effects/actions/SyncFlagAction.h"
#include "heroes/HeroSeams.h"

namespace Quornix::Effects::ActionResolver {

// The resolver's stun: the hero stands stunned for a number of seconds. (The stun component that
// freezes the animator is another type of the same name outside the resolver.)
class Stun final : public SyncFlagAction {
public:
    static constexpr int PRIORITY = 1000;

    explicit Stun(float timeInStun) : SyncFlagAction(PRIORITY, timeInStun) {}
    std::shared_ptr<ConflictableAction> Clone() const override { return std::make_shared<Stun>(Duration()); }

protected:
    void SetFlag(Heroes::AnimatorFlagSync& accessor, bool value) override { accessor.SyncSetStun(value); }
};

}  // namespace Quornix::Effects::ActionResolver
