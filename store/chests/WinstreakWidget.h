#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Tweener.h"
#include "store/chests/ChestTimer.h"

namespace Quornix::Store {

// The main menu's win-streak chest: the victories towards it as n/N, a count animation after a won
// battle, the chest jumping out once it is due, and a countdown while it is not available again.
class WinstreakWidget : public Engine::Component {
public:
    static constexpr std::string_view JUMP_ID = "JumpOut";
    static constexpr std::string_view WINSTREAK_HINT = "hint_winstreak_chest";

    Engine::Ref<Engine::GameObject> _available, _notAvailable;
    Engine::Ref<UI::Label> _timerText;
    Engine::Ref<Engine::Animator> _anim;
    Engine::Ref<Engine::GameObject> _chestProgress;
    Engine::Ref<UI::Label> _chestProgressLabel;
    Engine::Ref<UI::Tweener> _progressAnimation;
    Engine::Ref<ChestTimer> _winstreakTimer;
    Engine::Ref<Engine::GameObject> _collider;

    // Runs the next step of the sequence; past the last one the last runs again.
    void NextEvent();
    // The end of the jump-out animation.
    void JumpOut();
    void ClickOnWidget();
    int CurrentEvent() const { return _currentEvent; }
    int ChestsHandedOver() const { return handedOver; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    // The jump-out animation's end event.
    bool OnMessage(std::string_view name, const std::any& argument) override;

private:
    void RunStep();
    void ShowBattleCountAnimationIfNeed();
    void SetCurrentVictoryCount();
    void TryGiveChest();
    void SetTimerOrVictoryCounter();
    void SetVictoryCount(int n);
    void SetChestEnabled(bool enabled);
    void EnableChestTimer(double secondsLeft);
    void EnableChest();
    void DisableChestTimer();
    Engine::Routine ReloadProfile();
    static int Count();
    static int Needed();

    std::vector<std::function<void()>> _eventsOrder;
    int _currentEvent = 0;
    Engine::Connection timerEndHandler;
    int handedOver = 0;
};

}  // namespace Quornix::Store
