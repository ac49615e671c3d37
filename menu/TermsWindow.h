#pragma once
#include "foundation/windows/BaseWindow.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {
class Button;
class Toggle;
}  // namespace Quornix::UI

namespace Quornix::Menu {

// Terms of use and privacy policy: the accept button works only once the confirmation is ticked; accepting
// stores the marker "AcceptPrivacyPolicy" and hides the window.
class TermsWindow : public Foundation::BaseWindow {
public:
    Engine::Ref<UI::Toggle> confirmToggle;
    Engine::Ref<UI::Button> acceptButton;

    static TermsWindow* ShowWindow();
    void Accept();

    void OnShow(const std::any& windowData) override;
    void OnHide() override;

private:
    void Refresh();
    int toggleHandler = 0;
    int acceptHandler = 0;
};

}  // namespace Quornix::Menu
