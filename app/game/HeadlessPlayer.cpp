#include "app/game/HeadlessPlayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ai/HeroPilot.h"
#include "battle/UIRootGame.h"
#include "battle/results/EscortResultController.h"
#include "battle/ui/HeroCardSlot.h"
#include "battle/ui/RespawnWindowController.h"
#include "data/ProfileController.h"
#include "data/UserData.h"
#include "foundation/windows/WindowManager.h"
#include "heroes/BattleRoster.h"
#include "heroes/DamageHandler.h"
#include "heroes/PlayerLogicRoot.h"
#include "heroes/weapons/WeaponSystem.h"
#include "menu/MainMenuWindow.h"
#include "menu/TermsWindow.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace Quornix::Game {

HeadlessPlayer::HeadlessPlayer(Engine::Application& app) : app(app) {
    hook = app.AddHook(Engine::Application::Phase::FrameEnd, [this] { Frame(); });
}

HeadlessPlayer::~HeadlessPlayer() {
    if (hook) app.RemoveHook(hook);
}

void HeadlessPlayer::Frame() {
    Menu();
    Battle();
    ChooseHero();
    Result();
}

void HeadlessPlayer::Result() {
    auto* result = Engine::GameObject::FindObjectOfType<Battle::EscortResultController>();
    UI::Button* button = result ? result->_continueButton.Get() : nullptr;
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
            // The player has played its first tutorial: the button then asks for the escort round. The
            // flag is set on the backend first, and the press waits for its answer.
            auto* profiles = Data::UserData::profileController();
            using VantrelLab::Nivorn::Tutorial::TutorialVariants;
            if (profiles && !profiles->IsTutorialComplete(TutorialVariants::BattleAndChest) &&
                tutorialWait < TutorialWaitFrames) {
                if (tutorialWait++ == 0) {
                    Engine::Log::Info("[Player] Has played the tutorial battle before");
                    profiles->SetTutorialComplete(TutorialVariants::BattleAndChest, true);
                }
                continue;
            }
            menuPressed = true;
            ++battlePresses;
            Engine::Log::Info("[Player] Presses the battle button");
            battle->OnClick();
        }
    }
    // Back in the menu after a battle, the button is pressed again.
    if (!menuShown) menuPressed = false;
}

void HeadlessPlayer::Battle() {
    for (auto* hero : Engine::GameObject::FindObjectsOfType<Heroes::PlayerLogicRoot>()) {
        auto* damage = hero->GetComponent<Heroes::DamageHandler>();
        const bool heard = std::any_of(deaths.begin(), deaths.end(),
                                       [damage](const auto& entry) { return entry.first.Get() == damage; });
        if (damage && !heard) {
            const int victim = hero->PlayerID();
            deaths.emplace_back(Engine::Ref<Heroes::DamageHandler>(damage),
                                damage->OnDeath.Connect([victim](Heroes::HeroGlobalData killer) {
                                    Engine::Log::Info("[Trace] Kill: " + std::to_string(killer.PlayerID) +
                                                      " killed " + std::to_string(victim));
                                }));
        }
        auto* view = hero->GetComponent<Net::NetworkView>();
        const bool own = !hero->IsBotLogic() && view && view->IsMine();
        if (own && !hero->IsDead() && !hero->GetComponent<AI::HeroPilot>()) {
            auto* weapons = hero->GetComponent<Heroes::WeaponSystem>();
            const int weapon = weapons ? weapons->WeaponData().WeaponID() : 0;
            hero->gameObject()->AddComponent<AI::HeroPilot>()->SetUp(static_cast<int>(hero->PlayerTeam()),
                                                                     weapon);
            Engine::Log::Info("[Player] Takes hero " + std::to_string(hero->PlayerID()));
        }
    }
    std::erase_if(deaths, [](const auto& entry) { return !entry.first; });
    std::set<int> now;
    if (auto* roster = Heroes::BattleRoster::Current())
        for (const auto& entry : roster->GetPlayers()) {
            now.insert(entry.ID);
            if (!listed.contains(entry.ID))
                Engine::Log::Info("[Trace] Joined: " + std::to_string(entry.ID) + " team " +
                                  std::to_string(static_cast<int>(entry.team)));
        }
    for (int id : listed)
        if (!now.contains(id)) Engine::Log::Info("[Trace] Died: " + std::to_string(id));
    listed = std::move(now);
}

}  // namespace Quornix::Game
