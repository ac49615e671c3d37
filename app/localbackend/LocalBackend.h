#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/localbackend/GameData.h"

namespace Quornix::LocalBackend {

struct LocalBackendOptions {
    // Loopback only unless told otherwise.
    std::string address = "127.0.0.1";
    // 0 takes a free port.
    int port = 0;
    // Folder of the SQLite profile store (LocalBackend::StoreFileName inside it).
    std::filesystem::path dataDir = ".";
    std::filesystem::path gameDataDir = DefaultGameDataDir();
    // Where the backend's own lines go; standard error when none.
    LogSink log;
    // The server's clock (its time route, chest opening times); the system clock when none.
    std::function<VantrelLab::Nivorn::DateTime()> clock;
    // Seed of the chest contents drawn; a random one when none.
    std::optional<std::uint32_t> seed;
    // The key the store signs its purchases with (the client's store signing key); none refuses them all.
    std::string purchaseSigningKey;
    // A request's head and body must have arrived within this, however steadily they trickle in.
    std::chrono::milliseconds requestDeadline{10000};
    // A debug backend also serves the developers' test routes, which change a profile at once.
    bool debug = false;

    // assets/gamedata of the source tree.
    static std::filesystem::path DefaultGameDataDir();
};

// The local backend: the game's backend routes over real HTTP on a port of its own, with the fixture
// game data and the profile store. Runs in its own threads, in process or as quornix-backend.
class LocalBackend {
public:
    static constexpr const char* StoreFileName = "localbackend.sqlite";

    // Loads the game data, opens the store and starts listening; none (with the reason in error) when
    // any of that fails.
    static std::unique_ptr<LocalBackend> Start(LocalBackendOptions options, std::string* error = nullptr);
    ~LocalBackend();
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    const std::string& Address() const;
    int Port() const;
    // "http://ADDRESS:PORT", the base address the client is given.
    std::string BaseUrl() const;
    // Stops listening and waits for the server thread; also done by the destructor.
    void Stop();

private:
    struct Impl;
    explicit LocalBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace Quornix::LocalBackend
