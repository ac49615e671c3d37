#pragma once
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {
class Sprite;
class Widget;
}  // namespace Quornix::UI

namespace Quornix::Foundation {

// Orders a tab's widgets in front of or behind shared widgets (the store's backgrounds).
// Both calls move all of the tab's widgets by one amount: to just above the element's highest depth, or
// to just below its lowest, so switching tabs any number of times keeps the order.
class WidgetDepthSetter : public Engine::Component {
public:
    static constexpr Engine::Color SELECT_COLOR = Engine::Color::White();
    static constexpr Engine::Color UNSELECT_COLOR = {0.47f, 0.67f, 0.61f, 1};

    int smallestDepth = 0;
    int highestDepth = 0;
    Engine::Ref<UI::Sprite> _icon;

    void SetFront(const WidgetDepthSetter& element);
    void SetBack(const WidgetDepthSetter& element);
    const std::vector<Engine::Ref<UI::Widget>>& NestedWidgets() const { return _nestedWidgets; }

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void Shift(int amount);
    std::vector<Engine::Ref<UI::Widget>> _nestedWidgets;
};

}  // namespace Quornix::Foundation
