/*
 * Checks the chest, shop, nickname, rank, battle and rating routes of the local backend by calling
 * them through the client and reading the results back. Each test starts from a fresh signed-in
 * profile, and the expected balances are worked out from its starting values. States that would
 * take long play are written straight into the backend's store file through a second ProfileStore,
 * and waiting times pass by moving the server clock instead of sleeping. Refusals are matched by
 * exception class name, and several are followed by a read showing that nothing was charged or
 * changed.
 */
#include <chrono>
#include <numeric>

#include "app/localbackend/ProfileStore.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"
#include "tests/fixtures/localbackend/LocalBackendFixture.h"

namespace Quornix::Testing {
namespace {

using namespace std::chrono_literals;
using N::Client::CookieAction;
using Chests = N::RecordList<N::Chests::ChestProfileRelation>;
using Content = std::shared_ptr<N::Chests::ChestContentInfo>;
using Purchase = std::shared_ptr<N::Economics::EconomicsPurchaseModel>;

// Fixture ids of assets/gamedata.
const N::Guid kSimpleChest = *N::Guid::Parse("244a2892-2a29-5c66-a0bf-68f523760196");
const N::Guid kMiddleChest = *N::Guid::Parse("92ded628-8a4a-5c2a-a7ff-16387ad80fa8");
const N::Guid kGold500 = *N::Guid::Parse("af748c67-4351-55d3-a05d-719590eae059");
// These three are shop product ids for BuyProduct, while kSimpleChest and kMiddleChest above are
// ids of the chests themselves. The names are easy to swap, and the two kinds are not
// interchangeable.
const N::Guid kChestSimple = *N::Guid::Parse("3e3fa51a-f434-5918-b9c5-c7c344412d08");
const N::Guid kChestMiddle = *N::Guid::Parse("ca9c4cf4-aca2-5e0b-bf60-7572c641df40");
const N::Guid kChestEpic = *N::Guid::Parse("5c6c2cc1-26c7-5830-8a80-830645a46525");

// A signed-in player with a new profile: 500 gold, 50 gems, rank 0, a simple chest in slot 0.
class ChestRoutesTest : public LocalBackendFixture {
protected:
    // The sign-in must come first, because it yields the profileId that Edit and the direct
    // AddChest calls use. A failed assertion inside a helper does not stop its caller, so
    // HasFailure is checked before going on.
    void SetUp() override {
        profileId = SignInWithNewProfile("chest-player");
        ASSERT_FALSE(HasFailure());
        store = Quornix::LocalBackend::ProfileStore::Open(
            dataDir / Quornix::LocalBackend::LocalBackend::StoreFileName, [](std::string_view) {});
        ASSERT_TRUE(store);
    }

    // A failed call is reported here and an empty profile returned, so callers can read fields
    // without checking an optional first.
    N::Profile Profile() {
        auto profile = Call<N::Profile>("ProfilesPlayer/GetCurrentProfile");
        EXPECT_TRUE(profile);
        return profile.value_or(N::Profile{});
    }
    Chests HeldChests() { return Call<Chests>("ChestsPlayer/GetProperties").value_or(Chests{}); }
    // Asks the backend again on every call, so the answer reflects the latest change. Returns null
    // for an empty slot; the shared pointer keeps the record alive after the list is gone.
    std::shared_ptr<N::Chests::ChestProfileRelation> InSlot(int slot) {
        for (const auto& chest : HeldChests())
            if (chest->Slot == slot) return chest;
        return nullptr;
    }
    // Adds hero and weapon cards together, because a chest may draw either kind and the tests
    // compare the sum alone. A failed call counts as no cards.
    int CardTotal() {
        int total = 0;
        for (const auto& c : Call<N::RecordList<N::Tickets::TicketCharacterProfileRelation>>(
                                 "TicketsPlayer/GetCharacterProperties")
                                 .value_or(N::RecordList<N::Tickets::TicketCharacterProfileRelation>{}))
            total += c->Count;
        for (const auto& c :
             Call<N::RecordList<N::Tickets::TicketWeaponProfileRelation>>("TicketsPlayer/GetWeaponProperties")
                 .value_or(N::RecordList<N::Tickets::TicketWeaponProfileRelation>{}))
            total += c->Count;
        return total;
    }
    // Counts the cards a chest says it gave, to be compared with the growth of CardTotal. A
    // content without a reward list counts as 0.
    static int Cards(const N::Chests::ChestContentInfo& content) {
        int total = 0;
        for (const auto& r : content.Rewards.value_or(N::RecordList<N::Chests::ChestRewardInfo>{}))
            total += r->TicketsCount;
        return total;
    }
    // Changes the stored profile behind the backend, as a test set-up.
    void Edit(const std::function<void(N::Profile&)>& change) {
        // The whole profile is loaded, changed and saved, so fields the callback leaves alone keep
        // their stored values. Calls to the backend finish before Edit runs, so no request of the
        // test is writing the same profile meanwhile.
        auto profile = store->GetProfile(profileId);
        ASSERT_TRUE(profile);
        change(*profile);
        ASSERT_TRUE(store->SaveProfile(*profile));
    }
    N::Guid profileId;
    // A second handle on the file the running backend uses. As a member of the derived class it is
    // destroyed before the base fixture deletes the folder.
    std::unique_ptr<Quornix::LocalBackend::ProfileStore> store;
};

TEST_F(ChestRoutesTest, AChestOpensOnlyAfterItsServerOpeningTimeAndItsContentIsCredited) {
    EXPECT_EQ(Refusal("ChestsPlayer/OpenChest", "0"), "VantrelLab.Nivorn.Chests.ChestNotReadyException")
        << "not started";
    ASSERT_TRUE(Call<N::Client::EmptyResponseData>("ChestsPlayer/SwitchOpeningChest", 0));
    const auto opening = InSlot(0);
    ASSERT_TRUE(opening && opening->OpeningTime);
    // ReceivedTime dates from the profile's creation, a little before the opening was started, so
    // the difference should be 15 minutes or slightly more. The check allows 5 seconds less: 15 *
    // 60 - 5 = 895 seconds.
    const auto wait = *opening->OpeningTime - opening->ReceivedTime;
    EXPECT_GE(wait.Ticks(), N::TimeSpan::FromSeconds(15 * 60 - 5).Ticks()) << "the chest's 15 minutes";
    EXPECT_EQ(Refusal("ChestsPlayer/OpenChest", "0"), "VantrelLab.Nivorn.Chests.ChestNotReadyException");
    ASSERT_TRUE(InSlot(0)) << "a refusal changes nothing";

    // Both totals are taken before the opening so that the credited amounts can be checked as
    // differences.
    const N::Profile before = Profile();
    const int cardsBefore = CardTotal();
    // One minute more than the 15 the chest needs, so the opening time has surely passed.
    AdvanceServerClock(16min);
    const auto content = Call<Content>("ChestsPlayer/OpenChest", 0);
    ASSERT_TRUE(content && *content) << lastError;
    EXPECT_EQ((*content)->SoftCurrencyCount, 40);
    EXPECT_EQ((*content)->ExperiencePoint, 10);
    EXPECT_EQ(Cards(**content), 6 + 6 + 3 + 3) << "every rule of the chest drew its cards";
    EXPECT_FALSE(InSlot(0));
    const N::Profile after = Profile();
    EXPECT_EQ(after.SoftCurrencyCount, before.SoftCurrencyCount + 40);
    EXPECT_EQ(after.HardCurrencyCount, before.HardCurrencyCount);
    // The 10 points stay below the 15 of rank 1, so no rank reward mixes into the gold checked
    // above.
    EXPECT_EQ(after.Exp, before.Exp + 10);
    EXPECT_EQ(CardTotal(), cardsBefore + Cards(**content));
    // The opened chest has left its slot, so the same request now fails as not found instead of
    // not ready.
    EXPECT_EQ(Refusal("ChestsPlayer/OpenChest", "0"), "VantrelLab.Nivorn.Chests.ChestNotFoundException");
}

TEST_F(ChestRoutesTest, OnlyOneChestOpensAtATime) {
    // Puts a second chest in slot 1 directly in the store, since a new profile holds just one.
    ASSERT_TRUE(store->AddChest(profileId, 1, kMiddleChest, *N::DateTime::FromUnixMilliseconds(0)));
    ASSERT_TRUE(Call<N::Client::EmptyResponseData>("ChestsPlayer/SwitchOpeningChest", 0));
    const auto first = InSlot(0)->OpeningTime;
    EXPECT_EQ(Refusal("ChestsPlayer/SwitchOpeningChest", "1"),
              "VantrelLab.Nivorn.Client.BadRequestException");
    EXPECT_FALSE(InSlot(1)->OpeningTime);
    // Without this minute a restarted countdown could go unnoticed: a recomputed opening time
    // would now lie 60 seconds later than the first.
    AdvanceServerClock(60s);
    ASSERT_TRUE(Call<N::Client::EmptyResponseData>("ChestsPlayer/SwitchOpeningChest", 0));
    EXPECT_EQ(InSlot(0)->OpeningTime, first) << "starting it again keeps its time";
    // Slot 7 holds no chest, which is a different refusal from the body below, where a string
    // stands in place of the slot number.
    EXPECT_EQ(Refusal("ChestsPlayer/SwitchOpeningChest", "7"),
              "VantrelLab.Nivorn.Chests.ChestNotFoundException");
    EXPECT_EQ(Refusal("ChestsPlayer/SwitchOpeningChest", "\"zero\""),
              "VantrelLab.Nivorn.Client.BadRequestException");
}

// The price follows the time still missing: 15 * 0.2 = 3 gems for an unstarted chest, 5 * 0.2 = 1
// after 600 seconds, and 0 after 1000 seconds, which is past the 900 needed.
TEST_F(ChestRoutesTest, BuyingAChestCostsTheGemsTheServerComputes) {
    // 15 minutes at 0.2 gems a minute; after 10 of them, 5 minutes; once ready, nothing.
    struct Case {
        // A negative value means the opening is never started; otherwise it is how long the chest
        // has been opening when it is bought.
        std::chrono::seconds started;
        int price;
    };
    for (const Case& c : {Case{-1s, 3}, Case{600s, 1}, Case{1000s, 0}}) {
        SCOPED_TRACE(c.price);
        // Clears the starting chest on the first pass. On later passes the slot is already empty,
        // because BuyChest took the chest, so the result is not checked.
        store->RemoveChest(profileId, 0);
        ASSERT_TRUE(store->AddChest(profileId, 0, kSimpleChest, *N::DateTime::FromUnixMilliseconds(0)));
        if (c.started >= 0s) {
            ASSERT_TRUE(Call<N::Client::EmptyResponseData>("ChestsPlayer/SwitchOpeningChest", 0));
            // The offset adds up over the passes, which does no harm, since each opening time is
            // counted from the server time at its own start.
            AdvanceServerClock(c.started);
        }
        const int gems = Profile().HardCurrencyCount;
        const auto content = Call<Content>("ChestsPlayer/BuyChest", 0);
        ASSERT_TRUE(content && *content) << lastError;
        // The chest may itself contain gems, so they are added back; comparing with the price
        // alone would fail whenever it does.
        EXPECT_EQ(Profile().HardCurrencyCount, gems - c.price + (*content)->HardCurrencyCount);
        EXPECT_FALSE(InSlot(0));
    }
    // Too few gems: refused, and nothing changes.
    ASSERT_TRUE(store->AddChest(profileId, 0, kSimpleChest, *N::DateTime::FromUnixMilliseconds(0)));
    // One gem short of the 3 that an unstarted simple chest costs.
    Edit([](N::Profile& p) { p.HardCurrencyCount = 2; });
    EXPECT_EQ(Refusal("ChestsPlayer/BuyChest", "0"),
              "VantrelLab.Nivorn.Economics.CurrencyNotEnoughException");
    EXPECT_EQ(Profile().HardCurrencyCount, 2);
    EXPECT_TRUE(InSlot(0));
}

// The product costs 30 gems and gives 500 gold: 50 gems become 20 and 500 gold become 1000. The
// second purchase would need 30 of the remaining 20, so it is refused.
TEST_F(ChestRoutesTest, GoldForGemsIsRefusedWhenTheGemsRunOut) {
    const auto bought = Call<Purchase>("EconomicsPlayer/BuyProduct", kGold500);
    ASSERT_TRUE(bought && *bought) << lastError;
    EXPECT_EQ((*bought)->RewardType, std::string("VantrelLab.Nivorn.Offers.GoldRewardInfo"));
    const auto gold = (*bought)->GetReward();
    ASSERT_TRUE(gold.value && gold.value->As<N::Offers::GoldRewardInfo>());
    EXPECT_EQ(gold.value->As<N::Offers::GoldRewardInfo>()->GoldAmount, 500);
    ASSERT_TRUE((*bought)->Product);
    EXPECT_EQ((*bought)->Product->Price, 30);
    N::Profile profile = Profile();
    EXPECT_EQ(profile.HardCurrencyCount, 20);
    EXPECT_EQ(profile.SoftCurrencyCount, 1000);
    EXPECT_EQ(profile.ShopHardCurrencyPurchases, 1);

    // Refusal takes the body as raw JSON text, so a string value has to bring its own quotes.
    EXPECT_EQ(Refusal("EconomicsPlayer/BuyProduct", "\"" + kGold500.ToString() + "\""),
              "VantrelLab.Nivorn.Economics.CurrencyNotEnoughException");
    profile = Profile();
    // All three fields are read again, because a refusal must neither take gems, nor give gold,
    // nor count as a purchase.
    EXPECT_EQ(profile.HardCurrencyCount, 20);
    EXPECT_EQ(profile.SoftCurrencyCount, 1000);
    EXPECT_EQ(profile.ShopHardCurrencyPurchases, 1);
    // A new random id matches no product, and that is reported as a bad request even though the
    // gems are short as well.
    EXPECT_EQ(Refusal("EconomicsPlayer/BuyProduct", "\"" + N::Guid::New().ToString() + "\""),
              "VantrelLab.Nivorn.Client.BadRequestException");
}

// The nickname: short, blank and banned names are refused; the first change is free, the next costs the
// nickname price (50 of the 50 gems), the one after that is refused for want of gems.
TEST_F(ChestRoutesTest, ANicknameChangeIsFreeOnceThenCostsGems) {
    // Four blanks are as long as the accepted "ZARN", so they fail for being blank and not for
    // length. The two banned names show that case is ignored and that a word is found inside a
    // longer text. The last body is a number, not a string.
    for (const char* refused : {R"("abc")", R"("    ")", R"("my IDIOT friend")", R"("DuMmY")", "7"})
        EXPECT_EQ(Refusal("NicksPlayer/ChangeNick", refused), "VantrelLab.Nivorn.Client.BadRequestException")
            << refused;
    // The refused attempts must not use up the free change.
    EXPECT_FALSE(Profile().IsChangedName);

    ASSERT_TRUE(Call<N::Client::EmptyResponseData>("NicksPlayer/ChangeNick", std::string("ZARN")))
        << lastError;
    N::Profile profile = Profile();
    EXPECT_EQ(profile.Name, std::string("ZARN"));
    EXPECT_TRUE(profile.IsChangedName);
    EXPECT_EQ(profile.HardCurrencyCount, 50);

    ASSERT_TRUE(Call<N::Client::EmptyResponseData>("NicksPlayer/ChangeNick", std::string("КРАБ")))
        << lastError;
    profile = Profile();
    // The name must come back unchanged through JSON and the store although its letters lie
    // outside ASCII: four letters, but eight bytes in UTF-8.
    EXPECT_EQ(profile.Name, std::string("КРАБ"));
    EXPECT_EQ(profile.HardCurrencyCount, 0);

    EXPECT_EQ(Refusal("NicksPlayer/ChangeNick", R"("OTHER")"),
              "VantrelLab.Nivorn.Economics.CurrencyNotEnoughException");
    EXPECT_EQ(Profile().Name, std::string("КРАБ"));
}

// The 20 gems raise 50 to 70 and the profile records that the reward was taken, so a second
// request is refused and the balance stays at 70.
TEST_F(ChestRoutesTest, TheStoreRatingRewardIsGrantedOnce) {
    const auto reward = Call<std::shared_ptr<N::Offers::GemRewardinfo>>("EconomicsPlayer/StoreRatingReward");
    ASSERT_TRUE(reward && *reward) << lastError;
    EXPECT_EQ((*reward)->GemAmount, 20);
    EXPECT_EQ(Profile().HardCurrencyCount, 70);
    EXPECT_TRUE(Profile().isGoogleStoreRatingSet);
    EXPECT_EQ(Refusal("EconomicsPlayer/StoreRatingReward", "{}"),
              "VantrelLab.Nivorn.Client.BadRequestException");
    EXPECT_EQ(Profile().HardCurrencyCount, 70);
}

TEST_F(ChestRoutesTest, TierChestProductsOpenTheTiersChestOfTheirValue) {
    struct Case {
        N::Guid product;
        int gold;  // of the tier-1 chest of that rarity
        int price;
    };
    // Enough for all three purchases, which cost 20 + 60 + 180 = 260 gems, so none is refused for
    // want of gems.
    Edit([](N::Profile& p) { p.HardCurrencyCount = 1000; });
    for (const Case& c :
         {Case{kChestSimple, 40, 20}, Case{kChestMiddle, 120, 60}, Case{kChestEpic, 400, 180}}) {
        SCOPED_TRACE(c.gold);
        const N::Profile before = Profile();
        const auto bought = Call<Purchase>("EconomicsPlayer/BuyProduct", c.product);
        ASSERT_TRUE(bought && *bought) << lastError;
        const auto reward = (*bought)->GetReward();
        const auto content = reward.value ? reward.value->As<N::Chests::ChestContentInfo>() : nullptr;
        ASSERT_TRUE(content);
        EXPECT_EQ(content->SoftCurrencyCount, c.gold);
        const N::Profile after = Profile();
        EXPECT_EQ(after.HardCurrencyCount, before.HardCurrencyCount - c.price + content->HardCurrencyCount);
        // At least, not exactly: the chest's experience can raise the rank, and a rank may pay
        // gold of its own on top.
        EXPECT_GE(after.SoftCurrencyCount, before.SoftCurrencyCount + c.gold);
    }
}

// The first part goes from 5 to 15 experience with a simple chest's 10 points and just reaches
// rank 1. The second goes from 145 to 155 and passes the 150 of rank 4.
TEST_F(ChestRoutesTest, ExperienceRaisesTheRankWithItsRewardAndARankChestWaitsBelowTheSlots) {
    // Rank 1 (15 experience) gives 200 gold; rank 4 (150) a middle chest, held pending.
    Edit([](N::Profile& p) { p.Exp = 5; });
    ASSERT_TRUE(Call<N::Client::EmptyResponseData>("ChestsPlayer/SwitchOpeningChest", 0));
    AdvanceServerClock(16min);
    ASSERT_TRUE(Call<Content>("ChestsPlayer/OpenChest", 0));
    N::Profile profile = Profile();
    EXPECT_EQ(profile.Rank, 1);
    // The starting gold, the chest's own 40 and the rank's 200 give 740.
    EXPECT_EQ(profile.SoftCurrencyCount, 500 + 40 + 200);

    Edit([](N::Profile& p) {
        p.Exp = 145;
        // Set together with the experience, so the purchase crosses just the rank 4 threshold and
        // grants no earlier rank's reward.
        p.Rank = 3;
        p.HardCurrencyCount = 100;
    });
    ASSERT_TRUE(Call<Purchase>("EconomicsPlayer/BuyProduct", kChestSimple));
    profile = Profile();
    EXPECT_EQ(profile.Rank, 4);
    EXPECT_EQ(profile.Exp, 155);
    // Slot -1 lies below the general slots and holds the chest until it is opened, so it takes no
    // room from the others.
    const auto pending = InSlot(-1);
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->ChestId, kMiddleChest);
    // A pending chest opens at once.
    const auto content = Call<Content>("ChestsPlayer/OpenChest", -1);
    ASSERT_TRUE(content && *content) << lastError;
    EXPECT_EQ((*content)->SoftCurrencyCount, 120);
    EXPECT_FALSE(InSlot(-1));
}

}  // namespace
}  // namespace Quornix::Testing

namespace Quornix::Testing {
namespace {

// The win-streak chest sits in slot 100 and appears with the third victory. Opening it sets the
// count back to 0 and stores a replenish date, before which further victories are accepted but not
// counted.
TEST_F(ChestRoutesTest, VictoriesFillTheWinStreakAndItsChestLocksItForAWhile) {
    const auto win = [&] {
        return Call<N::Client::EmptyResponseData>("BattlesPlayer/IncreaseSpecialChestCounter");
    };
    // The fixture's goal is 3 victories.
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(win()) << lastError;
        // The count stops at the goal, so the fourth victory still reads 3.
        EXPECT_EQ(Profile().SpecialChestVictoriesCount, std::min(i, 3));
        EXPECT_EQ(static_cast<bool>(InSlot(100)), i >= 3);
    }
    EXPECT_EQ(HeldChests().size(), 2u) << "one win-streak chest, however many victories";
    ASSERT_TRUE(Call<Content>("ChestsPlayer/OpenChest", 100)) << lastError;
    const N::Profile opened = Profile();
    EXPECT_EQ(opened.SpecialChestVictoriesCount, 0);
    ASSERT_TRUE(opened.SpecialChestReplenishedDate);
    ASSERT_TRUE(win());
    EXPECT_EQ(Profile().SpecialChestVictoriesCount, 0) << "locked until the replenish date";
    // Passes the replenish date, after which the next victory counts from 1 again.
    AdvanceServerClock(std::chrono::hours(4) + std::chrono::minutes(1));
    ASSERT_TRUE(win());
    EXPECT_EQ(Profile().SpecialChestVictoriesCount, 1);
}

}  // namespace
}  // namespace Quornix::Testing

namespace Quornix::Testing {
namespace {

// The missing points decide the price: 90 - 65 = 25 gives 2.5, rounded to 2; 150 - 115 = 35 gives
// 3.5, rounded to 4; 150 - 90 = 60 gives exactly 6. The first two tell rounding halves to even
// from always rounding them up or down.
TEST_F(ChestRoutesTest, TheNextRankIsPricedAndChargedByTheBackend) {
    // 0.1 gems per missing point, halves to even: rank 3 at 90, rank 4 at 150.
    struct Case {
        std::int32_t exp, rank, price;
    };
    for (const Case c : {Case{65, 2, 2}, Case{115, 3, 4}, Case{90, 3, 6}}) {
        // Experience, rank and gems are all reset for each case, so no case depends on the one
        // before.
        Edit([&](N::Profile& p) {
            p.Exp = c.exp;
            p.Rank = c.rank;
            p.HardCurrencyCount = 50;
        });
        const auto upgraded =
            Call<std::shared_ptr<N::Profile>>("ProgressLevelsPlayer/UpgradeToNextMilestoneRank");
        ASSERT_TRUE(upgraded && *upgraded) << lastError;
        EXPECT_EQ((*upgraded)->HardCurrencyCount, 50 - c.price) << c.exp;
        EXPECT_EQ((*upgraded)->Rank, c.rank + 1);
        EXPECT_EQ(Profile().HardCurrencyCount, 50 - c.price);
    }
    // Rank 1 needs 15 points, so the price would be 1.5, rounded to 2 gems, and the player has
    // none.
    Edit([](N::Profile& p) {
        p.Exp = 0;
        p.Rank = 0;
        p.HardCurrencyCount = 0;
    });
    EXPECT_EQ(Refusal("ProgressLevelsPlayer/UpgradeToNextMilestoneRank", "null"),
              "VantrelLab.Nivorn.Economics.CurrencyNotEnoughException");
    EXPECT_EQ(Profile().Rank, 0);
}

}  // namespace
}  // namespace Quornix::Testing

namespace Quornix::Testing {
namespace {

using Battle = std::shared_ptr<N::Battles::BattleContentInfo>;

// Slot 0 is taken from the start, so the first two victories fill slots 1 and 2 and the third
// finds no free slot. That victory still counts and grants its experience, and it brings the
// win-streak chest in slot 100.
TEST_F(ChestRoutesTest, VictoriesCountGrantExperienceAndPutTheTiersChestInTheFirstFreeSlot) {
    // The fixture's rules: 20 experience and a chest per victory, 3 victories for the win-streak chest.
    for (int i = 1; i <= 3; ++i) {
        const auto reply = Call<Battle>("BattlesPlayer/Victory");
        ASSERT_TRUE(reply && *reply) << lastError;
        const N::Profile profile = Profile();
        EXPECT_EQ(profile.VictoryCount, i);
        EXPECT_EQ(profile.SpecialChestVictoriesCount, i);
        EXPECT_EQ(profile.Exp, 20 * i);
        if (i < 3) {
            ASSERT_TRUE((*reply)->ChestRelation) << "victory " << i;
            EXPECT_EQ((*reply)->ChestRelation->Slot, i) << "slot 0 holds the starting chest";
            EXPECT_EQ((*reply)->ChestRelation->ChestId, kSimpleChest);
            ASSERT_TRUE((*reply)->ChestRelation->Chest);
            EXPECT_EQ((*reply)->ChestRelation->Chest->Id, kSimpleChest);
            ASSERT_TRUE(InSlot(i));
        } else {
            EXPECT_FALSE((*reply)->ChestRelation) << "slots 0 to 2 are held: no chest";
        }
    }
    EXPECT_TRUE(InSlot(100)) << "the third victory reached the win-streak goal";
    // Slots 0, 1 and 2 and the win-streak chest in slot 100.
    EXPECT_EQ(HeldChests().size(), 4u);
    // What the client reads back is what the store holds.
    const auto stored = store->GetProfile(profileId);
    ASSERT_TRUE(stored);
    // Comparing the JSON text covers every field that is written, without listing them here.
    EXPECT_EQ(N::WriteJson(*stored), N::WriteJson(Profile()));
}

TEST_F(ChestRoutesTest, ADefeatCountsAndGrantsItsExperienceButNoChest) {
    const auto reply = Call<Battle>("BattlesPlayer/Defeat");
    ASSERT_TRUE(reply && *reply) << lastError;
    EXPECT_FALSE((*reply)->ChestRelation) << "the fixture's defeats add no chest";
    const N::Profile profile = Profile();
    EXPECT_EQ(profile.DefeatCount, 1);
    EXPECT_EQ(profile.VictoryCount, 0);
    EXPECT_EQ(profile.SpecialChestVictoriesCount, 0);
    EXPECT_EQ(profile.Exp, 5);
    EXPECT_EQ(HeldChests().size(), 1u);
}

// A reported battle allows one rating change, and its outcome decides the direction; the caller
// sends just the opponent's rating.
TEST_F(ChestRoutesTest, TheRatingMovesOncePerReportedBattleByItsOutcome) {
    EXPECT_EQ(Refusal("EloPlayer/RatingCalculate", "1000"), "VantrelLab.Nivorn.Client.BadRequestException")
        << "no battle reported yet";
    ASSERT_TRUE(Call<Battle>("BattlesPlayer/Victory")) << lastError;
    // This refusal must not use up the battle, or the valid call that follows would fail.
    EXPECT_EQ(Refusal("EloPlayer/RatingCalculate", "-1"), "VantrelLab.Nivorn.Client.BadRequestException");
    // 1000 against 1001: half the factor 15 won, truncated.
    const auto won = Call<N::Profile>("EloPlayer/RatingCalculate", 1001);
    ASSERT_TRUE(won) << lastError;
    EXPECT_EQ(won->EloRating, 1007);
    EXPECT_EQ(Profile().EloRating, 1007);
    EXPECT_EQ(Refusal("EloPlayer/RatingCalculate", "1001"), "VantrelLab.Nivorn.Client.BadRequestException")
        << "the battle has had its rating change";
    ASSERT_TRUE(Call<Battle>("BattlesPlayer/Defeat")) << lastError;
    const auto lost = Call<N::Profile>("EloPlayer/RatingCalculate", 1000);
    ASSERT_TRUE(lost) << lastError;
    // By the usual Elo formula a player at 1007 expects about 0.51 against 1000, so a defeat costs
    // about 15 * 0.51 = 7.65. That leaves 999.35, truncated to 999; truncating the loss to 7 would
    // give 1000 instead.
    EXPECT_EQ(lost->EloRating, 999);
    const auto results = Call<N::RecordList<N::Elo::EloResultModel>>("EloPlayer/BattleResults");
    ASSERT_TRUE(results && results->size() == 2u) << lastError;
    EXPECT_EQ((*results)[0]->Type, N::Battles::BattleResultType::Lose) << "newest first";
    EXPECT_EQ((*results)[1]->Type, N::Battles::BattleResultType::Win);
}

}  // namespace
}  // namespace Quornix::Testing
