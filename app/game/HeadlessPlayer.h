#pragma once
#include <cstdint>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Engine {
class Application;
class GameObject;
}  // namespace Quornix::Engine
namespace Quornix::Heroes {
class DamageHandler;
class PlayerLogicRoot;
}  // namespace Quornix::Heroes
namespace Quornix::Battle {
class EscortResultController;
}
namespace Quornix::UI {
class UICamera;
}

namespace Quornix::Game {

// Plays the client with nobody at the screen: accepts the terms, presses the battle button in the main
// menu and hands the own hero to a pilot that plays it through the on-screen controls with the bots' brain.
// Its trace tells the battle as a player would follow it: who joined, who killed whom, who died. On the
// result it presses Continue as each step allows, which reports the battle and then leaves for the menu.
// By default it is a player past the first tutorial (it marks it played as soon as its profile is there, so
// the button asks for the escort round); told to play the tutorial, it follows the guides instead: the
// menu's speeches and pulsing battle button, the tutorial battle's stages, then the battle's chest.
class HeadlessPlayer {
public:
    struct Options {
        bool playTutorial = false;
    };

    explicit HeadlessPlayer(Engine::Application& app) : HeadlessPlayer(app, Options{}) {}
    HeadlessPlayer(Engine::Application& app, Options options);
    ~HeadlessPlayer();
    HeadlessPlayer(const HeadlessPlayer&) = delete;
    HeadlessPlayer& operator=(const HeadlessPlayer&) = delete;

    int BattlePresses() const { return battlePresses; }
    int TermsAccepted() const { return termsAccepted; }

private:
    void Frame();
    void Menu();
    void Battle();
    void Follow(Heroes::PlayerLogicRoot& hero);
    void ChooseHero();
    void Result();
    void MarkTutorialPlayed();
    void FollowGuides();
    void TutorialBattle();
    void TutorialChest();
    void Rewards();
    bool Tap(std::string_view name, const Engine::GameObject* root);
    static bool ControlsAnswer();

    Engine::Application& app;
    Options options;
    bool tutorialMarked = false;
    Engine::Ref<UI::UICamera> uiCamera;
    int rewardTapped = 0;
    int hook = 0;
    int battlePresses = 0;
    int termsAccepted = 0;
    bool menuPressed = false;
    // Frames the press waits for the backend's answer on the tutorial; then it presses whatever the answer.
    static constexpr int TutorialWaitFrames = 300;
    int tutorialWait = 0;
    // Frames the player looks at the result before it presses Continue, each time the button is enabled.
    static constexpr int ResultLookFrames = 60;
    int resultLook = 0;
    Engine::Ref<Battle::EscortResultController> result;
    Engine::Connection sceneLoaded;
    std::set<int> listed;
    std::vector<std::pair<Engine::Ref<Heroes::DamageHandler>, Engine::Connection>> deaths;
};

}  // namespace Quornix::Game
