/*
 * Builds the rank road once from the controller's models, centres the strip on an item when the
 * window is shown, and runs the purchase of the next rank. _items and _instantiatedItems share one
 * index, meant to equal the rank number, so a rank that cannot be shown still takes an empty
 * place. A click checks price and gems; UpRank then waits for the backend, takes over the new rank
 * and counts, has the reward shown and refreshes bars, price and button. FirstInit must have built
 * the road before centring has any effect.
 */
#include "store/rankroad/BattlePassWindow.h"

#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "data/ProfileController.h"
#include "data/UserData.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WaitingWindow.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/ui/Localization.h"
#include "store/StoreSeams.h"
#include "store/rankroad/BattlePassController.h"
#include "store/rewards/RewardManager.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;
namespace Client = VantrelLab::Nivorn::Client;
using Foundation::WaitingWindow;

namespace {
constexpr float kRankUpWaitMs = 100000;
}

BattlePassWindow* BattlePassWindow::ShowWindow(bool isShowReward) {
    Foundation::WindowManager* manager = Foundation::WindowManager::Instance();
    if (!manager) {
        Engine::Log::Error("[Rank road] No window manager shows the rank road");
        return nullptr;
    }
    // OnShow looks for these settings in its window data and hides the rank-up button when
    // isShowReward is set.
    const Foundation::WindowShowSettings settings{RewardWindowSettings{isShowReward}};
    return manager->ShowWindow<BattlePassWindow>(&settings);
}

BattlePassWindow* BattlePassWindow::FirstInit(const Items& items) {
    Foundation::WindowManager* manager = Foundation::WindowManager::Instance();
    auto* window = manager ? manager->GetWindowByType<BattlePassWindow>() : nullptr;
    if (!window) {
        Engine::Log::Error("[Rank road] The main menu holds no rank road window");
        return nullptr;
    }
    window->InitializeRoadmap(items);
    return window;
}

void BattlePassWindow::InitializeRoadmap(const Items& items) {
    _items = items;
    CreateRoadmap();
}

void BattlePassWindow::Awake() {
    BaseWindow::Awake();
    // The strip is held to the screen's sides around the menu camera, with a soft clip.
    if (Engine::Camera::Main())
        if (UI::Panel* panel = scrollPanel.Get()) panel->clipping = UI::PanelClipping::SoftClip;
}

// Adds exactly one entry to _instantiatedItems whether or not the template yields an item. A
// failure without the empty entry would shift the later items away from their rank numbers.
RankItemController* BattlePassWindow::Instantiate(const std::string& itemTemplate, int number) {
    UI::Grid* grid = roadmapGrid.Get();
    // Without a grid the item is placed directly under the window.
    Engine::GameObject* go = Engine::Application::Require().GetResources().Instantiate(
        itemTemplate, grid ? grid->transform() : transform());
    RankItemController* item = go ? go->GetComponent<RankItemController>() : nullptr;
    if (!item) {
        Engine::Log::Error("[Rank road] The item template " + itemTemplate + " makes no road item");
        _instantiatedItems.emplace_back();
        return nullptr;
    }
    go->transform()->SetLocalScale({1, 1, 1});
    go->SetName(std::to_string(number));
    _instantiatedItems.emplace_back(item);
    return item;
}

void BattlePassWindow::CreateRoadmap() {
    // The road is built a single time; later calls leave the existing items alone.
    if (roadBuilt) return;
    roadBuilt = true;
    // Goes up only after a milestone, so the items leading to a milestone carry the same number as
    // it does. With milestones at ranks 2 and 4, ranks 1 and 2 get 1, and ranks 3 and 4 get 2.
    int counter = 1;
    for (const auto& item : _items) {
        if (!item) {
            // A rank without a reward the road can show keeps its place, so numbers stay indices.
            Engine::Log::Warning("[Rank road] A rank of the table has no road item");
            _instantiatedItems.emplace_back();
            continue;
        }
        // Rank 0 has no rank before it to fill from, so it goes without a slider and is not passed
        // through InstantiateItem.
        if (item->Number == 0) {
            if (RankItemController* first = Instantiate(rewardItem, 0)) {
                first->HideSlider();
                first->SetUpFirstItem();
                first->SetScores(item->Scores);
            }
        } else if (item->IsMilestoneItem) {
            InstantiateItem(rankItem, item, counter);
            ++counter;
        } else {
            InstantiateItem(rewardItem, item, counter);
        }
    }
    // Has to follow the loop, as it picks its target from the finished _instantiatedItems.
    FindRankToCenterOn();
    if (UI::Grid* grid = roadmapGrid.Get()) grid->Reposition();
}

void BattlePassWindow::InstantiateItem(const std::string& itemTemplate,
                                       const std::shared_ptr<BattlePass::BaseRankItemModel>& item,
                                       int counter) {
    RankItemController* controller = Instantiate(itemTemplate, item->Number);
    if (!controller) return;
    // The scores where this item's bar begins. With rank 3 at 300 and rank 4 at 450, item 4 gets
    // 300; it stays 0 when the preceding rank has no model.
    int previousScores = 0;
    for (const auto& other : _items)
        if (other && other->Number == item->Number - 1) previousScores = other->Scores;
    controller->Initialize(item, counter, previousScores, item->IsMilestoneItem);
    if (item->IsMilestoneItem) controller->SetScores(item->Scores);
}

void BattlePassWindow::FindRankToCenterOn() {
    const int centre = BattlePassController::FindRankToCenterOn(static_cast<int>(_items.size()),
                                                                Data::UserData::CurrentRank());
    _centeredNumber = centre;
    // Cleared first, so a centre of -1 or an empty place leaves no target and CenterOnRank then
    // does nothing.
    _centeredItem = {};
    if (centre >= 0 && centre < static_cast<int>(_instantiatedItems.size()))
        if (RankItemController* item = _instantiatedItems[static_cast<std::size_t>(centre)].Get())
            _centeredItem = item->gameObject();
}

void BattlePassWindow::CenterOnRank(int rank) {
    if (!_centeredItem) return;
    // A new target is taken only if it equals _centerOnRankItem, which UpRank sets just before its
    // call. OnShow passes -1 and so returns to the target chosen earlier.
    if (rank > 0 && rank == _centerOnRankItem && rank < static_cast<int>(_instantiatedItems.size()))
        if (RankItemController* item = _instantiatedItems[static_cast<std::size_t>(rank)].Get()) {
            _centeredItem = item->gameObject();
            _centeredNumber = rank;
        }
    StartCoroutine(CenterRoutine(Engine::Ref<BattlePassWindow>(this)));
}

Engine::Routine BattlePassWindow::CenterRoutine(Engine::Ref<BattlePassWindow> self) {
    co_await Engine::NextFrame{};
    // The window may be destroyed during the frame waited, so nothing of it is touched before this
    // check.
    if (!self) co_return;
    Engine::GameObject* target = self->_centeredItem.Get();
    if (!target) co_return;
    // The strip moves so that the item sits in the middle of the view.
    if (UI::ScrollView* view = self->scrollView.Get()) {
        // MoveRelative adds to the present position, so the strip goes back to its start first. An
        // item at x = 600 then moves it by -600, wherever it was scrolled before.
        view->ResetPosition();
        const Engine::Vector3 at = target->transform()->LocalPosition();
        view->MoveRelative({-at.x, 0, 0});
    }
    // Set ahead of the callback, so the callback already reads the new rank.
    self->centeredRank = self->_centeredNumber;
    if (self->onCenterFinished) self->onCenterFinished();
}

void BattlePassWindow::OnShow(const std::any& windowData) {
    // These flags are set before the base class's OnShow, so they are in place while it runs.
    showWidget = true;
    showLevelPanel = false;
    enableBankButton = true;
    BaseWindow::OnShow(windowData);
    CenterOnRank(-1);
    if (BattlePassController* controller = BattlePassController::Instance())
        controller->RecalculateProgress(false);
    SetUpRankUpButton();
    // The pointer form of any_cast gives null for empty or other data instead of throwing; the
    // window then opens in the ordinary way.
    const auto* settings = std::any_cast<RewardWindowSettings>(&windowData);
    UI::Button* button = rankUpButton.Get();
    if (!button) return;
    if (settings && settings->isShowReward)
        button->gameObject()->SetActive(false);
    else if (!button->gameObject()->ActiveSelf() && _rankUpCost != BattlePassController::NoNextRank)
        button->gameObject()->SetActive(true);
}

void BattlePassWindow::OnHide() {
    BaseWindow::OnHide();
    if (Engine::GameObject* road = roadmap.Get()) road->transform()->SetLocalPosition({0, 0, 0});
}

// Stores the price that the click handler later compares with the player's gems. It can hide the
// button but does not show it again; that is left to OnShow.
void BattlePassWindow::SetUpRankUpButton() {
    const BattlePassController* controller = BattlePassController::Instance();
    _rankUpCost = controller ? controller->CalculateRankUpCost() : BattlePassController::NoNextRank;
    if (_rankUpCost == BattlePassController::NoNextRank) {
        if (UI::Button* button = rankUpButton.Get()) button->gameObject()->SetActive(false);
        return;
    }
    if (UI::Label* amount = rankupAmount.Get()) amount->text = std::to_string(_rankUpCost);
    if (UI::Table* table = rankUpAmountTable.Get()) table->Reposition();
}

void BattlePassWindow::SetRankUpButtonEnabled(bool value) {
    if (UI::Button* button = rankUpButton.Get()) {
        button->SetIsEnabled(value);
        button->SetState(value ? UI::Button::State::Normal : UI::Button::State::Disabled, true);
    }
}

void BattlePassWindow::OnRankUpButtonClick() {
    if (UI::Button* button = rankUpButton.Get(); button && !button->IsEnabled()) return;
    if (_rankUpCost == BattlePassController::NoNextRank) return;
    const Data::ProfileController* profile = Data::UserData::profileController();
    // A missing profile counts as too few gems and leads to the bank as well.
    if (!profile || profile->CurrentGems() < _rankUpCost) {
        StoreSeams::ShowBank(CategoryType::Gems);
        SpeakerWindow::ShowWindow(UI::Localization::Get("ui.general.notenoughgems"));
        return;
    }
    TryUpRank();
}

void BattlePassWindow::TryUpRank() {
    // Switched off before the request goes out: OnRankUpButtonClick ignores a disabled button, so
    // a second click cannot start another purchase meanwhile.
    SetRankUpButtonEnabled(false);
    WaitingWindow::Run(*this, UpRank(Engine::Ref<BattlePassWindow>(this)));
}

// The window can go away during either wait, so it is held as a Ref and checked after each; the
// profile update and the reward go ahead without it.
Engine::Routine BattlePassWindow::UpRank(Engine::Ref<BattlePassWindow> self) {
    const auto reply = co_await Client::SendAndWait(
        {"[Rank road] ", "UpgradeToNextMilestoneRank"},
        [] { return Client::ServerAPI::Progress().UpgradeToNextMilestoneRank(); }, kRankUpWaitMs);
    if (!reply.Ok() || !reply.Data() || !*reply.Data()) {
        // The button stays off until the menu is loaded again.
        Engine::Log::Error("[Rank road] The next rank was not bought: " + reply.FailureText());
        co_return;
    }
    const N::Profile& bought = **reply.Data();
    Data::ProfileController* profiles = Data::UserData::profileController();
    const auto& profile = profiles ? profiles->CurrentProfile() : nullptr;
    if (!profile) co_return;
    profile->Level = bought.Level;
    profile->Exp = bought.Exp;
    profile->Rank = bought.Rank;
    const int rank = bought.Rank;
    BattlePassController* controller = BattlePassController::Instance();
    // A shared pointer of its own keeps the model alive while the reward is shown, even if the
    // controller and its list go away.
    std::shared_ptr<BattlePass::BaseRankItemModel> item;
    if (controller && rank >= 0 && rank < static_cast<int>(controller->RankItems().size()))
        item = controller->RankItems()[static_cast<std::size_t>(rank)];
    // The backend's counts already hold the price and the rank's gold or gems; the presentation adds the
    // reward as it ends, so the local counts start from the server's without it.
    int rewardGold = 0, rewardGems = 0;
    if (const auto* currency = dynamic_cast<const BattlePass::CurrencyRankItemReward*>(item.get());
        currency && currency->Event && currency->Amount >= 1) {
        if (*currency->Event == N::LevelUpEvents::AddGold) rewardGold = currency->Amount;
        if (*currency->Event == N::LevelUpEvents::AddGems) rewardGems = currency->Amount;
    }
    // If the server reports 1500 gold after a rank reward of 200, the local count starts at 1300
    // and reaches 1500 once the presentation adds the reward. Other kinds of reward subtract
    // nothing.
    profiles->TakeServerCurrency(bought.SoftCurrencyCount - rewardGold,
                                 bought.HardCurrencyCount - rewardGems);
    if (self) ++self->rankUpsBought;
    if (RewardManager* rewards = RewardManager::Instance(); rewards && item)
        co_await rewards->ShowRankReward(item);
    if (!self) co_return;
    if (BattlePassController* road = BattlePassController::Instance()) road->RecalculateProgress(true);
    // The price is worked out again from the new rank and experience before the button is enabled,
    // so a click cannot use the old one.
    self->SetUpRankUpButton();
    self->SetRankUpButtonEnabled(true);
    // Up to rank 3 a road of sufficient length is centred on item 3 anyway, so the strip moves
    // only beyond that. _centerOnRankItem must be set first, or CenterOnRank would keep the old
    // target.
    if (rank > 3) {
        self->_centerOnRankItem = rank;
        self->CenterOnRank(rank);
    }
}

}  // namespace Quornix::Store
