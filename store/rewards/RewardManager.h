#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "backend/client/IResponseHandler.h"
#include "backend/records/Records.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/Task.h"
#include "store/rankroad/RankModelParser.h"
#include "store/rewards/RewardData.h"

namespace Quornix::Store {

// Turns rewards the backend has granted into local changes and a queue of reward windows shown one at a
// time; runs the two gem purchases of the bank, opens and buys slot chests, and after a rank reached
// through experience plays the rank reward sequence over the rank road. Nothing here reports a credit
// back: cards, heroes and weapons reach the local inventory when a reward is parsed, experience when a
// chest's content is parsed, gold and gems when their window's count-up ends.
class RewardManager : public Engine::Component {
public:
    using Entry = std::pair<RewardType, RewardData>;
    using Chest = std::shared_ptr<VantrelLab::Nivorn::Chests::ChestProfileRelation>;
    using Purchase = std::shared_ptr<VantrelLab::Nivorn::Economics::EconomicsPurchaseModel>;
    using Content = std::shared_ptr<VantrelLab::Nivorn::Chests::ChestContentInfo>;

    static RewardManager* Instance();

    // Raised at the end of every reward cycle.
    Engine::Event<> callback;
    // A handler for the end of the next reward cycle only.
    void AddOneShotCallback(std::function<void()> handler);

    void BuyChestById(const VantrelLab::Nivorn::Guid& ItemId, int price,
                      VantrelLab::Nivorn::RarityLevel rarity);
    void BuyGold(const VantrelLab::Nivorn::Guid& ItemId, int price);
    // True once the backend has given the chest's content. A bought chest's showing has begun by then; an
    // opened one's follows in the manager once the chest list is reloaded. The task runs on its awaiter's
    // host, so a caller that must see it through runs it on the manager.
    Engine::Task<bool> BuyChestInSlot(int slot);
    Engine::Task<bool> OpenChestInSlot(int slot, bool addOpenAnimation);
    void OpenSpecialChest();
    // The reward of a rank bought on the rank road, its windows run directly; the caller waits for it.
    Engine::Routine ShowRankReward(std::shared_ptr<BattlePass::BaseRankItemModel> rankItem);
    // `grantedAt`: the revision of the local counts when the backend credited the purchase; none: now.
    void ParseOfferPurchaseModel(const VantrelLab::Nivorn::Offers::OfferPurchaseModel& data,
                                 std::optional<int> grantedAt = std::nullopt);
    void ParseDayReward(int rewardAmount);
    void ShowCustomReward(RewardType rewardType, int rewardAmount);

    bool IsPurchasePending() const { return _buySomeProduct != nullptr; }
    const std::vector<Entry>& RankRewards() const { return _rankRewardDict; }
    bool IsRankSequenceDue() const { return _isNeedShowBattlePassWindow; }
    // Reward cycles started and ended since the manager was made.
    int CyclesStarted() const { return cyclesStarted; }
    int CyclesEnded() const { return cyclesEnded; }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void StartPurchase(
        const VantrelLab::Nivorn::Guid& ItemId, int price,
        std::function<void(const VantrelLab::Nivorn::Economics::EconomicsPurchaseModel&)> onSuccess);
    void EndPurchaseWaiting();
    void EndBuyChestWaiting(const VantrelLab::Nivorn::Economics::EconomicsPurchaseModel& purchase);
    void EndBuyGoldWaiting(const VantrelLab::Nivorn::Economics::EconomicsPurchaseModel& purchase);
    // The price the backend took: the product's own when the reply names it.
    int ChargedPrice(const VantrelLab::Nivorn::Economics::EconomicsPurchaseModel& purchase) const;

    Engine::Task<bool> StartBuyChestInSlot(int slot);
    // Opens the slot's chest through the backend and shows its content, all in the one routine.
    Engine::Routine StartOpenChest(int slot, VantrelLab::Nivorn::RarityLevel rarity, bool addOpenAnimation);
    // The opened chest's content, or none (logged) when the backend refused.
    Engine::Task<Content> OpenChestThroughBackend(int slot);
    Engine::Routine ShowOpenedChest(Content content, VantrelLab::Nivorn::RarityLevel rarity,
                                    bool addOpenAnimation);
    Engine::Routine UpdateChestData();
    void ParseChestContentInfo(const VantrelLab::Nivorn::Chests::ChestContentInfo& data);
    void CreateExpirienceReward(int expAmount);
    Engine::Routine GetAnotherRewardChest(bool cardPack);
    void ParseGoldRewardInfo(const VantrelLab::Nivorn::Offers::GoldRewardInfo& reward);
    void ParseCharacterOfferRewardInfo(const VantrelLab::Nivorn::Offers::CharacterOfferRewardInfo& reward);
    void ParseChestOfferRewardInfo(const VantrelLab::Nivorn::Offers::ChestOfferRewardInfo& reward,
                                   VantrelLab::Nivorn::RarityLevel rarity);
    void AddShowCurrencyReward(int gemReward, int goldReward);
    // A gold or gem amount granted now, or at the revision being parsed.
    RewardData Granted(int amount) const;
    static Engine::Routine ShowRewardWindow(Entry entry);
    // Runs the queue as it is now; the cycle keeps its own copy, so a later parse cannot change it.
    void StartRewardCycle(bool withEndSteps = true);
    Engine::Routine RewardCycle(std::vector<Entry> list, bool withEndSteps);
    static Engine::Routine StartRankRewardFromExperience(Engine::Ref<RewardManager> self);
    static Engine::Routine UpdateProfileAfterRankReward(Engine::Ref<RewardManager> self);

    std::vector<Entry> _rewardDict;
    // While a purchase credited earlier is parsed: the revision of the local counts at its credit.
    std::optional<int> _parsingGrantedAt;
    std::vector<Entry> _rankRewardDict;
    std::shared_ptr<VantrelLab::Nivorn::Client::IResponseHandler<Purchase>> _buySomeProduct;
    std::function<void(const VantrelLab::Nivorn::Economics::EconomicsPurchaseModel&)> onPurchaseSuccess;
    Chest _anotherChestInReward;
    int _currentPrice = 0;
    VantrelLab::Nivorn::RarityLevel _rarity = VantrelLab::Nivorn::RarityLevel::Simple;
    bool _isNeedShowBattlePassWindow = false;
    int cyclesStarted = 0;
    int cyclesEnded = 0;
    // The connections of the handlers for the next cycle's end only.
    std::vector<Engine::Connection> nextCycleOnly;
};

}  // namespace Quornix::Store
