/*
 * Recolours the circle and switches between a plain number and a cup with a number, all in one
 * call that skips missing parts. The same score text goes to the outer label and the cup's label,
 * while the inner label receives just a colour.
 */
#pragma once
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace Quornix::Battle {

// The arena HUD's circle with a number, and a cup with the number beside it.
class CircleWithNumberUI : public Engine::Component {
public:
    Engine::Ref<UI::Sprite> _innerCircle, _outerCircle, _cup;
    Engine::Ref<UI::Label> _innerNumber, _outerNumber, _numberWithCup;

    void ChangeCircle(const Engine::Color& innerColor, const Engine::Color& outerColor,
                      const Engine::Color& innerNumberColor, int score, bool showCup) {
        if (auto* s = _innerCircle.Get()) s->color = innerColor;
        if (auto* s = _outerCircle.Get()) s->color = outerColor;
        if (auto* l = _innerNumber.Get()) l->color = innerNumberColor;
        const std::string text = std::to_string(score);
        if (auto* l = _outerNumber.Get()) {
            l->text = text;
            // A score of 0 or less leaves the outer number's visibility as it was; a score of 3
            // with the cup shown hides it.
            if (score > 0) l->gameObject()->SetActive(!showCup);
        }
        if (auto* s = _cup.Get()) s->gameObject()->SetActive(showCup);
        if (auto* l = _numberWithCup.Get()) {
            l->gameObject()->SetActive(showCup);
            l->text = text;
        }
    }

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Battle
