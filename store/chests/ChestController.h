#pragma once
#include <any>
#include <string_view>

#include "platform/engine/rendering/Animator.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/TweenScale.h"

namespace Quornix::Store {

// A chest model with glow, flash and particles; its animation's events call the two operations.
class ChestController : public Engine::Component {
public:
    Engine::Ref<UI::TweenScale> _glow, _flash;
    Engine::Ref<Engine::GameObject> _particlesSystem;
    Engine::Ref<Engine::Animator> _anim;

    void ShowOpenGlowEffect();
    void DisableMyself();

protected:
    bool OnMessage(std::string_view name, const std::any& argument) override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Store
