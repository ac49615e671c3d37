#include "app/game/HeadlessPlayer.h"

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "ai/HeroPilot.h"
#include "battle/UIRootGame.h"
#include "battle/escort/KrabController.h"
#include "battle/results/EscortResultController.h"
#include "battle/ui/HeroCardSlot.h"
#include "battle/ui/RespawnWindowController.h"
#include "data/ProfileController.h"
#include "data/UserData.h"
#include "education/EscortEducationController.h"
#include "education/WarHorseGuide.h"
#include "effects/ultas/UltaButtonController.h"
#include "foundation/widgets/TutorialElementPulsation.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WindowManager.h"
#include "heroes/BattleRoster.h"
#include "heroes/DamageHandler.h"
#include "heroes/InputController.h"
#include "heroes/PlayerLogicRoot.h"
#include "heroes/weapons/WeaponSystem.h"
#include "menu/MainMenuWindow.h"
#include "menu/TermsWindow.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UICamera.h"
#include "store/chests/ChestInSlot.h"
#include "store/chests/ChestWindow.h"
#include "store/chests/MainMenuWindowChests.h"
#include "store/rewards/RewardWindow.h"

namespace Quornix::Game {

namespace {
// A window the player sees, looked for among the shown ones: a scene without that window is no error.
template <class T>
T* ShownWindow() {
    auto* manager = Foundation::WindowManager::Instance();
    for (Foundation::BaseWindow* shown :
         manager ? manager->ShownWindows() : std::vector<Foundation::BaseWindow*>{})
        if (auto* window = dynamic_cast<T*>(shown)) return window;
    return nullptr;
}
}  // namespace

HeadlessPlayer::HeadlessPlayer(Engine::Application& app, Options options) : app(app), options(options) {
    hook = app.AddHook(Engine::Application::Phase::FrameEnd, [this] { Frame(); });
    // The result screen is a scene of its own: it is looked for once per loaded scene, not every frame.
    result.Reset(Engine::GameObject::FindObjectOfType<Battle::EscortResultController>());
    sceneLoaded = app.Scenes().SceneLoaded().Connect([this](Engine::Scene&, Engine::LoadSceneMode) {
        result.Reset(Engine::GameObject::FindObjectOfType<Battle::EscortResultController>());
    });
}

HeadlessPlayer::~HeadlessPlayer() {
    if (hook) app.RemoveHook(hook);
}

void HeadlessPlayer::Frame() {
    Rewards();
    if (options.playTutorial) {
        FollowGuides();
        TutorialChest();
    } else {
        MarkTutorialPlayed();
    }
    Menu();
    Battle();
    ChooseHero();
    Result();
    if (options.playTutorial) TutorialBattle();
}

// A finger on the named button below `root`, through the interface camera: it lands only on a button the
// player could touch (shown, enabled, not blocked).
bool HeadlessPlayer::Tap(std::string_view name, const Engine::GameObject* root) {
    if (!root) return false;
    UI::UICamera* camera = uiCamera.Get();
    if (!camera || !camera->IsActiveAndEnabled()) {
        camera = UI::UICamera::Main();
        uiCamera.Reset(camera);
    }
    return camera && camera->ClickButton(name, root);
}

// Whatever a reward window shows is tapped away: the gold or gems fly into the bar, a card goes.
void HeadlessPlayer::Rewards() {
    Store::RewardWindow* window = ShownWindow<Store::RewardWindow>();
    Engine::GameObject* reward = window ? window->CurrentReward() : nullptr;
    if (!reward || !Tap(reward->Name(), window->gameObject())) return;
    if (window->Showings() == rewardTapped) return;
    rewardTapped = window->Showings();
    Engine::Log::Info("[Player] Taps the reward");
}

bool HeadlessPlayer::ControlsAnswer() {
    const Heroes::InputController* input = Heroes::InputController::Instance();
    return input && input->IsShown() && input->joystick && input->joystick->CanControl();
}

// Before the main menu: the first menu tutorial is already complete when the menu decides what to start.
void HeadlessPlayer::MarkTutorialPlayed() {
    if (tutorialMarked) return;
    auto* profiles = Data::UserData::profileController();
    if (!profiles || !profiles->IsReady()) return;
    tutorialMarked = true;
    using VantrelLab::Nivorn::Tutorial::TutorialVariants;
    if (profiles->IsTutorialComplete(TutorialVariants::BattleAndChest)) return;
    Engine::Log::Info("[Player] Has played the tutorial battle before");
    profiles->SetTutorialComplete(TutorialVariants::BattleAndChest, true);
}

// The guide of the menu and of the tutorial battle: a tap moves its speech on (it takes one only after a
// text has been up a second).
void HeadlessPlayer::FollowGuides() {
    if (auto* speech = ShownWindow<SpeakerWindow>(); speech && !speech->IsInactive())
        Tap("Tap", speech->gameObject());
    auto* education = Education::EscortEducationController::EducationInstance();
    auto* horse = education ? education->HorseControl.Get() : nullptr;
    if (auto* guide = horse ? horse->Guide() : nullptr; guide && !guide->IsInactive()) guide->Proceed();
}

// The battle tutorial's own asks: the ulta when it is offered, and walking where the guide says.
void HeadlessPlayer::TutorialBattle() {
    auto* education = Education::EscortEducationController::EducationInstance();
    const auto* stage = education ? education->CurrentStage() : nullptr;
    if (!stage || education->EndStage()) return;
    if (auto* button = education->GetUltaButtonController();
        button && button->IsReady() && button->gameObject()->ActiveInHierarchy())
        if (auto* root = Battle::UIRootGame::Instance()) root->OnUltaButtonClick();
    Engine::Transform* hero = education->GetPlayer();
    auto* pilot = hero ? hero->GetComponent<AI::HeroPilot>() : nullptr;
    if (pilot && !ControlsAnswer()) {
        // Its fingers go with it; a new pilot starts with fresh touches once the controls are back.
        Engine::Object::Destroy(pilot);
        return;
    }
    auto* brain = pilot ? pilot->Brain() : nullptr;
    Engine::NavMeshAgent* agent = brain ? brain->Agent() : nullptr;
    if (!agent) return;
    using Stage = Education::EscortEducationStage;
    const Battle::KrabController* crab = education->KrabControl.Get();
    if (stage->stageName == Stage::JoystickMove) {
        agent->SetDestination(hero->Position() + hero->Forward() * 5.0f);
    } else if ((stage->stageName == Stage::KrabForward || stage->stageName == Stage::StormCastle) && crab &&
               crab->gameObject()->ActiveInHierarchy()) {
        // Close by the crab, a little to its side, so it walks.
        const Engine::Vector3 spot = crab->transform()->Position() + Engine::Vector3(2, 0, 0);
        agent->SetDestination(Engine::Vec::SqrMagnitude(spot - hero->Position()) > 4 ? spot
                                                                                     : hero->Position());
    }
}

// Back in the menu after the tutorial battle: the chest the guide points at, then its opening.
void HeadlessPlayer::TutorialChest() {
    const int chestStep = Engine::Preferences::Current().GetInt("chest tutor key Step", -1);
    if (auto* chest = ShownWindow<Store::ChestWindow>()) {
        using State = Store::ChestWindow::WindowState;
        Engine::GameObject* window = chest->gameObject();
        if (chest->State() == State::NeedTap && chestStep == 3) {
            if (Tap("TapButton", window)) Engine::Log::Info("[Player] Taps the chest");
        } else if (chest->State() == State::ReadyForOpen) {
            if (Tap("OpenButton", window)) Engine::Log::Info("[Player] Opens the chest");
        } else if (chest->State() == State::WaitForOpen) {
            if (Tap("GemsButton", window)) Engine::Log::Info("[Player] Opens the chest at once for gems");
        }
        return;
    }
    auto* menu = ShownWindow<Menu::MainMenuWindow>();
    if (chestStep != 1 || ShownWindow<SpeakerWindow>() || !menu) return;
    auto* strip = menu->gameObject()->GetComponentInChildren<Store::MainMenuWindowChests>(true);
    if (Store::ChestInSlot* slot = strip ? strip->FirstChest() : nullptr;
        slot && Tap(slot->gameObject()->Name(), strip->gameObject()))
        Engine::Log::Info("[Player] Taps the new chest");
}

void HeadlessPlayer::Result() {
    Battle::EscortResultController* screen = result.Get();
    UI::Button* button = screen ? screen->_continueButton.Get() : nullptr;
    if (!button || !button->IsEnabled() || !button->gameObject()->ActiveInHierarchy()) {
        resultLook = 0;
        return;
    }
    if (++resultLook < ResultLookFrames) return;
    resultLook = 0;
    Engine::Log::Info("[Player] Presses Continue on the result");
    button->OnClick();
}

// As a player between lives: once the hero choice is open and the delay over, the first card that may
// come back is touched.
void HeadlessPlayer::ChooseHero() {
    auto* root = Battle::UIRootGame::Instance();
    auto* window = root ? root->respawnWindowController.Get() : nullptr;
    if (!window || !window->IsRespawnWindowActive || window->IsDead) return;
    auto* cards = window->_heroSlotController.Get();
    if (!cards) return;
    for (const auto& ref : cards->_heroCards) {
        Battle::HeroCardSlot* card = ref.Get();
        if (!card || !card->IsHeroInSlot() || !card->CanRespawn || !card->TouchEnabled()) continue;
        Engine::Log::Info("[Player] Chooses the hero of card " +
                          std::to_string(static_cast<int>(card->category)));
        card->OnClick();
        return;
    }
}

void HeadlessPlayer::Menu() {
    auto* manager = Foundation::WindowManager::Instance();
    bool menuShown = false;
    for (auto* window : manager ? manager->ShownWindows() : std::vector<Foundation::BaseWindow*>{}) {
        if (auto* terms = dynamic_cast<Menu::TermsWindow*>(window)) {
            // As a player would: tick the confirmation, then press accept.
            auto* tick = terms->confirmToggle.Get();
            auto* accept = terms->acceptButton.Get();
            if (tick && !tick->Value()) {
                tick->OnClick();
                return;
            }
            Engine::Log::Info("[Player] Accepts the terms");
            if (accept)
                accept->OnClick();
            else
                terms->Accept();
            ++termsAccepted;
            return;
        }
        if (auto* menu = dynamic_cast<Menu::MainMenuWindow*>(window)) {
            menuShown = true;
            UI::Button* battle = menu->StartBattleButton();
            if (menuPressed || !battle || !battle->IsEnabled()) continue;
            auto* profiles = Data::UserData::profileController();
            using VantrelLab::Nivorn::Tutorial::TutorialVariants;
            const bool firstTutorialDone =
                profiles && profiles->IsTutorialComplete(TutorialVariants::BattleAndChest);
            if (options.playTutorial) {
                // The guide first, then the press on the pulsing button; no battle while the chest is up.
                if (ShownWindow<SpeakerWindow>() || ShownWindow<Store::ChestWindow>()) continue;
                const bool pulseAsked =
                    Engine::Preferences::Current().GetInt("go battle tutor key Step", -1) == 0 &&
                    battle->gameObject()->GetComponent<UIScripts::TutorialElementPulsation>();
                if (!firstTutorialDone && !pulseAsked) continue;
            } else if (profiles && !firstTutorialDone && tutorialWait < TutorialWaitFrames) {
                // The flag asked for before the menu: the press waits for the backend's answer.
                ++tutorialWait;
                continue;
            }
            if (!Tap(battle->gameObject()->Name(), menu->gameObject())) continue;
            menuPressed = true;
            ++battlePresses;
            Engine::Log::Info("[Player] Presses the battle button");
        }
    }
    // Back in the menu after a battle, the button is pressed again.
    if (!menuShown) menuPressed = false;
}

// A hero of the battle: its death goes to the trace, and the own one, alive, gets the pilot.
void HeadlessPlayer::Follow(Heroes::PlayerLogicRoot& hero) {
    auto* damage = hero.GetComponent<Heroes::DamageHandler>();
    const bool heard = std::any_of(deaths.begin(), deaths.end(),
                                   [damage](const auto& entry) { return entry.first.Get() == damage; });
    if (damage && !heard) {
        const int victim = hero.PlayerID();
        deaths.emplace_back(Engine::Ref<Heroes::DamageHandler>(damage),
                            damage->OnDeath.Connect([victim](Heroes::HeroGlobalData killer) {
                                Engine::Log::Info("[Trace] Kill: " + std::to_string(killer.PlayerID) +
                                                  " killed " + std::to_string(victim));
                            }));
    }
    auto* view = hero.GetComponent<Net::NetworkView>();
    const bool own = !hero.IsBotLogic() && view && view->IsMine();
    // In the tutorial the guide takes the controls away while it speaks: a finger on them then
    // would never be seen, so the pilot takes over only while they answer.
    if (options.playTutorial && !ControlsAnswer()) return;
    if (own && !hero.IsDead() && !hero.GetComponent<AI::HeroPilot>()) {
        auto* weapons = hero.GetComponent<Heroes::WeaponSystem>();
        const int weapon = weapons ? weapons->WeaponData().WeaponID() : 0;
        hero.gameObject()->AddComponent<AI::HeroPilot>()->SetUp(static_cast<int>(hero.PlayerTeam()), weapon);
        Engine::Log::Info("[Player] Takes hero " + std::to_string(hero.PlayerID()));
    }
}

void HeadlessPlayer::Battle() {
    auto* roster = Heroes::BattleRoster::Current();
    // The heroes of the battle are the roster's, so no frame searches the scene for them.
    if (roster)
        for (const auto& entry : roster->GetPlayers()) {
            Engine::Transform* root = entry.transform.Get();
            auto* hero = root ? root->GetComponent<Heroes::PlayerLogicRoot>() : nullptr;
            if (hero) Follow(*hero);
        }
    std::erase_if(deaths, [](const auto& entry) { return !entry.first; });
    // The list of who is in play is made again only on a frame where someone came or went.
    const std::list<Heroes::PlayerInBattle>* players = roster ? &roster->GetPlayers() : nullptr;
    auto inPlay = [players](int id) {
        return players && std::any_of(players->begin(), players->end(),
                                      [id](const auto& entry) { return entry.ID == id; });
    };
    bool changed = false;
    if (players)
        for (const auto& entry : *players)
            if (!listed.contains(entry.ID)) {
                changed = true;
                Engine::Log::Info("[Trace] Joined: " + std::to_string(entry.ID) + " team " +
                                  std::to_string(static_cast<int>(entry.team)));
            }
    for (int id : listed)
        if (!inPlay(id)) {
            changed = true;
            Engine::Log::Info("[Trace] Died: " + std::to_string(id));
        }
    if (!changed) return;
    listed.clear();
    if (players)
        for (const auto& entry : *players) listed.insert(entry.ID);
}

}  // namespace Quornix::Game
