/*
 * Computes a player's new rating, either after one team battle or from recent results. Both public
 * methods pick a factor by the old rating, scale it by a table coefficient or a win count, and add
 * the product to that rating. Truncate then makes it a whole number of at least 0, and no state is
 * kept between calls.
 */
#include "backend/elo/EloManager.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace VantrelLab::Nivorn::Elo {

namespace {

constexpr std::size_t kCalibrationResults = 10;

float Factor(int rating) {
    const EloManager::RatingFactor* found = nullptr;
    // Rows stand in rising order, so the last match wins: 999 gives 25 and 1000 gives 15.
    for (const auto& entry : EloManager::ratingMult)
        if (entry.lowestRating <= rating) found = &entry;
    if (!found) throw std::out_of_range("No rating factor covers the rating " + std::to_string(rating));
    return static_cast<float>(found->factor);
}

int Truncate(float value) {
    return value < 0 ? 0 : static_cast<int>(value);
}

}  // namespace

int EloManager::RatingRecalculation(int myOldRating, int averageEnemyTeamSumRating, BattleResultType result) {
    const float k = Factor(myOldRating);
    // Widening first keeps the subtraction from overflowing. Ratings 1000 and 1120 differ by 120
    // and use the row for 100, so a win gives 0.64 * 15 + 1000 = 1009.6, cut to 1009.
    const long long difference = std::llabs(static_cast<long long>(averageEnemyTeamSumRating) - myOldRating);
    const Fide* row = &Fides[0];
    for (const auto& fide : Fides)
        if (fide.RatingDifference <= difference) row = &fide;
    float coefficient = 0;
    if (result == BattleResultType::Win) coefficient = row->WinTeamCoefficient;
    if (result == BattleResultType::Lose) coefficient = -row->LoseTeamCoefficient;
    return Truncate(coefficient * k + static_cast<float>(myOldRating));
}

int EloManager::RatingCalibrate(int myOldRating, const std::vector<EloResultModel>& prevBattleResutls) {
    const float k = Factor(myOldRating);
    std::vector<const EloResultModel*> newest;
    for (const auto& result : prevBattleResutls) newest.push_back(&result);
    // The sort is stable, so results with equal times keep their list order when only the newest
    // ten are kept.
    std::stable_sort(newest.begin(), newest.end(),
                     [](const EloResultModel* a, const EloResultModel* b) { return a->Time > b->Time; });
    if (newest.size() > kCalibrationResults) newest.resize(kCalibrationResults);
    const auto wins = std::count_if(newest.begin(), newest.end(),
                                    [](const EloResultModel* r) { return r->Type == BattleResultType::Win; });
    // Six wins at rating 0 give 5.5 * 25 = 137.5, cut to 137. An empty list counts as no wins and
    // costs half a factor.
    return Truncate((static_cast<float>(wins) - 0.5f) * k + static_cast<float>(myOldRating));
}

}  // namespace VantrelLab::Nivorn::Elo
