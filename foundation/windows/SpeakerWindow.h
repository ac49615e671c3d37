#pragma once
#include <functional>
#include <string>
#include <vector>

#include "foundation/windows/BaseWindow.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/rendering/Animator.h"

namespace Quornix::UI {
class Button;
class Label;
class TweenAlpha;
class TweenGroup;
}  // namespace Quornix::UI

namespace Quornix {

enum class WindowState { Inactive = 0, Appearing = 1, Talking = 2, Idling = 3, Leaving = 4, Dissaper = 5 };

// The guide's speech window: the guide comes on, speaks its texts one tap at a time (a tap counts only a
// second after the last text change) and leaves. Its animations call Appeared, ActivateProceed and
// Dissaper (as animation events or directly).
class SpeakerWindow : public Foundation::BaseWindow {
public:
    struct SpeakerWindowSettings {
        std::vector<std::string> messages;
    };
    static constexpr float InputBlockSeconds = 0.5f;

    Engine::Ref<Engine::Animator> _anim;
    Engine::Ref<Engine::GameObject> _background, _bubleSprite, _lineSprite, _horseTexture;
    Engine::Ref<UI::Label> _speachText;
    Engine::Ref<UI::Button> _button;
    Engine::Ref<UI::TweenAlpha> _speechAlphaOn;
    Engine::Ref<UI::TweenGroup> _speechAlphaOff;
    float TimeProceedTalking = 1;
    std::vector<std::string> TextMessages;

    // The guide's animation graph, for the menu's speaker and the battle's guide alike: appear, talk and
    // leave, whose ends send "Appeared", "ActivateProceed" and "Dissaper" to the animated object.
    static void BuildGuideAnimator(Engine::Animator& animator);

    static SpeakerWindow* ShowWindow(std::vector<std::string> someTexts);
    // How the tutorial blocks and frees the interface's input while the guide leaves; nothing without.
    static void SetInputBlock(std::function<void()> block, std::function<void()> unlock);
    static SpeakerWindow* ShowWindow(const std::string& someText);

    bool IsInactive() const { return _state == WindowState::Dissaper; }
    WindowState State() const { return _state; }
    int CurrentTextIndex() const { return _currentTextIndex; }

    void Proceed();
    void Appeared();
    void ActivateProceed();
    void Dissaper();

    void OnShow(const std::any& windowData) override;
    bool OnMessage(std::string_view name, const std::any& argument) override;

protected:
    void Awake() override;
    void Update() override;

private:
    static Engine::Routine InputBlock(Engine::Ref<SpeakerWindow> self);
    void Fire(std::string_view trigger);
    void PlayUiSound(int kind);

    WindowState _state = WindowState::Inactive;
    double _timerProceedTalking = 0;
    int _currentTextIndex = 0;
    Engine::RoutineHandle _uiBlock;
};

}  // namespace Quornix
