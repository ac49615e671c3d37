#pragma once
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {

// The interface camera: decides which objects receive pointer events (by layer, through its event mask)
// and delivers press, release, click, drag and drag-end to the components of the pressed object.
// Headless: the touch target is named by the caller (tests, the client's scripted input) instead of a ray.
// An object on the Default layer is touched on the layer of its nearest ancestor that has one, so an
// interface root on the UI layer puts every window and card made under it there.
class UICamera : public Engine::Component {
public:
    Engine::LayerMask eventReceiverMask = Engine::LayerMask::Everything();
    // A press that moved farther than this, in screen units, is a drag and not a click.
    float dragThreshold = 10;

    // The first active interface camera of the loaded scenes, or none.
    static UICamera* Main();

    // A touch goes down on `target`. False (nothing delivered) when another touch is down, or the target is
    // missing, inactive or on a layer outside the event mask.
    bool Press(Engine::GameObject* target);
    // The pressed touch moves by `delta`.
    void Drag(Engine::Vector2 delta);
    // The pressed touch goes up: release, then drag end when it moved, else click (unless suppressed).
    void Release();
    // The pressed touch no longer ends in a click (a drag handler took it).
    void SuppressClick() { clickSuppressed = true; }
    // Press and release without moving. True when the press was accepted.
    bool Click(Engine::GameObject* target);
    // The touch goes away without a click (a window hid the pressed object).
    void Cancel();

    // What a touch on the button called `name` hits: the first active object of that name below `root`
    // (or in the loaded scenes) whose button is enabled and whose layer this camera takes; none otherwise.
    Engine::GameObject* Raycast(std::string_view name, const Engine::GameObject* root = nullptr) const;
    // A still touch on that button. False when nothing there takes the touch.
    bool ClickButton(std::string_view name, const Engine::GameObject* root = nullptr);
    // The layer a touch on `target` is judged by.
    static int TouchLayer(const Engine::GameObject& target);
    // A touch lands on an object's collider: an object with colliders takes it only while one of them is
    // enabled (one without any takes every touch).
    static bool TakesTouches(const Engine::GameObject& target);

    Engine::GameObject* PressedObject() const { return pressed.Get(); }
    bool IsDragging() const { return dragging; }
    bool Accepts(const Engine::GameObject* target) const;

    // Every enabled handler on `target` gets `call`.
    template <class F>
    static void Notify(Engine::GameObject* target, F&& call);

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Ref<Engine::GameObject> pressed;
    Engine::Vector2 moved{0};
    bool dragging = false;
    bool clickSuppressed = false;
};

}  // namespace Quornix::UI

#include "platform/ui/UIEventHandler.h"

namespace Quornix::UI {

template <class F>
void UICamera::Notify(Engine::GameObject* target, F&& call) {
    if (!target) return;
    std::vector<Engine::Component*> receivers;
    for (auto& c : target->Components())
        if (dynamic_cast<UIEventHandler*>(c.get())) receivers.push_back(c.get());
    for (Engine::Component* c : receivers) {
        Engine::Ref<Engine::Component> alive(c);
        if (!alive || !c->IsActiveAndEnabled()) continue;
        call(*dynamic_cast<UIEventHandler*>(c));
    }
}

}  // namespace Quornix::UI
