/*
 * Turns the loaded rank table into the road's item models and works out prices, bar fills and
 * icons from the player's experience and rank. Awake builds the models, Start hands them to the
 * road window, and RecalculateProgress later refreshes that window's bars. Models and window items
 * are looked up with the rank number as index, which holds only while the table's numbers run from
 * 0 without gaps or duplicates.
 */
#include "store/rankroad/BattlePassController.h"

#include <algorithm>
#include <cmath>

#include "data/ServerData.h"
#include "data/UserData.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/Log.h"
#include "store/rankroad/BattlePassWindow.h"
#include "store/rankroad/RankItemController.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;

BattlePassController* BattlePassController::Instance() {
    return Foundation::GetInstance<BattlePassController>();
}

void BattlePassController::Awake() {
    Foundation::SetInstance(this);
    _rankUpGemsPerExp = Data::ServerData::Consts().RankUpGemsPerExp;
    // Icons already present are kept; only an empty list gets the default names.
    if (_rankIcons.empty())
        for (std::string_view name : RankIcons)
            _rankIcons.push_back(std::string(kRankIconFolder) + std::string(name));
    const auto ranks = Data::ServerData::ProgressRanks();
    if (!ranks) {
        Engine::Log::Warning("[Rank road] The rank table is not loaded; the road stays empty");
        return;
    }
    std::vector<std::shared_ptr<N::Progress::ProgressRankModel>> rows;
    for (const auto& row : *ranks)
        if (row) rows.push_back(row);
    // The order matters beyond display: the position in _rankItemModels serves as the rank number,
    // and GetMyRankIcon stops at the first milestone above the player's rank.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a->Number < b->Number; });
    for (const auto& row : rows)
        _rankItemModels.push_back(BattlePass::RankModelParser::ParseServerRankItemModel(*row));
}

void BattlePassController::Start() {
    _battlePassWindow = BattlePassWindow::FirstInit(_rankItemModels);
}

void BattlePassController::OnDestroy() {
    Foundation::ClearInstance(this);
}

// One pass finds both the table's highest scores and the row after `rank`, so the rows may come in
// any order.
int BattlePassController::CalculateRankUpCost(const N::RecordList<N::Progress::ProgressRankModel>& ranks,
                                              float gemsPerExp, int exp, int rank) {
    int topScores = 0;
    bool anyRow = false;
    const N::Progress::ProgressRankModel* next = nullptr;
    for (const auto& row : ranks) {
        if (!row) continue;
        topScores = anyRow ? std::max(topScores, row->Scores) : row->Scores;
        anyRow = true;
        if (row->Number == rank + 1) next = row.get();
    }
    if (!next || exp == topScores) return NoNextRank;
    // With 0.5 gems per experience, 120 experience and a next rank at 205, the price is 85 * 0.5 =
    // 42.5, which rounds to 42 in the default rounding mode.
    const float price = gemsPerExp * static_cast<float>(next->Scores - exp);
    // Experience counted past the next rank must not turn into a refund.
    return std::max(0, static_cast<int>(std::nearbyint(static_cast<double>(price))));
}

int BattlePassController::CalculateRankUpCost() const {
    const auto ranks = Data::ServerData::ProgressRanks();
    if (!ranks) return NoNextRank;
    return CalculateRankUpCost(*ranks, _rankUpGemsPerExp, Data::UserData::CurrentExp(),
                               Data::UserData::CurrentRank());
}

float BattlePassController::CalculateFillAmount(int exp, int rankScores, int previousRankScores) {
    if (exp > rankScores) return 1.0f;
    // For ranks at 100 and 200, 150 experience fills about 0.5 and 50 gives about -0.5. The two
    // scores must differ, as their difference is the divisor.
    return (static_cast<float>(exp - previousRankScores) /
            (static_cast<float>(rankScores - previousRankScores) * 0.01f)) *
           0.01f;
}

// Later matches overwrite earlier ones, so the highest fitting number wins. With 10 items, rank 5
// gives 5, rank 9 gives 7, and rank 1 gives 1 first and then 3. A road of two items or fewer
// leaves -1.
int BattlePassController::FindRankToCenterOn(int itemCount, int currentRank) {
    int centre = -1;
    for (int number = 0; number < itemCount; ++number) {
        if (currentRank >= number && number < itemCount - 2) centre = number;
        if (currentRank <= 2 && number == 3) centre = number;
    }
    return centre;
}

std::string BattlePassController::GetRankItemIcon(int index) const {
    if (index < 0 || index >= static_cast<int>(_rankIcons.size())) return {};
    return _rankIcons[static_cast<std::size_t>(index)];
}

// Counts the milestones reached and uses the count as icon index: with milestones at 5, 10 and 15,
// rank 12 gives index 2.
std::string BattlePassController::GetMyRankIcon() const {
    const int rank = Data::UserData::CurrentRank();
    int milestones = 0;
    for (const auto& item : _rankItemModels) {
        if (!item || !item->IsMilestoneItem) continue;
        if (item->Number > rank) break;
        ++milestones;
    }
    return GetRankItemIcon(milestones);
}

// Reads the loaded table directly, not the sorted models, so it needs no controller but relies on
// the rows ascending by Number: the loop ends at the first milestone above `rank`.
std::optional<std::string> BattlePassController::GetRankIcon(int rank) {
    const auto ranks = Data::ServerData::ProgressRanks();
    if (!ranks) return std::nullopt;
    std::size_t count = 0;
    for (const auto& row : *ranks) {
        if (!row || !row->MilestoneRank) continue;
        if (rank < row->Number) break;
        ++count;
    }
    return std::string(kRankIconFolder) + std::string(RankIcons[std::min(count, RankIcons.size() - 1)]);
}

void BattlePassController::RecalculateProgress(bool rankUp) {
    BattlePassWindow* window = _battlePassWindow.Get();
    if (!window) return;
    const auto& items = window->InstantiatedItems();
    const int rank = Data::UserData::CurrentRank();
    // Both lookups give null for a number out of range or an empty place, so the steps below skip
    // what the road does not hold.
    const auto itemAt = [&](int number) -> RankItemController* {
        if (number < 0 || number >= static_cast<int>(items.size())) return nullptr;
        return items[static_cast<std::size_t>(number)].Get();
    };
    const auto modelAt = [&](int number) -> const BattlePass::BaseRankItemModel* {
        if (number < 0 || number >= static_cast<int>(_rankItemModels.size())) return nullptr;
        return _rankItemModels[static_cast<std::size_t>(number)].get();
    };
    const BattlePass::BaseRankItemModel* current = modelAt(rank);
    // Only a rank just bought redoes the bar of the item reached; opening the window passes false
    // and redoes the next item alone.
    if (rankUp && current)
        if (RankItemController* item = itemAt(rank)) item->SetUpFill(*current, current->Scores, true);
    // The last rank has no next item to fill.
    if (const BattlePass::BaseRankItemModel* next = modelAt(rank + 1))
        if (RankItemController* item = itemAt(rank + 1))
            item->SetUpFill(*next, current ? current->Scores : 0, false);
}

}  // namespace Quornix::Store
