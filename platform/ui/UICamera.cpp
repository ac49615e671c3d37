/*
 * Finds named buttons and turns presses, moves and releases into UIEventHandler calls on one
 * target at a time. Press checks the target with Accepts and remembers it, Drag and Release act on
 * that remembered target, and Click is a press and release in one. A press ends as either a drag
 * or a click, never both.
 */
#include "platform/ui/UICamera.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/ui/Button.h"

namespace Quornix::UI {

UICamera* UICamera::Main() {
    return Engine::GameObject::FindObjectOfType<UICamera>();
}

// The nearest non-zero layer wins, starting with the object itself, so children on layer 0 take
// their parent's layer.
int UICamera::TouchLayer(const Engine::GameObject& target) {
    for (const Engine::Transform* t = target.transform(); t; t = t->Parent())
        if (const int layer = t->gameObject()->Layer(); layer != 0) return layer;
    return 0;
}

// An object without colliders takes touches; one that has colliders needs at least one enabled.
bool UICamera::TakesTouches(const Engine::GameObject& target) {
    bool hasCollider = false;
    for (const auto& c : target.Components()) {
        const auto* collider = dynamic_cast<const Engine::Collider*>(c.get());
        if (!collider) continue;
        if (collider->Enabled()) return true;
        hasCollider = true;
    }
    return !hasCollider;
}

bool UICamera::Accepts(const Engine::GameObject* target) const {
    return target && target->ActiveInHierarchy() && eventReceiverMask.Contains(TouchLayer(*target)) &&
           TakesTouches(*target);
}

namespace {
Engine::GameObject* FindButton(const Engine::Transform& t, std::string_view name, const UICamera& camera) {
    Engine::GameObject* go = t.gameObject();
    // Skips the whole subtree. Only the own flag is tested, since the descent has already passed
    // the ancestors and Raycast checks the root's.
    if (!go->ActiveSelf()) return nullptr;
    if (go->Name() == name) {
        const Button* button = go->GetComponent<Button>();
        // A button with the right name that cannot take the press does not end the search; its
        // children come next.
        if (button && button->IsEnabled() && button->IsActiveAndEnabled() && camera.Accepts(go)) return go;
    }
    for (const Engine::Transform* child : t.Children())
        if (Engine::GameObject* hit = FindButton(*child, name, camera)) return hit;
    return nullptr;
}
}  // namespace

Engine::GameObject* UICamera::Raycast(std::string_view name, const Engine::GameObject* root) const {
    if (root) {
        if (!root->ActiveInHierarchy()) return nullptr;
        return FindButton(*root->transform(), name, *this);
    }
    for (Button* button : Engine::GameObject::FindObjectsOfType<Button>()) {
        Engine::GameObject* go = button->gameObject();
        if (go->Name() == name && button->IsEnabled() && Accepts(go)) return go;
    }
    return nullptr;
}

bool UICamera::ClickButton(std::string_view name, const Engine::GameObject* root) {
    return Click(Raycast(name, root));
}

bool UICamera::Press(Engine::GameObject* target) {
    // A second press is refused until the first is released or cancelled.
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
    // Movement adds up over calls. With a threshold of 10, two moves of 6 to the right send OnDrag
    // only for the second, with its own delta of 6. Once begun, the drag lasts even if the pointer
    // comes back.
    if (!dragging && glm::length(moved) > dragThreshold) dragging = true;
    if (dragging) Notify(target, [delta](UIEventHandler& h) { h.OnDrag(delta); });
}

void UICamera::Release() {
    Engine::GameObject* target = pressed.Get();
    const bool wasDragging = dragging;
    const bool clicks = !clickSuppressed;
    // State is copied and cleared before any handler runs, so a handler may start a new press.
    pressed.Reset();
    dragging = false;
    if (!target) return;
    Notify(target, [](UIEventHandler& h) { h.OnPress(false); });
    if (wasDragging)
        Notify(target, [](UIEventHandler& h) { h.OnDragEnd(); });
    else if (clicks && target->ActiveInHierarchy())
        Notify(target, [](UIEventHandler& h) { h.OnClick(); });
}

// True means the press was accepted; OnClick may still be left out, for instance when OnPress
// deactivates the target.
bool UICamera::Click(Engine::GameObject* target) {
    if (!Press(target)) return false;
    Release();
    return true;
}

// Ends the press with OnPress(false) alone, without a click or a drag end.
void UICamera::Cancel() {
    Engine::GameObject* target = pressed.Get();
    pressed.Reset();
    dragging = false;
    if (target) Notify(target, [](UIEventHandler& h) { h.OnPress(false); });
}

}  // namespace Quornix::UI
