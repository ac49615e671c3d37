#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Rect.h"

namespace Quornix::Engine {
class Application;
}

namespace Quornix::UI {

// The engine's immediate-mode on-screen buttons and labels: a component asks for its controls anew each
// frame, and a button answers true in the frame in which it was pressed. Nothing is drawn: a press is
// injected by the button's label and seen during the next frame, by the first button of that label
// asked for (overlapping buttons take a click once); what was asked for during the frame is kept.
class ImmediateGui {
public:
    enum class Kind { Button, Label };
    struct Control {
        Kind kind = Kind::Button;
        Engine::Rect area;
        std::string text;
        Engine::Color color{1, 1, 1, 1};
        int fontSize = 0;
    };

    // Pixels of the screen the controls are laid out on.
    int screenWidth = 1920;
    int screenHeight = 1080;

    // True once in the frame after a press of this label; every call is kept as a drawn control.
    bool Button(const Engine::Rect& area, const std::string& label);
    void Label(const Engine::Rect& area, const std::string& text, const Engine::Color& color, int fontSize);

    void InjectPress(const std::string& label) { pending.push_back(label); }
    // The controls asked for since the frame began.
    const std::vector<Control>& Drawn() const { return drawn; }
    // The drawn controls of that label, none when it was not asked for this frame.
    const Control* Find(const std::string& text) const;

    // Frame loop: the injected presses become this frame's; the last frame's controls are forgotten.
    void BeginFrame();

    // The application's controls, made on first use; from then on each frame begins with BeginFrame.
    static ImmediateGui& Of(Engine::Application& app);
    static ImmediateGui& Current();

private:
    std::vector<std::string> pending;
    std::multiset<std::string> pressed;
    std::vector<Control> drawn;
};

}  // namespace Quornix::UI
