#include "menu/MainMenuWindow.h"

#include "battle/net/MultiplayerManager.h"
#include "foundation/windows/WindowManager.h"
#include "menu/GameSettingsWindow.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/ui/Button.h"

namespace Quornix::Menu {

namespace {
void SetButton(const Engine::Ref<UI::Button>& button, bool enabled) {
    if (UI::Button* b = button.Get()) b->SetIsEnabled(enabled);
}
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(shown);
}
}  // namespace

MainMenuWindow* MainMenuWindow::ShowWindow() {
    auto* manager = Foundation::WindowManager::Instance();
    return manager ? manager->ShowWindow<MainMenuWindow>() : nullptr;
}

void MainMenuWindow::Start() {
    SetShown(_testRoomButton, false);
    if (UI::Button* battle = _battle_Button.Get())
        battle->onClick.Add([this] { OnClick_BattleButton(); });
    if (UI::Button* settings = gameSettings.Get()) settings->onClick.Add([this] { OnClick_GameSettings(); });
}

void MainMenuWindow::OnShow(const std::any& windowData) {
    BaseWindow::OnShow(windowData);
    showWidget = true;
    showLevelPanel = true;
    enableBankButton = true;
}

void MainMenuWindow::DisableNotStartButton() {
    SetButton(gameSettings, false);
    SetButton(winStreakButton, false);
    SetShown(_offerwallWidget, false);
    SetShown(_offerWidget, false);
    SetActiveSlots(false);
}

void MainMenuWindow::DisableAll() {
    DisableNotStartButton();
    SetButton(_battle_Button, false);
}

void MainMenuWindow::EnableAll() {
    SetButton(gameSettings, true);
    SetShown(_offerwallWidget, true);
    SetShown(_offerWidget, true);
    SetButton(winStreakButton, true);
    SetButton(_battle_Button, true);
    SetActiveSlots(true);
}

void MainMenuWindow::SetActiveSlots(bool value) {
    for (const auto& slot : _slotIcons) SetButton(slot, value);
}

void MainMenuWindow::OnClick_BattleButton() {
    // The join leaves the scene; a failed one comes back through a fresh load of it.
    if (_joinRequested) return;
    StartBattleButtonClicked.Invoke();
    Battle::MultiplayerManager* manager = Battle::MultiplayerManager::Instance();
    if (!manager) return;
    _joinRequested = true;
    manager->JoinToMapByMode(manager->IsEducationComplete() ? Battle::GameModeType::Escort
                                                            : Battle::GameModeType::EscortEducation);
}

void MainMenuWindow::OnClick_GameSettings() {
    if (!UIScripts::GameSettingsWindow::ShowWindow())
        Engine::Log::Warning("[Menu] The settings window cannot be shown");
}

}  // namespace Quornix::Menu
