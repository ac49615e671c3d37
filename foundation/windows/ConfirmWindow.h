#pragma once
#include <functional>
#include <optional>
#include <string>

#include "foundation/windows/BaseWindow.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {
class Button;
class Label;
}  // namespace Quornix::UI

namespace Quornix::Foundation {

// A yes/no question. Each button runs its callback (when there is one) and closes the dialog.
class ConfirmWindow : public BaseWindow {
public:
    struct ConfirmWindowShowSettings {
        std::string headerText;
        std::optional<std::string> yesButtonText;
        std::function<void()> onYesCallback;
        std::function<void()> onNoCallback;
    };

    Engine::Ref<UI::Label> _header;
    // May be absent from the template.
    Engine::Ref<UI::Label> _yesButtonText;
    Engine::Ref<UI::Button> yesButton;
    Engine::Ref<UI::Button> noButton;
    std::function<void()> OnYesClick;
    std::function<void()> OnNoClick;

    // Without a yes text the yes label keeps the text it has.
    static ConfirmWindow* ShowWindow(const std::string& headerText, std::function<void()> onYesCallback,
                                     std::function<void()> onNoCallback,
                                     std::optional<std::string> yesButtonText = std::nullopt);
    static void HideWindow();

    void YesClick();
    void NoClick();
    void OnShow(const std::any& windowData) override;

protected:
    void Awake() override;
};

// A registered window with no behaviour of its own.
class ServiceInfoWindow : public BaseWindow {};

}  // namespace Quornix::Foundation
