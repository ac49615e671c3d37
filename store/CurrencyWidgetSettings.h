#pragma once
#include "foundation/windows/CurrencyWidgetSettings.h"

namespace Quornix::Store {
// The window manager works it out for the window on top; the bar reads it.
using CurrencyWidgetSettings = Foundation::CurrencyWidgetSettings;
}  // namespace Quornix::Store
