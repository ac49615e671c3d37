#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/Json.h"
#include "backend/records/ProgressRecords.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "store/rankroad/RankModelParser.h"

namespace Quornix::Store {

class BattlePassWindow;

// The rank road of the main menu: the parsed ranks, the rank icons, the gem price of the next rank and
// the progress fills. One per main-menu scene; it builds the road window's items when it starts.
class BattlePassController : public Engine::Component {
public:
    // No next rank to buy.
    static constexpr int NoNextRank = -1;
    static constexpr std::string_view kRankIconFolder = "UI/Textures/RankIcons/";
    // The icon names by the number of milestones reached.
    static constexpr std::array<std::string_view, 25> RankIcons{
        "point",     "green", "sapper",    "solo",  "axe",   "panic",  "one", "eye",   "skull",
        "garniture", "rip",   "pacific",   "bomb",  "beard", "like",   "dog", "sword", "money",
        "destroyer", "fire",  "legendary", "horse", "aim",   "doctor", "king"};

    // Textures by milestone count: index 0 below the first milestone, k the k-th milestone's.
    std::vector<std::string> _rankIcons;

    static BattlePassController* Instance();

    // The gems that buy the way from `exp` to the rank after `rank`: the missing experience times
    // `gemsPerExp`, a half going to the even neighbour; NoNextRank at the top of the table or without a
    // next row. Never below 0, even when the experience is already past the next rank.
    static int CalculateRankUpCost(
        const VantrelLab::Nivorn::RecordList<VantrelLab::Nivorn::Progress::ProgressRankModel>& ranks,
        float gemsPerExp, int exp, int rank);
    // The same for the player, from the loaded rank table and the controller's price.
    int CalculateRankUpCost() const;

    // The fill of the bar between the previous rank's scores and this rank's: 1 once passed, at or below
    // 0 for a rank ahead.
    static float CalculateFillAmount(int exp, int rankScores, int previousRankScores);

    // The item of a road of `itemCount` items that the road centres on: item 3 for the first ranks, the
    // player's rank further on, but never one of the last two items.
    static int FindRankToCenterOn(int itemCount, int currentRank);

    // The icon texture at a milestone count; empty past the icons held.
    std::string GetRankItemIcon(int index) const;
    // The icon of the player's rank: the milestones from the start not above the current rank.
    std::string GetMyRankIcon() const;
    // The icon resource of a rank from the loaded rank table; none before it is loaded. Past the named
    // icons the last one serves.
    static std::optional<std::string> GetRankIcon(int rank);

    // Refreshes the bars of the current and the next item of the road.
    void RecalculateProgress(bool rankUp);

    const std::vector<std::shared_ptr<BattlePass::BaseRankItemModel>>& RankItems() const {
        return _rankItemModels;
    }
    float RankUpGemsPerExp() const { return _rankUpGemsPerExp; }
    BattlePassWindow* Window() const { return _battlePassWindow.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    float _rankUpGemsPerExp = 0;
    std::vector<std::shared_ptr<BattlePass::BaseRankItemModel>> _rankItemModels;
    Engine::Ref<BattlePassWindow> _battlePassWindow;
};

}  // namespace Quornix::Store
