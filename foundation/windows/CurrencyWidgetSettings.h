#pragma once

namespace Quornix::Foundation {

// How the currency bar shows itself over the window on top.
struct CurrencyWidgetSettings {
    int lay = 0;  // the window panel's depth plus 1
    bool isShowWidget = false;
    bool isShowLevelPanel = false;
    bool isEnableToBankButton = false;

    CurrencyWidgetSettings() = default;
    CurrencyWidgetSettings(int lay, bool isShowWidget, bool isShowLevelPanel, bool isEnableToBankButton)
        : lay(lay),
          isShowWidget(isShowWidget),
          isShowLevelPanel(isShowLevelPanel),
          isEnableToBankButton(isEnableToBankButton) {}
};

}  // namespace Quornix::Foundation
