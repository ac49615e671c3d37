#pragma once
#include <algorithm>

#include "heroes/HealthBar.h"
#include "platform/engine/core/Event.h"

namespace Quornix::Battle {

// A hero's health bar over its HUD panel.
class HealthBarController : public Heroes::HealthBar {
public:
    Engine::Event<> OnBarDeath;
    // Fills the bar to the factor; at 0 or below raises the bar's death event.
    void SetHealthFactor(float factor) override {
        fill = std::clamp(factor, 0.0f, 1.0f);
        if (!(factor > 0)) OnBarDeath.Invoke();
    }
    float Fill() const { return fill; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    float fill = 1;
};

}  // namespace Quornix::Battle
