/*
 * Gives each test its own backend, store folder and client application, and the helpers to call
 * routes and wait for replies. Construction prepares the folder and starts the backend; Call then
 * sends a request, lets Finish wait for it and run a frame, and returns the decoded data.
 * StartBackend can be called again during a test to restart on the same folder, and the server
 * clock is the system clock plus an offset that survives such restarts.
 */
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerSettings.h"
#include "devtools/localbackend/LocalBackend.h"
#include "platform/engine/core/Application.h"

namespace QuornixTests {

namespace N = VantrelLab::Nivorn;

// A local backend on a loopback port with its store in a fresh folder, and one client application
// that talks to it through the real backend client.
class LocalBackendFixture : public ::testing::Test {
protected:
    // The process id and a random number keep test processes that run side by side out of each
    // other's folders. If StartBackend fails here, googletest skips the test body.
    LocalBackendFixture() : scope(app) {
        std::random_device random;
        dataDir = std::filesystem::temp_directory_path() /
                  ("quornix-localbackend-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(dataDir);
        StartBackend();
    }
    // The backend goes first, so nothing still uses the store when its folder is removed. The
    // error code overload keeps a failed removal from throwing out of the destructor.
    ~LocalBackendFixture() override {
        backend.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    void StartBackend(
        std::filesystem::path gameData = Quornix::LocalBackend::LocalBackendOptions::DefaultGameDataDir()) {
        // The old backend must be gone before a new one opens the same store.
        backend.reset();
        Quornix::LocalBackend::LocalBackendOptions options;
        options.dataDir = dataDir;
        options.gameDataDir = std::move(gameData);
        options.log = [](std::string_view) {};
        // The lambda holds its own reference to the offset, so AdvanceServerClock reaches the
        // running backend without a restart.
        options.clock = [offset = serverOffsetMs] {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
            return *N::DateTime::FromUnixMilliseconds(ms + offset->load());
        };
        // A fixed seed makes random draws repeat from run to run.
        options.seed = 7;
        std::string error;
        backend = Quornix::LocalBackend::LocalBackend::Start(options, &error);
        ASSERT_TRUE(backend) << error;
        // Set after each start, since a new backend may listen on another port.
        N::Client::ServerSettings::SetServerURL(
            *N::Client::Transport::AbsoluteUri::Parse(backend->BaseUrl()));
    }

    // Waits for the reply (it arrives on a worker thread), then runs one frame.
    template <class Handle>
    void Finish(const Handle& handle) {
        // The deadline turns a lost reply into a failure instead of a hang, and the steady clock
        // keeps it independent of changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (handle->IsLoading() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        ASSERT_FALSE(handle->IsLoading()) << "no reply";
        app.Step(0.0);
    }

    // One call through the client; the decoded data, or none with the failure reported.
    template <class TResponse, class TRequest>
    std::optional<TResponse> Call(std::string_view route, const TRequest& body,
                                  N::Client::CookieAction cookie = N::Client::CookieAction::Ignore) {
        auto handle = N::Client::BaseServerAPI::CallServerAsync<TResponse>(route, body, cookie);
        Finish(handle);
        // Written on failure and not cleared on success, so it can still hold the message of an
        // earlier call.
        if (handle->Exception()) lastError = handle->Exception()->message;
        return handle->Data();
    }
    template <class TResponse>
    std::optional<TResponse> Call(std::string_view route,
                                  N::Client::CookieAction cookie = N::Client::CookieAction::Ignore) {
        // When the second argument is a CookieAction both overloads match, and this more
        // specialized one wins, so the action is not sent as a body.
        auto handle = N::Client::BaseServerAPI::CallServerAsync<TResponse>(route, cookie);
        Finish(handle);
        if (handle->Exception()) lastError = handle->Exception()->message;
        return handle->Data();
    }

    // Registers (when needed) and signs in a device login; the session cookie is then held.
    void SignIn(const std::string& login, std::string_view controller = "NativeAuth") {
        const std::string prefix(controller);
        const auto exists = Call<N::Client::StructResponseData<bool>>(prefix + "/CheckAccount", login);
        ASSERT_TRUE(exists);
        // Registering only when needed lets a test sign in the same login repeatedly, also after a
        // restart.
        if (!exists->Value) {
            ASSERT_TRUE(Call<N::Authorization::AccountSignInResponseData>(prefix + "/Register", login));
        }
        ASSERT_TRUE(Call<N::Authorization::AccountSignInResponseData>(prefix + "/Login", login,
                                                                      N::Client::CookieAction::Save));
    }

    // A raw POST, for what the client never sends.
    httplib::Result Post(const std::string& route, const std::string& body, const std::string& cookie = {}) {
        // Uses a separate HTTP client, so the session cookie held by the game client is not sent
        // unless the caller passes one. The result is empty when no reply came.
        httplib::Client client(backend->Address(), backend->Port());
        httplib::Headers headers;
        if (!cookie.empty()) headers.emplace("Cookie", cookie);
        return client.Post("/" + route, headers, body, "application/json");
    }

    // Moves the backend's clock on; the client's clock stays.
    void AdvanceServerClock(std::chrono::seconds by) {
        *serverOffsetMs += std::chrono::milliseconds(by).count();
    }

    // Atomic because the test thread changes it while the backend may be reading the time on
    // another thread.
    std::shared_ptr<std::atomic<std::int64_t>> serverOffsetMs =
        std::make_shared<std::atomic<std::int64_t>>(0);
    Quornix::Engine::Application app;
    // Must stay declared after app, since members are built in this order and the scope is built
    // from app.
    Quornix::Engine::Application::Scope scope;
    std::filesystem::path dataDir;
    std::unique_ptr<Quornix::LocalBackend::LocalBackend> backend;
    std::string lastError;
};

}  // namespace QuornixTests
