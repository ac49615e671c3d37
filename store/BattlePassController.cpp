/*
 * Computes the rank road's numbers without keeping state. The parameterless price feeds the loaded
 * rank table, constants and player counts into the explicit overload, which holds the arithmetic.
 */
#include "store/BattlePassController.h"

#include <algorithm>
#include <cmath>

#include "data/ServerData.h"
#include "data/UserData.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;

int BattlePassController::CalculateRankUpCost(const N::RecordList<N::Progress::ProgressRankModel>& ranks,
                                              float gemsPerExp, int exp, int rank) {
    int topScores = 0;
    bool anyRow = false;
    const N::Progress::ProgressRankModel* next = nullptr;
    for (const auto& row : ranks) {
        // Empty rows are skipped, and the table may be in any order because the top score and the
        // next rank are both found by scanning.
        if (!row) continue;
        topScores = anyRow ? std::max(topScores, row->Scores) : row->Scores;
        anyRow = true;
        if (row->Number == rank + 1) next = row.get();
    }
    if (!next || exp == topScores) return NoNextRank;
    // With 0.5 gems per point, 100 experience and a next rank at 105, the price is 2.5, which
    // rounds to 2 under the default rounding mode.
    const float price = gemsPerExp * static_cast<float>(next->Scores - exp);
    // Experience counted past the next rank must not turn into a refund.
    return std::max(0, static_cast<int>(std::nearbyint(static_cast<double>(price))));
}

int BattlePassController::CalculateRankUpCost() {
    const auto ranks = Data::ServerData::ProgressRanks();
    if (!ranks) return NoNextRank;
    return CalculateRankUpCost(*ranks, Data::ServerData::Consts().RankUpGemsPerExp, Data::UserData::CurrentExp(),
                               Data::UserData::CurrentRank());
}

float BattlePassController::CalculateFillAmount(int exp, int rankScores, int previousRankScores) {
    if (exp > rankScores) return 1.0f;
    return (static_cast<float>(exp - previousRankScores) /
            (static_cast<float>(rankScores - previousRankScores) * 0.01f)) *
           0.01f;
}

int BattlePassController::FindRankToCenterOn(int itemCount, int currentRank) {
    // Later matches overwrite earlier ones. With 10 items, rank 5 gives 5, rank 9 stops at 7, and
    // rank 1 gives 3; a road of no items gives -1.
    int centre = -1;
    for (int number = 0; number < itemCount; ++number) {
        if (currentRank >= number && number < itemCount - 2) centre = number;
        if (currentRank <= 2 && number == 3) centre = number;
    }
    return centre;
}

}  // namespace Quornix::Store
