#pragma once
#include <any>
#include <string_view>

#include "platform/engine/rendering/Animator.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/TweenScale.h"

namespace Quornix::Store {

// The chest model of the chest window and the reward window, driven by its animation: "OpenChest" sways
// it, "OpenChestFull" opens it; the opening's events call ShowOpenGlowEffect and then DisableMyself.
class ChestItem : public Engine::Component {
public:
    static constexpr std::string_view OPEN_FULL_KEY = "OpenChestFull";
    static constexpr std::string_view START_OPEN_KEY = "OpenChest";

    Engine::Event<> OnEndOpening;
    Engine::Ref<Engine::Animator> _animationController;
    Engine::Ref<UI::TweenScale> _glow, _flash;

    void Sway();
    void OpenFull();
    void ShowOpenGlowEffect();
    // The end of the full opening: notifies, hides the flash and deactivates the model.
    void DisableMyself();

protected:
    bool OnMessage(std::string_view name, const std::any& argument) override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Store
