/*
 * Shows and hides the connection warning through the window manager and keeps a shared flag that
 * WasShown reads. The static calls set and clear the flag, while the window's own hooks play the
 * fade forward on show and in reverse on hide.
 */
#include "foundation/windows/InternetProblemWindow.h"

#include <typeindex>

#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/Application.h"
#include "platform/ui/TweenAlpha.h"

namespace Quornix::Foundation {

namespace {
struct ShownSlot {
    bool wasShown = false;
};
// Returns a reference, so the same call serves to read and to assign the one stored flag.
bool& Shown() {
    return Engine::AppStatic<ShownSlot>::Get().wasShown;
}
}  // namespace

void InternetProblemWindow::ShowWindow() {
    if (Foundation::WindowManager* manager = Foundation::WindowManager::Instance())
        manager->ShowWindow<InternetProblemWindow>();
    // Set even without a manager, so the flag records the request and does not prove that a window
    // is visible.
    Shown() = true;
}

void InternetProblemWindow::HideWindow() {
    if (Foundation::WindowManager* manager = Foundation::WindowManager::Instance())
        manager->HideWindow(std::type_index(typeid(InternetProblemWindow)));
    Shown() = false;
}

bool InternetProblemWindow::WasShown() {
    return Shown();
}

void InternetProblemWindow::OnShow(const std::any& windowData) {
    BaseWindow::OnShow(windowData);
    if (UI::TweenAlpha* fade = internetProblemShower.Get()) fade->PlayForward();
}

void InternetProblemWindow::OnHide() {
    BaseWindow::OnHide();
    if (UI::TweenAlpha* fade = internetProblemShower.Get()) fade->PlayReverse();
}

void InternetProblemWindow::OnDestroy() {
    // The window can be destroyed without HideWindow being called, and the flag would then stay
    // true.
    Shown() = false;
    BaseWindow::OnDestroy();
}

}  // namespace Quornix::Foundation
