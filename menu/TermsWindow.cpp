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
    if (UI::Toggle* t = confirmToggle.Get()) toggleHandler = t->onChange.Connect([this](bool) { Refresh(); });
    if (UI::Button* b = acceptButton.Get()) acceptHandler = b->onClick.Connect([this] { Accept(); });
    Refresh();
}

void TermsWindow::OnHide() {
    toggleHandler.Disconnect();
    acceptHandler.Disconnect();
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
