/*
 * Runs the client's calls against an in-process fake backend and checks what reaches it: the
 * route, the body and the effect of the reply on the session cookie. The expected values come from
 * the two halves of the route case table, which is also compared with the list of routes the
 * client declares. The remaining tests cover the lifetime of the client registry, the texts of the
 * route objects and a reply that is plain text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "backend/client/ServerAPI.h"
#include "backend/client/api/CharacterTestClient.h"
#include "backend/client/api/ChestsTestClient.h"
#include "tests/backend/BackendFixture.h"
#include "tests/backend/RouteCases.h"

namespace Quornix::Testing {
namespace {

using namespace VantrelLab::Nivorn;
using namespace VantrelLab::Nivorn::Client;

class RoutesTest : public BackendFixture {};

TEST_F(RoutesTest, EveryOperationOfTheRouteTable) {
    // Every call is answered at once, in-process, with a new cookie and an empty body.
    server.Fallback(FakeBackend::Answer(200, "", {"fresh=1"}));
    ServerSettings::SetCustomClient(server.Direct());
    std::vector<RouteCase> cases = AccountRouteCases();
    for (auto& c : GameRouteCases()) cases.push_back(std::move(c));
    std::set<std::string> routes;
    for (const auto& c : cases) {
        // Set anew before each call, because the one before may have replaced or cleared it. A
        // value other than the reply's tells a cookie left alone from one that was saved.
        ServerSettings::SetCookie("held=1");
        c.call();
        EXPECT_EQ(server.Last().Route(), c.route) << c.operation;
        EXPECT_EQ(server.Last().body, c.body) << c.operation;
        // Every reply offers fresh=1, yet only Save may take it; Reset must leave no cookie, and
        // any other action must keep held=1.
        const auto expected = c.cookie == CookieAction::Save    ? std::optional<std::string>("fresh=1")
                              : c.cookie == CookieAction::Reset ? std::nullopt
                                                                : std::optional<std::string>("held=1");
        EXPECT_EQ(ServerSettings::Cookie(), expected) << c.operation;
        routes.insert(c.route);
    }
    // The second count proves that no two cases share a route. A new operation has to raise both
    // numbers.
    EXPECT_EQ(cases.size(), 100u);
    EXPECT_EQ(routes.size(), 100u);
}

// The client's list of its routes is what its calls send, no more and no less: the backends' checks go by it.
TEST_F(RoutesTest, TheDeclaredRoutesAreTheRoutesTheCallsSend) {
    // No call is made here: the routes are taken from the cases, and the test above ties those to
    // what is really sent.
    std::set<std::string> sent;
    for (const auto& c : AccountRouteCases()) sent.insert(c.route);
    for (const auto& c : GameRouteCases()) sent.insert(c.route);
    const std::vector<std::string> list = ServerEnvironment::Routes();
    const std::set<std::string> declared(list.begin(), list.end());
    // The set drops duplicates, so a route listed twice makes it smaller than the list.
    EXPECT_EQ(declared.size(), list.size()) << "a route is listed twice";
    for (const auto& route : sent)
        EXPECT_TRUE(declared.contains(route)) << route << " is sent but not listed";
    for (const auto& route : declared)
        EXPECT_TRUE(sent.contains(route)) << route << " is listed but sent by no call";
}

TEST_F(RoutesTest, TheRegistryIsOnePerApplication) {
    EXPECT_EQ(&ServerAPI::Chests(), &ServerAPI::Chests());
    EXPECT_EQ(&ServerAPI::Auth::Google(), &ServerAPI::Auth::Google());
    // Taken while the first application is still current, to compare with the client seen inside
    // the second one's scope.
    const ChestsClient* first = &ServerAPI::Chests();
    Quornix::Engine::Application second;
    // Declared after the application it refers to, so it is destroyed first.
    Quornix::Engine::Application::Scope inSecond(second);
    EXPECT_NE(&ServerAPI::Chests(), first);
}

TEST_F(RoutesTest, RouteObjects) {
    const AuthRoute google = ServerEnvironment::Auth::Google();
    EXPECT_EQ(google.Login(), "GoogleAuth/Login");
    EXPECT_EQ(google.Logoff(), "GoogleAuth/Logoff");
    const RepositoryRoute weapons = ServerEnvironment::Weapons();
    EXPECT_EQ(weapons.GetSettings, "WeaponPlayer/GetSettings");
    EXPECT_EQ(ServerEnvironment::Characters().GetAvailableWeapons, "CharactersPlayer/GetAvailableWeapons");
    EXPECT_EQ(ServerEnvironment::Tickets::Controller, "TicketsPlayer/");
    EXPECT_EQ(ServerEnvironment::Boosters::CharacterProprties, "BoostersPlayer/GetCharacterProperties");
    EXPECT_EQ(ServerEnvironment::Battles::VictoryStatistic, "BattlesPlayer/VictoryStatistic");
    // Of the two arguments, the second is the one written as text.
    EXPECT_EQ(ShopInfo("a", "Gems").ToString(), "Gems");
}

TEST_F(RoutesTest, TheLocalizationTableArrivesAsText) {
    // The reply is CSV rather than JSON, and its line break and Cyrillic letters must arrive
    // unchanged.
    server.On("/LocalizationPlayer/GetCsv",
              FakeBackend::Answer(200, "Key;Russian\nhello;привет", {}, "text/csv"));
    auto handle = ServerAPI::Localization().GetFullCsvAsync();
    // The call is asynchronous, so it is finished before its data is read.
    Finish(handle);
    EXPECT_EQ(handle->Data(), "Key;Russian\nhello;привет");
}

}  // namespace
}  // namespace Quornix::Testing
