#include <gtest/gtest.h>

#include <set>
#include <string>

#include "backend/client/ServerEnvironment.h"
#include "tests/fixtures/localbackend/LocalBackendFixture.h"

namespace Quornix::Testing {
namespace {

// Calls the client library has and the game never makes (the boosters' shop, shops, maps, the texts by
// language, the library's own test controllers): the local backend leaves them to the real one.
const std::set<std::string> kNotSentByTheGame = {
    "BoostersPlayer/GetBoostersPrice", "BoostersPlayer/GetSettings",
    "BoostersPlayer/BuyWeaponBooster", "BoostersPlayer/BuyCharacterBooster",
    "EconomicsPlayer/GetShops",        "LocalizationPlayer/GetLocalization",
    "MapsSettingsPlayer/GetMaps",      "ChestsPlayer/AddTestChest",
    "ChestsTest/ClearChests",          "ChestsTest/ClearAllChests",
    "ChestsPlayer/TestChest",          "ChestsPlayer/TestBattleChest",
    "ProgressTest/SetLevel",           "CharacterTest/AddNewRandomCharacter",
};

// The debug backend serves every route a client can send, the developers' ones too.
class RouteContractTest : public LocalBackendFixture {
protected:
    RouteContractTest() {
        debugBackend = true;
        StartBackend();
    }
    // The backend's answer to a route it has no handler for.
    bool Unknown(const std::string& route) {
        const auto reply = Post(route, "");
        EXPECT_TRUE(reply) << route;
        return reply && reply->status == 404 &&
               N::Json::parse(reply->body).value("ClassName", "") ==
                   "VantrelLab.Nivorn.Client.RouteNotFoundException";
    }
};

TEST_F(RouteContractTest, EveryRouteTheClientSendsIsServed) {
    ASSERT_TRUE(Unknown("ProfilesPlayer/NoSuchRoute")) << "an unserved route is told apart";
    for (const std::string& route : N::Client::ServerEnvironment::Routes()) {
        if (kNotSentByTheGame.contains(route))
            EXPECT_TRUE(Unknown(route)) << route << " is served now: take it off the list of unsent calls";
        else
            EXPECT_FALSE(Unknown(route)) << route << " is sent by the client and not served";
    }
}

}  // namespace
}  // namespace Quornix::Testing
