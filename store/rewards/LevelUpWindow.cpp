/*
 * Shows the stored player level on a shield and forgets that level when the shield is dismissed.
 * Showing starts with the shield at half size and its collider off; ShieldBoxColliderSetActive
 * switches the collider back on. Dismissing deletes the stored key and hides the window, then
 * checks the level against the server's progress levels.
 */
#include "store/rewards/LevelUpWindow.h"

#include "data/ServerData.h"
#include "data/UserData.h"
#include "foundation/audio/AudioController.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/util/TypeName.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Transform.h"
#include "store/rewards/LevelUpController.h"

namespace Quornix::Store {

using Foundation::PlayerPrefsController;

LevelUpWindow* LevelUpWindow::ShowWindow() {
    Foundation::WindowManager* manager = Foundation::WindowManager::Instance();
    return manager ? manager->ShowWindow<LevelUpWindow>() : nullptr;
}

void LevelUpWindow::OnShow(const std::any& windowData) {
    showWidget = false;
    BaseWindow::OnShow(windowData);
    const int stored = PlayerPrefsController::HasKey(PlayerPrefsController::LEVEL_UP)
                           ? PlayerPrefsController::GetLevel()
                           : 0;
    // The label reads one above the stored level: a stored 4 gives "LEVEL 5", and no stored key
    // gives "LEVEL 1".
    if (UI::Label* label = levelLabel.Get()) label->text = "LEVEL " + std::to_string(stored + 1);
    if (UI::Label* rank = RankLabel.Get()) rank->gameObject()->SetActive(false);
    if (Engine::GameObject* shield = mainShield.Get()) {
        shield->transform()->SetLocalScale(Engine::Vector3(0.5f));
        shield->SetActive(true);
    }
    // Each showing's appear animation enables the collider again at its end.
    if (Engine::Collider* c = mainShieldCollider.Get()) c->SetEnabled(false);
    if (Foundation::TweenScaleController* scale = scaleController.Get()) scale->ShowOn();
    if (AudioSystem::AudioController* audio = AudioSystem::AudioController::Instance())
        audio->PlayUIClip(AudioSystem::AudioClipTypeEnum::LootGet);
}

void LevelUpWindow::Hide() {
    if (Foundation::TweenScaleController* scale = scaleController.Get()) scale->Reset();
    BaseWindow::Hide();
}

void LevelUpWindow::ShieldBoxColliderSetActive() {
    if (Engine::Collider* c = mainShieldCollider.Get()) c->SetEnabled(true);
}

void LevelUpWindow::LevelShiedDisable() {
    // Read before the key is deleted, because the check further down still needs the number.
    const int stored = PlayerPrefsController::GetLevel();
    PlayerPrefsController::DeleteKey(PlayerPrefsController::LEVEL_UP);
    Hide();
    const LevelUpController* controller = LevelUpController::Instance();
    // Only a level above the one held on entry is looked up in the progress levels; a missing row
    // is logged and changes nothing else.
    if (stored == 0 || !controller || stored <= controller->CurrentLevel()) return;
    bool found = false;
    if (const auto levels = Data::ServerData::ProgressLevels())
        for (const auto& row : *levels)
            if (row && row->Number == stored) found = true;
    if (!found) Engine::Log::Error("progressLevelModel is null \n " + Foundation::CallStackText());
}

}  // namespace Quornix::Store
