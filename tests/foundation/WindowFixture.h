/*
 * Builds an application with a WindowManager over templates that the test supplies, so tests can
 * show windows and read back their panel depths. Templates are registered by path first, then
 * CreateManager passes the paths to the manager and keeps a pointer to it. The probe windows count
 * their hook calls, PressBack drives a key through two frames, and Depths reads what the manager
 * did to the panels.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/start/CoroutineTicker.h"
#include "foundation/windows/BaseWindow.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/input/Input.h"
#include "platform/ui/Panel.h"

namespace QuornixTest {

using namespace Quornix;
using namespace Quornix::Engine;

constexpr double Frame = 1.0 / 50.0;

// A window that records its hooks.
class ProbeWindow : public Foundation::BaseWindow {
public:
    int shows = 0, hides = 0;
    void OnShow(const std::any& data) override {
        BaseWindow::OnShow(data);
        ++shows;
    }
    void OnHide() override {
        ++hides;
        BaseWindow::OnHide();
    }
};
// Empty subclasses are enough: each has its own typeid, and the manager looks windows up by class.
class FirstWindow : public ProbeWindow {};
class SecondWindow : public ProbeWindow {};
class ThirdWindow : public ProbeWindow {};

// An application with a routine host and a window manager over the given templates.
struct WindowScene {
    Application app;
    Foundation::WindowManager* manager = nullptr;

    // Registers a window template whose own panel and child panels have the given depths.
    template <class W>
    void RegisterWindow(const std::string& path, std::vector<int> depths,
                        std::function<void(GameObject&, W&)> extra = {}) {
        // Captured by value, because the template runs after RegisterWindow's arguments are gone.
        app.GetResources().RegisterTemplate(path, [depths, extra](GameObject& go) {
            // The first depth is the window's own panel, the rest become children: {0, 1, 2} gives
            // 0 here, then Panel1 at 1 and Panel2 at 2. An empty list gives depth 0 and no
            // children.
            go.AddComponent<UI::Panel>()->depth = depths.empty() ? 0 : depths[0];
            for (std::size_t i = 1; i < depths.size(); ++i) {
                GameObject* child = GameObject::Create("Panel" + std::to_string(i));
                child->transform()->SetParent(go.transform(), false);
                child->AddComponent<UI::Panel>()->depth = depths[i];
            }
            // Added after the panels, so all of them are in place when the window component is
            // made.
            W* w = go.AddComponent<W>();
            if (extra) extra(go, *w);
        });
    }

    void CreateManager(std::vector<std::string> templates) {
        Foundation::CoroutineTicker::Ensure();
        GameObject::Build("WindowManager", [&](GameObject& go) {
            manager = go.AddComponent<Foundation::WindowManager>();
            manager->windowTemplates = std::move(templates);
        });
    }

    // Press and release each get a frame of their own, so the key is up again before another call.
    void PressBack() {
        Engine::Input::Of(app).InjectKeyDown(KeyCode::Escape);
        app.Step(Frame);
        Engine::Input::Of(app).InjectKeyUp(KeyCode::Escape);
        app.Step(Frame);
    }

    static std::vector<int> Depths(const Foundation::BaseWindow& w) {
        std::vector<int> out;
        for (const auto& n : w.nestedPanels) out.push_back(n.panel->depth);
        return out;
    }
};

}  // namespace QuornixTest
