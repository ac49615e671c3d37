#pragma once
#include <string>

#include "platform/services/GameServices.h"
#include "platform/services/PlatformIdentity.h"

namespace Quornix::Services {

// Settings of the platform services. Keys are never built in: they come from the client's settings
// (command line or environment) and are empty otherwise.
struct ServiceSettings {
    RuntimePlatform platform = RuntimePlatform::Android;
    // Analytics service key: 20 upper-case letters and digits.
    std::string analyticsApiKey;
    // Ad mediation app key: 8 lower-case hexadecimal characters.
    std::string mediationAppKey;
    // Video-ad game id: 7 decimal digits.
    std::string videoGameId;
    std::string storeName = "GooglePlay";
    std::string packageName = "com.vantrellab.quornix";
    // The key the store signs its purchases with; the backend checks them with the same key. Without
    // one the store's purchases carry no signature and the backend refuses them.
    std::string storeSigningKey;
    GameServicesAccount gameServicesAccount;
};

// The current application's service settings.
class ServiceConfig {
public:
    static ServiceConfig& Current();
    const ServiceSettings& Settings() const { return settings; }
    // Keeps the settings and hands the platform and the game-services account to their stand-ins.
    void Apply(ServiceSettings value);

    static bool IsAnalyticsKey(const std::string& key);
    static bool IsMediationAppKey(const std::string& key);
    static bool IsVideoGameId(const std::string& id);

private:
    ServiceSettings settings;
};

}  // namespace Quornix::Services
