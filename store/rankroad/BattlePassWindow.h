#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/windows/BaseWindow.h"
#include "foundation/windows/WindowShowSettings.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Table.h"
#include "platform/ui/Widget.h"
#include "store/rankroad/RankItemController.h"
#include "store/rankroad/RankModelParser.h"

namespace Quornix::Store {

// The rank road: every rank as an item of a scrolled strip, centred on the player's place, with a
// button that buys the way to the next rank with gems.
class BattlePassWindow : public Foundation::BaseWindow {
public:
    using Items = std::vector<std::shared_ptr<BattlePass::BaseRankItemModel>>;

    struct RewardWindowSettings {
        bool isShowReward = false;
    };

    std::function<void()> onCenterFinished;
    // Item templates: plain ranks and milestones.
    std::string rewardItem, rankItem;
    Engine::Ref<UI::Panel> scrollPanel;
    Engine::Ref<Engine::GameObject> roadmap;
    Engine::Ref<UI::Widget> gridBackground;
    Engine::Ref<UI::Grid> roadmapGrid;
    Engine::Ref<UI::Label> rankupAmount;
    Engine::Ref<UI::Table> rankUpAmountTable;
    Engine::Ref<UI::Button> rankUpButton;
    Engine::Ref<UI::ScrollView> scrollView;

    static BattlePassWindow* ShowWindow(bool isShowReward);
    static BattlePassWindow* FirstInit(const Items& items);
    void InitializeRoadmap(const Items& items);

    void OnShow(const std::any& windowData) override;
    void OnHide() override;

    void OnRankUpButtonClick();
    // The rank-up without the gem check, behind the waiting window.
    void TryUpRank();
    void CenterOnRank(int rank);

    const std::vector<Engine::Ref<RankItemController>>& InstantiatedItems() const {
        return _instantiatedItems;
    }
    int RankUpCost() const { return _rankUpCost; }
    // The number of the item the road was last centred on; -1 before any.
    int CenteredRank() const { return centeredRank; }
    // Rank-ups the backend has sold through this window.
    int RankUpsBought() const { return rankUpsBought; }

protected:
    void Awake() override;

private:
    void CreateRoadmap();
    void InstantiateItem(const std::string& itemTemplate,
                         const std::shared_ptr<BattlePass::BaseRankItemModel>& item, int counter);
    RankItemController* Instantiate(const std::string& itemTemplate, int number);
    void FindRankToCenterOn();
    void SetUpRankUpButton();
    void SetRankUpButtonEnabled(bool value);
    Engine::Routine CenterRoutine(Engine::Ref<BattlePassWindow> self);
    static Engine::Routine UpRank(Engine::Ref<BattlePassWindow> self);

    Items _items;
    Engine::Ref<Engine::GameObject> _centeredItem;
    int _centeredNumber = -1;
    int _centerOnRankItem = -1;
    int _rankUpCost = 0;
    bool roadBuilt = false;
    int centeredRank = -1;
    int rankUpsBought = 0;
    std::vector<Engine::Ref<RankItemController>> _instantiatedItems;
};

}  // namespace Quornix::Store
