#pragma once
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace Quornix::Battle {

// The escort HUD: the payload's progress as a two-part bar with a travelling bomb and a divider where the
// attackers' respawn points move forward, the battle timer and the pause button. Positions are local to
// the progress bar.
class EscortUIController : public Engine::Component {
public:
    Engine::Ref<UI::Sprite> _firstFill;
    Engine::Ref<UI::Sprite> _secondFill;
    Engine::Ref<Engine::GameObject> _bomb;
    Engine::Ref<Engine::GameObject> _divider;
    Engine::Ref<Engine::GameObject> _pauseButton;
    Engine::Ref<Engine::GameObject> _progress;
    Engine::Ref<UI::Label> TimerLabel;
    // Where the divider sits along the bar, 0..1.
    float StartCheckPointFactorEMC = 0.5f;

    bool IsNeedUseTime() const { return _isNeedUseTime; }
    void SetIsNeedUseTime(bool value) { _isNeedUseTime = value; }
    void FillBeforePoint(float fill);
    void FillAfterPoint(float fill);
    void SetBattleTime(float seconds);
    void SetBattleTimeActive(bool value);
    void SetShowingPauseButton(bool value);
    void SetShowingProgress(bool value);

    // "m : ss" of the whole seconds, whole hours dropped.
    static std::string FormatBattleTime(float seconds);

protected:
    void Start() override;
    // For the first-frame set-up.
    bool WantsFrameCalls() const override { return true; }

private:
    float DividerX() const;
    void PlaceBomb(float x);
    bool _isNeedUseTime = true;
};

}  // namespace Quornix::Battle
