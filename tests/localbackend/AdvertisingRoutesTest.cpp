/*
 * Drives the advertising and chest routes of the local backend as a signed-in player and checks
 * both the answers and the stored rows. The fixture creates a profile, makes it current and opens
 * the backend's data file through a second store, so tests can read or change rows that no route
 * exposes to them. View limits are tested by moving the server clock, the skip period by writing
 * purchase dates into the store.
 */
#include <chrono>

#include "app/localbackend/ProfileStore.h"
#include "backend/records/Records.h"
#include "tests/fixtures/localbackend/LocalBackendFixture.h"

namespace Quornix::Testing {
namespace {

using namespace std::chrono_literals;
using N::Client::CookieAction;
using Views = N::RecordList<N::Advertising::AdvertisingProfileRelation>;
using Ok = N::Client::EmptyResponseData;

// Fixture placement "CHESTS": 3 views a period, 5 minutes apart, 4 hours after a full period.
const N::Guid kSimpleChest = *N::Guid::Parse("244a2892-2a29-5c66-a0bf-68f523760196");
const N::Guid kChestsAd = *N::Guid::Parse("13001fc7-db94-5a4e-9316-3530ec819b95");

// A signed-in player with a new profile, whose simple chest in slot 0 opens in 15 minutes once started.
class AdvertisingRoutesTest : public LocalBackendFixture {
protected:
    void SetUp() override {
        SignIn("advert-player");
        const auto created = Call<N::Profile>("ProfilesPlayer/NewProfile");
        ASSERT_TRUE(created);
        profileId = created->Id;
        // Has to follow the creation, whose answer supplies the id; the saved cookie ties the
        // later calls to this profile.
        ASSERT_TRUE(Call<Ok>("ProfilesPlayer/SetCurrentProfile", profileId, CookieAction::Save));
        store = Quornix::LocalBackend::ProfileStore::Open(
            dataDir / Quornix::LocalBackend::LocalBackend::StoreFileName, [](std::string_view) {});
        ASSERT_TRUE(store);
    }
    bool View() { return Call<Ok>("AdvertisingPlayer/ViewAds", kChestsAd).has_value(); }
    // The opening time stored for slot 0, or nothing when that slot has no chest. Tests
    // dereference it only once opening has started.
    std::optional<N::DateTime> Opening() {
        for (const auto& row : store->Chests(profileId))
            if (row.slot == 0) return row.openingTime;
        return std::nullopt;
    }

    N::Guid profileId;
    std::unique_ptr<Quornix::LocalBackend::ProfileStore> store;
};

TEST_F(AdvertisingRoutesTest, ViewsAreCountedUnderThePlacementsPeriodRules) {
    struct Step {
        std::chrono::seconds after;
        bool counted;
        int total, inPeriod;
    };
    // The delays add up. Views count at 0, 6 and 11 minutes, which fills the period. The tries at
    // 16 minutes and 3 h 16 min are refused; at 4 h 16 min more than 4 hours have passed since the
    // third view, so the total becomes 4 and the period restarts at 1.
    const Step steps[] = {
        {0s, true, 1, 1},    {1min, false, 1, 1}, {5min, true, 2, 2}, {5min, true, 3, 3},
        {5min, false, 3, 3}, {3h, false, 3, 3},   {1h, true, 4, 1},
    };
    for (const Step& step : steps) {
        AdvanceServerClock(step.after);
        EXPECT_EQ(View(), step.counted) << "after " << step.after.count() << " s";
        const auto views = Call<Views>("AdvertisingPlayer/GetAllViews");
        // Refused and repeated views must not add rows: the placement keeps a single one.
        ASSERT_TRUE(views && views->size() == 1);
        EXPECT_EQ(views->front()->TotalViewCount, step.total);
        EXPECT_EQ(views->front()->PeriodViewsCount, step.inPeriod);
        ASSERT_TRUE(views->front()->Advertising);
        EXPECT_EQ(views->front()->Advertising->Name, "CHESTS");
    }
    EXPECT_FALSE(Call<Ok>("AdvertisingPlayer/ViewAds", N::Guid::New())) << "an unknown placement";
}

TEST_F(AdvertisingRoutesTest, AChestIsShortenedOnlyAgainstAnUnusedChestView) {
    using Relation = std::shared_ptr<N::Chests::ChestProfileRelation>;
    EXPECT_FALSE(Call<Relation>("ChestsPlayer/ReduceWaitingTime", 0)) << "not opening yet";
    ASSERT_TRUE(Call<Ok>("ChestsPlayer/SwitchOpeningChest", 0));
    const auto started = *Opening();
    EXPECT_FALSE(Call<Relation>("ChestsPlayer/ReduceWaitingTime", 0)) << "no view";
    EXPECT_EQ(*Opening(), started);

    ASSERT_TRUE(View());
    const auto reduced = Call<Relation>("ChestsPlayer/ReduceWaitingTime", 0);
    ASSERT_TRUE(reduced && *reduced) << lastError;
    // 30 minutes off a 15-minute wait leave it ready now, never before now.
    ASSERT_TRUE((*reduced)->OpeningTime);
    EXPECT_EQ(*(*reduced)->OpeningTime, *Opening());
    EXPECT_LT(*Opening(), started);
    // The wait shrinks by slightly less than 15 minutes, as some time has passed since the start:
    // 2 seconds later, the cut is 14 min 58 s.
    EXPECT_GT((*Opening() - started).Ticks(), -N::TimeSpan::FromSeconds(15 * 60).Ticks());
    EXPECT_TRUE(Call<std::shared_ptr<N::Chests::ChestContentInfo>>("ChestsPlayer/OpenChest", 0));

    // A fresh chest in slot 0, started again, meets the other conditions, so the refusal below can
    // only come from the missing view.
    ASSERT_TRUE(store->AddChest(profileId, 0, kSimpleChest, *N::DateTime::FromUnixMilliseconds(0)));
    ASSERT_TRUE(Call<Ok>("ChestsPlayer/SwitchOpeningChest", 0));
    EXPECT_FALSE(Call<Relation>("ChestsPlayer/ReduceWaitingTime", 0)) << "the view was spent";
}

TEST_F(AdvertisingRoutesTest, TheSkipPeriodFollowsTheLastRealPurchase) {
    using Answer = N::Client::StructResponseData<bool>;
    // A failed call also returns false, so the expectation inside keeps it from passing as a "no".
    const auto asked = [&] {
        const auto answer = Call<Answer>("AdvertisingPlayer/IsOnSkipAdvertisingPeriod");
        EXPECT_TRUE(answer) << lastError;
        return answer && answer->Value;
    };
    EXPECT_FALSE(asked()) << "never bought";
    // The server clock is not moved in this test, so dates counted back from the system clock fit
    // it.
    const auto now = *N::DateTime::FromTimePoint(std::chrono::system_clock::now());
    ASSERT_TRUE(store->SetLastRealPurchase(profileId, *now.Add(-N::TimeSpan::FromSeconds(24 * 3600))));
    EXPECT_TRUE(asked()) << "a day after, within the fixture's 7 days";
    ASSERT_TRUE(store->SetLastRealPurchase(profileId, *now.Add(-N::TimeSpan::FromSeconds(8 * 24 * 3600))));
    EXPECT_FALSE(asked()) << "8 days after";
}

}  // namespace
}  // namespace Quornix::Testing
