// libFuzzer entry for the local backend's requests: the first line of the bytes is the route, the rest
// its body, handled under a signed-in session with a profile, on the real game data and a store of its
// own. Every reply must be a record or a server exception, never a crash.
// Corpus: tests/fixtures/fuzz/LocalBackendBody/.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/localbackend/BackendRoutes.h"
#include "app/localbackend/GameData.h"
#include "app/localbackend/LocalBackend.h"
#include "app/localbackend/ProfileStore.h"

namespace LB = Quornix::LocalBackend;
namespace fs = std::filesystem;

namespace {

struct Backend {
    Backend() {
        const LB::LogSink quiet = [](std::string_view) {};
        folder = fs::temp_directory_path() / ("quornix-fuzz-backend-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        data = LB::GameData::Load(LB::LocalBackendOptions::DefaultGameDataDir(), quiet);
        store = LB::ProfileStore::Open(folder / "store.sqlite", quiet);
        routes = std::make_unique<LB::BackendRoutes>(
            *data, *store, quiet, [] { return *VantrelLab::Nivorn::DateTime::FromUnixMilliseconds(1767225600000); }, 7);
        routes->Handle("NativeAuth/Register", "\"fuzz-player\"", "");
        SignIn();
        routes->Handle("ProfilesPlayer/NewProfile", "", cookie);
    }
    void SignIn() {
        const auto reply = routes->Handle("NativeAuth/Login", "\"fuzz-player\"", cookie);
        if (reply.setCookie) cookie = reply.setCookie->substr(0, reply.setCookie->find(';'));
    }

    fs::path folder;
    std::unique_ptr<LB::GameData> data;
    std::unique_ptr<LB::ProfileStore> store;
    std::unique_ptr<LB::BackendRoutes> routes;
    std::string cookie;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Backend* backend = new Backend();
    if (!backend->data || !backend->store) __builtin_trap();  // the game data or the store did not open
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\n');
    const std::string_view route = input.substr(0, split);
    const std::string_view body = split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);
    // A fresh session each time: the input may have signed off or moved the profile away.
    backend->SignIn();
    backend->routes->Handle(route, body, backend->cookie, "127.0.0.1");
    return 0;
}
