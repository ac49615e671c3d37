#pragma once
#include <any>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/ChestRecords.h"
#include "foundation/windows/BaseWindow.h"
#include "foundation/windows/WindowShowSettings.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/Task.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "store/chests/ChestItem.h"
#include "store/chests/ChestTimer.h"
#include "store/chests/ChestsController.h"
#include "store/chests/SpeedUpButtonController.h"
#include "store/chests/SpeedUpInfoController.h"

namespace Quornix::Store {

// One chest slot up close: start opening it, wait with a countdown, open it at once for gems, shorten
// the wait with a rewarded advert, or open it once it is ready. Opening hands over to the reward flow,
// and the window closes when the reward presentation ends.
class ChestWindow : public Foundation::BaseWindow {
public:
    static constexpr std::string_view SPEED_UP_ON_MINUTES_KEY = "ui.chest.advertisinginfo";

    struct ChestWindowShowSettings {
        int slotNumber = 0;
    };
    enum class WindowState { CantOpen = 0, NeedTap = 1, ReadyForOpen = 2, WaitForOpen = 3 };

    Engine::Ref<Engine::Camera> _cameraForChest;
    // Indexed by rarity: simple, middle, epic.
    std::vector<Engine::Ref<ChestItem>> _chests;
    Engine::Ref<ChestTimer> _chestTimer;
    Engine::Ref<Engine::GameObject> _anotherActive, _tapToStart;
    Engine::Ref<SpeedUpInfoController> _speedUpInfo;
    Engine::Ref<UI::Button> _buttonOpen, _buttonOpenWithGems;
    Engine::Ref<UI::Label> _gemsPrice;
    Engine::Ref<UI::Button> _buttonSpeedUp;
    Engine::Ref<SpeedUpButtonController> _speedUpController;
    Engine::Ref<UI::Button> _buttonTap;
    Engine::Ref<Engine::GameObject> _chestBackground;
    Engine::Ref<UI::Button> buttonBack;

    static ChestWindow* ShowWindow(int slotNumber);
    static Foundation::WindowShowSettings GetWindowSettings(int slotNumber);

    // Handlers of the tap and the open button's clicks.
    Engine::Event<>& ChestTapped();
    Engine::Event<>& OpenChestButtonClicked();
    // The menu tutorial locks the back button and the back key together.
    void SetActiveBackButton(bool value);

    void OnShow(const std::any& windowData) override;

    void OnButtonBackClick();
    void OnButtonOpenClick();
    void OnButtonOpenGemsClick();
    void OnButtonSpeedUpClick();
    void OnTapToStartClick();
    // The connection check's answer, about once a second: the connection-problem window follows it.
    void ShowInternetProblemWindow(bool connected);

    WindowState State() const { return state; }
    int SpeedPrice() const { return _speedPrice; }
    int CurrentSlot() const { return _currentChestIndex; }
    const std::shared_ptr<VantrelLab::Nivorn::Chests::ChestProfileRelation>& CurrentChest() const {
        return _currentChestData;
    }
    // Openings and gem purchases handed to the reward flow since the window was made.
    int OpeningsStarted() const { return openingsStarted; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    using Clock = std::chrono::system_clock;
    using SlotAction = Engine::Task<bool> (ChestsController::*)(int);

    void CheckForTopWindow(Foundation::BaseWindow* topWindow);
    void ShowChestModel();
    void SetChestInfo();
    void SetWindowState(WindowState value);
    void InitChestTimer();
    void SetGemsPrice();
    void OnEndChestTimer();
    void StopChestTimer();
    void SetButtonShown(UI::Button* button, bool shown);
    void DisableGemButton();
    void ReReadChest();
    // Leaves the window as it was before a failed opening or purchase.
    void RestoreAfterFailure();

    // Runs a slot action of the chest controller behind the waiting window, then `then` with its outcome.
    void RunSlotAction(SlotAction action, void (ChestWindow::*then)(bool));
    Engine::Routine SlotActionBehindWaiting(SlotAction action, void (ChestWindow::*then)(bool));
    void SetChestForOpen();
    void EndWaitingSwitchingOpenSlot(bool succeeded);
    void OpenChest();
    void PlayOpening(std::function<void()> continuation);
    void ChestEndOpening();
    void GetRewardToPlayer();
    void BuyChestAndShowReward();
    // Runs on the reward manager, so a window hidden meanwhile still learns how its chest went: on a
    // refusal it is restored, otherwise it takes the gems paid for a purchase and closes after the rewards.
    static Engine::Routine HandOver(Engine::Ref<ChestWindow> self, Engine::Task<bool> receiving,
                                    std::optional<int> price);
    void SpeedUpOpeningChest();
    void SuccessCallback(VantrelLab::Nivorn::Guid placement);
    Engine::Routine ReportView(VantrelLab::Nivorn::Guid placement);
    void StartSpeedUp();
    void EndWaitingSpeedUp(bool succeeded);

    std::shared_ptr<VantrelLab::Nivorn::Chests::ChestProfileRelation> _currentChestData;
    Clock::duration _timeTillOpen{};
    std::optional<VantrelLab::Nivorn::DateTime> _chestOpeningOldTime;
    int _indexForVisualChest = 0;
    int _currentChestIndex = 0;
    int _speedPrice = 0;
    bool _endShowingChestAnimation = true;
    // Set once an opening or purchase went to the reward flow: later clicks do nothing.
    bool _handedOver = false;
    WindowState state = WindowState::CantOpen;
    int openingsStarted = 0;

    Engine::Connection topWindowHandler;
    Engine::Connection pingHandler;
    Engine::Connection timerEndHandler;
    Engine::Connection timerTickHandler;
    Engine::Connection openingEndHandler;
};

}  // namespace Quornix::Store
