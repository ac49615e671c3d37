/*
 * Drives the player's profile controller through start-up and later play against a simulated
 * backend, and checks which account ends up signed in, which profile is current and which requests
 * were sent. Accounts and the game-services sign-in are arranged before Start, because the
 * controller begins checking them from there. After that a test pumps until a condition holds, or
 * for a fixed time when it must show that something does not happen. The lost-session tests
 * compare login and refusal counts from a settled start, and the last two tests use a bare
 * controller with no start-up at all.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/ServerData.h"
#include "foundation/windows/WaitingWindow.h"
#include "tests/fixtures/client/SignInFixture.h"

namespace Quornix::Testing {
namespace {

using Data::LoginProvider;
using Data::ProfileController;
using Data::UserData;
namespace N = VantrelLab::Nivorn;

class ProfileControllerTest : public SignInFixture {
protected:
    // The profile controller alone, as the player data holder starts it.
    ProfileController& Start() {
        // Init has to come first: the reference returned below is to the controller that UserData
        // holds, not to one owned by the test.
        UserData::Init(*host);
        return *UserData::profileController();
    }
    bool Ready() { return UserData::profileController() && UserData::profileController()->IsReady(); }

    // Routes without the inventory loads that follow a ready profile.
    std::vector<std::string> SignInRoutes() {
        std::vector<std::string> routes;
        // Finding the prefix from position 0 is a starts-with test. The backend's order is kept,
        // and a route is listed at most once because no prefix begins another.
        for (const auto& route : backend.Routes())
            for (const char* prefix : {"NativeAuth/", "GoogleAuth/", "ProfilesPlayer/", "TutorialPlayer/"})
                if (route.rfind(prefix, 0) == 0) routes.push_back(route);
        return routes;
    }
};

TEST_F(ProfileControllerTest, FirstLaunchWithoutGameServicesCreatesTheDeviceProfile) {
    ProfileController& profiles = Start();
    ASSERT_TRUE(Pump([&] { return profiles.IsReady(); }));

    // With no device account the check leads to Register, and there is a Login on both sides of
    // NewProfile. The vectors are compared element by element, so an extra, missing or swapped
    // request fails the test.
    const std::vector<std::string> expected = {"NativeAuth/CheckAccount",
                                               "GoogleAuth/Logoff",
                                               "NativeAuth/Register",
                                               "NativeAuth/Login",
                                               "ProfilesPlayer/NewProfile",
                                               "NativeAuth/Login",
                                               "ProfilesPlayer/GetProfiles",
                                               "ProfilesPlayer/SetCurrentProfile",
                                               "TutorialPlayer/GetProfileTutorialProgress"};
    EXPECT_EQ(SignInRoutes(), expected);
    // Asserted rather than expected, because the lines below index the list and dereference the
    // current profile.
    ASSERT_EQ(backend.ProfilesOf("NativeAuth", device).size(), 1u);
    ASSERT_TRUE(profiles.CurrentProfile());
    EXPECT_EQ(profiles.CurrentProfile()->Id, backend.ProfilesOf("NativeAuth", device)[0].Id);
    EXPECT_EQ(profiles.NativeProfile(), profiles.CurrentProfile());
    EXPECT_FALSE(profiles.RemoteProfile());
    EXPECT_EQ(UserData::LogedWith(), LoginProvider::Native);
    // One finished and one unfinished variant together show that progress is answered per variant,
    // not with one answer for all.
    EXPECT_TRUE(profiles.IsTutorialComplete(N::Tutorial::TutorialVariants::BattleAndChest));
    EXPECT_FALSE(profiles.IsTutorialComplete(N::Tutorial::TutorialVariants::CharacterUpgrade));
    EXPECT_TRUE(LogHas("IEnumerator CreateNativeAcc()"));
}

TEST_F(ProfileControllerTest, SecondLaunchSignsInToTheSameDeviceProfile) {
    // One profile of level 4; the level is checked below to show that the stored profile was
    // loaded and not a fresh one.
    backend.AddAccount("NativeAuth", device, {4});
    ProfileController& profiles = Start();
    ASSERT_TRUE(Pump([&] { return profiles.IsReady(); }));
    EXPECT_EQ(profiles.CurrentProfile()->Id, backend.ProfilesOf("NativeAuth", device)[0].Id);
    EXPECT_EQ(profiles.CurrentProfile()->Level, 4);
    EXPECT_EQ(backend.Count("NativeAuth/Register"), 0);
    EXPECT_EQ(backend.Count("ProfilesPlayer/NewProfile"), 0);
}

// With a game-services player: who is entered, or whether the account window opens.
struct ChoiceCase {
    // Becomes the suffix of the generated test's name, so it must be unique and made only of
    // characters allowed in an identifier.
    const char* name;
    // Each number is the level of one profile. An empty list is an account without profiles, which
    // is a different case from no account at all.
    std::optional<std::vector<int>> native;  // none: no device account
    std::optional<std::vector<int>> google;
    bool window;
};

class AccountChoiceTest : public ProfileControllerTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AccountChoiceTest, EntersOrOpensTheWindow) {
    const ChoiceCase& c = GetParam();
    // Tests the optional, not the list: an empty list still creates an account, while nullopt
    // leaves the backend without one.
    if (c.native) backend.AddAccount("NativeAuth", device, *c.native);
    if (c.google) backend.AddAccount("GoogleAuth", kGooglePlayer, *c.google);
    SignInGameServices();
    ProfileController& profiles = Start();

    if (c.window) {
        ASSERT_TRUE(Pump([&] { return ShownAccountWindow() != nullptr; }));
        // The window appearing is not enough; two more seconds give start-up the chance to run on
        // behind it, which the next check rules out.
        PumpFor(2);
        EXPECT_FALSE(profiles.IsReady()) << "start-up waits for the player's choice";
        // Overwriting needs a device profile to move. Level 5 gives CanOverwrite, while an account
        // with an empty list gives SelectAccount.
        const bool deviceProfile = c.native && !c.native->empty();
        EXPECT_EQ(ShownAccountWindow()->CurrentWindowState(),
                  deviceProfile ? Menu::AccountWindow::AccountWindowState::CanOverwrite
                                : Menu::AccountWindow::AccountWindowState::SelectAccount);
        EXPECT_TRUE(LogHas("UserData.LogedWith = None"));
        return;
    }
    ASSERT_TRUE(Pump([&] { return profiles.IsReady(); }));
    EXPECT_EQ(ShownAccountWindow(), nullptr);
    EXPECT_EQ(UserData::LogedWith(), LoginProvider::Google);
    // Read after the entry, since in NeitherAccount and BothWithoutProfiles the profile does not
    // exist until the entry has created it.
    const auto googleProfiles = backend.ProfilesOf("GoogleAuth", kGooglePlayer);
    ASSERT_FALSE(googleProfiles.empty());
    EXPECT_EQ(profiles.CurrentProfile()->Id, googleProfiles[0].Id);
    EXPECT_EQ(profiles.RemoteProfile(), profiles.CurrentProfile());
    // The device account is never touched by an entry with the game-services account.
    if (c.native) {
        EXPECT_EQ(backend.ProfilesOf("NativeAuth", device).size(), c.native->size());
    }
}

// The window opens when a device account exists and the game-services one is missing or lower: 5
// against 2 asks, while 3 against 3 and 3 against 6 enter directly. A missing game-services
// account asks even if the device account has no profile.
INSTANTIATE_TEST_SUITE_P(
    SignIn, AccountChoiceTest,
    ::testing::Values(ChoiceCase{"NeitherAccount", std::nullopt, std::nullopt, false},
                      ChoiceCase{"BothEqualLevels", std::vector<int>{3}, std::vector<int>{3}, false},
                      ChoiceCase{"BothWithoutProfiles", std::vector<int>{}, std::vector<int>{}, false},
                      ChoiceCase{"GameServicesHigher", std::vector<int>{3}, std::vector<int>{6}, false},
                      ChoiceCase{"OnlyGameServices", std::nullopt, std::vector<int>{2}, false},
                      ChoiceCase{"DeviceOnly", std::vector<int>{5}, std::nullopt, true},
                      ChoiceCase{"DeviceOnlyWithoutProfile", std::vector<int>{}, std::nullopt, true},
                      ChoiceCase{"GameServicesLower", std::vector<int>{5}, std::vector<int>{2}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileControllerTest, ChoosingTheGameServicesAccountInTheWindowEntersIt) {
    backend.AddAccount("NativeAuth", device, {5});
    SignInGameServices();
    ProfileController& profiles = Start();
    ASSERT_TRUE(Pump([&] { return ShownAccountWindow() != nullptr; }));
    ShownAccountWindow()->OnSelectGoogleAccountButtonClick();
    ASSERT_TRUE(Pump([&] { return profiles.IsReady(); }));
    EXPECT_EQ(ShownAccountWindow(), nullptr);
    EXPECT_EQ(UserData::LogedWith(), LoginProvider::Google);
    // No game-services account was set up above, so choosing it in the window must also have
    // registered it.
    EXPECT_TRUE(backend.HasAccount("GoogleAuth", kGooglePlayer));
    EXPECT_EQ(backend.ProfilesOf("NativeAuth", device).size(), 1u) << "the device profile stays";
}

TEST_F(ProfileControllerTest, ChoosingTheDeviceAccountInTheWindowEntersIt) {
    backend.AddAccount("NativeAuth", device, {5});
    // The device profile is the higher one, 5 against 1, so the window opens; level 5 below then
    // tells which of the two was entered.
    backend.AddAccount("GoogleAuth", kGooglePlayer, {1});
    SignInGameServices();
    ProfileController& profiles = Start();
    ASSERT_TRUE(Pump([&] { return ShownAccountWindow() != nullptr; }));
    ShownAccountWindow()->OnSelectNativeAccountButtonClick();
    ASSERT_TRUE(Pump([&] { return profiles.IsReady(); }));
    EXPECT_EQ(profiles.CurrentProfile()->Level, 5);
    EXPECT_EQ(UserData::LogedWith(), LoginProvider::Native);
}

TEST_F(ProfileControllerTest, OverwriteMovesTheDeviceProfileIntoTheGameServicesAccount) {
    backend.AddAccount("NativeAuth", device, {5});
    backend.AddAccount("GoogleAuth", kGooglePlayer, {2});
    // Copied before start-up, because the device account's list is empty once the profile has
    // moved.
    const auto deviceProfile = backend.ProfilesOf("NativeAuth", device)[0];
    SignInGameServices();
    ProfileController& profiles = Start();
    ASSERT_TRUE(Pump([&] { return ShownAccountWindow() != nullptr; }));
    ConfirmOverwrite();
    // Looked up right after the confirmation, while the overwrite is still running. The pointer is
    // read again on each pass of the pump below, hence the null check first.
    auto* waiting = Foundation::WindowManager::Instance()->GetWindowByType<Foundation::WaitingWindow>();
    ASSERT_TRUE(waiting && waiting->isShown);
    ASSERT_TRUE(Pump([&] { return profiles.IsReady() && !waiting->isShown; }));
    ASSERT_NE(ShownAccountWindow(), nullptr);

    const auto google = backend.ProfilesOf("GoogleAuth", kGooglePlayer);
    ASSERT_EQ(google.size(), 1u);
    // The same id under the new owner shows that the profile was moved and not recreated.
    EXPECT_EQ(google[0].Id, deviceProfile.Id);
    EXPECT_EQ(profiles.CurrentProfile()->Id, deviceProfile.Id);
    EXPECT_TRUE(backend.ProfilesOf("NativeAuth", device).empty());
    // The old game-services profile was deleted; the moved one is not the device account's to delete.
    EXPECT_EQ(backend.Count("ProfilesPlayer/DeleteProfile"), 1);
    EXPECT_EQ(backend.Count("ProfilesPlayer/ChangeOwner"), 1);
    EXPECT_EQ(ShownAccountWindow()->CurrentWindowState(),
              Menu::AccountWindow::AccountWindowState::SelectAccount)
        << "reopened with new data";
}

TEST_F(ProfileControllerTest, NoDeletionOrMoveWithoutASuccessfulSignInToThatAccount) {
    backend.AddAccount("NativeAuth", device, {5});
    backend.AddAccount("GoogleAuth", kGooglePlayer, {2});
    const auto googleProfile = backend.ProfilesOf("GoogleAuth", kGooglePlayer)[0];
    SignInGameServices();
    ProfileController& profiles = Start();
    ASSERT_TRUE(Pump([&] { return ShownAccountWindow() != nullptr; }));
    // Set only after the window is open, so the failure hits the sign-in made by the overwrite and
    // not the start-up checks that lead to the window.
    backend.Fail("GoogleAuth/Login");
    ConfirmOverwrite();
    // A fixed wait, because the zero counts below mean something only after the overwrite has had
    // time to run.
    PumpFor(20);

    EXPECT_EQ(backend.Count("ProfilesPlayer/DeleteProfile"), 0);
    EXPECT_EQ(backend.Count("ProfilesPlayer/ChangeOwner"), 0);
    EXPECT_EQ(backend.ProfilesOf("GoogleAuth", kGooglePlayer)[0].Id, googleProfile.Id);
    EXPECT_EQ(backend.ProfilesOf("NativeAuth", device).size(), 1u);
    EXPECT_TRUE(LogHas("The device profile is not moved: the GoogleAuth sign-in failed"));
    EXPECT_FALSE(profiles.IsReady());

    // Once the sign-in works again, the refused requests sign in anew and the entry completes.
    backend.Mend("GoogleAuth/Login");
    ASSERT_TRUE(Pump([&] { return profiles.IsReady(); }));
    // The entry completes with the old game-services profile: the overwrite that failed is not
    // carried out later.
    EXPECT_EQ(profiles.CurrentProfile()->Id, googleProfile.Id);
    EXPECT_EQ(backend.ProfilesOf("NativeAuth", device).size(), 1u) << "no profile lost";
}

TEST_F(ProfileControllerTest, AFailingAccountCheckIsAskedAgainAfterAGrowingPause) {
    backend.Fail("NativeAuth/CheckAccount");
    ProfileController& profiles = Start();
    PumpFor(10);
    // Pauses of 1, 2 and 4 s: four checks in the first 10 s, not one a frame.
    EXPECT_GE(profiles.AccountCheckCount(), 3);
    // One check either side of the expected four leaves room for frame timing, yet still fails if
    // the pause stays at 1 s, which would give about ten.
    EXPECT_LE(profiles.AccountCheckCount(), 5);
    EXPECT_FALSE(profiles.IsReady());
    backend.Mend("NativeAuth/CheckAccount");
    ASSERT_TRUE(Pump([&] { return profiles.IsReady(); }));
}

TEST_F(ProfileControllerTest, RetryPausesDoubleUpToTheLongest) {
    EXPECT_EQ(ProfileController::CheckRetryDelay(1), 1);
    EXPECT_EQ(ProfileController::CheckRetryDelay(2), 2);
    EXPECT_EQ(ProfileController::CheckRetryDelay(5), 16);
    // Doubling would give 32 here, so this is the first value cut to 30. The count of 50 shows
    // that the limit still holds where plain doubling would overflow an int.
    EXPECT_EQ(ProfileController::CheckRetryDelay(6), 30);
    EXPECT_EQ(ProfileController::CheckRetryDelay(50), 30);
}

// A signed-in device profile, as it stands once start-up is over.
class SessionLostTest : public ProfileControllerTest {
protected:
    ProfileController& SignedIn() {
        backend.AddAccount("NativeAuth", device, {4});
        ProfileController& profiles = Start();
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(Pump([&] { return profiles.IsReady(); }));
        // Requests that follow a ready profile get a second to finish, so that a restart or a
        // count taken by the test does not fall among them.
        PumpFor(1);
        return profiles;
    }
    int Logins() { return backend.Count("NativeAuth/Login"); }
    int Refusals() {
        int count = 0;
        // Counts over the whole captured log, so the result only grows; a test compares it with an
        // earlier value or relies on a start without refusals.
        for (const auto& line : app.GetLog().Captured())
            if (line.text.find("Пользователь не авторизован") != std::string::npos) ++count;
        return count;
    }
};

TEST_F(SessionLostTest, AfterABackendRestartTheRefusedRequestsSignInAgainOnce) {
    ProfileController& profiles = SignedIn();
    const int logins = Logins();
    backend.Restart();
    // Three requests refused at once are answered by one sign-in.
    for (int i = 0; i < 3; ++i) profiles.UpdateData();
    // Both counts must match at the same moment: the three refusals have arrived and exactly one
    // login has been sent for them.
    ASSERT_TRUE(Pump([&] { return Refusals() == 3 && Logins() == logins + 1; }));
    // The pump above stops as soon as the counts fit; these seconds would let a second, surplus
    // login show up.
    PumpFor(5);
    EXPECT_EQ(Logins(), logins + 1);

    // The new session is the backend's: the next reload is answered.
    const int reloads = backend.Count("ProfilesPlayer/GetCurrentProfile");
    profiles.UpdateData();
    ASSERT_TRUE(Pump([&] { return backend.Count("ProfilesPlayer/GetCurrentProfile") == reloads + 1; }));
    PumpFor(1);
    EXPECT_EQ(Refusals(), 3);
    EXPECT_EQ(Logins(), logins + 1);
    EXPECT_EQ(profiles.CurrentProfile()->Level, 4);
}

TEST_F(SessionLostTest, ARefusedSignInIsSentAgainAfterAGrowingPause) {
    ProfileController& profiles = SignedIn();
    backend.Restart();
    // The restart makes the reload below refused, and the 401 then refuses the sign-in that
    // answers it, which sets off the series of attempts.
    backend.Fail("NativeAuth/Login", 401);
    const int before = Logins();
    const double start = app.Time().unscaledTime;
    std::vector<double> sentAt;
    // The limit is measured from the fixed start, not from the call, so watch(160) after
    // watch(100) runs for 60 s more and adds to the same list.
    auto watch = [&](double until) {
        return Pump(
            [&] {
                // Stamps each login not yet recorded. With 1 login before and 2 times stored,
                // counting starts at 3, so a total of 4 adds one entry.
                for (int seen = before + static_cast<int>(sentAt.size()); seen < Logins(); ++seen)
                    sentAt.push_back(app.Time().unscaledTime - start);
                return app.Time().unscaledTime - start >= until;
            },
            1000000);
    };
    profiles.UpdateData();
    ASSERT_TRUE(watch(100));

    // At once, then after pauses of 1, 2, 4, 8, 16 and 30 s, and of 30 s from then on (each pause
    // starts when the refusal has arrived, a frame or two after the sending).
    const std::vector<double> pauses = {1, 2, 4, 8, 16, 30, 30};
    // Sendings fall at about 0, 1, 3, 7, 15, 31, 61 and 91 s, eight within the 100 s; the next is
    // due at about 121 s.
    ASSERT_EQ(sentAt.size(), pauses.size() + 1);
    EXPECT_NEAR(sentAt[0], 0, 0.1);
    for (std::size_t i = 0; i < pauses.size(); ++i)
        EXPECT_NEAR(sentAt[i + 1] - sentAt[i], pauses[i], 0.1) << i;
    EXPECT_TRUE(LogHas("[Profile] NativeAuth sign-in failed; asking again in 30 s"));

    // Once the backend takes the sign-in again, the next attempt gets a session and the attempts end.
    backend.Mend("NativeAuth/Login");
    ASSERT_TRUE(watch(160));
    // Just one more, at about 121 s. Watching until 160 s passes the 151 s mark where another
    // would have followed had the attempts gone on.
    ASSERT_EQ(sentAt.size(), pauses.size() + 2);
    EXPECT_NEAR(sentAt.back() - sentAt[sentAt.size() - 2], 30, 0.1);
    const int reloads = backend.Count("ProfilesPlayer/GetCurrentProfile");
    // Refusals from the failed period are already in the log, so the last check looks for no
    // increase rather than for zero.
    const int refusals = Refusals();
    profiles.UpdateData();
    ASSERT_TRUE(Pump([&] { return backend.Count("ProfilesPlayer/GetCurrentProfile") == reloads + 1; }));
    PumpFor(1);
    EXPECT_EQ(Refusals(), refusals);
}

TEST_F(ProfileControllerTest, ExperienceGivesTheLevelOfTheLastReachedRow) {
    auto row = [](int number, int scores) {
        auto level = std::make_shared<N::Progress::ProgressLevelModel>();
        level->Number = number;
        level->Scores = scores;
        return level;
    };
    // Out of order on purpose: the table is read in ascending order of experience.
    Data::ServerData::SetProgressLevels(Data::MakeTable(
        N::RecordList<N::Progress::ProgressLevelModel>{row(3, 250), row(1, 10), row(2, 100)}));
    struct Case {
        int startExp, gain, level;
    };
    // Covers both sides of a threshold: a total of 99 stays at level 1 and 100 reaches level 2. A
    // total of 5 is below the first row and gives 0, and 100000 stays at the last row's 3.
    for (const Case& c : {Case{0, 5, 0}, Case{0, 10, 1}, Case{50, 49, 1}, Case{50, 50, 2}, Case{100, 150, 3},
                          Case{0, 100000, 3}}) {
        ProfileController profiles;
        auto profile = std::make_shared<N::Profile>();
        profile->Exp = c.startExp;
        // A level that no row has, so a correct result must come from the table; it also shows
        // that the level can go down.
        profile->Level = 7;
        profiles.SetCurrentProfile(profile);
        profiles.AddExp(c.gain);
        EXPECT_EQ(profile->Exp, c.startExp + c.gain);
        EXPECT_EQ(profile->Level, c.level) << "exp " << c.startExp + c.gain;
    }
}

TEST_F(ProfileControllerTest, LocalCurrencyChangesAreNotRefused) {
    ProfileController profiles;
    int raised = 0;
    // Subscribed before the profile is set, because the event is raised during that call.
    profiles.OnSetCurrentProfile.Add([&] { ++raised; });
    auto profile = std::make_shared<N::Profile>();
    profile->SoftCurrencyCount = 10;
    profile->HardCurrencyCount = 3;
    profiles.SetCurrentProfile(profile);
    EXPECT_EQ(raised, 1);
    profiles.AddGold(5);
    profiles.RemoveGold(40);
    profiles.AddGems(2);
    profiles.RemoveGems(1);
    // 10 + 5 = 15, and taking 40 stops at 0. The gems stay within what is held: 3 + 2 - 1 = 4.
    EXPECT_EQ(profiles.CurrentGold(), 0) << "taken, but never below nothing";
    EXPECT_EQ(profiles.CurrentGems(), 4);
}

}  // namespace
}  // namespace Quornix::Testing
