/*
 * Checks the loading overlay from its opening in the loader scene, through the load of a battle
 * map, to its removal or a failed load. The constructor registers the scenes, enters the main menu
 * and creates a MultiplayerManager that outlives scene changes, so a mode set by a test still
 * holds when the overlay reads it. A test usually calls OpenOverlay, passes the map to
 * SetLevelForLoad and then steps frames of fixed length. Time is therefore counted in frames, not
 * read from a clock.
 */
#include <gtest/gtest.h>

#include "app/game/SceneSetup.h"
#include "battle/net/MultiplayerManager.h"
#include "foundation/loading/LoadingVisualProgress.h"
#include "foundation/scenes/LevelLoader.h"
#include "foundation/start/CoroutineTicker.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/net/Network.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "platform/ui/TweenPosition.h"

namespace Quornix::Testing {
namespace {

using Foundation::LevelLoader;

constexpr double kFrame = 0.02;
constexpr const char* kMap = "Map_Test";

// A message receiver in the battle scene: counts "ResetAnchors".
class AnchorProbe final : public Engine::Component {
public:
    int resets = 0;
    bool OnMessage(std::string_view name, const std::any&) override {
        if (name == "ResetAnchors") ++resets;
        return true;
    }
};

// The client's scenes plus one battle map; a multiplayer manager kept across loads picks the mode.
class LevelLoaderTest : public ::testing::Test {
protected:
    LevelLoaderTest() : scope(app) {
        app.GetLog().StartCapture();
        Game::SceneSetup::Register(app);
        app.Scenes().Register(
            10, kMap,
            [](Engine::Scene&) { Engine::GameObject::Create("UIRoot")->AddComponent<AnchorProbe>(); }, 8);
        UI::Localization::Set("English", "ui.levelloader.findplayers", "{0} of {1}");
        UI::Localization::Set("English", "ui.levelloader.advice1", "Advice one");
        UI::Localization::Set("English", "ui.levelloader.advice2", "Advice two");
        UI::Localization::SetLanguage("English");
        app.Scenes().LoadScene(Game::SceneSetup::kMainMenuScene);
        // Created after the menu has loaded and marked to survive later loads. Without the mark,
        // the change to the loader scene would destroy it and leave the manager pointer dangling.
        Engine::GameObject* go = Engine::GameObject::Create("KeptManager");
        Engine::Object::DontDestroyOnLoad(go);
        manager = go->AddComponent<Battle::MultiplayerManager>();
        app.Step(kFrame);
    }

    void Seconds(double seconds) {
        // Adding 0.02 repeatedly can end a hair below the target, which would cost an extra frame.
        // The small margin prevents that, so Seconds(0.2) steps 10 frames.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) app.Step(kFrame);
    }
    void OpenOverlay() {
        LevelLoader::LoadLevel();
        // The overlay exists some frames after LoadLevel, and its room size is nonzero once it is
        // set up. The limit of 20 frames turns an overlay that does not appear into a failed
        // assertion instead of an endless loop.
        for (int i = 0; i < 20 && !(LevelLoader::Instance() && LevelLoader::Instance()->MaxPlayersInGame());
             ++i)
            app.Step(kFrame);
        ASSERT_NE(LevelLoader::Instance(), nullptr);
    }
    std::string Text() { return LevelLoader::Instance()->loadingMessage->text; }
    bool LabelShown() { return LevelLoader::Instance()->loadingMessage->gameObject()->ActiveSelf(); }

    // Declared before scope because members are constructed in order of declaration: scope needs a
    // living app, and it is also destroyed before app.
    Engine::Application app{Game::SceneSetup::Settings()};
    Engine::Application::Scope scope;
    Battle::MultiplayerManager* manager = nullptr;
};

TEST_F(LevelLoaderTest, PlayersFoundFollowsTheLoadAndRoundsHalvesToEven) {
    OpenOverlay();
    EXPECT_EQ(app.Scenes().ActiveScene().BuildIndex(), Game::SceneSetup::kLoaderScene);
    EXPECT_EQ(Text(), "0 of 6");
    // The found players are progress times 6. The halves show the rounding: 0.25 gives 1.5 and
    // becomes 2, while 0.75 gives 4.5 and becomes 4.
    const std::pair<float, const char*> table[] = {
        {0.25f, "2 of 6"}, {0.75f, "4 of 6"}, {0.5f, "3 of 6"}, {0, "0 of 6"}, {1, "6 of 6"}};
    for (auto [progress, text] : table) {
        LevelLoader::Instance()->OnUpdateProgress(progress);
        EXPECT_EQ(Text(), text) << progress;
    }
    // Back to 0, so that the texts collected below come from the map's load and not from the
    // table.
    LevelLoader::Instance()->OnUpdateProgress(0);
    LevelLoader::SetLevelForLoad(kMap);
    EXPECT_EQ(LevelLoader::LevelForLoad(), kMap);
    std::set<std::string> seen;
    for (int i = 0; i < 20 && app.Scenes().ActiveScene().Name() != kMap; ++i) {
        app.Step(kFrame);
        seen.insert(Text());
    }
    ASSERT_EQ(app.Scenes().ActiveScene().Name(), kMap);
    // One more frame lets the overlay write its final text after the map has become active.
    app.Step(kFrame);
    EXPECT_EQ(Text(), "6 of 6");
    // At least three different texts mean that the count passed through a value between the first
    // and the last.
    EXPECT_GT(seen.size(), 2u);
}

TEST_F(LevelLoaderTest, ModeSetsTheRoomSize) {
    const std::pair<Battle::GameModeType, int> table[] = {{Battle::GameModeType::Escort, 6},
                                                          {Battle::GameModeType::Arena, 3},
                                                          {Battle::GameModeType::BattleTest, 2},
                                                          {Battle::GameModeType::EscortEducation, 2}};
    for (auto [mode, size] : table) {
        manager->currentGameMode = mode;
        OpenOverlay();
        EXPECT_EQ(LevelLoader::Instance()->MaxPlayersInGame(), size);
        // The old overlay has to go before the next mode. Otherwise the wait in OpenOverlay could
        // end at once on it, and the size read would be that of the previous mode.
        Engine::Object::DestroyImmediate(LevelLoader::Instance()->gameObject());
    }
}

TEST_F(LevelLoaderTest, AfterTheMapLoadsAdviceComesTwoSecondsLaterAndTheOverlayGoesHalfASecondAfterTheStart) {
    OpenOverlay();
    LevelLoader* overlay = LevelLoader::Instance();
    LevelLoader::SetLevelForLoad(kMap);
    for (int i = 0; i < 20 && app.Scenes().ActiveScene().Name() != kMap; ++i) app.Step(kFrame);
    ASSERT_EQ(app.Scenes().ActiveScene().Name(), kMap);
    // The same object is still the instance, so the overlay survives the change from the loader
    // scene to the map.
    EXPECT_EQ(LevelLoader::Instance(), overlay);
    EXPECT_TRUE(overlay->audioSource->IsPlaying());
    auto& figures = overlay->loadingVisualProgress->characters;
    ASSERT_FALSE(figures.empty());
    EXPECT_TRUE(figures[0]->tween->Enabled());
    // The two checks stand on either side of the two-second delay: at 1.9 seconds the player count
    // is still shown, at 2.1 the advice has replaced it. Either advice is accepted.
    Seconds(1.9);
    EXPECT_EQ(Text(), "6 of 6");
    Seconds(0.2);
    EXPECT_TRUE(Text() == "Advice one" || Text() == "Advice two") << Text();

    overlay->OnStartGame();
    // Brackets the half second in the same way: still there after 0.4 seconds, gone after 0.6. The
    // map's UI root has then received ResetAnchors once.
    Seconds(0.4);
    EXPECT_NE(LevelLoader::Instance(), nullptr);
    Seconds(0.2);
    EXPECT_EQ(LevelLoader::Instance(), nullptr);
    EXPECT_EQ(Engine::GameObject::FindObjectOfType<AnchorProbe>()->resets, 1);
}

TEST_F(LevelLoaderTest, TheBattleTutorialHidesThePlayersTextButShowsTheAdvice) {
    manager->currentGameMode = Battle::GameModeType::EscortEducation;
    OpenOverlay();
    EXPECT_FALSE(LabelShown());
    LevelLoader::SetLevelForLoad(kMap);
    // Enough for the map to load but too short for the advice, so the label must still be hidden.
    // The next 2.1 seconds cover the whole delay.
    Seconds(0.6);
    EXPECT_FALSE(LabelShown());
    Seconds(2.1);
    EXPECT_TRUE(LabelShown());
    EXPECT_TRUE(Text() == "Advice one" || Text() == "Advice two") << Text();
}

TEST_F(LevelLoaderTest, ALoadOfTheLoaderSceneItselfChangesNothing) {
    OpenOverlay();
    app.Scenes().LoadScene(Game::SceneSetup::kLoaderScene);
    // Longer than the two-second advice delay, so the unchanged text shows that loading the loader
    // scene does not count as the map's arrival.
    Seconds(3);
    ASSERT_NE(LevelLoader::Instance(), nullptr);
    EXPECT_EQ(Text(), "0 of 6");
    EXPECT_FALSE(LevelLoader::Instance()->audioSource->IsPlaying());
}

TEST_F(LevelLoaderTest, FailLoadStopsOnlyTheLoadersRoutinesAndGoesBackToTheMenu) {
    OpenOverlay();
    int ticks = 0;
    // The coroutine reaches ticks through the closure's capture, so the lambda must outlive the
    // frames that resume it. That is why it has a name here instead of being called as a
    // temporary.
    auto counter = [&ticks]() -> Engine::Routine {
        while (true) {
            ++ticks;
            co_await Engine::NextFrame{};
        }
    };
    Foundation::CoroutineTicker::Instance()->StartCoroutine(counter());
    LevelLoader::SetLevelForLoad(kMap);
    app.Step(kFrame);
    const std::string before = Text();
    LevelLoader::FailLoadInternal();
    const int ticksAtFail = ticks;
    Seconds(1);
    // A second is 50 frames, so a counter that is still running passes this bound easily. It runs
    // on the shared ticker, not on the loader, and so must survive the failure.
    EXPECT_GT(ticks, ticksAtFail + 10);
    EXPECT_EQ(app.Scenes().ActiveScene().BuildIndex(), Game::SceneSetup::kMainMenuScene);
    // The battle-scene routine is gone: the text stopped following the load.
    EXPECT_EQ(Text(), before);
}

TEST_F(LevelLoaderTest, CallsForTheMapsViewsWaitWhileTheMapLoads) {
    Net::NetworkClient& client = Net::Network::Client();
    EXPECT_FALSE(client.HoldsCalls());
    LevelLoader::SetLevelForLoad(kMap);
    // The hold begins inside SetLevelForLoad, before any frame is stepped, so no call can slip
    // through ahead of the load. It is released by the time the map is active.
    EXPECT_TRUE(client.HoldsCalls());
    Seconds(0.5);
    EXPECT_EQ(app.Scenes().ActiveScene().Name(), kMap);
    EXPECT_FALSE(client.HoldsCalls());
}

// No overlay is opened first, so LevelLoader has no instance to work with, and the map must still
// become active within 25 frames.
TEST_F(LevelLoaderTest, SettingTheLevelWithoutAnOverlayStillLoadsTheMap) {
    LevelLoader::SetLevelForLoad(kMap);
    Seconds(0.5);
    EXPECT_EQ(app.Scenes().ActiveScene().Name(), kMap);
}

}  // namespace
}  // namespace Quornix::Testing
