#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"

namespace Quornix::Engine {

class Application;

enum class KeyCode {
    None,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    A,
    D,
    S,
    W,
    Q,
    E,
    R,
    F,
    Alpha1,
    Alpha2,
    Alpha3,
    Mouse0,
    C,
    P
};

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position{0};
    Vector2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

// Touches, pointer and keys of one application. Tests and the executable inject them; they are seen
// during the next frame and "down"/"up" edges last for that one frame.
class Input {
public:
    void InjectKeyDown(KeyCode key);
    void InjectKeyUp(KeyCode key);
    void InjectTouch(const Touch& touch);
    void InjectPointer(const Vector2& position, bool pressed);
    void SetAxis(const std::string& name, float value);

    bool GetKey(KeyCode key) const { return held.count(key) > 0; }
    bool GetKeyDown(KeyCode key) const { return down.count(key) > 0; }
    bool GetKeyUp(KeyCode key) const { return up.count(key) > 0; }
    int TouchCount() const { return static_cast<int>(touches.size()); }
    const Touch& GetTouch(int index) const { return touches.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& Touches() const { return touches; }
    Vector2 PointerPosition() const { return pointer; }
    bool PointerPressed() const { return pointerPressed; }
    float GetAxis(const std::string& name) const;
    // The pointer's cursor; nothing shows it, tools hide it.
    bool CursorVisible() const { return cursorVisible; }
    void SetCursorVisible(bool visible) { cursorVisible = visible; }

    // Frame loop: injected events become this frame's state; edges from the last frame end.
    void BeginFrame();

    // The application's input, made on first use; from then on each frame begins with BeginFrame.
    static Input& Of(Application& app);
    static Input& Current();

private:
    struct Pending {
        std::vector<KeyCode> downs, ups;
        std::vector<Touch> touches;
        bool pointerChanged = false;
        Vector2 pointer{0};
        bool pointerPressed = false;
    };
    Pending pending;
    std::set<KeyCode> held, down, up;
    std::vector<Touch> touches;
    Vector2 pointer{0};
    bool pointerPressed = false;
    bool cursorVisible = true;
    std::vector<std::pair<std::string, float>> axes;
};

}  // namespace Quornix::Engine
