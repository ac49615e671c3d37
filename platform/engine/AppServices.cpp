/*
 * Backs the application's device and network services: a persistent device id, recorded URL opens,
 * a quit request and host lookups. Lookups run on detached threads because getaddrinfo blocks.
 * ResolveHost waits for the shared result up to lookupBound, while ResolveHostAsync has the thread
 * post the outcome through the application link. A set lookupOverride answers both without
 * starting a thread.
 */
#include "platform/engine/AppServices.h"

#include <netdb.h>
#include <sys/socket.h>

#include <condition_variable>
#include <random>
#include <thread>

#include "platform/engine/Application.h"
#include "platform/engine/FileStore.h"

namespace Quornix::Engine {

namespace {
constexpr const char* DeviceIdFile = "device-id";

bool SystemResolve(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &result);
    if (result) ::freeaddrinfo(result);
    return rc == 0;
}

// One lookup shared by the resolver thread and whoever waits for it.
struct LookupShared {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    bool resolved = false;
};

// The thread and the caller each hold the shared state, so a caller that gives up waiting leaves
// nothing dangling. onDone runs on the resolver thread, after waiters are notified.
std::shared_ptr<LookupShared> StartLookup(const std::string& host, std::function<void(bool)> onDone = {}) {
    auto shared = std::make_shared<LookupShared>();
    std::thread([shared, host, onDone = std::move(onDone)] {
        bool ok = SystemResolve(host);
        {
            std::lock_guard lock(shared->mutex);
            shared->done = true;
            shared->resolved = ok;
        }
        shared->cv.notify_all();
        if (onDone) onDone(ok);
    }).detach();
    return shared;
}
}  // namespace

AppServices::AppServices(std::string v, std::string language, std::filesystem::path folder,
                         std::chrono::milliseconds bound, std::weak_ptr<AppLink> l)
    : version(std::move(v)),
      deviceLanguage(std::move(language)),
      dataFolder(std::move(folder)),
      lookupBound(bound),
      link(std::move(l)) {}

AppServices::~AppServices() = default;

AppServices& AppServices::Current() {
    return Application::Require().Services();
}

// Looks in memory first, then in the file, then generates. A stored text of any length other than
// 32 counts as no id and is replaced.
const std::string& AppServices::DeviceUniqueIdentifier() {
    if (deviceId) return *deviceId;
    FileStore store(dataFolder);
    if (auto text = store.ReadAllText(DeviceIdFile); text && text->size() == 32) {
        deviceId = *text;
        return *deviceId;
    }
    std::random_device rd;
    std::string id;
    constexpr const char* hex = "0123456789abcdef";
    // Each draw modulo 16 picks one hex digit, so a draw of 27 gives index 11, 'b'.
    for (int i = 0; i < 32; ++i) id.push_back(hex[rd() % 16]);
    store.WriteAllText(DeviceIdFile, id);
    deviceId = id;
    return *deviceId;
}

void AppServices::OpenURL(const std::string& url) {
    openedUrls.push_back(url);
    Log::Info("[App] Open URL: " + url);
}

void AppServices::Quit() {
    quitCalled = true;
    Log::Info("[App] Quit");
    if (auto* app = Application::Current()) app->RequestQuit();
}

HostLookup AppServices::ResolveHost(const std::string& host) {
    if (lookupOverride) return *lookupOverride;
    auto shared = StartLookup(host);
    std::unique_lock lock(shared->mutex);
    // The predicate covers a lookup that finished before the wait began, as well as spurious
    // wakeups.
    if (!shared->cv.wait_for(lock, lookupBound, [&] { return shared->done; })) return HostLookup::TimedOut;
    return shared->resolved ? HostLookup::Resolved : HostLookup::Failed;
}

void AppServices::ResolveHostAsync(const std::string& host, std::function<void(HostLookup)> done) {
    if (lookupOverride) {
        auto outcome = *lookupOverride;
        if (auto l = link.lock()) l->Post([done, outcome] { done(outcome); });
        return;
    }
    lookupsUnderWay->fetch_add(1);
    // Captures no `this`: the link is weak and the counter is held by the callback itself. If the
    // link has expired, `done` is not called, but the count still drops.
    StartLookup(host, [weak = link, done, count = lookupsUnderWay](bool ok) {
        if (auto l = weak.lock())
            l->Post([done, ok] { done(ok ? HostLookup::Resolved : HostLookup::Failed); });
        count->fetch_sub(1);
    });
}

}  // namespace Quornix::Engine
