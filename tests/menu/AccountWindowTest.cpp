/*
 * Drives the account choice window, which sets a device profile beside a game services profile.
 * The first tests build the profiles by hand, open the window through Show and read its two side
 * views. The last two register accounts in the fixture's backend, sign in, start UserData and pump
 * until the window comes up by itself, then answer the overwrite. There the order counts: accounts
 * come before sign-in and UserData::Init, and a backend failure is armed once the window is up, so
 * that it hits the move and not the start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "foundation/widgets/ButtonToggleColors.h"
#include "menu/AccountViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/UITexture.h"
#include "tests/fixtures/client/SignInFixture.h"

namespace Quornix::Testing {
namespace {

using Data::LoginProvider;
using Data::UserData;
using Menu::AccountViewController;
using Menu::AccountWindow;
using State = AccountWindow::AccountWindowState;
namespace N = VantrelLab::Nivorn;

// The currencies and the rank are fixed because the side test reads them back as "1200", "35" and
// the icon path ending in 4, so both places must change together.
std::shared_ptr<N::Profile> ProfileAt(int level, const char* name = "Cube") {
    auto profile = std::make_shared<N::Profile>();
    profile->Level = level;
    profile->Name = name;
    profile->SoftCurrencyCount = 1200;
    profile->HardCurrencyCount = 35;
    profile->Rank = 4;
    return profile;
}

class AccountWindowTest : public SignInFixture {
protected:
    // A null pointer stands for a side without a profile. The settings object lives on this stack
    // and is passed by address, so it is valid for the ShowWindow call alone.
    AccountWindow* Show(std::shared_ptr<N::Profile> native, std::shared_ptr<N::Profile> remote) {
        Foundation::WindowShowSettings settings;
        settings.windowData = AccountWindow::AccountWindowShowSettings{std::move(native), std::move(remote)};
        return Foundation::WindowManager::Instance()->ShowWindow<AccountWindow>(&settings);
    }
    // The reference may be empty, so it is tested before it is followed, and a missing object
    // counts as inactive.
    static bool Active(const Engine::Ref<Engine::GameObject>& go) { return go.Get() && go->ActiveSelf(); }
    // Both tabs must agree: the result is also false when the two are on together or off together.
    static bool EmptyShown(const AccountViewController& view) {
        return Active(view.emptyTab) && !Active(view.noEmptyTab);
    }
    // A side counts as in use when its frame is active and its toggle is on; either one off gives
    // false.
    static bool InUse(const AccountViewController& view) {
        return Active(view.selectedFrame) && view.buttonSelected->IsOnState();
    }
};

// An empty optional means that the side has no profile; a number is that profile's level.
struct LayoutCase {
    const char* name;
    std::optional<int> native;
    std::optional<int> remote;
    State state;
};

class AccountLayoutTest : public AccountWindowTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AccountLayoutTest, TheDeviceProfileAheadOffersTheOverwriteAndEachMissingProfileShowsItsEmptyTab) {
    const LayoutCase c = GetParam();
    // Empty optionals become null profiles here, so OnlyDevice passes a level 3 profile and
    // nullptr.
    AccountWindow* window =
        Show(c.native ? ProfileAt(*c.native) : nullptr, c.remote ? ProfileAt(*c.remote) : nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CurrentWindowState(), c.state);
    // One flag drives the rest of the layout: the button and its background appear in the
    // overwrite state, and the select background takes their place otherwise.
    const bool overwrite = c.state == State::CanOverwrite;
    EXPECT_EQ(Active(window->overwriteButton), overwrite);
    EXPECT_EQ(Active(window->backgroundOverwrite), overwrite);
    EXPECT_EQ(Active(window->backgroundSelect), !overwrite);
    // Both sides must move together, each to its own anchor for the current layout.
    for (AccountViewController* view : {window->nativeAccountView.Get(), window->googleAccountView.Get()}) {
        const auto& target = overwrite ? view->overwritePosition : view->selectPosition;
        EXPECT_EQ(view->transform()->Position(), target->Position());
    }
    EXPECT_EQ(EmptyShown(*window->nativeAccountView), !c.native);
    EXPECT_EQ(EmptyShown(*window->googleAccountView), !c.remote);
}

// The device must be strictly ahead: 6 against 5 offers the overwrite, while 5 against 5 does not.
// A missing game services profile counts as behind, so a lone device profile at 3 offers it too,
// and a lone game services profile at 2 does not.
INSTANTIATE_TEST_SUITE_P(Levels, AccountLayoutTest,
                         ::testing::Values(LayoutCase{"EqualLevels", 5, 5, State::SelectAccount},
                                           LayoutCase{"DeviceAhead", 6, 5, State::CanOverwrite},
                                           LayoutCase{"GameServicesAhead", 5, 6, State::SelectAccount},
                                           LayoutCase{"OnlyDevice", 3, std::nullopt, State::CanOverwrite},
                                           LayoutCase{"OnlyGameServices", std::nullopt, 2,
                                                      State::SelectAccount}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountWindowTest, ASideShowsItsProfileAndOnlyTheSignedInSideIsMarkedInUseOncePerShowing) {
    UserData::SetLogedWith(LoginProvider::Google);
    AccountWindow* window = Show(ProfileAt(6, "Device"), ProfileAt(5, "Remote"));
    // The hook is set on the view from the first showing, and the icon is checked after the
    // second. The test therefore counts on Hide and Show keeping that view; rank 4 then gives
    // "UI/Textures/RankIcons/4".
    window->googleAccountView->rankIconOf = [](int rank) {
        return std::optional<std::string>("UI/Textures/RankIcons/" + std::to_string(rank));
    };
    window->Hide();
    window = Show(ProfileAt(6, "Device"), ProfileAt(5, "Remote"));
    AccountViewController& google = *window->googleAccountView;
    AccountViewController& native = *window->nativeAccountView;
    EXPECT_EQ(google.nicknameValue->text, "Remote");
    EXPECT_EQ(google.goldValue->text, "1200");
    EXPECT_EQ(google.gemValue->text, "35");
    EXPECT_EQ(google.rankIcon->mainTexture, "UI/Textures/RankIcons/4");
    EXPECT_EQ(native.nicknameValue->text, "Device");
    EXPECT_TRUE(InUse(google));
    EXPECT_FALSE(InUse(native));
    EXPECT_TRUE(LogHas("UserData.LogedWith = Google"));

    // The mark is cleared once drawn: a side drawn again without a new mark is not in use.
    google.InitAccount();
    EXPECT_FALSE(InUse(google));
    // A side that had a profile and now has none shows its empty tab.
    google.SetAccountEmpty();
    google.InitAccount();
    EXPECT_TRUE(EmptyShown(google));
}

TEST_F(AccountWindowTest, TheOverwriteAsksFirstAndMovesNothingWhenThePlayerSaysNo) {
    // 6 against 5 is the DeviceAhead case, the one in which the window offers the overwrite.
    backend.AddAccount("NativeAuth", device, {6});
    backend.AddAccount("GoogleAuth", kGooglePlayer, {5});
    SignInGameServices();
    UserData::Init(*host);
    ASSERT_TRUE(Pump([&] { return ShownAccountWindow() != nullptr; }));
    ShownAccountWindow()->OnOverwriteButtonClick();
    auto* question = Foundation::WindowManager::Instance()->GetWindowByType<Foundation::ConfirmWindow>();
    ASSERT_TRUE(question && question->isShown);
    question->NoClick();
    // The extra time lets a request sent in spite of the refusal reach the backend; without it the
    // zero counts below would prove little.
    PumpFor(3);
    EXPECT_EQ(backend.Count("ProfilesPlayer/ChangeOwner"), 0);
    EXPECT_EQ(backend.Count("ProfilesPlayer/DeleteProfile"), 0);
    EXPECT_NE(ShownAccountWindow(), nullptr) << "the choice is still the player's";
}

TEST_F(AccountWindowTest, AMoveTheBackendRefusesKeepsBothProfilesAndEntersTheGameServicesOne) {
    backend.AddAccount("NativeAuth", device, {6});
    backend.AddAccount("GoogleAuth", kGooglePlayer, {5});
    // This copy is taken before anything runs, so the later checks compare against the profile as
    // it was.
    const auto googleProfile = backend.ProfilesOf("GoogleAuth", kGooglePlayer)[0];
    SignInGameServices();
    // The comma operator makes Init run before the controller pointer is followed.
    Data::ProfileController& profiles = (UserData::Init(*host), *UserData::profileController());
    ASSERT_TRUE(Pump([&] { return ShownAccountWindow() != nullptr; }));
    // The failure is armed after the window has appeared and before the overwrite is confirmed, so
    // the first move request meets it.
    backend.Fail("ProfilesPlayer/ChangeOwner");
    ConfirmOverwrite();
    ASSERT_TRUE(Pump([&] { return profiles.IsReady() && ShownAccountWindow() != nullptr; }));
    // A delete after a refused move would lose a profile, so the test wants no delete, one profile
    // left on each side, and the game services profile as the current one.
    EXPECT_EQ(backend.Count("ProfilesPlayer/DeleteProfile"), 0);
    ASSERT_EQ(backend.ProfilesOf("GoogleAuth", kGooglePlayer).size(), 1u);
    EXPECT_EQ(backend.ProfilesOf("GoogleAuth", kGooglePlayer)[0].Id, googleProfile.Id);
    EXPECT_EQ(backend.ProfilesOf("NativeAuth", device).size(), 1u);
    EXPECT_EQ(profiles.CurrentProfile()->Id, googleProfile.Id);
    EXPECT_TRUE(LogHas("The device profile is not moved: nothing is deleted"));
}

}  // namespace
}  // namespace Quornix::Testing
