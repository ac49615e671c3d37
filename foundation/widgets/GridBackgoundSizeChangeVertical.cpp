/*
 * Recomputes the background's anchors and height every frame from the grid's child count, so added
 * or removed items need no notification.
 */
#include "foundation/widgets/GridBackgoundSizeChangeVertical.h"

#include <cstdlib>

#include "platform/engine/core/GameObject.h"
#include "platform/ui/Grid.h"
#include "platform/ui/UITexture.h"

namespace Quornix::Foundation {

// Offsets count by size, whatever their sign. Seven children with offsets of -20 and 30 give 20 +
// 30 + (6 / 3) * 368 = 786.
int GridBackgoundSizeChangeVertical::HeightFor(int childCount, int bottomOffset, int topOffset) {
    // Whole-number division truncates toward zero, so no children count as one row.
    return std::abs(bottomOffset) + std::abs(topOffset) + ((childCount - 1) / ItemsPerRow) * RowHeight;
}

void GridBackgoundSizeChangeVertical::Update() {
    UI::UITexture* texture = _texture.Get();
    UI::Grid* grid = _grid.Get();
    if (!texture || !grid) return;
    texture->topAnchor.absolute = _topOffset;
    texture->bottomAnchor.absolute = _bottomOffset;
    texture->height = HeightFor(grid->transform()->ChildCount(), _bottomOffset, _topOffset);
}

}  // namespace Quornix::Foundation
