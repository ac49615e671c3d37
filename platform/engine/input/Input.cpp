/*
 * Gathers injected events between frames and turns them into the state that queries read. The
 * Inject calls only fill `pending`; BeginFrame, hooked to the application's Input phase by Of,
 * folds it into keys, touches and pointer and then empties it. Axes skip this path, so SetAxis
 * shows at once.
 */
#include "platform/engine/input/Input.h"

#include <memory>

#include "platform/engine/core/Application.h"

namespace Quornix::Engine {

void Input::InjectKeyDown(KeyCode key) {
    pending.downs.push_back(key);
}
void Input::InjectKeyUp(KeyCode key) {
    pending.ups.push_back(key);
}
void Input::InjectTouch(const Touch& touch) {
    pending.touches.push_back(touch);
}
void Input::InjectPointer(const Vector2& position, bool pressed) {
    pending.pointerChanged = true;
    pending.pointer = position;
    pending.pointerPressed = pressed;
}

void Input::SetAxis(const std::string& name, float value) {
    for (auto& [n, v] : axes)
        if (n == name) {
            v = value;
            return;
        }
    axes.emplace_back(name, value);
}

float Input::GetAxis(const std::string& name) const {
    for (auto& [n, v] : axes)
        if (n == name) return v;
    return 0;
}

void Input::BeginFrame() {
    down.clear();
    up.clear();
    for (KeyCode k : pending.downs) {
        // A key that is already held gives no second down edge.
        if (!held.count(k)) down.insert(k);
        held.insert(k);
    }
    // Ups come after downs, so a key pressed and released between two frames shows both edges in
    // the same frame and ends up not held.
    for (KeyCode k : pending.ups) {
        if (held.erase(k)) up.insert(k);
    }
    // Touches that ended last frame are gone; the rest stay stationary until a new phase is injected.
    // Worked in place, so a frame of touches takes no new room.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0);
    }
    for (auto& t : pending.touches) {
        bool replaced = false;
        // One touch is kept per finger; when several are injected for it, the last one stands for
        // the frame.
        for (auto& n : touches)
            if (n.fingerId == t.fingerId) {
                n = t;
                replaced = true;
            }
        if (!replaced) touches.push_back(t);
    }
    if (pending.pointerChanged) {
        pointer = pending.pointer;
        pointerPressed = pending.pointerPressed;
    }
    pending.downs.clear();
    pending.ups.clear();
    pending.touches.clear();
    pending.pointerChanged = false;
    pending.pointer = Vector2(0);
    pending.pointerPressed = false;
}

namespace {
struct InputPart {
    std::unique_ptr<Input> input;
};
}  // namespace

Input& Input::Of(Application& app) {
    auto& part = app.Part<InputPart>();
    if (!part.input) {
        part.input = std::make_unique<Input>();
        // The hook keeps a raw pointer, which stays valid when the part moves because the Input
        // lives on the heap.
        app.AddHook(Application::Phase::Input, [input = part.input.get()] { input->BeginFrame(); });
    }
    return *part.input;
}

Input& Input::Current() {
    return Of(Application::Require());
}

}  // namespace Quornix::Engine
