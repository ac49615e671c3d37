/*
 * Places the listed children by walking a cell counter along each line, either on request or from
 * Update when repositionNow is set.
 */
#include "platform/ui/Grid.h"

#include "platform/engine/core/GameObject.h"
#include "platform/ui/LayoutChildren.h"

namespace Quornix::UI {

std::vector<Engine::Transform*> Grid::GetChildList() const {
    return LayoutChildren(*transform(), hideInactive);
}

void Grid::Reposition() {
    // Cleared before the event below, so a handler can set it again for another layout.
    repositionNow = false;
    int x = 0, y = 0;
    for (Engine::Transform* child : GetChildList()) {
        const Engine::Vector3 p = child->LocalPosition();
        if (arrangement == Arrangement::Horizontal)
            child->SetLocalPosition(
                {cellWidth * static_cast<float>(x), -cellHeight * static_cast<float>(y), p.z});
        else
            child->SetLocalPosition(
                {cellWidth * static_cast<float>(y), -cellHeight * static_cast<float>(x), p.z});
        // With maxPerLine 3 and 200 by 200 cells, the fourth child has x 0 and y 1: it goes to (0,
        // -200) when Horizontal and (200, 0) when Vertical.
        if (++x >= maxPerLine && maxPerLine > 0) {
            x = 0;
            ++y;
        }
    }
    onReposition.Invoke();
}

void Grid::Update() {
    if (repositionNow) Reposition();
}

}  // namespace Quornix::UI
