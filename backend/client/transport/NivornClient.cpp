#include "backend/client/transport/NivornClient.h"

#include <curl/curl.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "backend/client/AvailableLogs.h"
#include "backend/client/LogMask.h"
#include "backend/client/ServerSettings.h"
#include "backend/client/transport/RequestCookies.h"
#include "backend/records/ServerExceptions.h"
#include "platform/engine/core/Log.h"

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
    std::function<void(NivornResult)> callback;

    // Completes the exchange with libcurl's outcome for it.
    void Finish(CURLcode code);
    // Completes it as one that read no reply.
    void Fail(std::string_view message);

private:
    void Deliver();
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

// The refusals the game tells apart by name, read from the reply's exception record; none for others.
std::optional<ErrorInfo> NamedRefusal(const std::string& body) {
    namespace Offers = VantrelLab::Nivorn::Offers;
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto name = json.find("ClassName");
    if (name == json.end() || !name->is_string() || *name != Offers::PurchaseRepeatedException::FullName)
        return std::nullopt;
    // The backend's message names the order, which is never logged in clear.
    return ErrorInfo{std::string(Offers::PurchaseRepeatedException::KindName),
                     "The backend has credited this purchase before"};
}

}  // namespace

void PreparedRequest::Finish(CURLcode code) {
    if (code != CURLE_OK) {
        Fail(errorText[0] ? errorText : curl_easy_strerror(code));
        return;
    }
    long status = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
    exchange.statusCode = static_cast<int>(status);
    if (status >= 400) {
        // A failure, but one that keeps its status: a 401 must reach the sign-in again.
        exchange.error =
            ErrorInfo{"WebException", "The remote server returned an error: (" + std::to_string(status) +
                                          ") " + exchange.statusDescription.value_or("") + "."};
        if (auto named = NamedRefusal(response)) exchange.error = std::move(named);
    } else {
        if (!setCookies.empty()) {
            std::string joined;
            for (const auto& cookie : setCookies) joined += (joined.empty() ? "" : ",") + cookie;
            exchange.cookie = std::move(joined);
        }
        exchange.body = std::move(response);
    }
    Deliver();
}

void PreparedRequest::Fail(std::string_view message) {
    // No whole reply was read: no status, whatever the headers said.
    exchange.statusCode = 0;
    exchange.statusDescription.reset();
    exchange.error = ErrorInfo{"WebException", std::string(message)};
    Deliver();
}

void PreparedRequest::Deliver() {
    auto done = std::move(callback);
    if (!done) return;
    // A throwing callback must not end the worker that every other exchange runs on.
    try {
        done(NivornResult(std::move(exchange)));
    } catch (const std::exception& error) {
        Quornix::Engine::WriteStandard(Quornix::Engine::LogLevel::Error,
                                       std::string("An HTTP completion failed: ") + error.what());
    } catch (...) {
        Quornix::Engine::WriteStandard(Quornix::Engine::LogLevel::Error, "An HTTP completion failed");
    }
}

// The one thread that runs every exchange of a client, started by the first request after a stop.
struct NivornClient::Worker {
    static constexpr std::string_view kCancelled = "The request was cancelled: the HTTP client stopped";
    // Longest sleep with nothing to do; libcurl's own time-outs and a wakeup end it sooner.
    static constexpr int kIdlePollMs = 1000;
    // How long the connections of finished exchanges stay open with nothing under way: long enough for
    // the next request of a chain, sent a frame later, to find its connection open; short, because an
    // idle kept-alive connection holds a thread of many small servers.
    static constexpr std::chrono::milliseconds kKeepIdle{100};

    void Enqueue(std::unique_ptr<PreparedRequest> request);
    void Stop();
    void Run();
    // Closes the connections kept open, by swapping in a fresh multi handle.
    void CloseIdleConnections();

    std::mutex stopMutex;
    mutable std::mutex mutex;
    // Set together with the thread: present while a worker runs or is being stopped.
    CURLM* multi = nullptr;
    std::thread thread;
    bool stopping = false;
    int started = 0;
    std::vector<std::unique_ptr<PreparedRequest>> queued;
};

void NivornClient::Worker::Enqueue(std::unique_ptr<PreparedRequest> request) {
    std::lock_guard lock(mutex);
    if (!multi) {
        multi = curl_multi_init();
        if (!multi) throw RequestError({"WebException", "The HTTP client could not be created"});
        stopping = false;
        try {
            thread = std::thread([this] { Run(); });
        } catch (const std::system_error& error) {
            curl_multi_cleanup(multi);
            multi = nullptr;
            throw RequestError({"WebException", error.what()});
        }
        ++started;
    }
    // A request that arrives while the worker stops is failed by Stop.
    queued.push_back(std::move(request));
    curl_multi_wakeup(multi);
}

void NivornClient::Worker::Stop() {
    std::lock_guard stopLock(stopMutex);
    {
        std::lock_guard lock(mutex);
        if (!multi) return;
        if (thread.get_id() == std::this_thread::get_id()) {
            Quornix::Engine::WriteStandard(Quornix::Engine::LogLevel::Error,
                                           "The HTTP client cannot be stopped from its own completion");
            return;
        }
        stopping = true;
        curl_multi_wakeup(multi);
    }
    thread.join();
    std::vector<std::unique_ptr<PreparedRequest>> left;
    {
        std::lock_guard lock(mutex);
        left.swap(queued);
        curl_multi_cleanup(multi);
        multi = nullptr;
        stopping = false;
    }
    for (auto& request : left) request->Fail(kCancelled);
}

void NivornClient::Worker::Run() {
    std::vector<std::unique_ptr<PreparedRequest>> active;
    // Whether finished exchanges left connections open, and since when nothing has been under way.
    bool keeping = false;
    auto idleSince = std::chrono::steady_clock::now();
    auto failActive = [&](std::string_view message) {
        for (auto& request : active) {
            curl_multi_remove_handle(multi, request->easy.get());
            request->Fail(message);
        }
        active.clear();
    };
    for (;;) {
        std::vector<std::unique_ptr<PreparedRequest>> incoming;
        bool stop = false;
        {
            std::lock_guard lock(mutex);
            incoming.swap(queued);
            stop = stopping;
        }
        if (stop) {
            for (auto& request : incoming) request->Fail(kCancelled);
            break;
        }
        for (auto& request : incoming) {
            const CURLMcode added = curl_multi_add_handle(multi, request->easy.get());
            if (added != CURLM_OK)
                request->Fail(curl_multi_strerror(added));
            else
                active.push_back(std::move(request));
        }

        int running = 0;
        const CURLMcode performed = curl_multi_perform(multi, &running);
        if (performed != CURLM_OK) failActive(curl_multi_strerror(performed));
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // The message is gone once its handle is removed: read it first.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            curl_multi_remove_handle(multi, easy);
            const auto found = std::find_if(active.begin(), active.end(), [easy](const auto& request) {
                return request->easy.get() == easy;
            });
            if (found == active.end()) continue;
            auto request = std::move(*found);
            active.erase(found);
            request->Finish(result);
            keeping = true;
            idleSince = std::chrono::steady_clock::now();
        }
        int waitMs = kIdlePollMs;
        if (keeping && active.empty()) {
            const auto idle = std::chrono::steady_clock::now() - idleSince;
            if (idle >= kKeepIdle) {
                CloseIdleConnections();
                keeping = false;
                // A wakeup sent to the old handle is gone with it: look at the queue again first.
                continue;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(kKeepIdle - idle).count();
            waitMs = static_cast<int>(std::min<long long>(left, kIdlePollMs));
        }
        curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    }
    failActive(kCancelled);
}

void NivornClient::Worker::CloseIdleConnections() {
    // libcurl closes the connections a multi handle keeps only with the handle.
    CURLM* fresh = curl_multi_init();
    if (!fresh) return;
    CURLM* old = nullptr;
    {
        std::lock_guard lock(mutex);
        old = multi;
        multi = fresh;
    }
    curl_multi_cleanup(old);
}

NivornClient::NivornClient() : worker(std::make_unique<Worker>()) {}

NivornClient::~NivornClient() {
    worker->Stop();
}

void NivornClient::Stop() {
    worker->Stop();
}

int NivornClient::WorkersStarted() const {
    std::lock_guard lock(worker->mutex);
    return worker->started;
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
    request->callback = std::move(callback);
    worker->Enqueue(std::move(request));
}

}  // namespace VantrelLab::Nivorn::Client::Transport
