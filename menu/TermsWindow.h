#pragma once
#include <string>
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
    // The four pages, a setting of the client (the settings file's "termsPages"), one set per application;
    // the defaults are the studio's pages.
    struct Pages {
        std::string PRIVACY_POLICY_ENG = "https://vantrellab.com/quornix/privacy";
        std::string PRIVACY_POLICY_KOREAN = "https://vantrellab.com/quornix/privacy-ko";
        std::string TERMS_OF_USE_ENG = "https://vantrellab.com/quornix/terms";
        std::string TERMS_OF_USE_RUS = "https://vantrellab.com/quornix/terms-ru";

        static Pages& Current();
        // Sets the page of that field name; false for a name that is none of the four.
        bool Set(std::string_view name, std::string address);
    };

    Engine::Ref<UI::Toggle> confirmToggle;
    Engine::Ref<UI::Button> acceptButton;

    static TermsWindow* ShowWindow();
    void Accept();
    // The two links' taps: the page for the device's system language (not the game's).
    void OnButtonTermsClick();
    void OnButtonPrivacyPolicyClick();
    static const std::string& TermsPage(std::string_view systemLanguage);
    static const std::string& PrivacyPage(std::string_view systemLanguage);

    void OnShow(const std::any& windowData) override;
    void OnHide() override;

private:
    void Refresh();
    Engine::Connection toggleHandler;
    Engine::Connection acceptHandler;
};

}  // namespace Quornix::Menu
