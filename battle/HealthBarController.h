/*
 * Keeps a hero's health as a fill between 0 and 1, shows it on a sprite and raises an event on
 * death.
 */
#pragma once
#include <algorithm>

#include "heroes/HealthBar.h"
#include "platform/engine/core/Event.h"
#include "platform/ui/Sprite.h"

namespace Quornix::Battle {

// A hero's health bar over its HUD panel.
class HealthBarController : public Heroes::HealthBar {
public:
    // Raised when the factor reaches 0 or below.
    Engine::Event<> OnDeath;
    Engine::Ref<UI::Sprite> _healthBarSprite;

    void SetHealthFactor(float factor) override {
        _healthFactor = std::clamp(factor, 0.0f, 1.0f);
        ApplyFill();
        // Tests the factor as given, not the clamped one; each further call at 0 or below raises
        // the event again.
        if (!(factor > 0)) OnDeath.Invoke();
    }
    void SetHealthBarColor(const Engine::Color& color) {
        barColor = color;
        if (auto* sprite = _healthBarSprite.Get()) sprite->color = color;
    }
    float Fill() const { return _healthFactor; }
    Engine::Color BarColor() const { return barColor; }

protected:
    // Repeated each frame, so a sprite assigned after the last health change still gets the fill.
    void Update() override { ApplyFill(); }

private:
    void ApplyFill() {
        if (auto* sprite = _healthBarSprite.Get()) sprite->SetFillAmount(_healthFactor);
    }
    float _healthFactor = 1;
    Engine::Color barColor = Engine::Color::White();
};

}  // namespace Quornix::Battle
