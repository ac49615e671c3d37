/*
 * Shows the chest of one slot and leads it from the first tap through the countdown to its
 * opening, free or for gems. OnShow reads the slot's record, SetChestInfo derives a WindowState
 * from it, and SetWindowState turns that into visible buttons. Slot actions run in routines, after
 * which the record is read again. _handedOver bars a second opening while one is under way, and
 * _endShowingChestAnimation holds the reward back until the model has finished opening. A failed
 * opening goes through RestoreAfterFailure and derives the state afresh.
 */
#include "store/chests/ChestWindow.h"

#include <cmath>

#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "data/ProfileController.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "foundation/util/ConnectionState.h"
#include "foundation/windows/InternetProblemWindow.h"
#include "foundation/windows/WaitingWindow.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/Log.h"
#include "platform/services/PlatformIdentity.h"
#include "platform/ui/Localization.h"
#include "store/PreviewCamera.h"
#include "store/StoreSeams.h"
#include "store/chests/ChestsController.h"
#include "store/rewards/RewardManager.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;
namespace Client = VantrelLab::Nivorn::Client;
using Foundation::WaitingWindow;

Foundation::WindowShowSettings ChestWindow::GetWindowSettings(int slotNumber) {
    return Foundation::WindowShowSettings{ChestWindowShowSettings{slotNumber}};
}

// Returns null when no window manager exists, so callers have to check the result.
ChestWindow* ChestWindow::ShowWindow(int slotNumber) {
    Foundation::WindowManager* manager = Foundation::WindowManager::Instance();
    if (!manager) {
        Engine::Log::Error("[Chests] No window manager shows the chest window");
        return nullptr;
    }
    const auto settings = GetWindowSettings(slotNumber);
    return manager->ShowWindow<ChestWindow>(&settings);
}

// Without a tap button, callers get an application-wide event instead, so the returned reference
// is valid either way.
Engine::Event<>& ChestWindow::ChestTapped() {
    if (UI::Button* tap = _buttonTap.Get()) return tap->onClick;
    return Engine::AppStatic<Engine::Event<>>::Get();
}

Engine::Event<>& ChestWindow::OpenChestButtonClicked() {
    if (UI::Button* open = _buttonOpen.Get()) return open->onClick;
    return Engine::AppStatic<Engine::Event<>>::Get();
}

void ChestWindow::SetActiveBackButton(bool value) {
    if (UI::Button* back = buttonBack.Get()) back->SetIsEnabled(value);
    SetBackButtonEnabled(value);
}

void ChestWindow::Start() {
    showWidget = true;
    enableBankButton = true;
    if (Foundation::WindowManager* manager = Foundation::WindowManager::Instance())
        topWindowHandler = manager->OnSomeWindowVisible.Connect(
            [this](Foundation::BaseWindow* top) { CheckForTopWindow(top); });
    pingHandler = Foundation::ConnectionState::Current().OnCheckForPing.Connect(
        [this](bool connected) { ShowInternetProblemWindow(connected); });
}

// Acts only when the connection and the window disagree: connected with no problem window shown,
// or disconnected with it already shown, changes nothing.
void ChestWindow::ShowInternetProblemWindow(bool connected) {
    if (connected == !Foundation::InternetProblemWindow::WasShown()) return;
    if (connected)
        Foundation::InternetProblemWindow::HideWindow();
    else
        Foundation::InternetProblemWindow::ShowWindow();
}

// The handlers capture this window as a plain pointer, so they are disconnected before it goes.
void ChestWindow::OnDestroy() {
    topWindowHandler.Disconnect();
    pingHandler.Disconnect();
    StopChestTimer();
    openingEndHandler.Disconnect();
}

void ChestWindow::CheckForTopWindow(Foundation::BaseWindow* topWindow) {
    RenderWhileOnTop(_cameraForChest.Get(), this, topWindow);
}

void ChestWindow::OnShow(const std::any& windowData) {
    BaseWindow::OnShow(windowData);
    showWidget = true;
    enableBankButton = true;
    // The pointer form of any_cast gives null for data of another type, and the window then falls
    // back to slot 0.
    const auto* settings = std::any_cast<ChestWindowShowSettings>(&windowData);
    _currentChestIndex = settings ? settings->slotNumber : 0;
    // Both flags are reset because the window object can be shown again after an earlier opening
    // left them set.
    _handedOver = false;
    _endShowingChestAnimation = true;
    ReReadChest();
    DisableGemButton();
    if (Engine::GameObject* background = _chestBackground.Get()) background->SetActive(true);
    if (UI::Button* back = buttonBack.Get()) back->gameObject()->SetActive(true);
    ShowChestModel();
    SetChestInfo();
}

// The record is looked up again after every slot action rather than kept, and it is null when
// there is no controller.
void ChestWindow::ReReadChest() {
    const ChestsController* chests = ChestsController::Current();
    _currentChestData = chests ? chests->GetChestBySlot(_currentChestIndex) : nullptr;
}

void ChestWindow::ShowChestModel() {
    for (const auto& model : _chests)
        if (ChestItem* item = model.Get()) item->gameObject()->SetActive(false);
    const auto rarity = _currentChestData && _currentChestData->Chest ? _currentChestData->Chest->Rarity
                                                                      : N::RarityLevel::Simple;
    // The rarity's numeric value serves as the index into _chests, so that list must follow the
    // enum's order. A value out of range falls back to the first model, and later uses of the
    // index rely on this check.
    _indexForVisualChest = static_cast<int>(rarity);
    if (_indexForVisualChest < 0 || _indexForVisualChest >= static_cast<int>(_chests.size()))
        _indexForVisualChest = 0;
    if (!_chests.empty())
        if (ChestItem* item = _chests[static_cast<std::size_t>(_indexForVisualChest)].Get())
            item->gameObject()->SetActive(true);
}

void ChestWindow::SetChestInfo() {
    if (!_currentChestData) {
        // Slot views open the window only on a chest; an empty slot offers nothing.
        Engine::Log::Warning("[Chests] The chest window shows slot " + std::to_string(_currentChestIndex) +
                             ", which holds no chest");
        SetWindowState(WindowState::CantOpen);
        if (Engine::GameObject* another = _anotherActive.Get()) another->SetActive(false);
        return;
    }
    if (_currentChestData->OpeningTime) {
        const auto left = _currentChestData->OpeningTime->ToTimePoint() - Data::ServerData::CorrectedTime();
        // A chest exactly at its opening time goes to WaitForOpen here; SetWindowState then sees
        // nothing left and turns it into ReadyForOpen.
        SetWindowState(left < Clock::duration::zero() ? WindowState::ReadyForOpen : WindowState::WaitForOpen);
        return;
    }
    const ChestsController* chests = ChestsController::Current();
    // This chest has no opening time at this point, so an opening chest reported by the controller
    // is another one and blocks the start.
    SetWindowState(chests && chests->IsHaveAnyOpeningChest() ? WindowState::CantOpen : WindowState::NeedTap);
}

void ChestWindow::SetButtonShown(UI::Button* button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

void ChestWindow::DisableGemButton() {
    if (UI::Button* gems = _buttonOpenWithGems.Get()) {
        gems->SetIsEnabled(false);
        gems->SetState(UI::Button::State::Disabled, true);
    }
}

// Hides every button and hint first, so each case needs to show only what belongs to its state.
void ChestWindow::SetWindowState(WindowState value) {
    state = value;
    DisableGemButton();
    SetButtonShown(_buttonOpen.Get(), false);
    SetButtonShown(_buttonOpenWithGems.Get(), false);
    SetButtonShown(_buttonSpeedUp.Get(), false);
    SetButtonShown(_buttonTap.Get(), false);
    if (Engine::GameObject* another = _anotherActive.Get()) another->SetActive(false);
    if (Engine::GameObject* tap = _tapToStart.Get()) tap->SetActive(false);
    ChestTimer* timer = _chestTimer.Get();
    switch (value) {
        case WindowState::CantOpen:
            if (timer) timer->StopTimer();
            if (Engine::GameObject* another = _anotherActive.Get()) another->SetActive(true);
            break;
        case WindowState::NeedTap:
            if (Engine::GameObject* tap = _tapToStart.Get()) tap->SetActive(true);
            SetButtonShown(_buttonTap.Get(), true);
            if (timer) timer->StopTimer();
            break;
        case WindowState::ReadyForOpen:
            if (timer) timer->StopTimer();
            SetButtonShown(_buttonOpen.Get(), true);
            break;
        case WindowState::WaitForOpen: {
            _timeTillOpen =
                _currentChestData && _currentChestData->OpeningTime
                    ? _currentChestData->OpeningTime->ToTimePoint() - Data::ServerData::CorrectedTime()
                    : Clock::duration::zero();
            // Less than one whole second counts as ready: 0.7 seconds is cut to 0 by the cast, and
            // the window moves on without starting a countdown.
            if (_timeTillOpen <= Clock::duration::zero() ||
                std::chrono::duration_cast<std::chrono::seconds>(_timeTillOpen).count() == 0) {
                SetWindowState(WindowState::ReadyForOpen);
                return;
            }
            InitChestTimer();
            SetButtonShown(_buttonOpenWithGems.Get(), true);
            SetButtonShown(_buttonSpeedUp.Get(), true);
            if (SpeedUpButtonController* speedUp = _speedUpController.Get()) speedUp->StartTimer();
            // The price is there from the first frame, not only from the first tick.
            SetGemsPrice();
            break;
        }
    }
}

void ChestWindow::InitChestTimer() {
    ChestTimer* timer = _chestTimer.Get();
    if (!timer) return;
    const float seconds = static_cast<float>(std::chrono::duration<double>(_timeTillOpen).count());
    // Moving the end time is enough only while this window's own end handler is connected.
    // Otherwise the timer is started anew and both handlers are attached.
    if (timer->IsActiveAndEnabled() && timer->IsRunning() && timerEndHandler.Connected()) {
        timer->UpdateTillEndTime(seconds, 1);
        return;
    }
    timer->Init(seconds, 1);
    timerEndHandler = timer->OnEndTimer.Connect([this] { OnEndChestTimer(); });
    timerTickHandler = timer->Tick.Connect([this] { SetGemsPrice(); });
}

// Runs when the wait begins and again on each tick, so the gem button follows changes in the gem
// balance and the connection even though the price stays put.
void ChestWindow::SetGemsPrice() {
    // The time left was taken when the wait began, so the price holds while the countdown runs.
    const float minutes =
        static_cast<float>(std::chrono::duration<double, std::ratio<60>>(_timeTillOpen).count());
    // Rounds up to whole gems: at 0.5 gems a minute, 10.5 minutes come to 5.25 and cost 6.
    _speedPrice =
        static_cast<int>(std::ceil(Data::ServerData::Consts().Chests.SpeedUpCostPerMinute * minutes));
    if (UI::Label* price = _gemsPrice.Get()) price->text = std::to_string(_speedPrice);
    Foundation::ConnectionState& connection = Foundation::ConnectionState::Current();
    connection.Check();
    const Data::ProfileController* profile = Data::UserData::profileController();
    const bool affordable = profile && profile->CurrentGems() >= _speedPrice;
    if (UI::Button* gems = _buttonOpenWithGems.Get()) {
        // All three conditions must hold. _handedOver keeps the button off once an opening has
        // begun.
        const bool enabled = connection.IsInternetConnectionAvailable() && affordable && !_handedOver;
        gems->SetIsEnabled(enabled);
        gems->SetState(enabled ? UI::Button::State::Normal : UI::Button::State::Disabled, true);
    }
}

void ChestWindow::OnEndChestTimer() {
    StopChestTimer();
    SetWindowState(WindowState::ReadyForOpen);
}

// The handlers go first, so nothing the timer raises while stopping can reach this window.
void ChestWindow::StopChestTimer() {
    timerEndHandler.Disconnect();
    timerTickHandler.Disconnect();
    if (ChestTimer* timer = _chestTimer.Get()) timer->StopTimer();
}

// ---- buttons ----

void ChestWindow::OnButtonBackClick() {
    Hide();
}

void ChestWindow::OnButtonOpenClick() {
    OpenChest();
}

void ChestWindow::OnTapToStartClick() {
    if (state != WindowState::NeedTap) return;
    // The model sways at once, before the backend has answered the request to start.
    if (!_chests.empty())
        if (ChestItem* item = _chests[static_cast<std::size_t>(_indexForVisualChest)].Get()) item->Sway();
    SetChestForOpen();
}

void ChestWindow::SetChestForOpen() {
    // A chest that already has an opening time is not started a second time.
    if (!_currentChestData || _currentChestData->OpeningTime) return;
    RunSlotAction(&ChestsController::StartOpeningChest, &ChestWindow::EndWaitingSwitchingOpenSlot);
}

// The common path of starting and speeding up: the first pointer names the controller call, and
// the second names the window method that receives its result.
void ChestWindow::RunSlotAction(SlotAction action, void (ChestWindow::*then)(bool)) {
    StartCoroutine(SlotActionBehindWaiting(action, then));
}

Engine::Routine ChestWindow::SlotActionBehindWaiting(SlotAction action, void (ChestWindow::*then)(bool)) {
    auto act = [](SlotAction on, int slot) -> Engine::Task<bool> {
        ChestsController* chests = ChestsController::Current();
        // A missing controller counts as a failed action, so the follow-up method still runs and
        // can put the view back in order.
        if (!chests) co_return false;
        const bool done = co_await (chests->*on)(slot);
        co_return done;
    };
    const bool succeeded = co_await WaitingWindow::Await(act(action, _currentChestIndex));
    (this->*then)(succeeded);
}

void ChestWindow::EndWaitingSwitchingOpenSlot(bool succeeded) {
    ReReadChest();
    // A refused start leaves the chest waiting for a tap, as before.
    if (!succeeded || !_currentChestData || !_currentChestData->OpeningTime) {
        Engine::Log::Warning("[Chests] The chest of slot " + std::to_string(_currentChestIndex) +
                             " did not start opening");
        SetChestInfo();
        return;
    }
    // The fresh record now has an opening time, from which SetWindowState computes the countdown.
    SetWindowState(WindowState::WaitForOpen);
}

// Plays the full opening, then runs the continuation. ChestEndOpening flips the flag that the
// waiting routine checks once a frame.
void ChestWindow::PlayOpening(std::function<void()> continuation) {
    _endShowingChestAnimation = false;
    ChestItem* item =
        _chests.empty() ? nullptr : _chests[static_cast<std::size_t>(_indexForVisualChest)].Get();
    // With no model to animate there is no end event to wait for, so the continuation runs
    // directly.
    if (!item) {
        _endShowingChestAnimation = true;
        continuation();
        return;
    }
    item->OpenFull();
    openingEndHandler = item->OnEndOpening.Connect([this] { ChestEndOpening(); });
    // The routine's lambda captures nothing and takes its values as parameters, because parameters
    // live in the coroutine frame while captures would be lost with the lambda object.
    WaitingWindow::Run(*this,
                       [](Engine::Ref<ChestWindow> self, std::function<void()> next) -> Engine::Routine {
                           while (self && !self->_endShowingChestAnimation) co_await Engine::NextFrame{};
                           // The window may have gone during the animation, and the continuation
                           // uses it, so the routine ends here.
                           if (!self) co_return;
                           self->openingEndHandler.Disconnect();
                           next();
                       }(Engine::Ref<ChestWindow>(this), std::move(continuation)));
}

void ChestWindow::ChestEndOpening() {
    _endShowingChestAnimation = true;
}

void ChestWindow::OpenChest() {
    if (state != WindowState::ReadyForOpen || _handedOver || !_endShowingChestAnimation) return;
    // Set before the animation starts, so that a further click during it is turned away by the
    // check above.
    _handedOver = true;
    PlayOpening([this] { GetRewardToPlayer(); });
}

void ChestWindow::GetRewardToPlayer() {
    SetButtonShown(_buttonOpen.Get(), false);
    if (Engine::GameObject* background = _chestBackground.Get()) background->SetActive(false);
    if (UI::Button* back = buttonBack.Get()) back->gameObject()->SetActive(false);
    RewardManager* rewards = RewardManager::Instance();
    if (!rewards) {
        Engine::Log::Error("[Chests] No reward manager opens the chest of slot " +
                           std::to_string(_currentChestIndex));
        // The opening animation has already played by now, so the model, background and buttons
        // have to be brought back.
        RestoreAfterFailure();
        return;
    }
    ++openingsStarted;
    // The routine is started on the reward manager, not on this window, and so it takes a Ref to
    // the window that it can test.
    rewards->StartCoroutine(HandOver(Engine::Ref<ChestWindow>(this),
                                     rewards->OpenChestInSlot(_currentChestIndex, false), std::nullopt));
}

void ChestWindow::OnButtonOpenGemsClick() {
    if (state != WindowState::WaitForOpen || _handedOver) return;
    const Data::ProfileController* profile = Data::UserData::profileController();
    // Gems are checked again at the click, since the balance may have changed since the last tick
    // enabled the button.
    if (!profile || profile->CurrentGems() < _speedPrice) return;
    _handedOver = true;
    DisableGemButton();
    // A countdown ending during the animation would otherwise switch the window to ReadyForOpen
    // and show the free button.
    StopChestTimer();
    // The gems leave the local profile only once the backend has sold the chest.
    PlayOpening([this] { BuyChestAndShowReward(); });
}

void ChestWindow::BuyChestAndShowReward() {
    SetButtonShown(_buttonSpeedUp.Get(), false);
    SetButtonShown(_buttonOpenWithGems.Get(), false);
    if (Engine::GameObject* background = _chestBackground.Get()) background->SetActive(false);
    if (UI::Button* back = buttonBack.Get()) back->gameObject()->SetActive(false);
    RewardManager* rewards = RewardManager::Instance();
    if (!rewards) {
        Engine::Log::Error("[Chests] No reward manager buys the chest of slot " +
                           std::to_string(_currentChestIndex));
        RestoreAfterFailure();
        return;
    }
    ++openingsStarted;
    // The price is copied into the routine here, so the amount later removed is the one that
    // applied when the purchase was sent.
    rewards->StartCoroutine(
        HandOver(Engine::Ref<ChestWindow>(this), rewards->BuyChestInSlot(_currentChestIndex), _speedPrice));
}

// Waits for the reward manager's result for both ways of opening. An empty price marks the free
// one, where no gems are removed.
Engine::Routine ChestWindow::HandOver(Engine::Ref<ChestWindow> self, Engine::Task<bool> receiving,
                                      std::optional<int> price) {
    const bool received = co_await std::move(receiving);
    if (!self) co_return;
    if (!received) {
        self->RestoreAfterFailure();
        co_return;
    }
    if (price)
        if (Data::ProfileController* profile = Data::UserData::profileController())
            profile->RemoveGems(*price);
    if (RewardManager* manager = RewardManager::Instance())
        manager->AddOneShotCallback([self] {
            if (self) self->OnButtonBackClick();
        });
}

// Clears both guards before the state is derived, as SetGemsPrice would keep the gem button
// disabled while _handedOver is still set.
void ChestWindow::RestoreAfterFailure() {
    _handedOver = false;
    _endShowingChestAnimation = true;
    ReReadChest();
    if (Engine::GameObject* background = _chestBackground.Get()) background->SetActive(true);
    if (UI::Button* back = buttonBack.Get()) back->gameObject()->SetActive(true);
    ShowChestModel();
    SetChestInfo();
}

// ---- the advert speed-up ----

void ChestWindow::OnButtonSpeedUpClick() {
    if (SpeedUpButtonController* speedUp = _speedUpController.Get()) speedUp->OnClick();
    SpeedUpOpeningChest();
}

void ChestWindow::SpeedUpOpeningChest() {
    if (state != WindowState::WaitForOpen || _handedOver) return;
    std::optional<N::Guid> placement;
    // Scans the whole list but keeps the first advert with the matching name; null entries are
    // skipped.
    if (const auto ads = Data::ServerData::AllAdvertisingList())
        for (const auto& ad : *ads)
            if (!placement && ad && ad->Name == N::Advertising::AdvertisingItemModel::ChestsPlacementName)
                placement = ad->Id;
    if (!placement) {
        Engine::Log::Error("[Chests] No advert placement is named \"CHESTS\"; the chest is not sped up");
        return;
    }
    const auto& show = StoreSeams::Current().showRewardedAd;
    if (!show) {
        Engine::Log::Warning("[Chests] No ad front is set up; the chest is not sped up");
        return;
    }
    show(
        [self = Engine::Ref<ChestWindow>(this), id = *placement] {
            // The advert may end after the window has gone, in which case no speed-up is started.
            if (self) self->SuccessCallback(id);
        },
        [] {});
}

void ChestWindow::SuccessCallback(N::Guid placement) {
    // Kept before the speed-up, because the record read afterwards carries the new time and the
    // difference gives the minutes saved.
    _chestOpeningOldTime = _currentChestData ? _currentChestData->OpeningTime : std::nullopt;
    // In the editor the view is not reported, and the speed-up starts directly.
    if (Services::PlatformIdentity::Current().IsEditor()) {
        StartSpeedUp();
        return;
    }
    StartCoroutine(ReportView(placement));
}

// Reports the view, then reloads the view records, in that order so that the reload can include
// the new view. A failure of either call is only logged, and the speed-up still follows.
Engine::Routine ChestWindow::ReportView(N::Guid placement) {
    const auto viewed = co_await Client::SendAndWait({"[Chests] ", "ViewAds"}, [placement] {
        return Client::ServerAPI::Advertising().ViewAdsAsync(placement);
    });
    if (!viewed.Ok())
        Engine::Log::Warning("[Chests] The advert view was not counted: " + viewed.FailureText());
    const auto views = co_await Client::SendAndWait(
        {"[Chests] ", "GetAllViews"}, [] { return Client::ServerAPI::Advertising().GetAllViewsAsync(); });
    // A failed reply keeps the records held so far.
    if (views.Ok() && views.Data())
        Data::UserData::SetPlayerAdvertisingInfo(Data::MakeTable(*views.Data()));
    else
        Engine::Log::Warning("[Chests] The advert views were not reloaded: " + views.FailureText());
    StartSpeedUp();
}

void ChestWindow::StartSpeedUp() {
    RunSlotAction(&ChestsController::SpeedUpChest, &ChestWindow::EndWaitingSpeedUp);
}

void ChestWindow::EndWaitingSpeedUp(bool succeeded) {
    ReReadChest();
    if (succeeded && _currentChestData) {
        if (const auto& onSpeedUp = StoreSeams::Current().onChestSpeedUp)
            onSpeedUp(_currentChestData->Chest ? _currentChestData->Chest->Rarity : N::RarityLevel::Simple,
                      Data::UserData::CurrentLevel());
        // Half a minute is added before the whole-number division: 90 seconds saved gives 2
        // minutes and 89 seconds gives 1. If either time is missing, 0 is shown.
        long minutes = 0;
        if (_chestOpeningOldTime && _currentChestData->OpeningTime)
            // Whole minutes saved, hours included, to the nearest minute.
            minutes = static_cast<long>(((*_chestOpeningOldTime - *_currentChestData->OpeningTime).Ticks() +
                                         N::TimeSpan::TicksPerMinute / 2) /
                                        N::TimeSpan::TicksPerMinute);
        if (SpeedUpInfoController* info = _speedUpInfo.Get())
            info->ShowText(UI::Localization::Format(SPEED_UP_ON_MINUTES_KEY, {std::to_string(minutes)}));
    } else {
        Engine::Log::Warning("[Chests] The chest of slot " + std::to_string(_currentChestIndex) +
                             " was not sped up");
    }
    // Done after success and failure alike. SetChestInfo then derives the state from the record,
    // so a chest sped up past its end becomes ready to open.
    if (SpeedUpButtonController* speedUp = _speedUpController.Get()) speedUp->SetButtonState(true);
    SetChestInfo();
}

}  // namespace Quornix::Store
