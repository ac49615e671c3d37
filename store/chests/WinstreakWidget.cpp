/*
 * Runs the win-streak chest as a sequence of steps: count animation, current count, handing over a
 * due chest, then countdown or counter. Steps with nothing to wait for call NextEvent themselves,
 * while the two animations hold the sequence until a call from outside moves it on. The count and
 * the replenish date come from the current profile, which is fetched again whenever the chest's
 * display is switched. Awake has to fill the step list before Start runs the first step.
 */
#include "store/chests/WinstreakWidget.h"

#include <algorithm>
#include <chrono>

#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "data/ProfileController.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "foundation/windows/SpeakerWindow.h"
#include "platform/engine/core/Log.h"
#include "platform/ui/Localization.h"
#include "store/chests/ChestsController.h"
#include "store/rewards/RewardManager.h"

namespace Quornix::Store {

namespace Client = VantrelLab::Nivorn::Client;

int WinstreakWidget::Count() {
    const Data::ProfileController* profiles = Data::UserData::profileController();
    const auto profile = profiles ? profiles->CurrentProfile() : nullptr;
    return profile ? profile->SpecialChestVictoriesCount : 0;
}

int WinstreakWidget::Needed() {
    return Data::ServerData::Consts().Battle.VictoryForSpecialRewardCount;
}

void WinstreakWidget::Awake() {
    // _currentEvent is an index into this list, so the order here is the order of play, and the
    // last entry is where the sequence comes to rest.
    _eventsOrder = {[this] { ShowBattleCountAnimationIfNeed(); }, [this] { SetCurrentVictoryCount(); },
                    [this] { TryGiveChest(); }, [this] { SetTimerOrVictoryCounter(); }};
}

void WinstreakWidget::Start() {
    _currentEvent = 0;
    RunStep();
}

void WinstreakWidget::OnDisable() {
    // The end handler captures this widget, so a countdown is not left to call into it while it is
    // disabled.
    DisableChestTimer();
}

bool WinstreakWidget::OnMessage(std::string_view name, const std::any& argument) {
    if (name == JUMP_ID) {
        JumpOut();
        return true;
    }
    return Component::OnMessage(name, argument);
}

// Steps call this from inside themselves, so a run without animations goes through the whole list
// within the one call from Start.
void WinstreakWidget::NextEvent() {
    if (_currentEvent < static_cast<int>(_eventsOrder.size()) - 1) ++_currentEvent;
    RunStep();
}

void WinstreakWidget::RunStep() {
    _eventsOrder[static_cast<std::size_t>(_currentEvent)]();
}

void WinstreakWidget::ShowBattleCountAnimationIfNeed() {
    if (Engine::GameObject* collider = _collider.Get()) collider->SetActive(true);
    // Taken by reference because the flag is shared: clearing it below makes one win play its
    // animation only once.
    bool& increased = Data::UserData::isWinCountIncrease();
    if (!increased) {
        NextEvent();
        return;
    }
    increased = false;
    // Starts from the count before the win: with 3 wins of 5 the label reads 2/5 now and 3/5 in
    // the next step. The clamp keeps a count of 0 from showing as -1 and a count of 7 from passing
    // the goal.
    SetVictoryCount(std::clamp(Count() - 1, 0, Needed()));
    UI::Tweener* animation = _progressAnimation.Get();
    if (!animation) {
        NextEvent();
        return;
    }
    animation->ResetToBeginning();
    // NextEvent is not called on this path, so the sequence stays at this step until it is
    // advanced from outside.
    animation->PlayForward();
}

void WinstreakWidget::SetCurrentVictoryCount() {
    SetVictoryCount(Count());
    NextEvent();
}

void WinstreakWidget::TryGiveChest() {
    const ChestsController* chests = ChestsController::Current();
    // A count past the goal still hands a held chest over.
    if (Count() >= Needed() && chests && chests->GetWinstreakChest()) {
        SetChestEnabled(true);
        // The sequence waits here until the animation's end event arrives in OnMessage under the
        // same name and JumpOut carries on.
        if (Engine::Animator* anim = _anim.Get()) anim->SetTrigger(JUMP_ID);
        return;
    }
    NextEvent();
}

void WinstreakWidget::JumpOut() {
    // Moves on to the countdown or counter first, so the widget is already up to date when the
    // reward opens.
    NextEvent();
    ++handedOver;
    if (RewardManager* rewards = RewardManager::Instance()) rewards->OpenSpecialChest();
    if (Engine::GameObject* collider = _collider.Get()) collider->SetActive(false);
}

void WinstreakWidget::SetTimerOrVictoryCounter() {
    const Data::ProfileController* profiles = Data::UserData::profileController();
    const auto profile = profiles ? profiles->CurrentProfile() : nullptr;
    // Without a replenish date the chest counts as available.
    const auto date = profile ? profile->SpecialChestReplenishedDate : std::nullopt;
    // A date 90 seconds ahead gives 90 and locks the chest; one 10 seconds past gives -10 and
    // makes it available. Exactly 0 still takes the countdown branch.
    const double left =
        date ? std::chrono::duration<double>(date->ToTimePoint() - Data::ServerData::CorrectedTime()).count()
             : -1;
    if (left < 0) {
        SetChestEnabled(true);
        DisableChestTimer();
    } else {
        SetChestEnabled(false);
        EnableChestTimer(left);
    }
    if (Engine::GameObject* collider = _collider.Get()) collider->SetActive(false);
}

void WinstreakWidget::SetVictoryCount(int n) {
    if (UI::Label* label = _chestProgressLabel.Get())
        label->text = std::to_string(n) + "/" + std::to_string(Needed());
}

void WinstreakWidget::SetChestEnabled(bool enabled) {
    if (Engine::GameObject* available = _available.Get()) available->SetActive(enabled);
    if (Engine::GameObject* locked = _notAvailable.Get()) locked->SetActive(!enabled);
    if (Engine::GameObject* progress = _chestProgress.Get()) progress->SetActive(enabled);
    // Every switch of the display also fetches the profile, without waiting for the answer.
    StartCoroutine(ReloadProfile());
}

Engine::Routine WinstreakWidget::ReloadProfile() {
    const auto reply = co_await Client::SendAndWait({"[Winstreak] ", "GetCurrentProfile"}, [] {
        return Client::ServerAPI::Profiles().GetCurrentProfile();
    });
    // A failed call, a missing reply and an empty one all leave the local profile as it was.
    if (!reply.Ok() || !reply.Data() || !*reply.Data()) co_return;
    // Looked up only after the wait, since the current profile may have changed in the meantime.
    Data::ProfileController* profiles = Data::UserData::profileController();
    const auto profile = profiles ? profiles->CurrentProfile() : nullptr;
    if (!profile) co_return;
    // Used the next time the sequence runs.
    profile->SpecialChestReplenishedDate = (*reply.Data())->SpecialChestReplenishedDate;
    profile->SpecialChestVictoriesCount = (*reply.Data())->SpecialChestVictoriesCount;
}

void WinstreakWidget::EnableChestTimer(double secondsLeft) {
    ChestTimer* timer = _winstreakTimer.Get();
    if (!timer) return;
    timer->Init(static_cast<float>(secondsLeft), 1);
    timerEndHandler = timer->OnEndTimer.Connect([this] { EnableChest(); });
}

void WinstreakWidget::EnableChest() {
    // Stopping the timer first also drops the end handler that led here.
    DisableChestTimer();
    SetChestEnabled(true);
}

void WinstreakWidget::DisableChestTimer() {
    timerEndHandler.Disconnect();
    if (ChestTimer* timer = _winstreakTimer.Get()) timer->StopTimer();
}

void WinstreakWidget::ClickOnWidget() {
    const ChestTimer* timer = _winstreakTimer.Get();
    // A click during the countdown does nothing; the hint is for a chest that is not counting
    // down.
    if (timer && timer->IsActiveAndEnabled()) return;
    SpeakerWindow::ShowWindow(UI::Localization::Get(WINSTREAK_HINT));
}

}  // namespace Quornix::Store
