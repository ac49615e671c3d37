/*
 * Builds one instance of each window template, keeps it by type and orders the shown ones on a
 * stack. Showing pushes a window, activates it and calls its OnShow; hiding takes it off, calls
 * OnHide and deactivates it. Both normally end by renumbering the panel depths and raising an
 * event with the top window, if there is one. A window may close or be destroyed inside its own
 * callback, so its state is checked again afterwards.
 */
#include "foundation/windows/WindowManager.h"

#include <algorithm>

#include "foundation/util/SceneInstance.h"
#include "foundation/util/TypeName.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/input/Input.h"

namespace Quornix::Foundation {

WindowManager* WindowManager::Instance() {
    return GetInstance<WindowManager>();
}

void WindowManager::Awake() {
    SetInstance(this);
    Engine::Resources& resources = Engine::Application::Require().GetResources();
    for (const std::string& path : windowTemplates) {
        Engine::GameObject* go = resources.Instantiate(path, transform());
        if (!go) continue;
        BaseWindow* window = go->GetComponent<BaseWindow>();
        go->SetActive(false);
        if (!window) {
            Engine::Log::Error("The window template has no window component: " + path);
            continue;
        }
        Register(window);
    }
}

void WindowManager::OnDestroy() {
    ClearInstance(this);
}

void WindowManager::Register(BaseWindow* window) {
    // Keyed by the window's actual class, so a lookup by a base class does not find it; this exact
    // match is what makes the header's static_cast valid.
    const std::type_index type(typeid(*window));
    if (typeToWindow.count(type)) {
        Engine::Log::Error("This window type is already registered: " + TypeName(type));
        Engine::Object::DestroyImmediate(window);
        return;
    }
    typeToWindow.emplace(type, Engine::Ref<BaseWindow>(window));
}

BaseWindow* WindowManager::FindRegistered(std::type_index windowType) const {
    auto it = typeToWindow.find(windowType);
    return it == typeToWindow.end() ? nullptr : it->second.Get();
}

BaseWindow* WindowManager::GetWindowByType(std::type_index windowType) const {
    BaseWindow* window = FindRegistered(windowType);
    if (!window) Engine::Log::Error("This window type is not registered: " + TypeName(windowType));
    return window;
}

// Null can mean a refusal: no such window, or one already shown. A window that closes itself in
// OnShow is still returned, so a result that is not null does not prove it is on screen.
BaseWindow* WindowManager::ShowWindow(std::type_index windowType, const WindowShowSettings* settings) {
    BaseWindow* window = GetWindowByType(windowType);
    if (!window) return nullptr;
    if (window->isShown) {
        Engine::Log::Error("This window is already shown: " + TypeName(windowType) + "\n" + CallStackText());
        return nullptr;
    }
    if (!settings) settings = &WindowShowSettings::settingsDefault();
    Engine::Ref<BaseWindow> alive(window);
    // Entered as shown before OnShow, because HideWindow ignores a window whose flag is not set.
    shownWindows.push_back(alive);
    window->isShown = true;
    window->gameObject()->SetActive(true);
    window->OnShow(settings->windowData);
    // A window may close itself inside OnShow (a waiting task that ends at once).
    if (!alive || !window->isShown) return alive.Get();
    if (UI::Panel* p = window->panel.Get()) p->alpha = 1;
    // Depths are settled first, so a listener that asks for the currency widget's settings gets
    // the new depth.
    UpdateZOrder();
    OnSomeWindowVisible.Invoke(window);
    return alive.Get();
}

void WindowManager::HideWindow(BaseWindow* window) {
    if (!window || !window->isShown) return;
    // Taken off first, so TopWindow called from OnHide gives the window below; entries of
    // destroyed windows go too. The flag stays set until OnHide returns, so showing the same
    // window from there is refused.
    std::erase_if(shownWindows,
                  [window](const Engine::Ref<BaseWindow>& w) { return w.Get() == window || !w; });
    Engine::Ref<BaseWindow> alive(window);
    window->OnHide();
    if (alive) {
        window->gameObject()->SetActive(false);
        window->isShown = false;
    }
    UpdateZOrder();
    if (BaseWindow* top = TopWindow()) OnSomeWindowVisible.Invoke(top);
}

void WindowManager::HideWindow(std::type_index windowType) {
    HideWindow(GetWindowByType(windowType));
}

BaseWindow* WindowManager::TopWindow() const {
    for (auto it = shownWindows.rbegin(); it != shownWindows.rend(); ++it)
        if (BaseWindow* w = it->Get()) return w;
    return nullptr;
}

std::vector<BaseWindow*> WindowManager::ShownWindows() const {
    std::vector<BaseWindow*> out;
    for (const auto& w : shownWindows)
        if (w) out.push_back(w.Get());
    return out;
}

// Each window gets a range of depths, from the bottom up: when the first has a HighestZOrder of 3,
// its base is 100 and the next window starts at 104.
void WindowManager::UpdateZOrder() {
    int base = BaseDepth;
    for (BaseWindow* window : ShownWindows()) {
        if (UI::Panel* own = window->panel.Get()) own->depth = base;
        for (const auto& nested : window->nestedPanels)
            if (UI::Panel* p = nested.panel.Get()) p->depth = base + nested.zOrder;
        base += window->HighestZOrder() + 1;
    }
}

std::optional<CurrencyWidgetSettings> WindowManager::GetCurrencyWidgetSettings(
    std::type_index windowType) const {
    BaseWindow* window = FindRegistered(windowType);
    if (!window) {
        Engine::Log::Error("This window type is not registered: " + TypeName(windowType));
        return std::nullopt;
    }
    const int depth = window->panel ? window->panel->depth : 0;
    // One above the window's own panel, so 104 gives 105; a window without a panel gives 1.
    return CurrencyWidgetSettings(depth + 1, window->showWidget, window->showLevelPanel,
                                  window->enableBankButton);
}

void WindowManager::Update() {
    if (!Engine::Input::Current().GetKeyDown(Engine::KeyCode::Escape)) return;
    // The key goes to the top window alone: a hub window, or one with its back button off such as
    // a running WaitingWindow, leaves the windows below open too.
    BaseWindow* top = TopWindow();
    if (!top || top->IsHubWindow()) return;
    if (top->isBackButtonEnabled()) top->Hide();
}

}  // namespace Quornix::Foundation
