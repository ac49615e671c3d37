#include <chrono>
#include <memory>
#include <string>

#include "app/localbackend/ProfileStore.h"
#include "backend/records/Records.h"
#include "platform/services/PurchaseSigning.h"
#include "tests/fixtures/localbackend/LocalBackendFixture.h"

namespace Quornix::Testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kBuyOffer = "OfferPlayer/BuyOffer";
constexpr const char* kLoginRewards = "OfferPlayer/CheckLoginRewards";
constexpr const char* kReclaim = "ReclaimPlayer/ReclaimPurchases";
constexpr const char* kSigningKey = "offer-routes-signing-key";
constexpr const char* kLogin = "offer-player";
// Fixture offers of assets/gamedata: 300 gold at once, then 100 a day for 7 days; the 500-gem pack.
constexpr int kInitialGold = 300, kDailyGold = 100, kDays = 7;
const N::Guid kGems2Offer = *N::Guid::Parse("e5075c7d-4259-5420-98ba-8220025e8e32");

// A signed-in player with a new profile, against a backend that checks the store's signature.
class OfferRoutesTest : public LocalBackendFixture {
protected:
    void SetUp() override {
        purchaseSigningKey = kSigningKey;
        StartBackend();
        profileId = SignInWithNewProfile(kLogin);
        ASSERT_FALSE(HasFailure());
        store = Quornix::LocalBackend::ProfileStore::Open(
            dataDir / Quornix::LocalBackend::LocalBackend::StoreFileName, [](std::string_view) {});
        ASSERT_TRUE(store);
    }

    // The player's next day, `at` after its start: the session of the day before has lapsed, so the
    // player signs in again.
    void NextServerDay(std::chrono::seconds at) {
        AdvanceServerClockToNextDay(at);
        SignIn(kLogin);
        ASSERT_TRUE(Call<N::Client::EmptyResponseData>("ProfilesPlayer/SetCurrentProfile", profileId,
                                                       N::Client::CookieAction::Save));
    }
    N::Profile Profile() { return store->GetProfile(profileId).value_or(N::Profile{}); }
    bool Buy(const std::string& order, const std::string& product) {
        const auto token = Services::PurchaseSigning::MakeToken(kSigningKey, "0a0b0c0d", {order, product});
        return Call<N::Offers::OfferPurchaseModel>(kBuyOffer, N::Billing::BuyProductRequest{token, product})
            .has_value();
    }
    // The gold of the login rewards answered; -1 when the call failed.
    int LoginGold() {
        const auto rewards = Call<N::RecordList<N::Offers::LoginRewardModel>>(kLoginRewards);
        if (!rewards) return -1;
        int gold = 0;
        for (const auto& reward : *rewards) {
            const auto payload = reward ? reward->GetReward() : N::JsonResult<N::RecordValue>{};
            const auto info = payload.value ? payload.value->As<N::Offers::GoldRewardInfo>() : nullptr;
            EXPECT_TRUE(info) << "a login reward that is no gold";
            if (info) gold += info->GoldAmount;
        }
        return gold;
    }

    N::Guid profileId;
    std::unique_ptr<Quornix::LocalBackend::ProfileStore> store;
};

TEST_F(OfferRoutesTest, DailyGoldComesOncePerServerDayForTheOffersDaysAfterItsPurchaseDay) {
    EXPECT_EQ(LoginGold(), 0) << "nothing is due before a daily-gold offer is bought";
    const int start = Profile().SoftCurrencyCount;
    ASSERT_TRUE(Buy("GPA.daily-1", "goldoffer1")) << lastError;
    EXPECT_EQ(Profile().SoftCurrencyCount, start + kInitialGold);
    EXPECT_EQ(Profile().ShopRealCurrencyPurchases, 1);
    EXPECT_EQ(LoginGold(), 0) << "the purchase day pays the initial gold only";

    for (int day = 1; day <= kDays; ++day) {
        NextServerDay(day % 2 ? 1h : 23h);
        EXPECT_EQ(LoginGold(), kDailyGold) << "day " << day;
        EXPECT_EQ(LoginGold(), 0) << "a second ask on day " << day;
    }
    EXPECT_EQ(Profile().SoftCurrencyCount, start + kInitialGold + kDays * kDailyGold);
    NextServerDay(1h);
    EXPECT_EQ(LoginGold(), 0) << "the offer has run out";
    EXPECT_EQ(Profile().SoftCurrencyCount, start + kInitialGold + kDays * kDailyGold);
}

TEST_F(OfferRoutesTest, AMissedDayIsLostAndTwoRunningOffersPayInOneReward) {
    // Day 0 and day 1: one purchase each.
    ASSERT_TRUE(Buy("GPA.daily-2", "goldoffer1"));
    NextServerDay(2h);
    ASSERT_TRUE(Buy("GPA.daily-3", "goldoffer1"));
    NextServerDay(2h);
    NextServerDay(2h);
    // Day 3: the first offer's days 1 and 2 went by unasked and are not paid; one day of each is.
    EXPECT_EQ(LoginGold(), 2 * kDailyGold);
    EXPECT_EQ(LoginGold(), 0);
    // Day 7 is the first offer's last; the second one runs a day longer.
    for (int day = 4; day <= kDays; ++day) NextServerDay(2h);
    EXPECT_EQ(LoginGold(), 2 * kDailyGold);
    NextServerDay(2h);
    EXPECT_EQ(LoginGold(), kDailyGold);
}

TEST_F(OfferRoutesTest, OldPurchasesAreReclaimedOnceAsTheGemsTheyGranted) {
    const auto account = store->OwnerOf(profileId);
    ASSERT_TRUE(account);
    ASSERT_TRUE(store->AddOldPurchase(*account, kGems2Offer));
    ASSERT_TRUE(store->AddOldPurchase(*account, kGems2Offer));
    // An old purchase of an offer that is no gem pack reclaims nothing.
    ASSERT_TRUE(store->AddOldPurchase(*account, *N::Guid::Parse("091de732-114d-5f37-b04e-10f9cc963e5f")));
    const int gems = Profile().HardCurrencyCount;
    const auto first = Call<N::Offers::GemRewardinfo>(kReclaim);
    ASSERT_TRUE(first) << lastError;
    EXPECT_EQ(first->GemAmount, 1000);
    EXPECT_TRUE(Profile().RewardReclaimed);
    EXPECT_EQ(Profile().HardCurrencyCount, gems + 1000);

    // A purchase recorded later is not paid out again to a reclaimed profile.
    ASSERT_TRUE(store->AddOldPurchase(*account, kGems2Offer));
    const auto again = Call<N::Offers::GemRewardinfo>(kReclaim);
    ASSERT_TRUE(again) << lastError;
    EXPECT_EQ(again->GemAmount, 0);
    EXPECT_EQ(Profile().HardCurrencyCount, gems + 1000);
}

TEST_F(OfferRoutesTest, ACreditedPurchaseStartsTheAdvertSkipPeriod) {
    EXPECT_FALSE(store->LastRealPurchase(profileId));
    ASSERT_TRUE(Buy("GPA.gems-1", "gems1"));
    EXPECT_TRUE(store->LastRealPurchase(profileId));
    const auto skipping =
        Call<N::Client::StructResponseData<bool>>("AdvertisingPlayer/IsOnSkipAdvertisingPeriod");
    ASSERT_TRUE(skipping) << lastError;
    EXPECT_TRUE(skipping->Value);
}

}  // namespace
}  // namespace Quornix::Testing
