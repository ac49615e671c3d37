/*
 * Shows the mode window and passes a chosen mode to MultiplayerManager; a window item sets its own
 * look when enabled.
 */
#include "battle/net/LobbyWindow.h"

#include "data/ServerData.h"
#include "data/UserData.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/UITexture.h"

namespace Quornix::Battle {

LobbyWindow* LobbyWindow::ShowWindow() {
    auto* manager = Foundation::WindowManager::Instance();
    return manager ? manager->ShowWindow<LobbyWindow>() : nullptr;
}

void LobbyWindow::OnGameModeClick(GameModeType mode, bool isActive) {
    // Without a MultiplayerManager nothing is joined, yet the window still hides.
    if (isActive) StartConnectionToRoom(mode);
    Hide();
}

void LobbyWindow::StartConnectionToRoom(GameModeType mode) {
    if (MultiplayerManager* manager = MultiplayerManager::Instance()) manager->JoinToMapByMode(mode);
}

void LobbyWindowItem::OnEnable() {
    buttonIsActive = true;
    const auto* profiles = Data::UserData::profileController();
    const bool profile = profiles && profiles->CurrentProfile();
    // Only an Arena item changes its look, and only when a current profile and the progress levels
    // exist; otherwise label and materials stay as they were, while buttonIsActive is true either
    // way.
    if (!profile || !Data::ServerData::ProgressLevels() || gameMode != GameModeType::Arena) return;
    if (UI::Label* label = subLabel.Get()) label->gameObject()->SetActive(false);
    if (UI::UITexture* texture = background.Get()) texture->material.reset();
    if (UI::UITexture* texture = icon.Get()) texture->material.reset();
}

}  // namespace Quornix::Battle
