#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/net/BattleNetworkTypes.h"

namespace Quornix::Battle {

// The last escort battle as the result scene reads it: written by the master's end-of-round call on
// every client. One record per application.
struct EscortBattleController {
    // The room's "EP" and "NTR" at the call; none when the room had no such property.
    std::optional<std::vector<EscortHeroData>> escortHeroes;
    std::optional<std::vector<HeroNameTeamRatingData>> NameTeamsRating;
    int EscortLastBattleWinTeam = 0;
    int EscortLastBattleMyTeam = 0;
    int EscortLastBattlePlayerID = 0;

    static EscortBattleController& Current();
};

}  // namespace Quornix::Battle
