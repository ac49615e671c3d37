/*
 * Steps the started client through reward windows, the level-up window and the currency bar,
 * checking labels, animation states, profile values and reported events at set moments. A test
 * writes its data into the local profile, the preferences or a RewardData, opens a window or runs
 * a routine, then advances frames itself, so delays are counted in client frames. The window
 * manager returns windows whether or not they are up, so closing is checked through isShown, not
 * through a null pointer.
 */
#include <typeindex>

#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/visuals/LittleStarMover.h"
#include "menu/MainMenuWindow.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "store/CurrencyWidget.h"
#include "store/rewards/LevelUpController.h"
#include "store/rewards/LevelUpWindow.h"
#include "store/rewards/RewardWindow.h"
#include "tests/fixtures/client/StoreFixture.h"

namespace Quornix::Testing {
namespace {

using Store::CurrencyWidget;
using Store::RewardType;
using Store::RewardWindow;

class RewardWindowsTest : public StoreFixture {
protected:
    // Launch waits until RewardWindow can be found, so tests may dereference Window() from their
    // first line.
    void SetUp() override { Launch(); }
    static RewardWindow* Window() {
        return Foundation::WindowManager::Instance()->GetWindowByType<RewardWindow>();
    }
    // Counts movers whichever reward started them, so earlier icons must be gone before a new
    // count means anything.
    static int Flying() {
        int n = 0;
        for (auto* mover : Engine::GameObject::FindObjectsOfType<Foundation::LittleStarMover>(true))
            n += mover != nullptr;
        return n;
    }
};

// The checks fall about 0.78, 0.82, 1.80, 1.98 and 2.02 s after the tap. The labels fit 100 + 50 *
// t / 2: 120 at 0.8 s, 145 at 1.8 s, 150 at 2 s.
TEST_F(RewardWindowsTest, AGoldRewardFliesIntoTheBarAndCountsUpBeforeItIsCredited) {
    auto* profiles = Data::UserData::profileController();
    profiles->CurrentProfile()->SoftCurrencyCount = 100;
    CurrencyWidget* bar = CurrencyWidget::Instance();
    ASSERT_TRUE(bar);
    // The amount went straight into the profile; this refresh gives the label its starting 100.
    bar->UpdateCurrency();
    // The main menu shows the bar over it, so the coins fly on after the reward window has gone.
    Foundation::WindowManager::Instance()->GetWindowByType<Menu::MainMenuWindow>()->showWidget = true;
    Store::RewardData data;
    data.amount = 50;
    ASSERT_TRUE(RewardWindow::ShowWindow(RewardType::Gold, data));
    auto* card = Window()->CurrentReward()->GetComponent<Store::BankRewardGoldGemController>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->rewardLabel->text, "50");
    card->OnClick();
    EXPECT_FALSE(Window()->isShown) << "the tap hides the window while the coins fly";
    EXPECT_EQ(Flying(), 2 * 20) << "at most 20 icons per template";
    const auto label = [&] { return bar->_goldLabel->text; };
    Seconds(0.78);
    EXPECT_EQ(label(), "100");
    Seconds(0.04);
    EXPECT_EQ(label(), "120") << "just after 0.8 s";
    EXPECT_EQ(profiles->CurrentGold(), 100) << "not yet credited";
    Seconds(0.98);
    EXPECT_EQ(label(), "145") << "at 1.8 s";
    Seconds(0.18);
    EXPECT_EQ(profiles->CurrentGold(), 100);
    Seconds(0.04);
    EXPECT_EQ(label(), "150");
    EXPECT_EQ(profiles->CurrentGold(), 150) << "credited when the count-up ends, once";
    // A second credit would show here as 200.
    Seconds(1);
    EXPECT_EQ(profiles->CurrentGold(), 150);

    // A small amount makes one icon per unit and template.
    Seconds(5);
    // 7 is below the cap of 20, so two templates give 7 * 2 = 14 icons.
    bar->ShowSmallCurrencyReward(Data::CurrencyType::Gems, 7, {}, Engine::Vector3(0));
    EXPECT_EQ(Flying(), 14);
}

TEST_F(RewardWindowsTest, AFallingChestOpensAtMinus76AndTheWindowClosesWhenItHasOpened) {
    Store::RewardData data;
    data.rarity = N::RarityLevel::Special;
    ASSERT_TRUE(RewardWindow::ShowWindow(RewardType::Chest, data));
    Store::ChestItem* chest = Window()->_redChest.Get();
    ASSERT_EQ(Window()->FallingChest(), chest);
    EXPECT_FLOAT_EQ(chest->transform()->LocalPosition().y, 430);
    auto* anim = chest->_animationController.Get();
    float lastAbove = 430;
    int steps = 0;
    // Stepping single frames catches the opening to within one frame; the cap of 100 ends the loop
    // for a chest that never opens.
    while (!anim->IsInState(Store::ChestItem::OPEN_FULL_KEY) && steps < 100) {
        const float y = chest->transform()->LocalPosition().y;
        if (y > RewardWindow::Y_POINT_FOR_CHEST_OPEN) lastAbove = y;
        Frame();
        ++steps;
    }
    EXPECT_GT(lastAbove, -76);
    EXPECT_LE(chest->transform()->LocalPosition().y, -76) << "opened only once at -76 or below";
    // The tolerance admits 0.11 to 0.21 s for the fall from 430 to -76.
    EXPECT_NEAR(steps * kFrame, 0.16, 0.05) << "about 0.15 s after it began to fall";
    EXPECT_TRUE(Window()->isShown);
    ASSERT_TRUE(StepUntil([&] { return !Window()->isShown; }, 200));
    EXPECT_FALSE(chest->gameObject()->ActiveSelf());
    EXPECT_TRUE(anim->FiredEvents().Contains("ShowOpenGlowEffect"));
}

TEST_F(RewardWindowsTest, AnExperienceCardShowsTheColouredWord) {
    Store::RewardData data;
    data.amount = 40;
    ASSERT_TRUE(RewardWindow::ShowWindow(RewardType::Expirience, data));
    auto* card = Window()->CurrentReward()->GetComponent<Store::ChestRewardGoldController>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->_expLabel->text, "[5ce6c0]Exp[-] 40");
    EXPECT_FALSE(card->_rewardIcon->ActiveSelf());
    // The experience card is still up, so this request is refused and the card fetched above can
    // still be hidden below.
    EXPECT_FALSE(RewardWindow::ShowWindow(RewardType::Gold, data)) << "one reward window at a time";
    card->HideThisReward();
    ASSERT_TRUE(StepUntil([&] { return !Window()->isShown; }, 10));
}

TEST_F(RewardWindowsTest, AStoredLevelAboveTheEntryLevelShowsTheLevelUpWindowAndIsReported) {
    // The window and the event name the level stored + 1: 3 gives LEVEL 4, while 2 gives LEVEL 3
    // and a second event. 1 equals the entry level and gives neither window nor event.
    struct Case {
        int stored;
        bool shown;
        const char* label;
        std::vector<std::string> events;
    };
    // The entry level of a new profile is 1.
    for (const Case& c :
         {Case{3, true, "LEVEL 4", {"Player LevelUp"}},
          Case{2, true, "LEVEL 3", {"Player LevelUp", "SpecialLevelUP3"}}, Case{1, false, "", {}}}) {
        SCOPED_TRACE(c.stored);
        // The whole list of event names is compared, so events of the launch and of the previous
        // case must go first.
        Services::Analytics::Current().Clear();
        Foundation::PlayerPrefsController::SetLevel(c.stored);
        auto* controller = Store::LevelUpController::Instance();
        ASSERT_TRUE(controller);
        ASSERT_TRUE(Run(controller->CheckLevelUpReward()));
        auto* window = Foundation::WindowManager::Instance()->GetWindowByType<Store::LevelUpWindow>();
        EXPECT_EQ(window->isShown, c.shown);
        EXPECT_EQ(Services::Analytics::Current().EventNames(), c.events);
        // With nothing reported, at(0) below would throw on the empty list.
        if (!c.shown) continue;
        EXPECT_EQ(window->levelLabel->text, c.label);
        EXPECT_EQ(Events("Player LevelUp").at(0).parameters->at("New level :"), std::to_string(c.stored + 1));
        EXPECT_FALSE(Tap("Shield", window->gameObject())) << "the shield is still coming in";
        // Taps again after each frame until one lands; that same tap closes the window.
        ASSERT_TRUE(StepUntil([&] { return Tap("Shield", window->gameObject()); }, 100));
        EXPECT_FALSE(window->isShown);
        EXPECT_FALSE(Foundation::PlayerPrefsController::HasKey(Foundation::PlayerPrefsController::LEVEL_UP));
    }
}

}  // namespace
}  // namespace Quornix::Testing

namespace Quornix::Testing {
namespace {

TEST_F(RewardWindowsTest, TheBarFollowsTheRanksAndStaysOneAcrossMainMenuEntries) {
    auto& profile = *Data::UserData::profileController()->CurrentProfile();
    // The fill is the share of the way between two rank thresholds: rank 1 with 30 gives (30 - 15)
    // / (45 - 15) = 0.5. Rank 0 with 15 is already at the next threshold and reads 0, as does rank
    // 19, which has no next one.
    struct Case {
        int rank, exp;
        float fill;
    };
    // Ranks 0, 1, 2 are reached at 0, 15 and 45 experience; 19 is the highest.
    for (const Case& c : {Case{0, 5, 5.0f / 15}, Case{1, 30, 0.5f}, Case{0, 15, 0}, Case{19, 3000, 0}}) {
        profile.Rank = c.rank;
        profile.Exp = c.exp;
        EXPECT_FLOAT_EQ(CurrencyWidget::ExpFill(), c.fill) << c.rank << " " << c.exp;
    }
    CurrencyWidget* bar = CurrencyWidget::Instance();
    EXPECT_TRUE(bar->IsRankVisible()) << "the main menu's window shows the level panel";
    ASSERT_TRUE(RewardWindow::ShowWindow(RewardType::NewMap, {}));
    EXPECT_FALSE(bar->IsRankVisible());
    EXPECT_TRUE(bar->IsShownOverWindow()) << "the reward window shows the bar";

    client->app.Scenes().LoadScene(Game::SceneSetup::kMainMenuScene);
    Seconds(0.1);
    // A second bar made by the reloaded menu would show in this count, a replaced one in the
    // pointer comparison.
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<CurrencyWidget>(true).size(), 1u);
    EXPECT_EQ(CurrencyWidget::Instance(), bar);
}

}  // namespace
}  // namespace Quornix::Testing
