#pragma once
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Worker.h"

namespace Quornix::Engine {

class AppLink;

// Host-name resolution outcome.
enum class HostLookup { Resolved, Failed, TimedOut };

// The platform's application services: version, opening addresses, quitting, device identity and
// language, host-name resolution.
class AppServices {
public:
    AppServices(std::string version, std::string deviceLanguage, std::filesystem::path dataFolder,
                std::chrono::milliseconds lookupBound, std::weak_ptr<AppLink> link);
    ~AppServices();

    const std::string& Version() const { return version; }
    const std::string& DeviceLanguage() const { return deviceLanguage; }
    void SetDeviceLanguage(std::string language) { deviceLanguage = std::move(language); }
    // Stable per data folder: made once and kept in the folder. A stored id is read without the blanks
    // around it and kept whatever its length; only a file with no usable id is replaced, with an error
    // logged first and the old file kept beside it.
    const std::string& DeviceUniqueIdentifier();

    void OpenURL(const std::string& url);
    const std::vector<std::string>& OpenedUrls() const { return openedUrls; }
    void Quit();
    bool QuitCalled() const { return quitCalled; }

    // Blocks at most the configured bound.
    HostLookup ResolveHost(const std::string& host);
    // Runs on the application's lookup worker; `done` runs on the application's thread at a later frame,
    // and never once the application is being torn down.
    void ResolveHostAsync(const std::string& host, std::function<void(HostLookup)> done);
    // Asynchronous lookups whose answer has not been queued yet; a loop that steps game time faster than
    // the wall clock waits for them, so a lookup never looks slow only because frames are.
    int LookupsUnderWay() const { return lookupsUnderWay->load(); }
    // Tests and offline runs: answer every lookup with a fixed outcome instead of the system resolver.
    void SetHostLookupOverride(std::optional<HostLookup> outcome) { lookupOverride = outcome; }
    // Tests: the resolver the worker calls instead of the system's (true: resolved).
    using Resolver = std::function<bool(const std::string& host)>;
    void SetResolver(Resolver resolver);
    // Teardown: drops the lookups not begun and joins the worker; later lookups fail at once.
    void Stop();

    static AppServices& Current();

private:
    std::string version;
    std::string deviceLanguage;
    std::filesystem::path dataFolder;
    std::chrono::milliseconds lookupBound;
    std::weak_ptr<AppLink> link;
    std::optional<std::string> deviceId;
    std::vector<std::string> openedUrls;
    bool quitCalled = false;
    std::optional<HostLookup> lookupOverride;
    std::shared_ptr<std::atomic<int>> lookupsUnderWay = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<const Resolver> resolver;
    // Last member: it goes first, while the rest its jobs read still lives.
    Worker lookups;
};

}  // namespace Quornix::Engine
