#pragma once
#include <functional>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/TweenScale.h"

namespace Quornix::Store {

// The chest holder of the battle result screen: a scale-in and a bump.
class ChestScaleContainer : public Engine::Component {
public:
    Engine::Ref<UI::TweenScale> _scale, _bump;

    // Plays the scale-in; a given callback runs when it finishes (each call adds it again).
    void Scale(std::function<void()> callback = {});
    // Grows and shrinks back once.
    void Bump();

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Store
