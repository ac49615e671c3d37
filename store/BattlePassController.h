#pragma once
#include "backend/records/Json.h"
#include "backend/records/ProgressRecords.h"

namespace Quornix::Store {

// The arithmetic of the rank road: the gem price of the next rank, the fill of a rank's bar and the
// item the road centres on.
class BattlePassController {
public:
    // No next rank to buy.
    static constexpr int NoNextRank = -1;

    // The gems that buy the way from `exp` to the rank after `rank`: the missing experience times
    // `gemsPerExp`, a half going to the even neighbour; NoNextRank at the top of the table or without a
    // next row. Never below 0, even when the experience is already past the next rank.
    static int CalculateRankUpCost(
        const VantrelLab::Nivorn::RecordList<VantrelLab::Nivorn::Progress::ProgressRankModel>& ranks,
        float gemsPerExp, int exp, int rank);
    // The same for the player, from the loaded rank table and constants.
    static int CalculateRankUpCost();

    // The fill of the bar between the previous rank's scores and this rank's: 1 once passed, at or below
    // 0 for a rank ahead.
    static float CalculateFillAmount(int exp, int rankScores, int previousRankScores);

    // The item of a road of `itemCount` items that the road centres on: item 3 for the first ranks, the
    // player's rank further on, but never one of the last two items.
    static int FindRankToCenterOn(int itemCount, int currentRank);
};

}  // namespace Quornix::Store
