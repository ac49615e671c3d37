/*
 * Checks that the test-only routes are refused by an ordinary backend and take effect on one
 * started in debug mode. A profile is first created on the ordinary backend and its values noted;
 * the debug test then restarts on the same store, signs in again and compares each change with
 * those values. Every change is read back through the normal routes.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "app/localbackend/ProfileStore.h"
#include "backend/records/Records.h"
#include "tests/fixtures/localbackend/LocalBackendFixture.h"

namespace Quornix::Testing {
namespace {

using N::Client::CookieAction;
using Empty = N::Client::EmptyResponseData;
using Chests = N::RecordList<N::Chests::ChestProfileRelation>;

// These are called without a body. AddTestScores takes an amount, so the tests call it separately.
const std::vector<std::string> kTestRoutes = {"ChestsPlayer/AddChest", "ChestsPlayer/ClearChests",
                                              "TicketsPlayer/AddTestCards", "ProfilesPlayer/AddTestCurrency"};

// A signed-in player with a new profile (500 gold, 50 gems, a chest in slot 0).
class DebugRoutesTest : public LocalBackendFixture {
protected:
    // Both the new id and the saved cookie are needed later: the id to choose the profile again
    // after a restart, the cookie for the calls that follow.
    void Enter() {
        SignIn("debug-player");
        const auto created = Call<N::Profile>("ProfilesPlayer/NewProfile");
        ASSERT_TRUE(created);
        profileId = created->Id;
        ASSERT_TRUE(Call<Empty>("ProfilesPlayer/SetCurrentProfile", profileId, CookieAction::Save));
    }
    // Sessions end with the old backend, so the player signs in and chooses the profile again. The
    // profile itself is found in the unchanged store.
    void RestartAsDebugBackend() {
        debugBackend = true;
        StartBackend();
        SignIn("debug-player");
        ASSERT_TRUE(Call<Empty>("ProfilesPlayer/SetCurrentProfile", profileId, CookieAction::Save));
    }
    N::Profile Profile() {
        return Call<N::Profile>("ProfilesPlayer/GetCurrentProfile").value_or(N::Profile{});
    }
    // Sorted, so comparisons do not depend on the order in which the backend lists the chests. A
    // failed call looks like no chests.
    std::vector<int> Slots() {
        std::vector<int> slots;
        for (const auto& chest : Call<Chests>("ChestsPlayer/GetProperties").value_or(Chests{}))
            slots.push_back(chest->Slot);
        std::sort(slots.begin(), slots.end());
        return slots;
    }
    int HeroCards() {
        int total = 0;
        for (const auto& c : Call<N::RecordList<N::Tickets::TicketCharacterProfileRelation>>(
                                 "TicketsPlayer/GetCharacterProperties")
                                 .value_or(N::RecordList<N::Tickets::TicketCharacterProfileRelation>{}))
            total += c->Count;
        return total;
    }

    N::Guid profileId;
};

TEST_F(DebugRoutesTest, AnOrdinaryBackendDoesNotServeTheTestRoutes) {
    Enter();
    const N::Profile before = Profile();
    for (const std::string& route : kTestRoutes) {
        SCOPED_TRACE(route);
        EXPECT_FALSE(Call<Empty>(route));
    }
    EXPECT_FALSE(Call<Empty>("ProgressLevelsPlayer/AddTestScores", 100));
    // A refused route must also leave no trace, so gold, experience and slots are compared with
    // the state before.
    EXPECT_EQ(Profile().SoftCurrencyCount, before.SoftCurrencyCount);
    EXPECT_EQ(Profile().Exp, before.Exp);
    EXPECT_EQ(Slots(), std::vector<int>{0});
}

TEST_F(DebugRoutesTest, ADebugBackendChangesTheProfileAtOnce) {
    Enter();
    const N::Profile before = Profile();
    const int cardsBefore = HeroCards();
    RestartAsDebugBackend();

    ASSERT_TRUE(Call<Empty>("ProfilesPlayer/AddTestCurrency"));
    EXPECT_EQ(Profile().SoftCurrencyCount, before.SoftCurrencyCount + 10000);
    EXPECT_EQ(Profile().HardCurrencyCount, before.HardCurrencyCount + 10000);

    // Chests fill the free general slots, then there is no room.
    for (int expected : {1, 2, 3}) {
        const auto added = Call<std::shared_ptr<N::Chests::ChestProfileRelation>>("ChestsPlayer/AddChest");
        ASSERT_TRUE(added && *added) << lastError;
        EXPECT_EQ((*added)->Slot, expected);
    }
    EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(Call<std::shared_ptr<N::Chests::ChestProfileRelation>>("ChestsPlayer/AddChest"));
    ASSERT_TRUE(Call<Empty>("ChestsPlayer/ClearChests"));
    EXPECT_TRUE(Slots().empty());

    ASSERT_TRUE(Call<Empty>("TicketsPlayer/AddTestCards"));
    // The number of cards added is left open; the test asks just for growth.
    EXPECT_GT(HeroCards(), cardsBefore);

    ASSERT_TRUE(Call<Empty>("ProgressLevelsPlayer/AddTestScores", 40));
    EXPECT_EQ(Profile().Exp, before.Exp + 40);
    // The refusal must come before any change, so the experience still stands at the 40 added
    // above.
    EXPECT_FALSE(Call<Empty>("ProgressLevelsPlayer/AddTestScores", -5)) << "no experience taken away";
    EXPECT_EQ(Profile().Exp, before.Exp + 40);
}

}  // namespace
}  // namespace Quornix::Testing
