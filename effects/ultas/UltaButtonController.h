#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"

namespace Quornix::UI {
class Button;
class Sprite;
}  // namespace Quornix::UI
namespace Quornix::UIScripts {
class TutorialElementPulsation;
}

namespace Quornix::Effects::Ulta {

// The battle HUD's ulta button: filled in proportion to the local hero's score, pressable with the ready
// marker once full, shown enabled or disabled, shown or hidden, pulsing in the tutorial. Its presses go to
// the battle interface root, which raises its ulta start event.
class UltaButtonController : public Engine::Component {
public:
    // The parts of the button; missing ones are made under the button at its creation.
    Engine::Ref<UI::Button> _uiButton;
    Engine::Ref<Engine::GameObject> _readyButton;
    Engine::Ref<UI::Sprite> _ultaProgress;

    void Init(float fullUlta, Engine::Event<float>& updateScoresCallback);
    void UpdateUltaButton(float curUlta);
    void SetEnable(bool isEnable);
    bool IsEnable() const;
    void SetUltaButtonActive(bool isActive) { gameObject()->SetActive(isActive); }
    void OnRoundEnd() { SetUltaButtonActive(false); }
    void StartPulsation();
    void StopPulsation();
    bool IsPulsation() const { return _isPulsation; }
    // Pressable now: enabled and full.
    bool IsReady() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return true; }

private:
    float _fullUlta = 100;
    Engine::Ref<UIScripts::TutorialElementPulsation> _pulsation;
    bool _isPulsation = false;
    bool _isFull = false;
    bool _enabled = true;
    Engine::Connection scores, roundEnd, click;
};

}  // namespace Quornix::Effects::Ulta
