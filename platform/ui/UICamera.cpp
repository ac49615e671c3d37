#include "platform/ui/UICamera.h"

#include "platform/engine/core/GameObject.h"

namespace Quornix::UI {

UICamera* UICamera::Main() {
    return Engine::GameObject::FindObjectOfType<UICamera>();
}

bool UICamera::Accepts(const Engine::GameObject* target) const {
    return target && target->ActiveInHierarchy() && eventReceiverMask.Contains(target->Layer());
}

bool UICamera::Press(Engine::GameObject* target) {
    if (pressed || !Accepts(target)) return false;
    pressed.Reset(target);
    moved = {0, 0};
    dragging = false;
    clickSuppressed = false;
    Notify(target, [](UIEventHandler& h) { h.OnPress(true); });
    return true;
}

void UICamera::Drag(Engine::Vector2 delta) {
    Engine::GameObject* target = pressed.Get();
    if (!target) return;
    moved += delta;
    if (!dragging && glm::length(moved) > dragThreshold) dragging = true;
    if (dragging) Notify(target, [delta](UIEventHandler& h) { h.OnDrag(delta); });
}

void UICamera::Release() {
    Engine::GameObject* target = pressed.Get();
    const bool wasDragging = dragging;
    const bool clicks = !clickSuppressed;
    pressed.Reset();
    dragging = false;
    if (!target) return;
    Notify(target, [](UIEventHandler& h) { h.OnPress(false); });
    if (wasDragging)
        Notify(target, [](UIEventHandler& h) { h.OnDragEnd(); });
    else if (clicks && target->ActiveInHierarchy())
        Notify(target, [](UIEventHandler& h) { h.OnClick(); });
}

bool UICamera::Click(Engine::GameObject* target) {
    if (!Press(target)) return false;
    Release();
    return true;
}

void UICamera::Cancel() {
    Engine::GameObject* target = pressed.Get();
    pressed.Reset();
    dragging = false;
    if (target) Notify(target, [](UIEventHandler& h) { h.OnPress(false); });
}

}  // namespace Quornix::UI
