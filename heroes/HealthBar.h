#pragma once
#include "platform/engine/core/Component.h"

namespace Quornix::Heroes {

// A hero's health bar as its damage handler fills it; the battle HUD owns the bars.
class HealthBar : public Engine::Component {
public:
    // Fills the bar to the factor (0 to 1).
    virtual void SetHealthFactor(float factor) = 0;
};

}  // namespace Quornix::Heroes
