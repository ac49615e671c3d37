/*
 * A timed action tied to the dance flag: SyncFlagAction calls SetFlag with true on enabling and
 * with false at the end.
 */
#pragma once
#include "effects/actions/SyncFlagAction.h"
#include "heroes/HeroSeams.h"

namespace Quornix::Effects::ActionResolver {

// The hero dances for a number of seconds.
class Dance final : public SyncFlagAction {
public:
    // Above the catapult's 200, below the stun's 1000 and the fear's 1100.
    static constexpr int PRIORITY = 900;

    explicit Dance(float timeInStun) : SyncFlagAction(PRIORITY, timeInStun) {}
    std::shared_ptr<ConflictableAction> Clone() const override { return std::make_shared<Dance>(Duration()); }

protected:
    void SetFlag(Heroes::AnimatorFlagSync& accessor, bool value) override {
        accessor.SyncSetDance(value);
    }
};

}  // namespace Quornix::Effects::ActionResolver
