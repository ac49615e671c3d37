#include <gtest/gtest.h>

#include "backend/elo/EloManager.h"

namespace Quornix::Testing {
namespace {

using namespace VantrelLab::Nivorn;
using namespace VantrelLab::Nivorn::Elo;

TEST(EloTest, RatingRecalculation) {
    struct Case {
        int oldRating, enemyAverage;
        BattleResultType result;
        int expected;
    };
    const Case cases[] = {
        {1000, 1200, BattleResultType::Win, 1011}, {1000, 1200, BattleResultType::Lose, 996},
        {999, 999, BattleResultType::Win, 1011},   {2400, 2000, BattleResultType::Win, 2409},
        {5, 0, BattleResultType::Lose, 0},         {1000, 800, BattleResultType::Win, 1011},
        {1000, 1024, BattleResultType::Win, 1007}, {1000, 1000, static_cast<BattleResultType>(7), 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EloManager::RatingRecalculation(c.oldRating, c.enemyAverage, c.result), c.expected)
            << c.oldRating << " vs " << c.enemyAverage;
    EXPECT_THROW(EloManager::RatingRecalculation(-1, 0, BattleResultType::Win), std::out_of_range);
}

TEST(EloTest, RatingCalibrate) {
    EXPECT_EQ(EloManager::RatingCalibrate(1000, {}), 992);
    EXPECT_EQ(EloManager::RatingCalibrate(0, {}), 0);

    // Twelve results; the ten newest hold three wins, the two oldest are wins that no longer count.
    std::vector<EloResultModel> results;
    for (int day = 1; day <= 12; ++day) {
        EloResultModel result;
        result.Time = *DateTime::FromParts({2024, 1, day});
        result.Type =
            (day <= 2 || day == 5 || day == 8 || day == 12) ? BattleResultType::Win : BattleResultType::Lose;
        results.push_back(result);
    }
    std::swap(results[0], results[11]);
    EXPECT_EQ(EloManager::RatingCalibrate(500, results), 562);
    EXPECT_THROW(EloManager::RatingCalibrate(-5, results), std::out_of_range);
}

TEST(EloTest, ResultRecordRoundTrip) {
    const auto read = ReadJson<EloResultModel>(
        R"({"Id":"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9","Type":"Win","Time":"2024-03-01T10:00:00Z"})");
    ASSERT_TRUE(read.Ok() && read.HasValue());
    EXPECT_EQ(read.value->Type, BattleResultType::Win);
    EXPECT_EQ(WriteJson(*read.value),
              R"({"Id":"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9","Type":1,"Time":"2024-03-01T10:00:00Z"})");
}

}  // namespace
}  // namespace Quornix::Testing
