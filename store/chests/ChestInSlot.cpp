/*
 * Shows one chest slot as empty, counting down or ready, and opens the chest window when it is
 * clicked. Init chooses the model by rarity, then either shakes a newly won chest or compares the
 * opening time with the server-corrected clock to start, move or end the countdown. ShowReady is
 * reached from Init and from the timer's end event.
 */
#include "store/chests/ChestInSlot.h"

#include <chrono>

#include "data/ServerData.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "platform/engine/core/Log.h"
#include "store/StoreSeams.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;

namespace {
void SetActive(const Engine::Ref<Engine::GameObject>& go, bool value) {
    if (Engine::GameObject* g = go.Get()) g->SetActive(value);
}
}  // namespace

void ChestInSlot::Reset() {
    SetActive(_empty, true);
    SetActive(_noEmpty, false);
    _chestSlotNumber = -1;
}

// Emptiness is read from the empty frame's own active flag, so it follows Init and Reset. Without
// a frame the answer is false.
bool ChestInSlot::IsSlotEmpty() const {
    const Engine::GameObject* empty = _empty.Get();
    return empty && empty->ActiveSelf();
}

void ChestInSlot::ShakeChest() {
    if (Engine::Animator* anim = _anim.Get()) anim->SetTrigger(NEW_CHEST_TRIGGER);
}

void ChestInSlot::Init(const N::Chests::ChestProfileRelation& chest) {
    SetActive(_empty, false);
    SetActive(_noEmpty, true);
    _chestSlotNumber = chest.Slot;
    SetActive(_woodChest, false);
    SetActive(_blueChest, false);
    SetActive(_pinkChest, false);
    // A record without chest data counts as Special, which matches none of the three models below,
    // so all of them stay hidden.
    const N::RarityLevel rarity = chest.Chest ? chest.Chest->Rarity : N::RarityLevel::Special;
    if (rarity == N::RarityLevel::Simple) SetActive(_woodChest, true);
    if (rarity == N::RarityLevel::Middle) SetActive(_blueChest, true);
    if (rarity == N::RarityLevel::Epic) SetActive(_pinkChest, true);

    const std::string newChestKey = Foundation::PlayerPrefsController::NewChestInSlotKey(_chestSlotNumber);
    if (Foundation::PlayerPrefsController::HasKey(newChestKey)) {
        // The key is deleted before the shake, so the animation plays once per stored key and a
        // later Init goes on to the timing.
        Foundation::PlayerPrefsController::DeleteKey(newChestKey);
        ShakeChest();
        return;
    }
    if (!chest.OpeningTime) return;
    const auto left = chest.OpeningTime->ToTimePoint() - Data::ServerData::CorrectedTime();
    const double seconds = std::chrono::duration<double>(left).count();
    if (seconds <= 0) {
        ShowReady();
        return;
    }
    SetActive(_readyLabel, false);
    ChestTimer* timer = _timer.Get();
    if (!timer) return;
    // A countdown already running only gets its new end time. Its end handler stays connected.
    if (timer->IsActiveAndEnabled() && timer->IsRunning()) {
        timer->UpdateTillEndTime(static_cast<float>(seconds), 1);
        return;
    }
    timer->Init(static_cast<float>(seconds), 1);
    readyHandler = timer->OnEndTimer.Connect([this] { ShowReady(); });
}

void ChestInSlot::ShowReady() {
    if (ChestTimer* timer = _timer.Get()) timer->StopTimer();
    SetActive(_readyLabel, true);
}

void ChestInSlot::OnClicked() {
    if (Clicked.HasListeners()) Clicked.Invoke();
}

void ChestInSlot::OnChestClick() {
    OnClicked();
    if (Engine::Animator* anim = _anim.Get()) {
        // Clears a shake still pending, which could otherwise start after the resting state is
        // played.
        anim->ResetTrigger(NEW_CHEST_TRIGGER);
        if (anim->HasState(IDLE_STATE)) anim->Play(IDLE_STATE);
    }
    if (const auto& show = StoreSeams::Current().showChestWindow)
        show(_chestSlotNumber);
    else
        Engine::Log::Warning("[Chests] No chest window is set up; slot " + std::to_string(_chestSlotNumber) +
                             " stays closed");
}

void ChestInSlot::OnDestroy() {
    // The handler captures this object, so it must not outlive it.
    readyHandler.Disconnect();
}

}  // namespace Quornix::Store
