#include "platform/engine/core/AppServices.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <random>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/FileStore.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Engine {

namespace {
constexpr const char* DeviceIdFile = "device-id";
constexpr const char* DeviceIdBackupFile = "device-id.replaced";
// Longer than any identifier a platform hands out; a longer text is not an id.
constexpr std::size_t MaxDeviceIdLength = 256;

// Blanks and line ends around the id (an edited file, or one written by another tool), and a UTF-8
// byte-order mark, are not part of it.
std::string_view TrimBlanks(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Why a stored id cannot be used, or empty when it can. Any printable text is taken as it is: older
// builds and other platforms wrote ids of other lengths, and each is somebody's account.
std::string_view DeviceIdFault(std::string_view id) {
    if (id.empty()) return "it is empty";
    if (id.size() > MaxDeviceIdLength) return "it is too long";
    const bool printable = std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 0x7f; });
    return printable ? std::string_view{} : "it holds characters that are not printable";
}

std::string NewDeviceId() {
    std::random_device rd;
    std::string id;
    constexpr const char* hex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) id.push_back(hex[rd() % 16]);
    return id;
}

bool SystemResolve(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &result);
    if (result) ::freeaddrinfo(result);
    return rc == 0;
}

// One lookup shared by the worker and whoever waits for it, who may stop waiting first.
struct LookupShared {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    bool resolved = false;
};
}  // namespace

AppServices::AppServices(std::string v, std::string language, std::filesystem::path folder,
                         std::chrono::milliseconds bound, std::weak_ptr<AppLink> l)
    : version(std::move(v)),
      deviceLanguage(std::move(language)),
      dataFolder(std::move(folder)),
      lookupBound(bound),
      link(std::move(l)) {}

AppServices::~AppServices() {
    Stop();
}

void AppServices::Stop() {
    lookups.Stop();
}

void AppServices::SetResolver(Resolver r) {
    resolver = r ? std::make_shared<const Resolver>(std::move(r)) : nullptr;
}

AppServices& AppServices::Current() {
    return Application::Require().Services();
}

const std::string& AppServices::DeviceUniqueIdentifier() {
    if (deviceId) return *deviceId;
    FileStore store(dataFolder);
    if (store.Exists(DeviceIdFile)) {
        const auto text = store.ReadAllText(DeviceIdFile);
        if (!text) {
            // Replacing an id that is only unreadable for now would sign in as a new device for good.
            Log::Error(
                std::string("[App] The device id file cannot be read; it is left as it is and this "
                            "run uses a temporary id, so the backend sees a new device until it "
                            "can be read again"));
            deviceId = NewDeviceId();
            return *deviceId;
        }
        const std::string_view id = TrimBlanks(*text);
        const std::string_view fault = DeviceIdFault(id);
        if (fault.empty()) {
            deviceId = std::string(id);
            return *deviceId;
        }
        // The id is the login of the player's device account: a new one orphans that account's profile.
        Log::Error(std::string("[App] The device id file holds no usable id (") + std::string(fault) +
                   "); it is replaced by a new id, so the backend sees a new device and the profile of the "
                   "old id is no longer played. The old file is kept as " +
                   DeviceIdBackupFile);
        if (!store.WriteAllText(DeviceIdBackupFile, *text))
            Log::Error(std::string("[App] The old device id file could not be kept as ") +
                       DeviceIdBackupFile);
    }
    deviceId = NewDeviceId();
    if (!store.WriteAllText(DeviceIdFile, *deviceId))
        Log::Error("[App] The new device id could not be stored; the next start makes another one");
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
    auto shared = std::make_shared<LookupShared>();
    // The job holds only what it shares with this caller and the resolver, so it may outlast the wait.
    const bool started = lookups.Run([shared, host, r = resolver] {
        const bool ok = r ? (*r)(host) : SystemResolve(host);
        {
            std::lock_guard lock(shared->mutex);
            shared->done = true;
            shared->resolved = ok;
        }
        shared->cv.notify_all();
    });
    if (!started) return HostLookup::Failed;
    std::unique_lock lock(shared->mutex);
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
    // The worker only queues the answer; the application's thread runs `done`.
    const bool started = lookups.Run([weak = link, host, done, r = resolver, count = lookupsUnderWay] {
        const bool ok = r ? (*r)(host) : SystemResolve(host);
        if (auto l = weak.lock())
            l->Post([done, ok] { done(ok ? HostLookup::Resolved : HostLookup::Failed); });
        count->fetch_sub(1);
    });
    if (!started) lookupsUnderWay->fetch_sub(1);
}

}  // namespace Quornix::Engine
