/*
 * Fills the arena HUD on request and keeps it registered as the scene's shared instance from Awake
 * to OnDestroy. NextRound marks the new round on the banner, circles and ribbons, and with a timer
 * it starts PauseTimer, which later hides the banner again. ShowChests hands a round's chest to
 * the next shower and then to the chest panel. The score of the last call, the next shower's index
 * and the handle of the running timer are carried between calls. References are tested before use,
 * so an unfilled part is skipped.
 */
#include "arena/ArenaUIController.h"

#include <algorithm>
#include <string>

#include "battle/UIRootGame.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/Time.h"
#include "platform/ui/Localization.h"
#include "store/chests/ChestsController.h"

namespace Quornix::Arena {

// ---- chest panel ----

void ArenaChestUIController::ShowChests() {
    // The views are reset before the controller is looked up, so the panel is cleared even when no
    // controller exists.
    for (auto& slot : _chestSlot)
        if (auto* view = slot.Get()) view->Reset();
    Store::ChestsController* chests = Store::ChestsController::Current();
    if (!chests) return;
    auto records = chests->GetData();
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return a && b && a->ReceivedTime < b->ReceivedTime;
    });
    for (const auto& chest : records)
        if (chest && chest->Slot >= 0 && chest->Slot <= 2) {
            if (auto* table = _chestTable.Get()) table->Reposition();
            // Counts each chest in slots 0 to 2, even if the table reference is empty; a chest
            // with slot 3 adds nothing.
            ++layouts;
        }
}

void ArenaChestUIController::ShowChestsUI(bool isExplode, int slot) {
    lastSlot = slot;
    if (auto* label = _allSlotsAreBusy.Get()) label->gameObject()->SetActive(isExplode);
    if (auto* table = _chestTable.Get()) table->gameObject()->SetActive(true);
    ShowChests();
}

void ArenaChestUIController::HideChestUI() {
    if (auto* label = _allSlotsAreBusy.Get()) label->gameObject()->SetActive(false);
    if (auto* table = _chestTable.Get()) table->gameObject()->SetActive(false);
}

// ---- HUD ----

ArenaUIController* ArenaUIController::Instance() {
    return Foundation::GetInstance<ArenaUIController>();
}

void ArenaUIController::Awake() {
    Foundation::SetInstance<ArenaUIController>(this);
}

void ArenaUIController::Start() {
    SetActive(_cheatRespawnButton, false);
}

void ArenaUIController::OnDestroy() {
    Foundation::ClearInstance<ArenaUIController>(this);
}

void ArenaUIController::SetActive(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (auto* o = object.Get()) o->SetActive(value);
}

// Rounds count from 1. For round 3 the circle at index 2 grows and shows the score passed in,
// while index 1 shrinks and shows the score of the previous call. The factors multiply the present
// scale: a circle goes from 1 to 1.5 and then to 1.125, so each round should be announced once.
void ArenaUIController::NextRound(int round, int score, float timePause, bool withTimer) {
    if (auto* label = _waveLabel.Get()) {
        label->text = UI::Localization::Format(WaveMessageKey, {std::to_string(round)});
        label->gameObject()->SetActive(true);
    }
    const auto circle = [this](int number) -> Battle::CircleWithNumberUI* {
        const int index = number - 1;
        if (index < 0 || index >= static_cast<int>(_circles.size())) return nullptr;
        return _circles[static_cast<std::size_t>(index)].Get();
    };
    if (auto* current = circle(round)) {
        current->transform()->SetLocalScale(current->transform()->LocalScale() * 1.5f);
        current->ChangeCircle(_lightBlueCircle, _darkBlueCircle, _whiteDigit, score, true);
    }
    if (round > 1) {
        if (auto* previous = circle(round - 1)) {
            previous->transform()->SetLocalScale(previous->transform()->LocalScale() * 0.75f);
            previous->ChangeCircle(_lightBlueCircle, _lightBlueCircle, _blackDigit, _prevScore, false);
        }
        // Ribbon 0 joins the first two circles, so round 2 colours it; round > 1 already rules out
        // a negative index.
        const int ribbon = round - 2;
        if (ribbon < static_cast<int>(_ribbons.size()))
            if (auto* sprite = _ribbons[static_cast<std::size_t>(ribbon)].Get()) sprite->color = _lightBlueCircle;
    }
    _prevScore = score;
    if (withTimer) _timerRoutine = StartCoroutine(PauseTimer(_timer, timePause));
}

// The bar empties in step with time: after 4 of 10 seconds it stands at 0.6. A duration of zero
// skips the loop, and with it the division, and goes straight to the closing steps.
Engine::Routine ArenaUIController::PauseTimer(Engine::Ref<UI::Sprite> bar, float duration) {
    SetActive(_basicPauseMenuUI, false);
    if (auto* button = _continueButton.Get()) button->gameObject()->SetActive(true);
    if (auto* sprite = bar.Get()) {
        sprite->gameObject()->SetActive(true);
        sprite->SetFillAmount(1);
    }
    float elapsed = 0;
    while (elapsed < duration) {
        co_await Engine::NextFrame{};
        elapsed += static_cast<float>(Engine::Time::DeltaTime());
        // The reference is read again after each frame, as the sprite may have been destroyed
        // while the routine was suspended.
        if (auto* sprite = bar.Get()) sprite->SetFillAmount(1 - elapsed / duration);
    }
    if (auto* sprite = bar.Get()) sprite->gameObject()->SetActive(false);
    if (Battle::UIRootGame* ui = Battle::UIRootGame::Instance()) ui->HideStatistic();
    if (auto* label = _waveLabel.Get()) label->gameObject()->SetActive(false);
    if (auto* button = _continueButton.Get()) button->gameObject()->SetActive(false);
    SetActive(_basicPauseMenuUI, true);
}

void ArenaUIController::ShowChests(bool isExplode, VantrelLab::Nivorn::RarityLevel rarity, int slot) {
    if (_currentChestIndex < static_cast<int>(_chestShowers.size()))
        if (auto* shower = _chestShowers[static_cast<std::size_t>(_currentChestIndex)].Get()) {
            if (isExplode)
                shower->ShowExplodedChest();
            else
                shower->ShowNewChest(rarity);
        }
    // Advances even when no shower was found, so with three showers a fourth chest still reaches
    // the panel.
    ++_currentChestIndex;
    if (auto* label = _waveLabel.Get()) label->gameObject()->SetActive(false);
    if (auto* panel = _chestUIController.Get()) panel->ShowChestsUI(isExplode, slot);
}

void ArenaUIController::RefreshScore(int score) {
    if (auto* label = _scoreLabel.Get()) label->text = std::to_string(score);
}

void ArenaUIController::SetExtraLifeNumber(int lifeNumber) {
    if (auto* label = _extraLifeLabel.Get()) label->text = std::to_string(lifeNumber);
}

void ArenaUIController::ShowEndGameUI() {
    SetActive(_basicPauseMenuUI, false);
    SetActive(_endGameUI, true);
    // Stopped early, the routine can't reach its last steps, which would bring the pause menu back
    // over the end view. Its continue button must therefore be hidden here.
    _timerRoutine.Stop();
    if (auto* button = _continueButton.Get()) button->gameObject()->SetActive(false);
}

}  // namespace Quornix::Arena
