/*
 * Keeps the address, cookie session, log, transport and timeouts that the backend calls work with.
 * The static accessors go through Instance(), so they read and write the settings of the current
 * application. The session and the log are shared objects that are changed in place, so a call
 * that holds one sees later changes to it.
 */
#include "backend/client/ServerSettings.h"

#include "backend/client/transport/INivornClient.h"
#include "backend/client/transport/NivornClient.h"
#include "platform/engine/core/Application.h"

namespace VantrelLab::Nivorn::Client {

// Parse's result is dereferenced unchecked, so kDefaultServerURL must stay an address that Parse
// accepts. Without a current application the log gets a null link.
ServerSettings::ServerSettings()
    : serverUrl(*Transport::AbsoluteUri::Parse(kDefaultServerURL)),
      session(std::make_shared<CookieSession>()),
      logOut(std::make_shared<LogOutput>(Quornix::Engine::Application::Current()
                                             ? Quornix::Engine::Application::Current()->Link()
                                             : nullptr)) {}

ServerSettings& ServerSettings::Instance() {
    return Quornix::Engine::AppStatic<ServerSettings>::Get();
}

// The reference is to the stored address itself, so after SetServerURL it shows the new one. Copy
// it to keep the old.
const Transport::AbsoluteUri& ServerSettings::ServerURL() {
    return Instance().serverUrl;
}
void ServerSettings::SetServerURL(Transport::AbsoluteUri url) {
    Instance().serverUrl = std::move(url);
}

std::optional<std::string> ServerSettings::Cookie() {
    return Instance().session->Get().cookie;
}
// The origin is taken at this moment, and SetServerURL leaves the session alone, so set the
// address before the cookie.
void ServerSettings::SetCookie(std::optional<std::string> cookie) {
    auto& settings = Instance();
    settings.session->Store(std::move(cookie), settings.serverUrl.Origin());
}

std::shared_ptr<Transport::INivornClient> ServerSettings::CustomClient() {
    return Instance().customClient;
}
void ServerSettings::SetCustomClient(std::shared_ptr<Transport::INivornClient> client) {
    Instance().customClient = std::move(client);
}
// A custom client wins even when the HTTP one exists. Setting the custom client back to null
// returns to that same HTTP client, which is kept meanwhile.
std::shared_ptr<Transport::INivornClient> ServerSettings::Client() {
    auto& settings = Instance();
    if (settings.customClient) return settings.customClient;
    if (!settings.httpClient) settings.httpClient = std::make_shared<Transport::NivornClient>();
    return settings.httpClient;
}

// Returns a copy, which is empty while no callback is set; calling an empty std::function throws,
// so test it first.
std::function<void()> ServerSettings::UnauthorizedCallback() {
    return Instance().unauthorizedCallback;
}
void ServerSettings::SetUnauthorizedCallback(std::function<void()> callback) {
    Instance().unauthorizedCallback = std::move(callback);
}

// Swaps the writer inside the shared log, so calls that already hold the log use the new one.
void ServerSettings::SetLogOut(std::shared_ptr<TextWriter> logWriter) {
    Instance().logOut->SetWriter(std::move(logWriter));
}

std::chrono::milliseconds ServerSettings::ConnectTimeout() {
    return Instance().connectTimeout;
}
void ServerSettings::SetConnectTimeout(std::chrono::milliseconds timeout) {
    Instance().connectTimeout = timeout;
}
std::chrono::milliseconds ServerSettings::RequestTimeout() {
    return Instance().requestTimeout;
}
void ServerSettings::SetRequestTimeout(std::chrono::milliseconds timeout) {
    Instance().requestTimeout = timeout;
}

}  // namespace VantrelLab::Nivorn::Client
