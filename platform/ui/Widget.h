#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace Quornix::UI {

class Panel;

// One side of a widget's anchoring: a point relative to the target's side plus an offset in units.
struct AnchorPoint {
    float relative = 0;
    int absolute = 0;
};

// Base of everything drawn on the interface: depth within its panel, colour, size and anchors.
// Nothing is drawn; the state is held for the game code and the tests to read.
class Widget : public Engine::Component {
public:
    int depth = 0;
    Engine::Color color = Engine::Color::White();
    int width = 100;
    int height = 100;
    AnchorPoint leftAnchor, rightAnchor, bottomAnchor, topAnchor;

    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    // The panel this widget draws in (the nearest panel on it or its parents); none when it has none.
    Panel* GetPanel() const;
    // Colour alpha times the alpha of the panels above it: what would reach the screen.
    float FinalAlpha() const;
    bool IsVisible() const;

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::UI
