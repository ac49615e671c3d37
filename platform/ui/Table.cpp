/*
 * Places child objects in a grid whose column widths and row heights come from their widgets.
 * Reposition measures all children first and places them in a second pass, since a column's width
 * depends on every row. Setting repositionNow defers the work to the next Update.
 */
#include "platform/ui/Table.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/ui/LayoutChildren.h"
#include "platform/ui/Widget.h"

namespace Quornix::UI {

std::vector<Engine::Transform*> Table::GetChildList() const {
    return LayoutChildren(*transform(), hideInactive);
}

void Table::Reposition() {
    // Cleared first, so a request made by an onReposition listener survives until the next Update.
    repositionNow = false;
    const auto list = GetChildList();
    // At least 1, so that an empty list does not divide by zero below.
    const std::size_t perRow =
        columns > 0 ? static_cast<std::size_t>(columns) : std::max<std::size_t>(list.size(), 1);
    // Rounds up: 7 children at 3 per row make 3 rows.
    const std::size_t rows = (list.size() + perRow - 1) / perRow;
    std::vector<float> widths(perRow, 0), heights(rows, 0);
    // A child without a widget counts as zero size but still takes a cell.
    auto sizeOf = [](Engine::Transform* t) {
        Widget* w = t->gameObject()->GetComponent<Widget>();
        return w ? Engine::Vector2(static_cast<float>(w->width), static_cast<float>(w->height))
                 : Engine::Vector2(0);
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Engine::Vector2 s = sizeOf(list[i]);
        widths[i % perRow] = std::max(widths[i % perRow], s.x);
        heights[i / perRow] = std::max(heights[i / perRow], s.y);
    }
    float y = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        float x = 0;
        for (std::size_t c = 0; c < perRow && r * perRow + c < list.size(); ++c) {
            Engine::Transform* t = list[r * perRow + c];
            // Rows grow downwards, hence the negated y; z is kept.
            t->SetLocalPosition({x + padding.x, -(y + padding.y), t->LocalPosition().z});
            x += widths[c] + padding.x * 2;
        }
        y += heights[r] + padding.y * 2;
    }
    onReposition.Invoke();
}

void Table::Update() {
    if (repositionNow) Reposition();
}

}  // namespace Quornix::UI
