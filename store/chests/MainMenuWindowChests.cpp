/*
 * Fills the main menu's chest views from the chest controller's list, using the slot number as the
 * view index. A refresh runs when a hub window becomes visible and when the application resumes,
 * and it rebuilds all views from scratch. Both subscriptions capture this object, so OnDestroy
 * must drop them.
 */
#include "store/chests/MainMenuWindowChests.h"

#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/services/AppLifecycle.h"
#include "store/chests/ChestsController.h"

namespace Quornix::Store {

void MainMenuWindowChests::Awake() {
    manager.Reset(Foundation::WindowManager::Instance());
    if (Foundation::WindowManager* m = manager.Get())
        windowHandler =
            m->OnSomeWindowVisible.Connect([this](Foundation::BaseWindow* w) { OnSomeWindowVisible(w); });
    pauseConnection = Services::AppLifecycle::Current().OnApplicationPause.Connect([this](bool paused) {
        if (!paused) ShowChests();
    });
}

void MainMenuWindowChests::OnDestroy() {
    windowHandler.Disconnect();
    pauseConnection.Disconnect();
}

void MainMenuWindowChests::OnSomeWindowVisible(Foundation::BaseWindow* window) {
    if (!window || !window->IsHubWindow()) return;
    ShowChests();
    Reposition();
}

void MainMenuWindowChests::Reposition() {
    if (UI::Table* table = _chestTable.Get()) table->Reposition();
}

void MainMenuWindowChests::ShowChests() {
    // Cleared first, so a view whose chest has left the list does not keep showing it.
    for (const auto& view : _chests)
        if (ChestInSlot* v = view.Get()) v->Reset();
    if (const ChestsController* chests = ChestsController::Current()) {
        for (const auto& chest : chests->GetGeneralChests()) {
            // General slots are never negative, so the cast cannot wrap. With four views, slot 5
            // is logged and skipped while the other chests are still shown.
            const auto slot = static_cast<std::size_t>(chest->Slot);
            ChestInSlot* view = slot < _chests.size() ? _chests[slot].Get() : nullptr;
            if (!view) {
                Engine::Log::Warning("[Chests] Slot " + std::to_string(chest->Slot) +
                                     " has no view in the main menu; its chest is not shown");
                continue;
            }
            view->Init(*chest);
            Reposition();
        }
    }
    for (const auto& view : _chests)
        if (ChestInSlot* v = view.Get()) v->gameObject()->SetActive(!v->IsSlotEmpty());
    // Comes after the visibility changes, so the table is laid out with the final set of active
    // views.
    Reposition();
}

}  // namespace Quornix::Store
