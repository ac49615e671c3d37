#include "backend/client/transport/NivornClient.h"

#include <curl/curl.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "backend/client/AvailableLogs.h"
#include "backend/client/LogMask.h"
#include "backend/client/ServerSettings.h"
#include "backend/client/transport/RequestCookies.h"
#include "platform/engine/Application.h"

namespace VantrelLab::Nivorn::Client::Transport {

namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

struct PreparedRequest {
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, ListDeleter> headers;
    std::string body;
    std::string url;
    char errorText[CURL_ERROR_SIZE] = {};

    NivornResult::Exchange exchange;
    std::string response;
    std::vector<std::string> setCookies;
    std::shared_ptr<Quornix::Engine::AppLink> link;

    void Perform(std::function<void(NivornResult)>& callback);
};

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<PreparedRequest*>(user)->response.append(data, size * count);
    return size * count;
}

std::string_view TrimLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    return line;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (a != prefix[i]) return false;
    }
    return true;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& request = *static_cast<PreparedRequest*>(user);
    const std::string_view line = TrimLineEnd(std::string_view(data, size * count));
    if (line.starts_with("HTTP/")) {
        // A new reply (after a redirection or an interim 100): only the last one counts.
        request.setCookies.clear();
        const auto code = line.find(' ');
        const auto reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
        if (reason == std::string_view::npos)
            request.exchange.statusDescription.reset();
        else
            request.exchange.statusDescription = std::string(line.substr(reason + 1));
    } else if (StartsWithNoCase(line, "set-cookie:")) {
        std::string_view value = line.substr(11);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        request.setCookies.emplace_back(value);
    }
    return size * count;
}

}  // namespace

void PreparedRequest::Perform(std::function<void(NivornResult)>& callback) {
    const CURLcode code = curl_easy_perform(easy.get());
    if (code != CURLE_OK) {
        // No whole reply was read: no status, whatever the headers said.
        exchange.statusDescription.reset();
        exchange.error = ErrorInfo{"WebException", errorText[0] ? errorText : curl_easy_strerror(code)};
    } else {
        long status = 0;
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
        exchange.statusCode = static_cast<int>(status);
        if (status >= 400) {
            // A failure, but one that keeps its status: a 401 must reach the sign-in again.
            exchange.error =
                ErrorInfo{"WebException", "The remote server returned an error: (" + std::to_string(status) +
                                              ") " + exchange.statusDescription.value_or("") + "."};
        } else {
            if (!setCookies.empty()) {
                std::string joined;
                for (const auto& cookie : setCookies) joined += (joined.empty() ? "" : ",") + cookie;
                exchange.cookie = std::move(joined);
            }
            exchange.body = std::move(response);
        }
    }
    NivornResult result(std::move(exchange));
    // The completion writes log lines; they belong to the client that made the call.
    auto guard = link ? link->Enter() : std::nullopt;
    callback(std::move(result));
}

std::unique_ptr<PreparedRequest> NivornClient::GetClient(std::string_view action, const std::string& data) {
    auto& settings = ServerSettings::Instance();
    const AbsoluteUri& base = ServerSettings::ServerURL();
    const std::string joined = base.Canonical() + std::string(action);
    const auto address = AbsoluteUri::Parse(joined);
    if (!address) throw RequestError({"UriFormatException", "Invalid URI: " + LogMask::Address(joined)});

    auto request = std::make_unique<PreparedRequest>();
    request->easy.reset(curl_easy_init());
    if (!request->easy) throw RequestError({"WebException", "The HTTP client could not be created"});
    request->url = joined;
    request->body = data;

    std::vector<std::string> headerLines = {"Content-Type: application/json", "Expect:"};
    const auto session = settings.Session()->Get();
    // The session goes only to the origin it came from.
    if (session.cookie && !session.cookie->empty() && session.origin == base.Origin()) {
        const std::string cut = RequestCookies::CutExpires(*session.cookie);
        AvailableLogs::LogSetCookie(*settings.Log(), base.Canonical(), cut);
        RequestCookies store;
        for (const auto& dropped : store.SetCookies(base, cut))
            AvailableLogs::LogDroppedCookie(*settings.Log(), base.Canonical(), dropped.header,
                                            dropped.reason);
        const std::string header = store.HeaderFor(*address);
        if (!header.empty()) headerLines.push_back("Cookie: " + header);
    }
    for (const auto& line : headerLines) {
        curl_slist* longer = curl_slist_append(request->headers.get(), line.c_str());
        if (!longer) throw RequestError({"WebException", "The request headers could not be built"});
        request->headers.release();
        request->headers.reset(longer);
    }

    CURL* easy = request->easy.get();
    curl_easy_setopt(easy, CURLOPT_URL, request->url.c_str());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->headers.get());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(ServerSettings::ConnectTimeout().count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(ServerSettings::RequestTimeout().count()));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
    return request;
}

void NivornClient::Send(std::string_view action, const std::string& data,
                        std::function<void(NivornResult)> callback) {
    auto request = GetClient(action, data);
    if (auto* app = Quornix::Engine::Application::Current()) request->link = app->Link();
    try {
        std::thread([request = std::move(request), callback = std::move(callback)]() mutable {
            request->Perform(callback);
        }).detach();
    } catch (const std::system_error& error) {
        throw RequestError({"WebException", error.what()});
    }
}

}  // namespace VantrelLab::Nivorn::Client::Transport
