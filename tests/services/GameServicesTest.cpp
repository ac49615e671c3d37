/*
 * Checks signing in to the game service: its outcomes, overlapping requests, signing out, and an
 * account taken from the service settings. An account is set first, then the service is
 * initialised and asked to authenticate, and the callback comes at the next frame. The player's id
 * and name are filled only by a successful sign-in.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/core/Application.h"
#include "platform/services/GameServices.h"
#include "platform/services/ServiceConfig.h"

using namespace Quornix;
using namespace Quornix::Services;

namespace Quornix::Testing {

namespace {

constexpr double Frame = 1.0 / 60.0;

struct Result {
    bool success;
    std::string message;
};

TEST(GameServices, SignInOutcomes) {
    struct Case {
        const char* name;
        GameServicesAccount account;
        bool initialise;
        bool success;
        std::string id;
        std::string userName;
    };
    // An account allowed to sign in still fails without a player id or without initialisation. The
    // name must stay empty in those cases even though the account holds one.
    const std::vector<Case> cases = {
        {"signed in", {true, "g1234567890", "Zarn", "Sign-in refused"}, true, true, "g1234567890", "Zarn"},
        {"refused", {false, "g1234567890", "Zarn", "Sign-in refused"}, true, false, "", ""},
        {"no player id", {true, "", "Zarn", "Sign-in refused"}, true, false, "", ""},
        {"not initialised", {true, "g1234567890", "Zarn", "Sign-in refused"}, false, false, "", ""},
    };
    for (const auto& c : cases) {
        // A new application for each case, so no sign-in carries over from the one before.
        Engine::Application app;
        GameServices& games = GameServices::Current();
        games.SetAccount(c.account);
        if (c.initialise) games.Initialize({true});
        // Empty until the callback runs, which tells "not called yet" apart from "called with a
        // failure".
        std::optional<Result> result;
        games.Authenticate([&](bool ok, const std::string& message) { result = Result{ok, message}; });
        EXPECT_FALSE(result) << c.name << ": the callback comes at the next frame";
        app.Step(Frame);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->success, c.success) << c.name;
        EXPECT_EQ(games.IsAuthenticated(), c.success) << c.name;
        EXPECT_EQ(games.UserId(), c.id) << c.name;
        EXPECT_EQ(games.UserName(), c.userName) << c.name;
        if (!c.success) {
            EXPECT_FALSE(result->message.empty()) << c.name;
        }
    }
}

TEST(GameServices, OverlappingSignInsShareOneResultAndSignOutForgetsThePlayer) {
    Engine::Application app;
    GameServices& games = GameServices::Current();
    games.SetAccount({true, "g42", "Player", ""});
    games.Initialize();
    int calls = 0;
    // Adds 1 only for a success, so a total of 2 means that both callbacks ran and both succeeded.
    // The count of requests is 2 as well, though one frame answers them together.
    games.Authenticate([&](bool ok, const std::string&) { calls += ok; });
    games.Authenticate([&](bool ok, const std::string&) { calls += ok; });
    app.Step(Frame);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(games.AuthenticateCount(), 2);
    // Takes effect at once, without a step, and clears the id along with the signed-in state.
    games.SignOut();
    EXPECT_FALSE(games.IsAuthenticated());
    EXPECT_EQ(games.UserId(), "");
    games.SetAccount({false, "", "", "Cancelled"});
    std::optional<Result> again;
    games.Authenticate([&](bool ok, const std::string& m) { again = Result{ok, m}; });
    app.Step(Frame);
    EXPECT_FALSE(again->success);
    EXPECT_EQ(again->message, "Cancelled");
}

TEST(GameServices, AccountComesFromTheServiceSettings) {
    Engine::Application app;
    ServiceSettings settings;
    settings.gameServicesAccount = {true, "g777", "From settings", ""};
    settings.platform = RuntimePlatform::WindowsEditor;
    // Applying the settings is what supplies the account; this test never calls SetAccount. The
    // platform goes the same way and makes the identity report an editor.
    ServiceConfig::Current().Apply(settings);
    EXPECT_TRUE(PlatformIdentity::Current().IsEditor());
    GameServices& games = GameServices::Current();
    games.Initialize();
    bool ok = false;
    games.Authenticate([&](bool success, const std::string&) { ok = success; });
    app.Step(Frame);
    EXPECT_TRUE(ok);
    EXPECT_EQ(games.UserName(), "From settings");
}

}  // namespace

}  // namespace Quornix::Testing
