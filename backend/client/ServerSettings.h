#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/client/CookieSession.h"
#include "backend/client/LogOutput.h"
#include "backend/client/TextWriter.h"
#include "backend/client/transport/AbsoluteUri.h"

namespace VantrelLab::Nivorn::Client {

namespace Transport {
class INivornClient;
}

// The backend client's settings, one set per application (read through the static accessors).
class ServerSettings {
public:
    static constexpr std::string_view kDefaultServerURL = "http://127.0.0.1:5001";
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{10'000};
    // Longer than the game's 100 s wait, so a reply that the game still waits for is never cut.
    static constexpr std::chrono::milliseconds kDefaultRequestTimeout{120'000};

    ServerSettings();

    static const Transport::AbsoluteUri& ServerURL();
    static void SetServerURL(Transport::AbsoluteUri url);

    static std::optional<std::string> Cookie();
    // A cookie written here belongs to the origin of the current base address.
    static void SetCookie(std::optional<std::string> cookie);

    static std::shared_ptr<Transport::INivornClient> CustomClient();
    static void SetCustomClient(std::shared_ptr<Transport::INivornClient> client);
    // The transport calls go through: the custom one, else this application's HTTP client (made on first
    // use; its worker ends, and what it still has under way fails, when these settings go).
    static std::shared_ptr<Transport::INivornClient> Client();

    static std::function<void()> UnauthorizedCallback();
    static void SetUnauthorizedCallback(std::function<void()> callback);

    static void SetLogOut(std::shared_ptr<TextWriter> logWriter);

    static std::chrono::milliseconds ConnectTimeout();
    static void SetConnectTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds RequestTimeout();
    static void SetRequestTimeout(std::chrono::milliseconds timeout);

    // The current application's settings; the shared parts are what a pending call keeps.
    static ServerSettings& Instance();
    const std::shared_ptr<CookieSession>& Session() const { return session; }
    const std::shared_ptr<LogOutput>& Log() const { return logOut; }

private:
    Transport::AbsoluteUri serverUrl;
    std::shared_ptr<CookieSession> session;
    std::shared_ptr<LogOutput> logOut;
    std::shared_ptr<Transport::INivornClient> customClient;
    std::function<void()> unauthorizedCallback;
    std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout;
    std::chrono::milliseconds requestTimeout = kDefaultRequestTimeout;
    // Last, so its worker is joined while everything above still stands.
    std::shared_ptr<Transport::INivornClient> httpClient;
};

}  // namespace VantrelLab::Nivorn::Client
