/*
 * Checks three static calculations for the battle pass road: the price of the next rank, the item
 * to centre on and the fill of the progress bar. Their input comes in as arguments, so no client
 * is launched.
 */
#include <gtest/gtest.h>

#include <memory>

#include "store/rankroad/BattlePassController.h"

namespace Quornix::Testing {
namespace {

namespace N = VantrelLab::Nivorn;
using Store::BattlePassController;

// Ranks 0..3 at 0, 10, 20 and 30 experience.
N::RecordList<N::Progress::ProgressRankModel> Road() {
    N::RecordList<N::Progress::ProgressRankModel> rows;
    // The rows are out of order, so a price that trusted their position would come out wrong.
    for (int number : {3, 0, 2, 1}) {
        auto row = std::make_shared<N::Progress::ProgressRankModel>();
        row->Number = number;
        row->Scores = number * 10;
        rows.push_back(row);
    }
    return rows;
}

TEST(BattlePassTest, TheRankUpPriceRoundsHalvesToEvenAndIsNeverNegative) {
    struct Case {
        int exp, rank;
        int price;
    };
    // The price is half of the missing experience: at 15 with rank 1, (20 - 15) x 0.5 = 2.5 gives
    // 2, while 13 gives 3.5 and so 4. Experience past the next rank costs 0, and -1 means there is
    // no next rank.
    for (const Case& c : {Case{15, 1, 2}, Case{13, 1, 4}, Case{17, 1, 2}, Case{20, 1, 0}, Case{24, 1, 0},
                          Case{0, 0, 5}, Case{30, 3, -1}, Case{25, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << "exp " << c.exp << ", rank " << c.rank);
        EXPECT_EQ(BattlePassController::CalculateRankUpCost(Road(), 0.5f, c.exp, c.rank), c.price);
    }
    // The top experience reached with a stale rank: nothing left to buy.
    EXPECT_EQ(BattlePassController::CalculateRankUpCost(Road(), 0.5f, 30, 1), -1);
    EXPECT_EQ(BattlePassController::CalculateRankUpCost({}, 0.5f, 0, 0), -1);
}

TEST(BattlePassTest, TheRoadCentresOnItemThreeThenTheRankButNotOnTheLastTwoItems) {
    for (auto [rank, centre] : {std::pair{0, 3}, {1, 3}, {2, 3}, {3, 3}, {6, 6}, {7, 7}, {8, 7}, {9, 7}}) {
        SCOPED_TRACE(testing::Message() << "rank " << rank);
        EXPECT_EQ(BattlePassController::FindRankToCenterOn(10, rank), centre);
    }
}

TEST(BattlePassTest, TheBarFillsBetweenThePreviousAndTheRanksScores) {
    // Here (15 - 10) / (20 - 10) = 0.5; past the rank's scores the value is capped at 1.
    EXPECT_FLOAT_EQ(BattlePassController::CalculateFillAmount(15, 20, 10), 0.5f);
    EXPECT_FLOAT_EQ(BattlePassController::CalculateFillAmount(21, 20, 10), 1.0f);
    EXPECT_LE(BattlePassController::CalculateFillAmount(5, 20, 10), 0.0f);
}

}  // namespace
}  // namespace Quornix::Testing
