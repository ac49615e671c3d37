/*
 * Runs the wait between a hero's death and the next pick. Start sets up the cards and listens for
 * the timer's end. A death clears the ready flag, blocks the cards and starts the countdown, whose
 * end event sets the flag again and lifts the block. That flag is kept per application, so the
 * static accessors need no controller.
 */
#include "battle/ui/RespawnWindowController.h"

#include "battle/UIRootGame.h"
#include "battle/ui/BattleModeLink.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Battle {

namespace {
struct ReadySlot {
    bool value = false;
};
}  // namespace

bool RespawnWindowController::IsReady() {
    // A missing slot reads as not ready.
    auto* slot = Engine::AppStatic<ReadySlot>::Find();
    return slot && slot->value;
}

void RespawnWindowController::SetReady(bool value) {
    Engine::AppStatic<ReadySlot>::Get().value = value;
}

void RespawnWindowController::Start() {
    if (auto* cards = _heroSlotController.Get()) cards->Init(_respawnCameraForHero);
    if (auto* timer = _respawnTimer.Get())
        endConnection = timer->OnEndTimer.Connect([this] { OnEndRespawnTimer(); });
}

void RespawnWindowController::OnDestroy() {
    // The connected lambda captures this, so it must not outlive the controller.
    endConnection.Disconnect();
}

void RespawnWindowController::OnCharacterInSlotDead(ClassCategory category) {
    SetReady(false);
    IsDead = true;
    HeroSlotsController* cards = _heroSlotController.Get();
    if (cards) cards->OnCharacterDead(category);
    // Asked only after the cards have been told of the death, so the answer can take it into
    // account. Another available hero gives a 5 second delay; none, or no card controller, gives
    // 10.
    const bool another = cards && cards->CanRespawnAnyone();
    const float delay = static_cast<float>(another ? RESPAWN_DELAY_ONE_DEAD : RESPAWN_DELAY_ALL_DEAD);
    if (auto* block = _blockChooseHero.Get()) block->SetActive(true);
    // The update period is the length of the current frame, read once here.
    if (auto* timer = _respawnTimer.Get()) timer->Init(delay, static_cast<float>(Engine::Time::DeltaTime()));
    if (auto* root = UIRootGame::Instance()) root->SetPauseButtonVisible(true);
}

void RespawnWindowController::OnEndRespawnTimer() {
    // A forced respawn skips only the selection screen; the flags, the block and the cards are
    // still updated.
    if (!BattleModeLink::Current().IsForceRespawn()) UIRootGame::ShowCharacterSelect();
    SetReady(true);
    IsDead = false;
    if (auto* block = _blockChooseHero.Get()) block->SetActive(false);
    if (auto* cards = _heroSlotController.Get()) cards->EndRespawnTimer();
}

void RespawnWindowController::SetWindowEnable(bool value) {
    IsRespawnWindowActive = value;
    if (auto* screen = _respawnScreen.Get()) screen->SetActive(value);
    if (auto* camera = _respawnCameraForHero.Get()) camera->SetActive(value);
}

void RespawnWindowController::SetTimerVisible(bool value) {
    if (auto* timer = _respawnTimer.Get()) timer->SetTimerVisible(value);
}

void RespawnWindowController::StopTimer() {
    if (auto* timer = _respawnTimer.Get()) timer->StopTimer();
}

float RespawnWindowController::DelayLeft() const {
    const RespawnPlayerTimer* timer = _respawnTimer.Get();
    // timeTillEnd counts only while the timer runs, so whatever a stopped timer still holds is
    // reported as 0.
    return timer && timer->IsRunning() ? timer->timeTillEnd : 0;
}

}  // namespace Quornix::Battle
