/*
 * Checks the menu tutorials on two levels: MetaTutorial with tiny recording steps, and the starter
 * inside a client started against a scripted server. A tutorial runs its steps in order and stores
 * the index of the last finished one in the preferences, under its key followed by " Step";
 * finishing the end step also stores 1 under the key itself. A restart reads that index to choose
 * between the first step and the save point. Tests that need a certain player call TutorialFlags
 * before EnterMainMenu, since the answers are read during the start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/UserData.h"
#include "foundation/start/CoroutineTicker.h"
#include "foundation/widgets/TutorialElementPulsation.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WindowManager.h"
#include "menu/MainMenuWindow.h"
#include "menu/tutorial/CriteriaToStartEducation.h"
#include "menu/tutorial/MetaTutorial.h"
#include "menu/tutorial/TutorialStarter.h"
#include "menu/tutorial/TutorialSteps.h"
#include "menu/tutorial/ZarnMetaTutor.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "store/chests/MainMenuWindowChests.h"
#include "tests/fixtures/client/StartupRig.h"

namespace Quornix::Testing {
namespace {

using Education::Tutorial::IStepable;
using Education::Tutorial::MetaTutorial;
using Education::Tutorial::StepPtr;
using Education::Tutorial::TutorialVariants;
using Education::ZarnMetaTutorial::TutorialStarter;
using Education::ZarnMetaTutorial::ZarnMetaTutor;
namespace Steps = Education::ZarnMetaTutorial::Steps;

constexpr const char* kProgress = "/TutorialPlayer/SetProfileTutorialProgress";

// A step that notes its name when it runs and ends at once.
struct NamedStep : IStepable {
    // The step keeps a reference to the list and not a copy, so the list must outlive the step.
    // Inside the parentheses name means the parameter, outside them the member.
    NamedStep(std::string name, std::vector<std::string>& ran) : name(std::move(name)), ran(ran) {}
    // The co_return makes this a coroutine that finishes without waiting; without it the function
    // would end with no Routine to return.
    Engine::Routine Step() override {
        ran.push_back(name);
        co_return;
    }
    std::string name;
    std::vector<std::string>& ran;
};

// The starter is the one the client's start scene makes and keeps across the scene loads.
class MenuTutorialTest : public StartupRig {
protected:
    static Menu::MainMenuWindow* Window() {
        auto* manager = Foundation::WindowManager::Instance();
        return manager ? manager->GetWindowByType<Menu::MainMenuWindow>() : nullptr;
    }
    // Null covers no manager, no speaker window and a hidden one alike, so callers need a single
    // test.
    static SpeakerWindow* ShownSpeech() {
        auto* manager = Foundation::WindowManager::Instance();
        auto* speech = manager ? manager->GetWindowByType<SpeakerWindow>() : nullptr;
        return speech && speech->isShown ? speech : nullptr;
    }
    // Taps the guide through its texts until it has left.
    void TapThroughSpeech() {
        // The speech must be seen first: the next wait also accepts "no speech", so without this
        // line it would succeed at once, before the guide arrived. A failed assertion here leaves
        // this helper, not the test that called it.
        ASSERT_TRUE(StepUntil([] { return ShownSpeech() != nullptr; }));
        ASSERT_TRUE(StepUntil([] { return !ShownSpeech() || ShownSpeech()->IsInactive(); },
                              [] {
                                  if (SpeakerWindow* s = ShownSpeech()) s->Proceed();
                              }));
    }
    // One flag sets all four tutorials, so a test gets either a player who has done none or one
    // who has done all. The purchase count goes into the profile and is independent of the flag.
    void TutorialFlags(bool complete, int realPurchases = 0) {
        const std::string flag = complete ? "true" : "false";
        server.On("/TutorialPlayer/GetProfileTutorialProgress",
                  FakeBackend::Answer(200, R"({"BattleAndChestTutorialComplete":)" + flag +
                                               R"(,"SecondCharacterTutorialComplete":)" + flag +
                                               R"(,"SecondWeaponTutorialComplete":)" + flag +
                                               R"(,"CharacterUpgradeTutorialComplete":)" + flag + "}"));
        server.On("/ProfilesPlayer/GetProfiles",
                  FakeBackend::Answer(200, R"([{"Id":"0f0f0f0f-0000-0000-0000-000000000002","Level":0,)"
                                           R"("ShopRealCurrencyPurchases":)" +
                                               std::to_string(realPurchases) + "}]"));
        server.On(kProgress, FakeBackend::Answer(200, R"({"BattleAndChestTutorialComplete":)" + flag + "}"));
    }
};

// An empty stored value means that the key is absent, and ran lists the steps expected to run, in
// order.
struct ResumeCase {
    const char* name;
    std::optional<int> stored;
    std::vector<std::string> ran;
};

class MetaTutorialResumeTest : public MenuTutorialTest, public ::testing::WithParamInterface<ResumeCase> {};

// Steps A B C D with the save point C and the end B: a restart goes on at C once B is done.
TEST_P(MetaTutorialResumeTest, ARestartedTutorialStartsAtItsSavePointOnceTheStepBeforeItIsDone) {
    const ResumeCase& c = GetParam();
    // Declared before the steps so that it is destroyed after them; each step holds a reference to
    // it.
    std::vector<std::string> ran;
    std::vector<StepPtr> steps;
    for (const char* name : {"A", "B", "C", "D"}) steps.push_back(std::make_shared<NamedStep>(name, ran));
    // The save point comes first and the end step second: steps[2] is C and steps[1] is B, so the
    // save point lies after the end.
    MetaTutorial tutorial(steps[2], steps[1], TutorialVariants::SecondWeapon, "probe tutor", steps);
    auto& prefs = Engine::Preferences::Current();
    // The key is cleared first so that a case without a stored value really starts with none.
    prefs.DeleteKey("probe tutor Step");
    if (c.stored) prefs.SetInt("probe tutor Step", *c.stored);
    Foundation::CoroutineTicker::Ensure().StartCoroutine(tutorial.StartTutor());
    Seconds(0.1);
    EXPECT_EQ(ran, c.ran);
    // D has index 3. Each case ends with it, so the stored index is 3 whether the run began at A
    // or at C.
    EXPECT_EQ(prefs.GetInt("probe tutor Step", -1), 3) << "the steps after the end step keep their progress";
    // Runs that begin at C skip B, so the completion mark is not written and the default -1 comes
    // back.
    const bool endRan = std::find(c.ran.begin(), c.ran.end(), "B") != c.ran.end();
    EXPECT_EQ(prefs.GetInt("probe tutor", -1), endRan ? 1 : -1) << "only the end step completes it";
    EXPECT_FALSE(tutorial.InProgress());
}

// The save point C has index 2, so an index of at least 1 resumes there. Stored 0 means that only
// A is done, and the run begins again at A. Stored 3 still goes back to C, so C and D repeat.
// Stored 9 lies outside the four steps and is treated like no progress.
INSTANTIATE_TEST_SUITE_P(Stored, MetaTutorialResumeTest,
                         ::testing::Values(ResumeCase{"Fresh", std::nullopt, {"A", "B", "C", "D"}},
                                           ResumeCase{"FirstDone", 0, {"A", "B", "C", "D"}},
                                           ResumeCase{"StepBeforeSavePointDone", 1, {"C", "D"}},
                                           ResumeCase{"PastTheSavePoint", 3, {"C", "D"}},
                                           ResumeCase{"OutsideTheSteps", 9, {"A", "B", "C", "D"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTutorialTest, TheFirstTutorialResumesAtTheChestTutorialOnceItsBattleIsDone) {
    MetaTutorial& first = ZarnMetaTutor::GoBattleAndChestTutorial();
    ASSERT_EQ(first.Steps().size(), 4u);
    EXPECT_EQ(first.SavePointStep().get(), &ZarnMetaTutor::ChestTutorial());
    EXPECT_EQ(first.EndStep().get(), &ZarnMetaTutor::ChestTutorial());
    auto& prefs = Engine::Preferences::Current();
    // With index 1 the save point is not reached, with 2 it is. By the rule of the step before it,
    // the chest tutorial is at index 3, the last of the four.
    prefs.SetInt("go battle tutor key Step", 1);
    EXPECT_FALSE(first.SavePointReached());
    EXPECT_TRUE(first.InProgress());
    prefs.SetInt("go battle tutor key Step", 2);
    EXPECT_TRUE(first.SavePointReached());
    // The order of the list is checked along with its content, as the vectors are compared element
    // by element.
    EXPECT_EQ(ZarnMetaTutor::Tutors(),
              (std::vector<MetaTutorial*>{&first, &ZarnMetaTutor::SecondHeroTutorial(),
                                          &ZarnMetaTutor::SecondWeaponTutorial(),
                                          &ZarnMetaTutor::HeroUpgradeTutor()}));
}

TEST_F(MenuTutorialTest, AFreshPlayerGetsTheFirstTutorialAndTheBattleButtonPulsesAfterTheSpeech) {
    // No flag is set and nothing was bought, the one combination here that leaves the first
    // tutorial to be started.
    TutorialFlags(false);
    EnterMainMenu();
    TutorialStarter* starter = TutorialStarter::Instance();
    ASSERT_NE(starter, nullptr);
    ASSERT_TRUE(starter->Ready());
    EXPECT_TRUE(starter->TutorialRunning());
    Menu::MainMenuWindow* window = Window();
    ASSERT_NE(window, nullptr);
    // Looking for the pulse before the speech is tapped away shows that it comes as a result of
    // the speech and was not there from the start.
    EXPECT_EQ(window->StartBattleButton()->gameObject()->GetComponent<UIScripts::TutorialElementPulsation>(),
              nullptr)
        << "no pulse before the guide has spoken";
    TapThroughSpeech();
    // The step after the speech gets a few frames to disable the other buttons and add the pulse.
    Seconds(0.1);
    auto* pulse =
        window->StartBattleButton()->gameObject()->GetComponent<UIScripts::TutorialElementPulsation>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_FLOAT_EQ(pulse->speed, 7);
    EXPECT_FALSE(window->gameSettings->IsEnabled()) << "only the battle button stays usable";
    EXPECT_TRUE(window->StartBattleButton()->IsEnabled());

    // One menu tutorial at a time: a second start while the first runs starts nothing.
    starter->StartTutors();
    Seconds(0.1);
    // The first speech has already left, so one seen now could come only from a second run.
    EXPECT_EQ(ShownSpeech(), nullptr);
}

TEST_F(MenuTutorialTest, APlayerWhoBoughtWithRealMoneyGetsNoTutorialAndAllArePostedComplete) {
    // The progress flags say that nothing is done, so the purchase is the one reason for skipping
    // the tutorials.
    TutorialFlags(false, 1);
    EnterMainMenu();
    Seconds(0.5);
    EXPECT_EQ(ShownSpeech(), nullptr);
    EXPECT_FALSE(TutorialStarter::Instance()->Ready()) << "no criteria are made";
    // One post for each of the four tutorials in Tutors().
    EXPECT_EQ(RequestCount(kProgress), 4);
    auto& prefs = Engine::Preferences::Current();
    // Index 3 is the last step, so the stored progress also reads as finished on a later start.
    EXPECT_EQ(prefs.GetInt("go battle tutor key Step", -1), 3);
    EXPECT_EQ(prefs.GetInt("Hero Upgrade Tutor key Step", -1), 3);
}

TEST_F(MenuTutorialTest, APlayerPastTheFirstTutorialGetsNoneAndItsProgressIsAtTheEnd) {
    // Unlike the player who bought something, this one does get criteria, so the starter is ready
    // although it runs nothing.
    TutorialFlags(true);
    EnterMainMenu();
    Seconds(0.5);
    EXPECT_EQ(ShownSpeech(), nullptr);
    EXPECT_TRUE(TutorialStarter::Instance()->Ready());
    EXPECT_FALSE(TutorialStarter::Instance()->TutorialRunning());
    EXPECT_EQ(Engine::Preferences::Current().GetInt("go battle tutor key Step", -1), 3);
}

TEST_F(MenuTutorialTest, SceneLoadStepOnTheActiveSceneEndsAtOnce) {
    TutorialFlags(true);
    EnterMainMenu();
    Steps::SceneLoadStep step(Game::SceneSetup::kMainMenuScene);
    // The main menu is already the active scene, so the step has no load to wait for, and the
    // handle must be finished after a few frames.
    const Engine::RoutineHandle run = Foundation::CoroutineTicker::Ensure().StartCoroutine(step.Step());
    Seconds(0.05);
    EXPECT_FALSE(run.Running());
    EXPECT_EQ(Steps::SpeakerWindowStep({"a", "b"}).ToString(), "SpeakerWindowStep a b");
}

TEST_F(MenuTutorialTest, ACriteriaStartsItsTutorialAtMostOncePerRunEvenAfterItStopped) {
    std::vector<std::string> ran;
    std::vector<StepPtr> steps{std::make_shared<NamedStep>("A", ran), std::make_shared<NamedStep>("B", ran)};
    // This constructor takes no save point and no end step, which leaves a plain list of two
    // steps.
    MetaTutorial tutorial(TutorialVariants::CharacterUpgrade, "once tutor", steps);
    // With no stored index the criteria sees a tutorial that has not begun: it can start, but has
    // nothing to restart.
    Engine::Preferences::Current().DeleteKey("once tutor Step");
    Education::ZarnMetaTutorial::CriteriesToStartEducation::CriteriaToStartEducation criteria(tutorial);
    EXPECT_TRUE(criteria.CanStart());
    EXPECT_FALSE(criteria.CanRestart()) << "nothing done yet";
    criteria.StartOn(Foundation::CoroutineTicker::Ensure());
    Seconds(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(criteria.IsRunning());
    EXPECT_FALSE(criteria.CanStart());
    // Index 0 says that A is done and B is not, so the tutorial is in progress again. That would
    // call for a restart, which leaves the earlier start in this run as the only reason for
    // CanRestart to refuse.
    Engine::Preferences::Current().SetInt("once tutor Step", 0);
    EXPECT_TRUE(tutorial.InProgress());
    EXPECT_FALSE(criteria.CanRestart()) << "started once already in this run";
}

TEST_F(MenuTutorialTest, HeroStoreStepsWithNothingToShowEndAtOnce) {
    EnterMainMenu();
    Steps::UpgradeHero upgrade;
    // The callback gives an empty optional, so the step has no category to point at.
    Steps::PulsateHero noCategory([] { return std::optional<VantrelLab::Nivorn::ClassCategory>(); });
    auto& host = Foundation::CoroutineTicker::Ensure();
    // The test has opened no hero store, so the step finds nothing to work on and must finish
    // instead of waiting for a window.
    const Engine::RoutineHandle first = host.StartCoroutine(upgrade.Step());
    const Engine::RoutineHandle second = host.StartCoroutine(noCategory.Step());
    Seconds(0.05);
    EXPECT_FALSE(first.Running());
    EXPECT_FALSE(second.Running());
    EXPECT_TRUE(Window()->gameSettings->IsEnabled()) << "nothing was disabled";
}

}  // namespace
}  // namespace Quornix::Testing
