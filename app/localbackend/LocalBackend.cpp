#include "app/localbackend/LocalBackend.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <iostream>
#include <mutex>
#include <thread>

#include "app/localbackend/BackendRoutes.h"
#include "app/localbackend/DeadlineServer.h"
#include "app/localbackend/ProfileStore.h"

namespace Quornix::LocalBackend {

std::filesystem::path LocalBackendOptions::DefaultGameDataDir() {
    return std::filesystem::path(QUORNIX_SOURCE_DIR) / "assets" / "gamedata";
}

struct LocalBackend::Impl {
    explicit Impl(std::chrono::milliseconds requestDeadline) : server(requestDeadline) {}
    LocalBackendOptions options;
    std::unique_ptr<GameData> data;
    std::unique_ptr<ProfileStore> store;
    std::unique_ptr<BackendRoutes> routes;
    DeadlineServer server;
    std::thread thread;
    int port = 0;
};

namespace {

// Request bodies are small JSON values; anything larger is refused by the server.
constexpr std::size_t MaxBodyBytes = 1 << 20;
// The library's defaults (a handful of workers, a listen queue of 5, five-second reads) let a few slow
// clients hold every worker; these are sized for many clients on one machine, and a request that trickles
// in slower than its deadline (LocalBackendOptions::requestDeadline) gives its worker back.
constexpr std::size_t Workers = 64;
constexpr int ListenBacklog = 1024;
constexpr int ReadTimeoutSeconds = 3;
constexpr int WriteTimeoutSeconds = 5;
constexpr int KeepAliveSeconds = 3;
constexpr std::size_t KeepAliveRequests = 100;

// The library's own options share the port with any other listener (SO_REUSEPORT): two backends on one
// port would each get part of the traffic. Only a restart's lingering connections may share it.
void ExclusiveSocketOptions(socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

LogSink StandardErrorLog() {
    auto mutex = std::make_shared<std::mutex>();
    return [mutex](std::string_view line) {
        std::lock_guard lock(*mutex);
        std::cerr << line << '\n';
    };
}

}  // namespace

LocalBackend::LocalBackend(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}

LocalBackend::~LocalBackend() {
    Stop();
}

std::unique_ptr<LocalBackend> LocalBackend::Start(LocalBackendOptions options, std::string* error) {
    auto impl = std::make_unique<Impl>(options.requestDeadline);
    if (!options.log) options.log = StandardErrorLog();
    const LogSink log = options.log;
    std::string firstError;
    const LogSink keep = [&](std::string_view line) {
        if (firstError.empty()) firstError = line;
        log(line);
    };
    const auto fail = [&](std::string reason) -> std::unique_ptr<LocalBackend> {
        if (error) *error = firstError.empty() ? reason : firstError;
        log("[LocalBackend ERROR] " + reason);
        return nullptr;
    };
    impl->data = GameData::Load(options.gameDataDir, keep);
    if (!impl->data) return fail("the game data in " + options.gameDataDir.string() + " could not be loaded");
    impl->store = ProfileStore::Open(options.dataDir / StoreFileName, log);
    if (!impl->store)
        return fail("the profile store in " + options.dataDir.string() + " could not be opened");
    impl->routes =
        std::make_unique<BackendRoutes>(*impl->data, *impl->store, log, options.clock, options.seed);

    BackendRoutes& routes = *impl->routes;
    routes.SetPurchaseSigningKey(options.purchaseSigningKey);
    if (options.debug) {
        routes.AddTestRoutes();
        log("[LocalBackend] debug backend: the test routes are served");
    }
    httplib::Server& server = impl->server;
    server.set_payload_max_length(MaxBodyBytes);
    server.set_read_timeout(ReadTimeoutSeconds);
    server.set_write_timeout(WriteTimeoutSeconds);
    server.set_keep_alive_timeout(KeepAliveSeconds);
    server.set_keep_alive_max_count(KeepAliveRequests);
    // A reply goes out as two writes, headers and body: on a kept-alive connection the body would wait
    // for the client's delayed acknowledgement of the headers.
    server.set_tcp_nodelay(true);
    server.new_task_queue = [] { return new httplib::ThreadPool(Workers); };
    // The library listens with a queue of 5; the listening socket is kept to listen again with more.
    int listening = -1;
    server.set_socket_options([&listening](socket_t sock) {
        ExclusiveSocketOptions(sock);
        listening = sock;
    });
    server.Post(R"(/(.+))", [&routes](const httplib::Request& request, httplib::Response& response) {
        const RouteReply reply = routes.Handle(request.matches[1].str(), request.body,
                                               request.get_header_value("Cookie"), request.remote_addr);
        response.status = reply.status;
        if (reply.setCookie) response.set_header("Set-Cookie", *reply.setCookie);
        if (reply.consentCookie) response.set_header("Set-Cookie", *reply.consentCookie);
        response.set_content(reply.body, reply.contentType.c_str());
    });
    // Anything that is not a POST of a route is no route; the routes' own refusals keep their bodies.
    server.set_error_handler([log](const httplib::Request& request, httplib::Response& response) {
        if (response.status == 404 && response.body.empty()) {
            log("[LocalBackend] unknown route: " + request.method + " " + request.path);
            response.set_content(
                R"({"ClassName":"VantrelLab.Nivorn.Client.RouteNotFoundException","Message":"Unknown route"})",
                "application/json; charset=utf-8");
        }
    });

    if (options.port == 0) {
        impl->port = impl->server.bind_to_any_port(options.address);
    } else if (impl->server.bind_to_port(options.address, options.port)) {
        impl->port = options.port;
    } else {
        impl->port = -1;
    }
    if (impl->port <= 0) {
        return fail("cannot listen on " + options.address + ":" + std::to_string(options.port) +
                    ": the port is taken (another backend?) or not ours to use");
    }
    if (listening < 0 || ::listen(listening, ListenBacklog) != 0)
        log("[LocalBackend] the listen queue stays at the library's default");
    server.set_socket_options(ExclusiveSocketOptions);
    impl->options = std::move(options);
    Impl* running = impl.get();
    impl->thread = std::thread([running] { running->server.listen_after_bind(); });
    while (!impl->server.is_running()) std::this_thread::yield();
    return std::unique_ptr<LocalBackend>(new LocalBackend(std::move(impl)));
}

const std::string& LocalBackend::Address() const {
    return impl->options.address;
}

int LocalBackend::Port() const {
    return impl->port;
}

std::string LocalBackend::BaseUrl() const {
    return "http://" + Address() + ":" + std::to_string(Port());
}

void LocalBackend::Stop() {
    if (!impl || !impl->thread.joinable()) return;
    impl->server.stop();
    impl->thread.join();
}

}  // namespace Quornix::LocalBackend
