/*
 * Keeps the service settings and offers shape checks for their keys. Apply stores a new set, then
 * passes the platform and the account on to the services that use them. It does not run the
 * checks, which look only at length and characters.
 */
#include "platform/services/ServiceConfig.h"

#include <algorithm>

#include "platform/engine/core/Application.h"

namespace Quornix::Services {

namespace {
// The length must match exactly, so an empty key fails each check below.
template <class Pred>
bool AllOf(const std::string& text, std::size_t length, Pred pred) {
    return text.size() == length && std::all_of(text.begin(), text.end(), pred);
}
}  // namespace

ServiceConfig& ServiceConfig::Current() {
    return Engine::AppStatic<ServiceConfig>::Get();
}

void ServiceConfig::Apply(ServiceSettings value) {
    settings = std::move(value);
    // Read from settings, because value has already been moved from.
    PlatformIdentity::Current().SetPlatform(settings.platform);
    GameServices::Current().SetAccount(settings.gameServicesAccount);
}

bool ServiceConfig::IsAnalyticsKey(const std::string& key) {
    return AllOf(key, 20, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

bool ServiceConfig::IsMediationAppKey(const std::string& key) {
    return AllOf(key, 8, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool ServiceConfig::IsVideoGameId(const std::string& id) {
    return AllOf(id, 7, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace Quornix::Services
