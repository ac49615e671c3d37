#pragma once
#include <string_view>

#include "foundation/windows/BaseWindow.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {
class Button;
class Toggle;
}  // namespace Quornix::UI

namespace Quornix::Menu {

// Terms of use and privacy policy: the accept button works only once the confirmation is ticked; accepting
// stores the marker "AcceptPrivacyPolicy" and hides the window.
// The two pages open in the browser in the device's own language where one exists.
class TermsWindow : public Foundation::BaseWindow {
public:
    static constexpr std::string_view PRIVACY_POLICY_ENG = "https://vantrellab.com/quornix/privacy";
    static constexpr std::string_view PRIVACY_POLICY_KOREAN = "https://vantrellab.com/quornix/privacy-ko";
    static constexpr std::string_view TERMS_OF_USE_ENG = "https://vantrellab.com/quornix/terms";
    static constexpr std::string_view TERMS_OF_USE_RUS = "https://vantrellab.com/quornix/terms-ru";

    Engine::Ref<UI::Toggle> confirmToggle;
    Engine::Ref<UI::Button> acceptButton;

    static TermsWindow* ShowWindow();
    void Accept();
    // The two links' taps: the page for the device's system language (not the game's).
    void OnButtonTermsClick();
    void OnButtonPrivacyPolicyClick();
    static std::string_view TermsPage(std::string_view systemLanguage);
    static std::string_view PrivacyPage(std::string_view systemLanguage);

    void OnShow(const std::any& windowData) override;
    void OnHide() override;

private:
    void Refresh();
    Engine::Connection toggleHandler;
    Engine::Connection acceptHandler;
};

}  // namespace Quornix::Menu
