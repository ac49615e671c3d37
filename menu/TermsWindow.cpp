#include "menu/TermsWindow.h"

#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/windows/WindowManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace Quornix::Menu {

TermsWindow* TermsWindow::ShowWindow() {
    auto* manager = Foundation::WindowManager::Instance();
    return manager ? manager->ShowWindow<TermsWindow>() : nullptr;
}

void TermsWindow::OnShow(const std::any& windowData) {
    BaseWindow::OnShow(windowData);
    if (UI::Toggle* t = confirmToggle.Get()) {
        t->onChange.Remove(toggleHandler);
        toggleHandler = t->onChange.Add([this](bool) { Refresh(); });
    }
    if (UI::Button* b = acceptButton.Get()) {
        b->onClick.Remove(acceptHandler);
        acceptHandler = b->onClick.Add([this] { Accept(); });
    }
    Refresh();
}

void TermsWindow::OnHide() {
    if (UI::Toggle* t = confirmToggle.Get()) t->onChange.Remove(toggleHandler);
    if (UI::Button* b = acceptButton.Get()) b->onClick.Remove(acceptHandler);
    BaseWindow::OnHide();
}

void TermsWindow::Refresh() {
    if (UI::Button* b = acceptButton.Get()) b->SetIsEnabled(confirmToggle && confirmToggle->Value());
}

void TermsWindow::Accept() {
    if (!confirmToggle || !confirmToggle->Value()) return;
    Foundation::PlayerPrefsController::SetKey(Foundation::PlayerPrefsController::ACCEPT_PRIVACY_POLICY);
    Hide();
}

}  // namespace Quornix::Menu
