#pragma once
#include "foundation/windows/BaseWindow.h"

namespace Quornix::Menu {

// The main menu's window: the hub of the main-menu scene. The back key never hides it.
class MainMenuWindow : public Foundation::BaseWindow {
public:
    bool IsHubWindow() const override { return true; }
};

}  // namespace Quornix::Menu
