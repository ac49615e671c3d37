#pragma once
#include <any>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/Panel.h"

namespace Quornix::Foundation {

// Base of every full-screen or modal window. Windows override the hooks and call the base.
class BaseWindow : public Engine::Component {
public:
    struct NestedPanel {
        Engine::Ref<UI::Panel> panel;
        int zOrder = 0;
    };

    // Currency-bar flags over this window.
    bool showWidget = false;
    bool showLevelPanel = false;
    bool enableBankButton = false;
    std::vector<NestedPanel> nestedPanels;
    bool isShown = false;
    Engine::Ref<UI::Panel> panel;

    bool isBackButtonEnabled() const { return backButtonEnabled; }
    void SetBackButtonEnabled(bool value) { backButtonEnabled = value; }
    // The highest recorded depth among the window's panels; 0 without panels.
    int HighestZOrder() const;

    // The hub window under every other; the back key leaves it alone.
    virtual bool IsHubWindow() const { return false; }
    // Asks the manager to hide this window.
    virtual void Hide();
    // After the manager activated the window, with the show settings' data.
    virtual void OnShow(const std::any& windowData);
    // Before the manager deactivates the window.
    virtual void OnHide();

protected:
    void Awake() override;

private:
    bool backButtonEnabled = true;
};

}  // namespace Quornix::Foundation
