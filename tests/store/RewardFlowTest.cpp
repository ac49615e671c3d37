#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "data/ServerData.h"
#include "platform/engine/core/Time.h"
#include "store/StoreSeams.h"
#include "store/chests/ChestsController.h"
#include "store/rewards/RewardManager.h"
#include "tests/fixtures/backend/FakeBackend.h"
#include "tests/fixtures/client/StoreFixture.h"

namespace Quornix::Testing {
namespace {

using namespace std::chrono_literals;
using Store::ChestsController;
using Store::RewardManager;
using Store::RewardType;

// Fixture ids of assets/gamedata.
const N::Guid kGold500 = *N::Guid::Parse("af748c67-4351-55d3-a05d-719590eae059");
const N::Guid kChestSimple = *N::Guid::Parse("3e3fa51a-f434-5918-b9c5-c7c344412d08");
const N::Guid kChestEpic = *N::Guid::Parse("5c6c2cc1-26c7-5830-8a80-830645a46525");

class RewardFlowTest : public StoreFixture {
protected:
    void SetUp() override { Launch(); }

    RewardManager& Rewards() { return *RewardManager::Instance(); }
    // The player's first chest, started and waited for on the server's clock.
    void MakeFirstChestReady() {
        ChestsController* chests = ChestsController::Current();
        ASSERT_EQ(Run(chests->StartOpeningChest(0)), std::optional(true));
        ASSERT_TRUE(chests->GetChestBySlot(0) && chests->GetChestBySlot(0)->OpeningTime);
        AdvanceServerClock(16min);
    }
    // Plays the rewards until `cycles` reward cycles have ended and every count-up is over.
    void PlayCycles(int cycles) {
        ASSERT_TRUE(PlayUntil([&] { return Rewards().CyclesEnded() >= cycles; }))
            << "the reward cycle did not end";
        PlayUntil([] { return false; }, 150);
    }
    void ExpectLocalEqualsServer() {
        const N::Profile server = ServerProfile();
        const auto& local = *Data::UserData::profileController()->CurrentProfile();
        EXPECT_EQ(local.SoftCurrencyCount, server.SoftCurrencyCount);
        EXPECT_EQ(local.HardCurrencyCount, server.HardCurrencyCount);
        EXPECT_EQ(local.Exp, server.Exp);
        EXPECT_EQ(local.Level, server.Level);
        EXPECT_EQ(LocalCards(), ServerCards());
    }
};

TEST_F(RewardFlowTest, AReadyChestIsOpenedThroughTheBackendAndEveryRewardReachesTheProfile) {
    MakeFirstChestReady();
    const N::Profile before = ServerProfile();
    int cardsAtFirstWindow = -1;
    onRewardShown = [&](const auto&) {
        if (cardsAtFirstWindow < 0) cardsAtFirstWindow = LocalCards();
    };
    ASSERT_EQ(Run(Rewards().OpenChestInSlot(0, true)), true);
    PlayCycles(1);

    // The chest falls in first, then each card, then the gold (the simple chest has no gems), then the
    // experience.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), RewardType::Chest);
    EXPECT_EQ(shown[shown.size() - 2], RewardType::Gold);
    EXPECT_EQ(shown.back(), RewardType::Expirience);
    const auto cards = std::count_if(shown.begin(), shown.end(), [](RewardType t) {
        return t == RewardType::Character || t == RewardType::Weapon;
    });
    EXPECT_EQ(cards, static_cast<long>(shown.size()) - 3);
    EXPECT_EQ(cardsAtFirstWindow, ServerCards()) << "the cards are in the inventory before the first window";
    EXPECT_FALSE(ChestsController::Current()->GetChestBySlot(0));
    const N::Profile after = ServerProfile();
    EXPECT_EQ(after.SoftCurrencyCount, before.SoftCurrencyCount + 40);
    ExpectLocalEqualsServer();
    ReloadProfile();
    ExpectLocalEqualsServer();

    // The next start of the client finds the chest gone and the credit kept.
    Launch();
    EXPECT_FALSE(ChestsController::Current()->GetChestBySlot(0));
    EXPECT_EQ(Data::UserData::CurrentGold(), after.SoftCurrencyCount);
    EXPECT_EQ(Data::UserData::CurrentExp(), after.Exp);
    ExpectLocalEqualsServer();
}

TEST_F(RewardFlowTest, GemPurchasesArePendingOneAtATimeAndOnlyConfirmedOnesAreCounted) {
    EditServerProfile([](N::Profile& p) { p.HardCurrencyCount = 200; });
    Settle();
    Services::Analytics::Current().Clear();
    Rewards().BuyChestById(kChestSimple, 20, N::RarityLevel::Simple);
    EXPECT_TRUE(Rewards().IsPurchasePending());
    Rewards().BuyChestById(kChestSimple, 20, N::RarityLevel::Simple);
    Rewards().BuyGold(kGold500, 30);
    PlayCycles(1);
    EXPECT_FALSE(Rewards().IsPurchasePending());
    EXPECT_EQ(ServerProfile().ShopHardCurrencyPurchases, 1) << "the second and third were ignored";
    EXPECT_EQ(shown.front(), RewardType::Chest);
    ExpectLocalEqualsServer();

    const auto buyChest = Events("BuyChest");
    ASSERT_EQ(buyChest.size(), 2u);
    EXPECT_EQ(*buyChest[0].parameters,
              (Services::AnalyticsParameters{{"Chest Rarity :", "Simple"}, {"Player Level :", "2"}}));
    EXPECT_EQ(*buyChest[1].parameters, (Services::AnalyticsParameters{{"Chest Rarity :", "Simple"}}));
    ASSERT_EQ(Events("First Hard Buy").size(), 1u);
    EXPECT_EQ(*Events("First Hard Buy")[0].parameters,
              (Services::AnalyticsParameters{{"Product :", "Chest Simple"}, {"Price :", "20"}}));

    // A stale price on the card: the local gems follow what the backend took.
    Rewards().BuyGold(kGold500, 999);
    PlayCycles(2);
    ExpectLocalEqualsServer();
    ASSERT_EQ(Events("Second Hard Buy").size(), 1u);
    EXPECT_EQ(Events("Second Hard Buy")[0].parameters->at("Product :"), "gold_500");
    Rewards().BuyGold(kGold500, 30);
    PlayCycles(3);
    EXPECT_EQ(Events("First Hard Buy").size() + Events("Second Hard Buy").size(), 2u)
        << "the third is not sent";
    EXPECT_EQ(ServerProfile().ShopHardCurrencyPurchases, 3);

    // Refused for too few gems: nothing is taken or sent, and the next purchase can start.
    const int gems = Data::UserData::CurrentGems();
    Rewards().BuyChestById(kChestEpic, 180, N::RarityLevel::Epic);
    ASSERT_TRUE(StepUntil([&] { return !Rewards().IsPurchasePending(); }));
    EXPECT_EQ(Data::UserData::CurrentGems(), gems);
    EXPECT_EQ(ServerProfile().HardCurrencyCount, gems);
    EXPECT_EQ(Events("BuyChest").size(), 2u);
    EXPECT_EQ(Rewards().CyclesStarted(), 3);
    Rewards().BuyChestById(kChestSimple, 20, N::RarityLevel::Simple);
    EXPECT_TRUE(Rewards().IsPurchasePending());
    PlayCycles(4);
}

TEST_F(RewardFlowTest, ExperienceThatReachesARankPlaysTheRankRoadSequenceAfterTheCycle) {
    // Rank 1 comes at 15 experience with 200 gold; the chest brings 10.
    EditServerProfile([](N::Profile& p) { p.Exp = 5; });
    double rankRoadAt = -1, rankGoldAt = -1;
    // The real rank road opens; the test notes when.
    auto& seams = Store::StoreSeams::Current();
    seams.showRankRoad = [&, show = seams.showRankRoad](bool reward) {
        EXPECT_TRUE(reward);
        rankRoadAt = Engine::Time::SinceStart();
        ASSERT_TRUE(show);
        show(reward);
    };
    onRewardShown = [&](const Store::RewardWindow::RewardWindowSettings& s) {
        if (rankRoadAt >= 0 && s.rewardType == RewardType::Gold && rankGoldAt < 0) {
            EXPECT_EQ(s.data.amount, 200);
            rankGoldAt = Engine::Time::SinceStart();
        }
    };
    MakeFirstChestReady();
    ASSERT_EQ(Run(Rewards().OpenChestInSlot(0, true)), true);
    ASSERT_TRUE(PlayUntil([&] { return Rewards().CyclesEnded() == 1; }));
    EXPECT_EQ(shown.back(), RewardType::Expirience) << "the cycle's own windows, unchanged";
    ASSERT_TRUE(PlayUntil([&] { return rankGoldAt >= 0; }));
    EXPECT_NEAR(rankGoldAt - rankRoadAt, 1.5, 0.05);
    // 2 s after the last rank window, and once its count-up is over, the profile is reloaded.
    ASSERT_TRUE(PlayUntil([&] { return Data::UserData::CurrentRank() == 1; }));
    EXPECT_FALSE(Rewards().IsRankSequenceDue());
    EXPECT_TRUE(Rewards().RankRewards().empty());
    ExpectLocalEqualsServer();
    EXPECT_EQ(Data::UserData::CurrentGold(), 500 + 40 + 200);
}

TEST_F(RewardFlowTest, ARankChestIsOpenedAtTheEndOfTheCycle) {
    // Rank 4 (150 experience) gives a middle chest, held pending by the backend.
    EditServerProfile([](N::Profile& p) {
        p.Exp = 145;
        p.Rank = 3;
        p.HardCurrencyCount = 100;
    });
    std::vector<N::RarityLevel> chestsShown;
    onRewardShown = [&](const Store::RewardWindow::RewardWindowSettings& s) {
        if (s.rewardType == RewardType::Chest) chestsShown.push_back(s.data.rarity);
    };
    Rewards().BuyChestById(kChestSimple, 20, N::RarityLevel::Simple);
    PlayCycles(2);
    EXPECT_EQ(chestsShown, (std::vector<N::RarityLevel>{N::RarityLevel::Simple, N::RarityLevel::Middle}));
    EXPECT_FALSE(ChestsController::Current()->GetChestBySlot(-1)) << "the pending chest was opened";
    EXPECT_TRUE(serverStore->Chests(ProfileId()).size() == 1u) << "only the first slot's chest is left";
    ASSERT_TRUE(PlayUntil([] { return Data::UserData::CurrentRank() == 4; }));
    ExpectLocalEqualsServer();
}

}  // namespace
}  // namespace Quornix::Testing

namespace Quornix::Testing {
namespace {

TEST_F(RewardFlowTest, CyclesNotifyAOneShotHandlerOnceAndDailyGoldGoesThroughTheQueue) {
    int once = 0, every = 0;
    Rewards().AddOneShotCallback([&] { ++once; });
    Rewards().callback.Add([&] { ++every; });
    Rewards().ShowCustomReward(RewardType::Chest, 5);
    EXPECT_EQ(every, 1) << "an empty cycle still notifies";
    EXPECT_TRUE(shown.empty());

    // Daily gold arriving while a cycle shows its gold: both windows come in turn and both amounts count.
    const int gold = Data::UserData::CurrentGold();
    Rewards().ShowCustomReward(RewardType::Gold, 50);
    Rewards().ParseDayReward(100);
    PlayCycles(3);
    EXPECT_EQ(shown, (std::vector<RewardType>{RewardType::Gold, RewardType::Gold}));
    EXPECT_EQ(Data::UserData::CurrentGold(), gold + 150);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 2) << "the daily gold's own queue has no end steps";
}

TEST_F(RewardFlowTest, BuyingASlotChestTakesTheServersPriceAndReloadsTheSlots) {
    ChestsController* chests = ChestsController::Current();
    ASSERT_TRUE(Run(chests->BuyChest(0)));
    EXPECT_FALSE(chests->GetChestBySlot(0));
    ASSERT_TRUE(
        StepUntil([&] { return Data::UserData::CurrentGems() == ServerProfile().HardCurrencyCount; }));
    EXPECT_EQ(ServerProfile().HardCurrencyCount, 50 - 3);
    // A refused one changes nothing locally.
    ASSERT_TRUE(Run(chests->BuyChest(0)));
    EXPECT_TRUE(client->app.GetLog().Contains("BuyChest for slot 0 failed"));
    EXPECT_EQ(Data::UserData::CurrentGems(), 47);
}

TEST_F(RewardFlowTest, APurchaseStillUnansweredAfterTheWaitIsAFailure) {
    FakeBackend slow;
    HeldReplies held;
    slow.On("/EconomicsPlayer/BuyProduct",
            held.Holding(FakeBackend::Answer(
                200,
                R"({"RewardType":"VantrelLab.Nivorn.Offers.GoldRewardInfo","RewardJson":"{\"GoldAmount\":500}"})")));
    N::Client::ServerSettings::SetServerURL(*N::Client::Transport::AbsoluteUri::Parse(slow.Base()));
    const int gems = Data::UserData::CurrentGems(), gold = Data::UserData::CurrentGold();
    Rewards().BuyGold(kGold500, 30);
    ASSERT_TRUE(Rewards().IsPurchasePending());
    // 100 s of game time with the reply held (no frame waits for it).
    for (int i = 0; i < 101 * 10; ++i) client->app.Step(0.1);
    EXPECT_FALSE(Rewards().IsPurchasePending());
    EXPECT_TRUE(client->app.GetLog().Contains("The purchase got no reply in time"));
    held.Release();
    AwaitReplies(*client->transport);
    Seconds(3);
    EXPECT_EQ(Data::UserData::CurrentGems(), gems);
    EXPECT_EQ(Data::UserData::CurrentGold(), gold);
    EXPECT_EQ(Rewards().CyclesStarted(), 0);
    N::Client::ServerSettings::SetServerURL(*N::Client::Transport::AbsoluteUri::Parse(backend->BaseUrl()));
}

}  // namespace
}  // namespace Quornix::Testing

namespace Quornix::Testing {
namespace {

TEST_F(RewardFlowTest, AnOfferWithAChestShowsTheChestThenItsCurrenciesThenTheContent) {
    N::Offers::OfferPurchaseModel purchase;
    purchase.RewardType = std::string(N::Offers::ChestOfferRewardInfo::FullName);
    purchase.RewardJson =
        R"({"GoldAmount":200,"GemAmount":50,"ChestRariry":"Epic","ChestContent":{"SoftCurrencyCount":30,"HardCurrencyCount":0,"ExperiencePoint":0,"Rewards":[]}})";
    std::vector<Store::RewardWindow::RewardWindowSettings> windows;
    onRewardShown = [&](const auto& s) { windows.push_back(s); };
    Rewards().ParseOfferPurchaseModel(purchase);
    PlayCycles(1);
    ASSERT_EQ(windows.size(), 4u);
    EXPECT_EQ(windows[0].rewardType, RewardType::Chest);
    EXPECT_EQ(windows[0].data.rarity, N::RarityLevel::Epic);
    EXPECT_EQ(windows[1].rewardType, RewardType::Gems);
    EXPECT_EQ(windows[1].data.amount, 50);
    EXPECT_EQ(windows[2].rewardType, RewardType::Gold);
    EXPECT_EQ(windows[2].data.amount, 200);
    EXPECT_EQ(windows[3].rewardType, RewardType::Gold);
    EXPECT_EQ(windows[3].data.amount, 30);
}

}  // namespace
}  // namespace Quornix::Testing

namespace Quornix::Testing {
namespace {

TEST_F(RewardFlowTest, ARankBoughtOnTheRankRoadShowsItsRewardDirectly) {
    // Rank 2 unlocks a hero, rank 3 gives 400 gold.
    const auto ranks = Data::ServerData::ProgressRanks();
    ASSERT_TRUE(ranks && ranks->size() > 3);
    const auto hero = Store::BattlePass::RankModelParser::ParseServerRankItemModel(*(*ranks)[2]);
    const auto gold = Store::BattlePass::RankModelParser::ParseServerRankItemModel(*(*ranks)[3]);
    ASSERT_TRUE(hero && hero->Guid && gold);
    // The menu's own requests (reclaim, profile, hero and weapon lists) settle first: their replies replace
    // the local lists, and the hero is not the player's yet.
    Settle();
    EXPECT_FALSE(Data::UserData::IsHaveCharacter(*hero->Guid));
    // The rank is bought on the backend, as the rank road does before it shows the reward. The credit
    // reloads the hero list, and a reply fast enough can land before the next line: it has the hero too.
    ASSERT_TRUE(serverStore->Own(ProfileId(), Quornix::LocalBackend::ItemKind::Hero, *hero->Guid));
    std::vector<Store::RewardWindow::RewardWindowSettings> windows;
    onRewardShown = [&](const auto& s) { windows.push_back(s); };
    auto heroDone = Begin(Rewards().ShowRankReward(hero));
    EXPECT_TRUE(Data::UserData::IsHaveCharacter(*hero->Guid)) << "credited at once";
    ASSERT_TRUE(StepUntil([heroDone] { return *heroDone; }));
    PlayUntil([] { return false; }, 20);
    ASSERT_TRUE(Run(Rewards().ShowRankReward(gold)));
    // The gold goes through the backend on its own thread: wait for the window, not for a frame count.
    PlayUntil([&] { return windows.size() >= 2; });
    PlayUntil([] { return false; }, 20);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].rewardType, RewardType::Character);
    EXPECT_EQ(windows[0].data.itemId, *hero->Guid);
    EXPECT_EQ(windows[1].rewardType, RewardType::Gold);
    EXPECT_EQ(windows[1].data.amount, 400);
    EXPECT_EQ(Rewards().CyclesStarted(), 0) << "not through the queue";
}

TEST_F(RewardFlowTest, AChestBoughtInItsSlotShowsItsContentWithoutAnOpeningWindow) {
    ASSERT_EQ(Run(Rewards().BuyChestInSlot(0)), true);
    PlayCycles(1);
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.front(), RewardType::Chest);
    EXPECT_EQ(shown.back(), RewardType::Expirience);
    EXPECT_FALSE(ChestsController::Current()->GetChestBySlot(0));
    EXPECT_EQ(ServerProfile().HardCurrencyCount, 50 - 3) << "15 minutes at 0.2 gems";
    EXPECT_EQ(Data::UserData::CurrentGold(), ServerProfile().SoftCurrencyCount);
}

}  // namespace
}  // namespace Quornix::Testing
