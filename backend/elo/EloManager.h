#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "backend/elo/EloResultModel.h"

namespace VantrelLab::Nivorn::Elo {

// One row of the coefficient table.
struct Fide {
    int RatingDifference = 0;
    float WinTeamCoefficient = 0;
    float LoseTeamCoefficient = 0;

    constexpr Fide(int ratingDifference, float winTeamCoefficient, float loseTeamCoefficient)
        : RatingDifference(ratingDifference),
          WinTeamCoefficient(winTeamCoefficient),
          LoseTeamCoefficient(loseTeamCoefficient) {}
};

// The rating calculator for team battles, in single precision.
class EloManager {
public:
    static constexpr Fide Fides[] = {
        {0, 0.50f, 0.50f},   {25, 0.53f, 0.47f},  {50, 0.57f, 0.43f},  {100, 0.64f, 0.36f},
        {150, 0.70f, 0.30f}, {200, 0.76f, 0.24f}, {250, 0.81f, 0.19f}, {300, 0.85f, 0.15f},
        {350, 0.89f, 0.11f}, {400, 0.92f, 0.08f},
    };
    struct RatingFactor {
        int lowestRating;
        int factor;
    };
    static constexpr RatingFactor ratingMult[] = {{0, 25}, {1000, 15}, {2400, 10}};

    EloManager() = default;

    // Both throw std::out_of_range for a rating below 0, which no factor covers.
    static int RatingRecalculation(int myOldRating, int averageEnemyTeamSumRating, BattleResultType result);
    static int RatingCalibrate(int myOldRating, const std::vector<EloResultModel>& prevBattleResutls);
};

}  // namespace VantrelLab::Nivorn::Elo
