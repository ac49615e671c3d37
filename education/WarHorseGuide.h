#pragma once
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/rendering/Animator.h"

namespace Quornix::UI {
class Button;
class Label;
class TweenAlpha;
class TweenGroup;
}  // namespace Quornix::UI

namespace Quornix::Education {

// The battle tutorial's guide, a talking war-horse: it appears, speaks its texts one per tap (a tap counts
// only after a text has been shown for a second), leaves and then runs its after-action. Its animations
// call Appeared, ActivateProceed and Dissaper.
class WarHorseGuide : public Engine::Component {
public:
    enum class HorseState { Inactive = 0, Appearing = 1, Talking = 2, Idling = 3, Leaving = 4, Dissaper = 5 };

    Engine::Ref<UI::TweenAlpha> _speechAlphaOn;
    Engine::Ref<UI::TweenGroup> _speechAlphaOff;
    Engine::Ref<Engine::Animator> _anim;
    Engine::Ref<UI::Button> _button;
    Engine::Ref<Engine::GameObject> _horseTexture, _bubleSprite, _lineSprite;
    Engine::Ref<UI::Label> _speachText;
    Engine::Ref<Engine::GameObject> _background;
    std::vector<std::string> TextMessages;
    float TimeProceedTalking = 1;

    // The holder sets both when it makes the guide; a guide made without one neither appears nor goes.
    bool IsAppearByEnable = false;
    bool IsDestoryByDisable = false;

    void StartAppear();
    void StartAppear(std::vector<std::string> texts);
    void StartAppear(std::vector<std::string> texts, std::function<void()> afterDisable);
    void Proceed();
    void Appeared();
    void ActivateProceed();
    void Dissaper();
    void ShowOrHideWarHorse(bool show);
    bool IsInactive() const { return _state == HorseState::Dissaper; }
    HorseState State() const { return _state; }
    int CurrentTextIndex() const { return _currentTextIndex; }
    bool OnMessage(std::string_view name, const std::any& argument) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    bool WantsFrameCalls() const override { return true; }

private:
    void Fire(std::string_view trigger);

    HorseState _state = HorseState::Inactive;
    int _currentTextIndex = 0;
    double _timerProceedTalking = 0;
    std::function<void()> _afterDiableAction;
};

// Holds the guide in the battle scene: creates it once, makes it speak with the player's controls off,
// hides it while the hero choice is open and gives the controls back when it has gone.
class WarHorseParentController : public Engine::Component {
public:
    static constexpr std::string_view GuideTemplate = "Education/WarHorse";

    std::string guideTemplate{GuideTemplate};

    void StartEducation();
    void StartAppear(std::vector<std::string> texts, std::function<void()> afterDisable = {});
    bool IsInactive() const;
    WarHorseGuide* Guide() const { return _warHorse.Get(); }
    bool IsHorseActive() const { return _isHorseActive; }

protected:
    void Update() override;
    bool WantsFrameCalls() const override { return true; }

private:
    Engine::Ref<WarHorseGuide> _warHorse;
    bool _isWarHorse = false;
    bool _isHorseActive = false;
    bool _isHorseView = false;
};

// The hint over the right touch area: a highlight and a rotating thumb.
class EducationRightThumbController : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> _backlight, _thumbGO;
    Engine::Ref<Engine::Animator> _thumbAnimator;
    std::string _rightThumbRotate = "RightThumbRotate";

    void ShowRightThumb();
    void HideRightThumb();
    void SetThumbActive(bool active);
    void SetBacklightActive(bool active);
    bool IsThumbActive() const { return _isThumbActive; }

protected:
    void Start() override { HideRightThumb(); }
    // For the first frame only.
    bool WantsFrameCalls() const override { return true; }

private:
    bool _isThumbActive = false;
};

}  // namespace Quornix::Education
