/*
 * Holds the paused flag and announces changes to it: the flag flips at once, while listeners are
 * called later through the delivery queue.
 */
#include "platform/services/AppLifecycle.h"

#include "platform/engine/core/Application.h"

namespace Quornix::Services {

AppLifecycle& AppLifecycle::Current() {
    return Engine::AppStatic<AppLifecycle>::Get();
}

void AppLifecycle::Set(bool value) {
    if (paused == value) return;
    paused = value;
    Engine::Log::Info(value ? "[App] Paused" : "[App] Resumed");
    delivery.Deliver([this, value] { OnApplicationPause.Invoke(value); });
}

}  // namespace Quornix::Services
