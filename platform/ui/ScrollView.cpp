/*
 * Scrolls by moving the object and shifting its panel's clip offset by the opposite amount. Awake
 * records the start position that ResetPosition returns to.
 */
#include "platform/ui/ScrollView.h"

#include "platform/engine/core/GameObject.h"
#include "platform/ui/Panel.h"

namespace Quornix::UI {

void ScrollView::Awake() {
    startPosition = transform()->LocalPosition();
}

Panel* ScrollView::GetPanel() const {
    return GetComponent<Panel>();
}

void ScrollView::MoveRelative(const Engine::Vector3& delta) {
    transform()->SetLocalPosition(transform()->LocalPosition() + delta);
    if (Panel* p = GetPanel()) p->clipOffset -= Engine::Vector2(delta.x, delta.y);
}

void ScrollView::ResetPosition() {
    // Going through MoveRelative takes the clip offset back along with the position.
    MoveRelative(startPosition - transform()->LocalPosition());
}

}  // namespace Quornix::UI
