/*
 * Runs the consent window and picks which page its links open. While the window is shown, the
 * toggle's changes pass through Refresh to the accept button, and Accept stores the consent before
 * hiding. The link handlers read the shared Pages set at each tap, so an address replaced through
 * Pages::Set takes effect on the next one.
 */
#include "menu/TermsWindow.h"

#include <string>
#include <utility>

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
    // No change event has come yet, so the button's first state has to be set here.
    Refresh();
}

// Ends the connections made in OnShow, which makes them anew at the next showing.
void TermsWindow::OnHide() {
    toggleHandler.Disconnect();
    acceptHandler.Disconnect();
    BaseWindow::OnHide();
}

void TermsWindow::Refresh() {
    if (UI::Button* b = acceptButton.Get()) b->SetIsEnabled(confirmToggle && confirmToggle->Value());
}

TermsWindow::Pages& TermsWindow::Pages::Current() {
    return Engine::AppStatic<Pages>::Get();
}

bool TermsWindow::Pages::Set(std::string_view name, std::string address) {
    // Pairs each field's address with its name; the match is exact and case-sensitive, and an
    // unknown name leaves all four pages as they were.
    for (auto [field, fieldName] : {std::pair{&PRIVACY_POLICY_ENG, "PRIVACY_POLICY_ENG"},
                                    {&PRIVACY_POLICY_KOREAN, "PRIVACY_POLICY_KOREAN"},
                                    {&TERMS_OF_USE_ENG, "TERMS_OF_USE_ENG"},
                                    {&TERMS_OF_USE_RUS, "TERMS_OF_USE_RUS"}})
        if (name == fieldName) {
            *field = std::move(address);
            return true;
        }
    return false;
}

// A "Korean" device gets the English terms but the Korean privacy page, as the two choices are
// separate.
const std::string& TermsWindow::TermsPage(std::string_view systemLanguage) {
    const Pages& pages = Pages::Current();
    return systemLanguage == "Russian" ? pages.TERMS_OF_USE_RUS : pages.TERMS_OF_USE_ENG;
}

const std::string& TermsWindow::PrivacyPage(std::string_view systemLanguage) {
    const Pages& pages = Pages::Current();
    return systemLanguage == "Korean" ? pages.PRIVACY_POLICY_KOREAN : pages.PRIVACY_POLICY_ENG;
}

void TermsWindow::OnButtonTermsClick() {
    Services::LinkOpener::Current().Open(
        TermsPage(Engine::Application::Require().Services().DeviceLanguage()));
}

void TermsWindow::OnButtonPrivacyPolicyClick() {
    Services::LinkOpener::Current().Open(
        PrivacyPage(Engine::Application::Require().Services().DeviceLanguage()));
}

void TermsWindow::Accept() {
    // Accept is public, so the tick is tested here as well as through the button's state.
    if (!confirmToggle || !confirmToggle->Value()) return;
    Foundation::PlayerPrefsController::SetKey(Foundation::PlayerPrefsController::ACCEPT_PRIVACY_POLICY);
    Hide();
}

}  // namespace Quornix::Menu
