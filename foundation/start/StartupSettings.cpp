/*
 * Keeps one settings object per application and cuts the host out of the backend address.
 */
#include "foundation/start/StartupSettings.h"

#include "platform/engine/core/Application.h"

namespace Quornix::Foundation {

StartupSettings& StartupSettings::Current() {
    return Engine::AppStatic<StartupSettings>::Get();
}

std::string StartupSettings::WatchdogHost() const {
    if (!probeHost.empty()) return probeHost;
    std::string rest = backendAddress;
    if (auto scheme = rest.find("://"); scheme != std::string::npos) rest = rest.substr(scheme + 3);
    // The path goes first, so an '@' inside it is not taken for the end of user information.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    // "[::1]:5001" gives "::1"; the colon cut below would break it.
    if (!rest.empty() && rest.front() == '[') return rest.substr(1, rest.find(']') - 1);
    return rest.substr(0, rest.find(':'));
}

}  // namespace Quornix::Foundation
