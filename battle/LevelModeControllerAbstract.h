#pragma once
#include "battle/PlayerInBattle.h"
#include "heroes/BattleRoster.h"

namespace Quornix::Battle {

// Base of the battle modes. The players-in-battle list and the round events are the heroes' roster, which
// every hero and weapon reads without knowing the mode.
class LevelModeControllerAbstract : public Heroes::BattleRoster {
public:
    static LevelModeControllerAbstract* Instance();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Quornix::Battle
