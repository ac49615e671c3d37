// Writing routes raced against paid ones on one profile: each route reads and writes in one transaction,
// so no reply's change is lost or undone by another route writing an older copy back.
#include <algorithm>
#include <thread>

#include "backend/records/Records.h"
#include "tests/fixtures/localbackend/LocalBackendFixture.h"

namespace Quornix::Testing {
namespace {

using N::Client::CookieAction;

constexpr int kRounds = 12;
constexpr std::int32_t kTestCurrency = 10000;  // what the debug route credits, gold and gems each
constexpr std::int32_t kNickPrice = 50;        // the fixture data's price of a second nickname

class WriteRaceTest : public LocalBackendFixture {
protected:
    void SetUp() override {
        debugBackend = true;
        StartBackend();
        profileId = SignInWithNewProfile("racer");
        const auto cookie = N::Client::ServerSettings::Cookie();
        ASSERT_TRUE(cookie);
        session = cookie->substr(0, cookie->find(';'));
    }
    N::Profile Profile() {
        return Call<N::Profile>("ProfilesPlayer/GetCurrentProfile").value_or(N::Profile{});
    }
    int Status(const std::string& route, const std::string& body) {
        const auto reply = Post(route, body, session);
        return reply ? reply->status : 0;
    }
    N::Guid profileId;
    std::string session;
};

TEST_F(WriteRaceTest, EveryWritingRouteKeepsThePaidChangesMadeMeanwhile) {
    const auto slots = Call<N::RecordList<N::Slots::SlotProfileRelation>>("SlotsPlayer/GetSlotCharacters");
    ASSERT_TRUE(slots);
    const auto filled =
        std::find_if(slots->begin(), slots->end(), [](const auto& row) { return row && row->CharacterId; });
    ASSERT_NE(filled, slots->end());
    const auto& slot = **filled;
    struct Case {
        const char* route;
        std::string body;
        std::int32_t gemsPerSuccess;  // what one accepted call credits
    };
    const Case cases[] = {
        {"ProfilesPlayer/SaveLastLoginDate", "{}", 0},
        {"TutorialPlayer/SetProfileTutorialProgress",
         N::WriteJson(N::Tutorial::TutorialState(N::Tutorial::TutorialVariants::BattleAndChest, true)), 0},
        {"SlotsPlayer/SetCharacterInSlot",
         N::WriteJson(N::Slots::SetCharacterInSlotRequest(*slot.CharacterId, slot.Category)), 0},
        {"EconomicsPlayer/StoreRatingReward", "{}", 0},  // counted from its reply below
        {"ChestsPlayer/SwitchOpeningChest", "0", 0},
        {"EloPlayer/RatingCalculate", "1000", 0},
        {"ProfilesPlayer/AddTestCurrency", "{}", kTestCurrency},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        const N::Profile before = Profile();
        std::int32_t credited = 0;
        std::int32_t gold = 0;
        int racedOk = 0;
        std::thread racer([&] {
            for (int i = 0; i < kRounds; ++i) {
                const auto reply = Post(c.route, c.body, session);
                if (!reply || reply->status != 200) continue;
                ++racedOk;
                if (std::string_view(c.route) == "EconomicsPlayer/StoreRatingReward")
                    credited += N::Json::parse(reply->body, nullptr, false).value("GemAmount", 0);
            }
        });
        // The paid side: credits and a charged nickname in turn.
        bool changedName = before.IsChangedName;
        for (int i = 0; i < kRounds; ++i) {
            if (Status("ProfilesPlayer/AddTestCurrency", "{}") == 200) {
                credited += kTestCurrency;
                gold += kTestCurrency;
            }
            const std::string nick = "\"Racer" + std::to_string(i) + "\"";
            if (Status("NicksPlayer/ChangeNick", nick) == 200) {
                if (changedName) credited -= kNickPrice;
                changedName = true;
            }
        }
        racer.join();
        credited += racedOk * c.gemsPerSuccess;
        gold += racedOk * c.gemsPerSuccess;
        const N::Profile after = Profile();
        EXPECT_EQ(after.HardCurrencyCount, before.HardCurrencyCount + credited);
        EXPECT_EQ(after.SoftCurrencyCount, before.SoftCurrencyCount + gold);
        EXPECT_EQ(after.Name, "Racer" + std::to_string(kRounds - 1));
    }
}

}  // namespace
}  // namespace Quornix::Testing
