/*
 * Checks the WindowManager's rules: one window per class, panel depths that stack without gaps,
 * events for the window on top, logged errors in place of exceptions, and the back key. SetUp
 * registers four templates, creates the manager over them and records each window that
 * OnSomeWindowVisible names. The tests then show and hide windows and compare depths, hook counts,
 * the recorded events and the captured log. The back key rules run as a parameterised suite on the
 * same set-up.
 */
#include <gtest/gtest.h>

#include "tests/fixtures/windows/WindowFixture.h"

namespace Quornix::Testing {

using namespace Engine;

// The main menu's part: the window under every other, which the back key leaves alone.
class HubWindow : public Quornix::Foundation::BaseWindow {
public:
    bool IsHubWindow() const override { return true; }
};

class WindowManagerTest : public ::testing::Test, protected WindowScene {
protected:
    void SetUp() override {
        // Capture starts before the manager exists, so errors logged while it makes its windows
        // are kept too.
        app.GetLog().StartCapture();
        RegisterWindow<FirstWindow>("Windows/First", {0, 1, 2});
        RegisterWindow<SecondWindow>("Windows/Second", {0, 1});
        RegisterWindow<ThirdWindow>("Windows/Third", {0});
        RegisterWindow<HubWindow>("Windows/Main", {0});
        CreateManager({"Windows/First", "Windows/Second", "Windows/Third", "Windows/Main"});
        // The manager pointer is null until CreateManager has run, so the handler can only be
        // added here.
        manager->OnSomeWindowVisible.Add([this](Foundation::BaseWindow* w) { raised.push_back(w); });
        // The lookups give windows that have not been shown yet, which lets tests change or
        // inspect them first.
        first = manager->GetWindowByType<FirstWindow>();
        second = manager->GetWindowByType<SecondWindow>();
        third = manager->GetWindowByType<ThirdWindow>();
    }
    std::vector<Foundation::BaseWindow*> raised;
    FirstWindow* first = nullptr;
    SecondWindow* second = nullptr;
    ThirdWindow* third = nullptr;
};

TEST_F(WindowManagerTest, WindowsAreMadeOnceInactiveAndRegisteredByExactClass) {
    ASSERT_TRUE(first && second && third);
    EXPECT_FALSE(first->gameObject()->ActiveSelf());
    EXPECT_EQ(first->nestedPanels.size(), 3u);
    EXPECT_EQ(manager->TopWindow(), nullptr);
    EXPECT_FALSE(manager->IsHaveTopWindow());
    // Taken after set-up, so the count already includes the windows made from the templates and
    // only a show or hide could change it.
    const int made = app.GetResources().InstantiatedCount();
    manager->ShowWindow<FirstWindow>();
    manager->HideWindow(first);
    EXPECT_EQ(app.GetResources().InstantiatedCount(), made) << "showing never creates objects";
}

TEST_F(WindowManagerTest, StackDepthsStartAt100AndFollowTheHighestRecordedDepth) {
    manager->ShowWindow<FirstWindow>();
    // The template depths 0, 1, 2 become 100, 101, 102. The next window starts one above the
    // highest, so its 0, 1 become 103, 104, and the third gets 105.
    EXPECT_EQ(Depths(*first), (std::vector<int>{100, 101, 102}));
    manager->ShowWindow<SecondWindow>();
    EXPECT_EQ(Depths(*second), (std::vector<int>{103, 104}));
    manager->ShowWindow<ThirdWindow>();
    EXPECT_EQ(Depths(*third), (std::vector<int>{105}));
    EXPECT_EQ(manager->TopWindow(), third);

    auto settings = manager->GetCurrencyWidgetSettings(typeid(SecondWindow));
    ASSERT_TRUE(settings);
    // The same number as the highest panel depth of the second window, 104.
    EXPECT_EQ(settings->lay, 104);

    // Hiding the middle window closes the gap and names the window on top.
    raised.clear();
    manager->HideWindow(second);
    // The first window is below the gap and keeps its depths. The third was at 105 and drops to
    // 103, one above the first window's 102.
    EXPECT_EQ(Depths(*first), (std::vector<int>{100, 101, 102}));
    EXPECT_EQ(Depths(*third), (std::vector<int>{103}));
    EXPECT_EQ(raised, std::vector<Foundation::BaseWindow*>{third});
    EXPECT_EQ(manager->ShownWindows(), (std::vector<Foundation::BaseWindow*>{first, third}));
    EXPECT_FALSE(second->gameObject()->ActiveSelf());
    EXPECT_EQ(second->hides, 1);
}

TEST_F(WindowManagerTest, HidingTheLastWindowRaisesNothingAndHidingTwiceIsIgnored) {
    manager->ShowWindow<FirstWindow>();
    ASSERT_EQ(raised.size(), 1u);
    manager->HideWindow(first);
    manager->HideWindow(first);
    // Still the one event from showing: neither hide added another, as no window was left to name.
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(first->hides, 1);
    EXPECT_EQ(manager->TopWindow(), nullptr);
}

TEST_F(WindowManagerTest, ShowingAShownWindowLogsReturnsNoneAndDoesNotShowAgain) {
    manager->ShowWindow<FirstWindow>();
    EXPECT_EQ(manager->ShowWindow<FirstWindow>(), nullptr);
    // The refused call returned before OnShow could run again, so the count stays at one.
    EXPECT_EQ(first->shows, 1);
    EXPECT_TRUE(app.GetLog().Contains(LogLevel::Error, "This window is already shown: FirstWindow\n"));
}

TEST_F(WindowManagerTest, UnregisteredAndDuplicateClassesAreLoggedNotThrown) {
    // A local class with no template, so the manager holds no window for it.
    class Unknown : public Foundation::BaseWindow {};
    EXPECT_EQ(manager->ShowWindow<Unknown>(), nullptr);
    EXPECT_FALSE(manager->GetCurrencyWidgetSettings(typeid(Unknown)));
    manager->HideWindow(std::type_index(typeid(Unknown)));
    EXPECT_TRUE(app.GetLog().Contains(LogLevel::Error, "This window type is not registered: Unknown"));

    // A second scene with its own application and log, so its errors do not mix with the
    // fixture's. The two paths differ but both make a FirstWindow, and the clash is on the class.
    WindowScene other;
    other.app.GetLog().StartCapture();
    other.RegisterWindow<FirstWindow>("Windows/A", {0});
    other.RegisterWindow<FirstWindow>("Windows/B", {0});
    other.CreateManager({"Windows/A", "Windows/B"});
    EXPECT_TRUE(
        other.app.GetLog().Contains(LogLevel::Error, "This window type is already registered: FirstWindow"));
    // One of the two stays usable; the test does not say which.
    EXPECT_NE(other.manager->GetWindowByType<FirstWindow>(), nullptr);
}

TEST_F(WindowManagerTest, ShowingSetsThePanelAlphaToOne) {
    // Starts away from 1, so the value read afterwards must come from the show.
    first->panel->alpha = 0.2f;
    manager->ShowWindow<FirstWindow>();
    EXPECT_FLOAT_EQ(first->panel->alpha, 1.0f);
}

// One row of the back key rules. The name becomes the end of the test's name, and mainMenuOnTop
// puts a HubWindow on top in place of a SecondWindow.
struct BackKeyCase {
    const char* name;
    bool mainMenuOnTop;
    bool backEnabled;
    bool expectHidden;
};

// WindowManagerTest already derives from Test, so only the parameter interface is added and SetUp
// is shared.
class BackKeyTest : public WindowManagerTest, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKeyTest, HidesTheTopWindowOnlyWhenAllowed) {
    const BackKeyCase& c = GetParam();
    manager->ShowWindow<FirstWindow>();
    // The cast gives both branches a common type, since HubWindow and SecondWindow pointers do not
    // convert to each other.
    Foundation::BaseWindow* top = c.mainMenuOnTop
                                      ? static_cast<Foundation::BaseWindow*>(manager->ShowWindow<HubWindow>())
                                      : manager->ShowWindow<SecondWindow>();
    top->SetBackButtonEnabled(c.backEnabled);
    PressBack();
    // In the MainMenu row the back button is enabled and the window still has to stay, so being
    // the hub outweighs the flag.
    EXPECT_EQ(!top->isShown, c.expectHidden);
    EXPECT_TRUE(first->isShown) << "only the top window is hidden";
}

// The last argument names each case by its row, so failures read as Enabled, Disabled or MainMenu
// and not as an index.
INSTANTIATE_TEST_SUITE_P(Rules, BackKeyTest,
                         ::testing::Values(BackKeyCase{"Enabled", false, true, true},
                                           BackKeyCase{"Disabled", false, false, false},
                                           BackKeyCase{"MainMenu", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowManagerTest, BackKeyWithAnEmptyStackDoesNothing) {
    PressBack();
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(app.GetLog().Contains(LogLevel::Error, ""));
}

}  // namespace Quornix::Testing
