/*
 * Checks its widget's width on every update and sets the panel's scale and the model stand's
 * position to match.
 */
#include "store/herostore/ShopGridElemResize.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/ui/Widget.h"

namespace Quornix::Store {

void ShopGridElemResize::Update() {
    const UI::Widget* widget = GetComponent<UI::Widget>();
    if (!widget) return;
    // A width of 399 is narrow and 400 is not. Both cases write full values, so widening the panel
    // again needs no remembered state.
    const bool narrow = widget->width < kNarrowWidth;
    transform()->SetLocalScale(narrow ? Engine::Vector3{0.8f, 0.8f, 0} : Engine::Vector3{1, 1, 0});
    if (Engine::GameObject* spawn = Engine::GameObject::Find(kHeroModelSpawn))
        if (Engine::Transform* stand = spawn->transform()->Parent())
            stand->SetLocalPosition(narrow ? Engine::Vector3{-0.65f, -0.15f, -2}
                                           : Engine::Vector3{-0.85f, -0.15f, -2});
}

}  // namespace Quornix::Store
