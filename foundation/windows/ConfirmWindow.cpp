/*
 * Asks a question through the window manager. ShowWindow packs the texts and callbacks into the
 * show settings, and OnShow unpacks them into the labels and members. The buttons wired in Awake
 * then run the stored callback and hide the window, while the static HideWindow calls neither
 * callback itself.
 */
#include "foundation/windows/ConfirmWindow.h"

#include "foundation/windows/WindowManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Quornix::Foundation {

ConfirmWindow* ConfirmWindow::ShowWindow(const std::string& headerText, std::function<void()> onYesCallback,
                                         std::function<void()> onNoCallback,
                                         std::optional<std::string> yesButtonText) {
    WindowManager* manager = WindowManager::Instance();
    // Without a manager no question appears and neither callback runs, so callers must be ready
    // for null.
    if (!manager) return nullptr;
    WindowShowSettings settings;
    settings.windowData = ConfirmWindowShowSettings{headerText, std::move(yesButtonText),
                                                    std::move(onYesCallback), std::move(onNoCallback)};
    return manager->ShowWindow<ConfirmWindow>(&settings);
}

void ConfirmWindow::HideWindow() {
    if (WindowManager* manager = WindowManager::Instance())
        manager->HideWindow(std::type_index(typeid(ConfirmWindow)));
}

void ConfirmWindow::Awake() {
    // The base call records the window's panels; without it panel and nestedPanels would not be
    // filled.
    BaseWindow::Awake();
    if (UI::Button* b = yesButton.Get()) b->onClick.Add([this] { YesClick(); });
    if (UI::Button* b = noButton.Get()) b->onClick.Add([this] { NoClick(); });
}

void ConfirmWindow::OnShow(const std::any& windowData) {
    showWidget = false;
    BaseWindow::OnShow(windowData);
    // The pointer form of any_cast gives null for empty data or another type instead of throwing,
    // and the texts and callbacks then stay as they were.
    const auto* data = std::any_cast<ConfirmWindowShowSettings>(&windowData);
    if (!data) return;
    if (UI::Label* l = _header.Get()) l->text = data->headerText;
    if (UI::Label* l = _yesButtonText.Get(); l && data->yesButtonText) l->text = *data->yesButtonText;
    // Both callbacks are replaced even by empty ones, so an answer never runs the callback of an
    // earlier question.
    OnYesClick = data->onYesCallback;
    OnNoClick = data->onNoCallback;
}

void ConfirmWindow::YesClick() {
    // Calling a copy keeps the function alive if the callback replaces OnYesClick while it runs.
    if (auto callback = OnYesClick) callback();
    Hide();
}

void ConfirmWindow::NoClick() {
    // Copied for the same reason as in YesClick; an empty callback is skipped and the window still
    // hides.
    if (auto callback = OnNoClick) callback();
    Hide();
}

}  // namespace Quornix::Foundation
