/*
 * Turns opened chests, gem purchases, offers, day rewards and rank-ups into reward windows shown
 * one after another. A source fills _rewardDict and starts RewardCycle on a copy of it; the
 * cycle's end steps open a chest gained on the way, run the callbacks and go on to the rank
 * rewards. Cards, unlocks and experience are written to the local data while the list is built,
 * whereas queued gold and gems can carry the revision at which they were granted. Counts of
 * started and ended cycles hold back the profile reload while a cycle is running.
 */
#include "store/rewards/RewardManager.h"

#include <typeinfo>

#include "backend/client/CallResult.h"
#include "backend/client/ResponseHelper.h"
#include "backend/client/ServerAPI.h"
#include "backend/records/EnumNames.h"
#include "data/ProfileController.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "foundation/start/CoroutineTicker.h"
#include "foundation/util/SceneInstance.h"
#include "foundation/windows/WaitingWindow.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/Log.h"
#include "store/CurrencyWidget.h"
#include "store/StoreSeams.h"
#include "store/chests/ChestsController.h"
#include "store/rewards/RewardWindow.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;
namespace Client = VantrelLab::Nivorn::Client;
using N::Chests::ChestRewardInfo;

namespace {

Foundation::BaseWindow* TopWindow() {
    Foundation::WindowManager* manager = Foundation::WindowManager::Instance();
    return manager ? manager->TopWindow() : nullptr;
}

// Compares the exact type, so a window derived from RewardWindow does not count; no window on top
// gives false.
bool RewardWindowOnTop() {
    Foundation::BaseWindow* top = TopWindow();
    return top && typeid(*top) == typeid(RewardWindow);
}

// Asks the manager for the window by type and reads its shown flag, so unlike RewardWindowOnTop
// the answer does not depend on what is on top.
bool RewardWindowShown() {
    Foundation::WindowManager* manager = Foundation::WindowManager::Instance();
    const auto* window = manager ? manager->GetWindowByType<RewardWindow>() : nullptr;
    return window && window->isShown;
}

// False whenever the isRankRoad seam is not set, so a loop waiting for true has to check the seam
// beforehand, as StartRankRewardFromExperience does.
bool RankRoadOnTop() {
    const auto& isRankRoad = StoreSeams::Current().isRankRoad;
    Foundation::BaseWindow* top = TopWindow();
    return top && isRankRoad && isRankRoad(top);
}

RewardData Amount(int amount) {
    RewardData data;
    data.amount = amount;
    return data;
}

RewardData Item(const N::Guid& itemId, int amount) {
    RewardData data;
    data.itemId = itemId;
    data.amount = amount;
    return data;
}

RewardData OfRarity(N::RarityLevel rarity) {
    RewardData data;
    data.rarity = rarity;
    return data;
}

// Unlocks borrow the chest reward record so that they pass through the same local update calls as
// cards; both numbers are 0.
ChestRewardInfo Unlock(const N::Guid& itemId, ChestRewardInfo::RewardType type) {
    return ChestRewardInfo(0, itemId, type, 0);
}

void UpdateRankBar() {
    if (CurrencyWidget* bar = CurrencyWidget::Instance()) bar->UpdateRankData();
}

}  // namespace

RewardManager* RewardManager::Instance() {
    return Foundation::GetInstance<RewardManager>();
}

void RewardManager::Awake() {
    Foundation::SetInstance(this);
}

void RewardManager::OnDestroy() {
    Foundation::ClearInstance(this);
}

// The connection is kept in nextCycleOnly, which the next cycle end with end steps empties after
// running the handlers.
void RewardManager::AddOneShotCallback(std::function<void()> handler) {
    nextCycleOnly.push_back(callback.Connect(std::move(handler)));
}

// ---- the reward queue ----

Engine::Routine RewardManager::ShowRewardWindow(Entry entry) {
    RewardWindow::ShowWindow(entry.first, entry.second);
    // Lets one frame pass before the callers start asking whether the window is shown or on top.
    co_await Engine::NextFrame{};
}

// The list is handed over by value, so a caller may clear or replace _rewardDict right away while
// the cycle walks its own entries. ParseDayReward relies on this.
void RewardManager::StartRewardCycle(bool withEndSteps) {
    // Counted before the coroutine starts, so UpdateProfileAfterRankReward sees the cycle as
    // running from this call on.
    ++cyclesStarted;
    StartCoroutine(RewardCycle(_rewardDict, withEndSteps));
}

Engine::Routine RewardManager::RewardCycle(std::vector<Entry> list, bool withEndSteps) {
    for (const Entry& entry : list) {
        // One reward window at a time: a window refused while another is shown would lose its reward.
        while (RewardWindowShown()) co_await Engine::NextFrame{};
        // The wait before this line asks whether a reward window is shown, the wait after it
        // whether one is on top. Another window opened above a reward therefore ends the second
        // wait, while the first still holds back the next entry.
        co_await ShowRewardWindow(entry);
        while (RewardWindowOnTop()) co_await Engine::NextFrame{};
    }
    // Reached by cycles without end steps as well; otherwise the started count would stay ahead
    // and the profile reload would wait forever.
    ++cyclesEnded;
    if (!withEndSteps) co_return;
    // The chest is taken out of the member in the same step, so the end of a later cycle cannot
    // open it again. A card pack is opened without the chest entry in front of its contents.
    if (const Chest chest = std::exchange(_anotherChestInReward, nullptr)) {
        const bool pack = chest->Chest && chest->Chest->Kind == N::ChestKind::CardPack;
        StartCoroutine(
            StartOpenChest(chest->Slot, chest->Chest ? chest->Chest->Rarity : N::RarityLevel::Simple, !pack));
    }
    {
        // The handlers for this end only go once it has run; one added meanwhile waits for the next end.
        const std::vector<Engine::Connection> once = std::exchange(nextCycleOnly, {});
        if (callback.HasListeners()) callback.Invoke();
    }
    // The rank sequence runs on the ticker and holds this manager only through a Ref, which it
    // tests again after its waits. The queue is cleared here only when no rank sequence follows.
    if (_isNeedShowBattlePassWindow) {
        Foundation::CoroutineTicker::Ensure().StartCoroutine(
            StartRankRewardFromExperience(Engine::Ref<RewardManager>(this)));
    } else {
        _rewardDict.clear();
    }
}

// A revision handed in with an offer purchase wins; otherwise the profile's current one is taken.
// With neither at hand, grantedAt stays empty.
RewardData RewardManager::Granted(int amount) const {
    RewardData data = Amount(amount);
    if (_parsingGrantedAt)
        data.grantedAt = _parsingGrantedAt;
    else if (const Data::ProfileController* profiles = Data::UserData::profileController())
        data.grantedAt = profiles->CountsRevision();
    return data;
}

// Gems are queued ahead of gold, and an amount of zero or less adds no entry: (0, 50) queues a
// single gold window for 50.
void RewardManager::AddShowCurrencyReward(int gemReward, int goldReward) {
    if (gemReward > 0) _rewardDict.emplace_back(RewardType::Gems, Granted(gemReward));
    if (goldReward > 0) _rewardDict.emplace_back(RewardType::Gold, Granted(goldReward));
}

// Appends to what the caller has already put in _rewardDict, so callers clear the queue first and
// may place a chest entry in front. Cards come first, then gems, gold and experience. The cycle
// starts even when nothing was added, so its end steps still run.
void RewardManager::ParseChestContentInfo(const N::Chests::ChestContentInfo& data) {
    if (data.Rewards)
        for (const auto& reward : *data.Rewards) {
            if (!reward) continue;
            if (reward->Type == ChestRewardInfo::RewardType::Character) {
                // Written to the local data before the entry is shown, because the card counts up
                // to the stack as it stands with the new cards included.
                Data::UserData::UpdateLocalCharacterData(*reward);
                _rewardDict.emplace_back(RewardType::Character, Item(reward->ItemId, reward->TicketsCount));
            } else {
                Data::UserData::UpdateLocalWeaponData(*reward);
                _rewardDict.emplace_back(RewardType::Weapon, Item(reward->ItemId, reward->TicketsCount));
            }
        }
    AddShowCurrencyReward(data.HardCurrencyCount, data.SoftCurrencyCount);
    if (data.ExperiencePoint > 0) {
        _rewardDict.emplace_back(RewardType::Expirience, Amount(data.ExperiencePoint));
        // Has to come before StartRewardCycle, so that the rank flag it may set is in place when
        // the cycle reaches its end steps.
        CreateExpirienceReward(data.ExperiencePoint);
    }
    StartRewardCycle();
}

// Works out locally whether the experience reaches the next rank. With 90 points held, 20 added
// and the next rank at 100, 110 >= 100 sets the flag and prepares that rank's reward. Gold, gems
// and unlocks go into _rankRewardDict, which is shown after the current cycle; a chest goes into
// _anotherChestInReward instead.
void RewardManager::CreateExpirienceReward(int expAmount) {
    // Drops a chest remembered from before; GetAnotherRewardChest fills the member again if this
    // rank grants one.
    _anotherChestInReward = nullptr;
    const auto next = Data::ServerData::GetProgressRankModel(Data::UserData::CurrentRank() + 1);
    if (next && Data::UserData::CurrentExp() + expAmount >= next->Scores) {
        _isNeedShowBattlePassWindow = true;
        if (next->Event) {
            switch (*next->Event) {
                case N::LevelUpEvents::AddGold:
                    // A missing amount counts as 0 and queues nothing, though the flag set above
                    // still brings up the rank road.
                    if (next->SoftReward.value_or(0) > 0)
                        _rankRewardDict.emplace_back(RewardType::Gold, Amount(*next->SoftReward));
                    break;
                case N::LevelUpEvents::AddGems:
                    if (next->HardReward.value_or(0) > 0)
                        _rankRewardDict.emplace_back(RewardType::Gems, Amount(*next->HardReward));
                    break;
                case N::LevelUpEvents::AddChest:
                    // Fetched in a coroutine of its own, since this method cannot wait; a cycle's
                    // end steps pick the chest up from the member.
                    StartCoroutine(GetAnotherRewardChest(false));
                    break;
                case N::LevelUpEvents::UnlockCharacter:
                    if (next->CharacterId) {
                        // The unlock enters the local data at once, while its window waits in the
                        // rank queue with amount 0, the mark of an unlock.
                        Data::UserData::UpdateLocalCharacterData(
                            Unlock(*next->CharacterId, ChestRewardInfo::RewardType::Character));
                        _rankRewardDict.emplace_back(RewardType::Character, Item(*next->CharacterId, 0));
                    }
                    break;
                case N::LevelUpEvents::UnlockWeapon:
                    if (next->WeaponId) {
                        Data::UserData::UpdateLocalWeaponData(
                            Unlock(*next->WeaponId, ChestRewardInfo::RewardType::Weapon));
                        _rankRewardDict.emplace_back(RewardType::Weapon, Item(*next->WeaponId, 0));
                    }
                    break;
                case N::LevelUpEvents::UnlockBirdFluGameMode:
                case N::LevelUpEvents::UnlockMapPackOne:
                    // The stored rank is still the previous one here, so the new map waits for the rank road.
                    break;
                case N::LevelUpEvents::AddCardPack:
                    StartCoroutine(GetAnotherRewardChest(true));
                    break;
            }
        }
    }
    // Comes after the comparison with the next rank, which would otherwise count the points twice:
    // 90 held and 20 added would be weighed as 130 instead of 110.
    if (Data::ProfileController* profiles = Data::UserData::profileController()) profiles->AddExp(expAmount);
    UpdateRankBar();
}

Engine::Routine RewardManager::UpdateChestData() {
    if (ChestsController* chests = ChestsController::Current()) co_await chests->UpdateData();
}

// The reload has to finish before the lookup, because a chest that was just granted is found only
// in the reloaded list.
Engine::Routine RewardManager::GetAnotherRewardChest(bool cardPack) {
    co_await UpdateChestData();
    _anotherChestInReward =
        cardPack ? ChestsController::GetCardPackChest() : ChestsController::GetNewestChestInNegativeSlot();
}

// ---- the rank reward sequences ----

Engine::Routine RewardManager::StartRankRewardFromExperience(Engine::Ref<RewardManager> self) {
    if (!self) co_return;
    // Cleared at the start, so that a cycle ending during this sequence does not start it a second
    // time.
    self->_isNeedShowBattlePassWindow = false;
    const auto& seams = StoreSeams::Current();
    if (seams.showRankRoad)
        seams.showRankRoad(true);
    else
        Engine::Log::Warning("[Rewards] No rank road window is set up; the rank rewards show without it");
    co_await Engine::WaitForSeconds{1.5f};
    // The loop walks a copy, since the manager may go away or its list may change during the
    // waits. Without a manager the copy is empty and no window opens.
    const std::vector<Entry> entries = self ? self->_rankRewardDict : std::vector<Entry>{};
    for (const Entry& entry : entries) {
        while (RewardWindowShown()) co_await Engine::NextFrame{};
        co_await ShowRewardWindow(entry);
        // With the rank road set up, the next reward waits until the road is back on top;
        // otherwise it waits until the reward window is no longer shown. Waiting for a road that
        // cannot be recognised or opened would never end.
        if (StoreSeams::Current().isRankRoad && StoreSeams::Current().showRankRoad)
            while (!RankRoadOnTop()) co_await Engine::NextFrame{};
        else
            while (RewardWindowShown()) co_await Engine::NextFrame{};
    }
    if (self) self->_rankRewardDict.clear();
    co_await Engine::WaitForSeconds{2};
    co_await UpdateProfileAfterRankReward(self);
}

Engine::Routine RewardManager::UpdateProfileAfterRankReward(Engine::Ref<RewardManager> self) {
    // The server's profile already holds every reward shown: a reload while a cycle still shows gold or
    // gems, or a count-up runs, would have them added again on top. It waits for both.
    const auto busy = [&self] {
        const CurrencyWidget* bar = CurrencyWidget::Instance();
        // Three cycles started and two ended means one is still showing. If the manager is gone,
        // only the bar's count-up is waited for.
        return (self && self->cyclesStarted > self->cyclesEnded) || (bar && bar->IsCountingUp());
    };
    while (busy()) co_await Engine::NextFrame{};
    if (Data::ProfileController* profiles = Data::UserData::profileController()) profiles->UpdateData();
    if (CurrencyWidget* bar = CurrencyWidget::Instance()) {
        bar->UpdateCurrency();
        bar->UpdateRankData();
    }
}

// Shows the reward of one rank item. Currency, unlocks and the new map open a window directly,
// outside _rewardDict; chests go through StartOpenChest and so fill the queue and start a cycle.
// An item without an event ends at once.
Engine::Routine RewardManager::ShowRankReward(std::shared_ptr<BattlePass::BaseRankItemModel> rankItem) {
    if (!rankItem || !rankItem->Event) co_return;
    switch (*rankItem->Event) {
        case N::LevelUpEvents::AddGold:
        case N::LevelUpEvents::AddGems: {
            const auto* currency = dynamic_cast<const BattlePass::CurrencyRankItemReward*>(rankItem.get());
            // An item that is not a currency item, or an amount below 1, opens no window.
            if (!currency || currency->Amount < 1) co_return;
            co_await ShowRewardWindow(
                {*rankItem->Event == N::LevelUpEvents::AddGold ? RewardType::Gold : RewardType::Gems,
                 Amount(currency->Amount)});
            co_return;
        }
        case N::LevelUpEvents::AddChest:
        case N::LevelUpEvents::AddCardPack: {
            const bool pack = *rankItem->Event == N::LevelUpEvents::AddCardPack;
            co_await UpdateChestData();
            const Chest chest = pack ? ChestsController::GetCardPackChest()
                                     : ChestsController::GetNewestChestInNegativeSlot();
            if (!chest) co_return;
            const ChestsController* chests = ChestsController::Current();
            // The rarity is read from the chest the current list holds in that slot, and falls
            // back to Simple when there is none.
            const Chest inSlot = chests ? chests->GetChestBySlot(chest->Slot) : nullptr;
            _rarity = inSlot && inSlot->Chest ? inSlot->Chest->Rarity : N::RarityLevel::Simple;
            co_await StartOpenChest(chest->Slot, _rarity, !pack);
            co_return;
        }
        case N::LevelUpEvents::UnlockCharacter:
        case N::LevelUpEvents::UnlockWeapon: {
            if (!rankItem->Guid) co_return;
            const bool hero = *rankItem->Event == N::LevelUpEvents::UnlockCharacter;
            if (hero)
                Data::UserData::UpdateLocalCharacterData(
                    Unlock(*rankItem->Guid, ChestRewardInfo::RewardType::Character));
            else
                Data::UserData::UpdateLocalWeaponData(
                    Unlock(*rankItem->Guid, ChestRewardInfo::RewardType::Weapon));
            co_await ShowRewardWindow(
                {hero ? RewardType::Character : RewardType::Weapon, Item(*rankItem->Guid, 0)});
            co_return;
        }
        // Shown only once the stored rank has reached the item: an item numbered 7 opens no window
        // at rank 6 and opens one at rank 7.
        case N::LevelUpEvents::UnlockMapPackOne:
            if (Data::UserData::CurrentRank() >= rankItem->Number)
                co_await ShowRewardWindow({RewardType::NewMap, {}});
            co_return;
        case N::LevelUpEvents::UnlockBirdFluGameMode:
            co_return;
    }
}

// ---- gem purchases ----

void RewardManager::BuyChestById(const N::Guid& ItemId, int price, N::RarityLevel rarity) {
    // The pending handle doubles as the lock: StartPurchase sets it and EndPurchaseWaiting empties
    // it, and a request made in between is turned away.
    if (_buySomeProduct) {
        Engine::Log::Warning("[Rewards] A gem purchase is pending; the chest purchase is ignored");
        return;
    }
    // Set after the check, so that a request turned away cannot change the rarity which
    // EndBuyChestWaiting reports and shows for the pending purchase.
    _rarity = rarity;
    StartPurchase(ItemId, price, [this](const N::Economics::EconomicsPurchaseModel& purchase) {
        EndBuyChestWaiting(purchase);
    });
}

void RewardManager::BuyGold(const N::Guid& ItemId, int price) {
    // The two purchases share the pending reply, the price and the waiting window's end.
    if (_buySomeProduct) {
        Engine::Log::Warning("[Rewards] A gem purchase is pending; the gold purchase is ignored");
        return;
    }
    StartPurchase(ItemId, price, [this](const N::Economics::EconomicsPurchaseModel& purchase) {
        EndBuyGoldWaiting(purchase);
    });
}

// Common path of both gem purchases: it remembers the price and the success handler, sends the
// request and waits for the reply. No gems are taken here; the handlers do that once the reply
// holds a purchase.
void RewardManager::StartPurchase(
    const N::Guid& ItemId, int price,
    std::function<void(const N::Economics::EconomicsPurchaseModel&)> onSuccess) {
    _currentPrice = price;
    onPurchaseSuccess = std::move(onSuccess);
    try {
        _buySomeProduct = Client::ServerAPI::Economics().BuyProductAsync(ItemId);
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("[Rewards] The purchase could not be sent: ") + error.what());
        // An empty handle lets the next purchase through after a request that could not be sent.
        _buySomeProduct = nullptr;
        return;
    }
    // The handle is a parameter and not a capture: captures live in the lambda object, which is
    // gone after this statement, while a by-value parameter is copied into the coroutine's own
    // frame and lasts as long as the wait.
    auto wait = [](std::shared_ptr<Client::IResponseHandler<Purchase>> handle) -> Engine::Routine {
        co_await Client::ResponseHelper::WaitUntilComplete(handle, Client::kReplyWaitMs);
    }(_buySomeProduct);
    // Without the waiting window the purchase is waited for on this manager.
    StartCoroutine([](RewardManager& self, Engine::Routine task) -> Engine::Routine {
        const bool ended = co_await Foundation::WaitingWindow::Await(std::move(task));
        if (ended) self.EndPurchaseWaiting();
    }(*this, std::move(wait)));
}

// Both members are emptied first, so a new purchase can start however this one ended, even from
// inside the success handler. A reply still loading, refused or empty is then logged, and only one
// that holds a purchase reaches the handler.
void RewardManager::EndPurchaseWaiting() {
    const auto handle = std::exchange(_buySomeProduct, nullptr);
    auto onSuccess = std::exchange(onPurchaseSuccess, nullptr);
    if (!handle) return;
    if (handle->IsLoading()) {
        Engine::Log::Error("[Rewards] The purchase got no reply in time; nothing is credited");
        return;
    }
    if (handle->Exception()) {
        Engine::Log::Error("[Rewards] The purchase was refused: " + handle->Exception()->message);
        return;
    }
    if (!handle->Data() || !*handle->Data()) {
        Engine::Log::Error("[Rewards] The purchase reply holds no purchase; nothing is credited");
        return;
    }
    if (onSuccess) onSuccess(**handle->Data());
}

// The product in the reply decides the price, and the price given with the request counts only
// when the reply names no product. Requested at 50 and answered with a product at 45, the purchase
// takes 45 gems.
int RewardManager::ChargedPrice(const N::Economics::EconomicsPurchaseModel& purchase) const {
    return purchase.Product ? purchase.Product->Price : _currentPrice;
}

// The gems are taken off and the purchase is reported before the content is checked, since a reply
// that gets this far already confirms the purchase. Missing content only means that no windows are
// shown.
void RewardManager::EndBuyChestWaiting(const N::Economics::EconomicsPurchaseModel& purchase) {
    const auto reward = purchase.GetReward();
    const auto content = reward.value ? reward.value->As<N::Chests::ChestContentInfo>() : nullptr;
    StartCoroutine(UpdateChestData());
    const int price = ChargedPrice(purchase);
    if (Data::ProfileController* profiles = Data::UserData::profileController()) profiles->RemoveGems(price);
    if (CurrencyWidget* bar = CurrencyWidget::Instance()) bar->UpdateCurrency();
    if (const auto& report = StoreSeams::Current().onGemPurchase)
        report({GemPurchase::Kind::Chest, "Chest " + std::string(N::EnumName(_rarity)), price, _rarity});
    if (!content) {
        Engine::Log::Error("[Rewards] The chest purchase holds no chest content");
        return;
    }
    _rewardDict.clear();
    _rewardDict.emplace_back(RewardType::Chest, OfRarity(_rarity));
    ParseChestContentInfo(*content);
}

void RewardManager::EndBuyGoldWaiting(const N::Economics::EconomicsPurchaseModel& purchase) {
    const auto reward = purchase.GetReward();
    const auto gold = reward.value ? reward.value->As<N::Offers::GoldRewardInfo>() : nullptr;
    const int price = ChargedPrice(purchase);
    if (Data::ProfileController* profiles = Data::UserData::profileController()) profiles->RemoveGems(price);
    // The report carries the product's name, or an empty one when the reply holds no product, and
    // Simple as the rarity because gold has none.
    if (const auto& report = StoreSeams::Current().onGemPurchase)
        report({GemPurchase::Kind::Gold, purchase.Product ? purchase.Product->Name.value_or("") : "", price,
                N::RarityLevel::Simple});
    if (!gold) {
        Engine::Log::Error("[Rewards] The gold purchase holds no gold");
        return;
    }
    ParseGoldRewardInfo(*gold);
}

void RewardManager::ParseGoldRewardInfo(const N::Offers::GoldRewardInfo& reward) {
    _rewardDict.clear();
    AddShowCurrencyReward(0, reward.GoldAmount);
    StartRewardCycle();
}

// ---- slot chests ----

Engine::Task<bool> RewardManager::OpenChestInSlot(int slot, bool addOpenAnimation) {
    const ChestsController* chests = ChestsController::Current();
    const Chest chest = chests ? chests->GetChestBySlot(slot) : nullptr;
    if (!chest) {
        Engine::Log::Warning("[Rewards] No chest in slot " + std::to_string(slot) + " to open");
        co_return false;
    }
    _rarity = chest->Chest ? chest->Chest->Rarity : N::RarityLevel::Simple;
    const Content content = co_await OpenChestThroughBackend(slot);
    if (!content) co_return false;
    // Shown by the manager itself, so the awaiter hears of the opening before the list is reloaded.
    StartCoroutine(ShowOpenedChest(content, _rarity, addOpenAnimation));
    // True means that the backend opened the chest, not that its windows have been shown; every
    // earlier return gives false.
    co_return true;
}

void RewardManager::OpenSpecialChest() {
    const ChestsController* chests = ChestsController::Current();
    const Chest chest = chests ? chests->GetWinstreakChest() : nullptr;
    if (!chest) {
        Engine::Log::Warning("[Rewards] No win-streak chest to open");
        return;
    }
    // The rarity is fixed to Special here and not read from the chest, unlike in OpenChestInSlot.
    StartCoroutine(StartOpenChest(chest->Slot, N::RarityLevel::Special, true));
}

// Ends once the contents are queued, not once the windows are closed, because
// ParseChestContentInfo only starts the cycle. A failed opening needs no message here, as
// OpenChestThroughBackend has logged it.
Engine::Routine RewardManager::StartOpenChest(int slot, N::RarityLevel rarity, bool addOpenAnimation) {
    const Content content = co_await OpenChestThroughBackend(slot);
    if (content) co_await ShowOpenedChest(content, rarity, addOpenAnimation);
}

// Gives null for a failed call as well as for a reply without contents, so callers have a single
// case to test.
Engine::Task<RewardManager::Content> RewardManager::OpenChestThroughBackend(int slot) {
    const auto reply = co_await Client::SendAndWait(
        {"[Rewards] ", "OpenChest"}, [slot] { return Client::ServerAPI::Chests().OpenChestAsync(slot); });
    if (!reply.Ok() || !reply.Data() || !*reply.Data()) {
        Engine::Log::Error("[Rewards] The chest of slot " + std::to_string(slot) +
                           " did not open: " + reply.FailureText());
        co_return nullptr;
    }
    co_return *reply.Data();
}

Engine::Routine RewardManager::ShowOpenedChest(Content content, N::RarityLevel rarity,
                                               bool addOpenAnimation) {
    co_await UpdateChestData();
    // Cleared and filled after the wait, with no further wait before the cycle takes its copy, so
    // another reward source cannot mix its entries in.
    _rewardDict.clear();
    if (addOpenAnimation) _rewardDict.emplace_back(RewardType::Chest, OfRarity(rarity));
    ParseChestContentInfo(*content);
}

Engine::Task<bool> RewardManager::BuyChestInSlot(int slot) {
    const ChestsController* chests = ChestsController::Current();
    const Chest chest = chests ? chests->GetChestBySlot(slot) : nullptr;
    if (!chest) {
        Engine::Log::Warning("[Rewards] No chest in slot " + std::to_string(slot) + " to buy");
        co_return false;
    }
    _rarity = chest->Chest ? chest->Chest->Rarity : N::RarityLevel::Simple;
    const bool bought = co_await StartBuyChestInSlot(slot);
    co_return bought;
}

// The reply to the purchase already holds the contents, so no separate opening call follows, and
// the cycle starts without a chest entry in front. True is returned once the contents are queued.
Engine::Task<bool> RewardManager::StartBuyChestInSlot(int slot) {
    const auto reply = co_await Client::SendAndWait(
        {"[Rewards] ", "BuyChest"}, [slot] { return Client::ServerAPI::Chests().BuyChestAsync(slot); });
    if (!reply.Ok() || !reply.Data() || !*reply.Data()) {
        Engine::Log::Error("[Rewards] The chest of slot " + std::to_string(slot) +
                           " was not bought: " + reply.FailureText());
        co_return false;
    }
    _rewardDict.clear();
    StartCoroutine(UpdateChestData());
    ParseChestContentInfo(**reply.Data());
    co_return true;
}

// ---- rewards granted elsewhere ----

void RewardManager::ParseOfferPurchaseModel(const N::Offers::OfferPurchaseModel& data,
                                            std::optional<int> grantedAt) {
    // Empties _parsingGrantedAt however the method is left, early returns included, so that
    // Granted goes back to the current revision for later rewards. The value travels through a
    // member because the nested parse methods have no parameter for it.
    struct Parsing {
        std::optional<int>& at;
        ~Parsing() { at.reset(); }
    } parsing{_parsingGrantedAt};
    _parsingGrantedAt = grantedAt;
    _rewardDict.clear();
    const auto reward = data.GetReward();
    if (!reward.value) {
        Engine::Log::Error("[Rewards] The offer purchase's reward cannot be read");
        return;
    }
    // The reward's type picks the branch, tried in this order; a type that matches none of the
    // four starts no cycle.
    if (const auto gems = reward.value->As<N::Offers::GemRewardinfo>()) {
        AddShowCurrencyReward(gems->GemAmount, 0);
        StartRewardCycle();
    } else if (const auto gold = reward.value->As<N::Offers::GoldRewardInfo>()) {
        AddShowCurrencyReward(0, gold->GoldAmount);
        StartRewardCycle();
    } else if (const auto hero = reward.value->As<N::Offers::CharacterOfferRewardInfo>()) {
        ParseCharacterOfferRewardInfo(*hero);
    } else if (const auto chest = reward.value->As<N::Offers::ChestOfferRewardInfo>()) {
        ParseChestOfferRewardInfo(*chest, chest->ChestRariry);
    }
}

// The hero's unlock is written to the local data, and the queue takes the gems and gold. With both
// amounts at 0 the cycle still runs for its end steps.
void RewardManager::ParseCharacterOfferRewardInfo(const N::Offers::CharacterOfferRewardInfo& reward) {
    _rewardDict.clear();
    AddShowCurrencyReward(reward.GemAmount, reward.GoldAmount);
    Data::UserData::UpdateLocalCharacterData(
        Unlock(reward.CharacterId, ChestRewardInfo::RewardType::Character));
    StartRewardCycle();
}

// The chest entry leads, followed by the offer's own gems and gold and then the chest's contents.
// ParseChestContentInfo appends to this queue and starts the cycle itself, so a cycle is started
// here only when no contents came; starting it in both cases would show the first entries twice.
void RewardManager::ParseChestOfferRewardInfo(const N::Offers::ChestOfferRewardInfo& reward,
                                              N::RarityLevel rarity) {
    _rewardDict.clear();
    _rewardDict.emplace_back(RewardType::Chest, OfRarity(rarity));
    AddShowCurrencyReward(reward.GemAmount, reward.GoldAmount);
    if (reward.ChestContent)
        ParseChestContentInfo(*reward.ChestContent);
    else
        StartRewardCycle();
}

void RewardManager::ParseDayReward(int rewardAmount) {
    // Through a queue of its own: shown outside the queue it could be refused and its gold lost.
    const std::vector<Entry> saved = std::exchange(_rewardDict, {{RewardType::Gold, Granted(rewardAmount)}});
    // Without end steps, this cycle leaves a remembered chest, the waiting callbacks and pending
    // rank rewards to the next ordinary cycle.
    StartRewardCycle(false);
    // The former queue can return at once, because the cycle just started works on its own copy.
    _rewardDict = saved;
}

// Only gems and gold are queued; with another type the queue stays empty, yet a cycle starts and
// its end steps run.
void RewardManager::ShowCustomReward(RewardType rewardType, int rewardAmount) {
    _rewardDict.clear();
    if (rewardType == RewardType::Gems) AddShowCurrencyReward(rewardAmount, 0);
    if (rewardType == RewardType::Gold) AddShowCurrencyReward(0, rewardAmount);
    StartRewardCycle();
}

}  // namespace Quornix::Store
