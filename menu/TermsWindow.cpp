#include "menu/TermsWindow.h"

#include <string>

#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Application.h"
#include "platform/services/LinkOpener.h"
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

std::string_view TermsWindow::TermsPage(std::string_view systemLanguage) {
    return systemLanguage == "Russian" ? TERMS_OF_USE_RUS : TERMS_OF_USE_ENG;
}

std::string_view TermsWindow::PrivacyPage(std::string_view systemLanguage) {
    return systemLanguage == "Korean" ? PRIVACY_POLICY_KOREAN : PRIVACY_POLICY_ENG;
}

void TermsWindow::OnButtonTermsClick() {
    Services::LinkOpener::Current().Open(
        std::string(TermsPage(Engine::Application::Require().Services().DeviceLanguage())));
}

void TermsWindow::OnButtonPrivacyPolicyClick() {
    Services::LinkOpener::Current().Open(
        std::string(PrivacyPage(Engine::Application::Require().Services().DeviceLanguage())));
}

void TermsWindow::Accept() {
    if (!confirmToggle || !confirmToggle->Value()) return;
    Foundation::PlayerPrefsController::SetKey(Foundation::PlayerPrefsController::ACCEPT_PRIVACY_POLICY);
    Hide();
}

}  // namespace Quornix::Menu
