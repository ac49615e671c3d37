/*
 * Waits for the user data, remembers the level held at that moment and compares it with the level
 * stored in the preferences. A higher stored level is reported through the store seams and opens
 * the level-up window. The remembered level is read once, so a later check compares with the same
 * value.
 */
#include "store/rewards/LevelUpController.h"

#include "data/UserData.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/util/SceneInstance.h"
#include "foundation/windows/WindowManager.h"
#include "store/StoreSeams.h"
#include "store/rewards/LevelUpWindow.h"
#include "store/rewards/RewardWindow.h"

namespace Quornix::Store {

using Foundation::PlayerPrefsController;

LevelUpController* LevelUpController::Instance() {
    return Foundation::GetInstance<LevelUpController>();
}

void LevelUpController::Awake() {
    Foundation::SetInstance(this);
}

void LevelUpController::OnDestroy() {
    Foundation::ClearInstance(this);
}

void LevelUpController::Start() {
    StartCoroutine(WaitAndCheck());
}

Engine::Routine LevelUpController::WaitAndCheck() {
    while (!Data::UserData::IsReady()) co_await Engine::NextFrame{};
    _currentLevel = Data::UserData::CurrentLevel();
    co_await CheckLevelUpReward();
}

Engine::Routine LevelUpController::CheckLevelUpReward() {
    if (PlayerPrefsController::HasKey(PlayerPrefsController::LEVEL_UP)) {
        const int stored = PlayerPrefsController::GetLevel();
        // With level 4 on entry, a stored 5 opens the window and a stored 4 does not; 0 counts as
        // no level.
        if (stored != 0 && _currentLevel < stored) {
            if (const auto& report = StoreSeams::Current().onLevelUp) report(stored);
            LevelUpWindow::ShowWindow();
        }
    }
    co_await Engine::NextFrame{};
}

void LevelUpController::StartListener() {
    StartCoroutine(Listener());
}

Engine::Routine LevelUpController::Listener() {
    while (true) {
        co_await Engine::WaitForSeconds{0.1f};
        Foundation::WindowManager* manager = Foundation::WindowManager::Instance();
        Foundation::BaseWindow* top = manager ? manager->TopWindow() : nullptr;
        // A reward window on top puts the check off by another 0.1 seconds; with no manager or no
        // window it goes ahead.
        if (dynamic_cast<RewardWindow*>(top)) continue;
        co_await CheckLevelUpReward();
        StopAllCoroutines();
        co_return;
    }
}

}  // namespace Quornix::Store
