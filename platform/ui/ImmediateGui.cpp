/*
 * Emulates immediate-mode controls by recording each request and matching buttons against injected
 * labels. A press waits in pending until BeginFrame moves it to pressed, where Button uses it up.
 */
#include "platform/ui/ImmediateGui.h"

#include "platform/engine/core/Application.h"

namespace Quornix::UI {

namespace {
struct GuiPart {
    std::unique_ptr<ImmediateGui> gui;
};
}  // namespace

bool ImmediateGui::Button(const Engine::Rect& area, const std::string& label) {
    drawn.push_back({Kind::Button, area, label, {1, 1, 1, 1}, 0});
    const auto press = pressed.find(label);
    if (press == pressed.end()) return false;
    // Erasing by iterator takes one entry, so two presses of the same label answer two Button
    // calls.
    pressed.erase(press);
    return true;
}

void ImmediateGui::Label(const Engine::Rect& area, const std::string& text, const Engine::Color& color,
                         int fontSize) {
    drawn.push_back({Kind::Label, area, text, color, fontSize});
}

const ImmediateGui::Control* ImmediateGui::Find(const std::string& text) const {
    // The first control with the text wins, button or label; the pointer holds only until the next
    // control is added or the frame begins.
    for (const Control& control : drawn)
        if (control.text == text) return &control;
    return nullptr;
}

void ImmediateGui::BeginFrame() {
    // A press nobody asked for in its frame is gone, as a click on an empty spot.
    pressed.clear();
    pressed.insert(pending.begin(), pending.end());
    pending.clear();
    drawn.clear();
}

ImmediateGui& ImmediateGui::Of(Engine::Application& app) {
    auto& part = app.Part<GuiPart>();
    if (!part.gui) {
        part.gui = std::make_unique<ImmediateGui>();
        // Hooked once, on creation: a second BeginFrame in the same frame would drop the presses
        // just taken over.
        app.AddHook(Engine::Application::Phase::Input, [gui = part.gui.get()] { gui->BeginFrame(); });
    }
    return *part.gui;
}

ImmediateGui& ImmediateGui::Current() {
    return Of(Engine::Application::Require());
}

}  // namespace Quornix::UI
