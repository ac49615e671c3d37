/*
 * Runs an httplib server on its own thread so that client code can be tested over real sockets. A
 * POST is recorded in a list, then answered by the handler registered for its exact path, by the
 * fallback, or by a 200 with an empty JSON object. Tests register handlers and read the list while
 * server threads add to it, so routes, fallback and list are touched with the mutex held.
 */
#pragma once
#include <httplib.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace QuornixTests {

// A real HTTP server on a loopback port that records every request and answers by route.
class LoopbackServer {
public:
    struct Request {
        std::string path;
        std::string body;
        std::string cookie;
        std::string contentType;
        std::size_t contentLength = 0;
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::string> setCookies;
        std::string contentType = "application/json";
    };
    using Handler = std::function<Reply(const Request&)>;

    static Reply Answer(int status, std::string body, std::vector<std::string> setCookies = {},
                        std::string contentType = "application/json") {
        return Reply{status, std::move(body), std::move(setCookies), std::move(contentType)};
    }

    LoopbackServer() {
        server.Post(".*", [this](const httplib::Request& in, httplib::Response& out) {
            Request request{in.path, in.body, in.get_header_value("Cookie"),
                            in.get_header_value("Content-Type"), in.body.size()};
            // The handler is copied out under the lock and called after its release, so a handler
            // may itself call On or Requests without deadlocking on the non-recursive mutex.
            Handler handler;
            {
                std::lock_guard lock(mutex);
                requests.push_back(request);
                auto found = routes.find(in.path);
                handler = found != routes.end() ? found->second : fallback;
            }
            const Reply reply = handler ? handler(request) : Reply{200, "{}", {}, "application/json"};
            out.status = reply.status;
            // headers is a multimap, so several cookies become several Set-Cookie lines instead of
            // replacing one another.
            for (const auto& cookie : reply.setCookies) out.headers.emplace("Set-Cookie", cookie);
            out.set_content(reply.body, reply.contentType.c_str());
        });
        // Binding before the thread starts makes the port known as soon as the constructor
        // returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        // stop has to come before join: listen_after_bind returns once the server is stopped, and
        // join would otherwise wait forever.
        server.stop();
        thread.join();
    }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }
    int Port() const { return port; }

    void On(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex);
        routes[path] = [reply](const Request&) { return reply; };
    }
    void On(const std::string& path, Handler handler) {
        std::lock_guard lock(mutex);
        routes[path] = std::move(handler);
    }
    void Fallback(Handler handler) {
        std::lock_guard lock(mutex);
        fallback = std::move(handler);
    }
    std::vector<Request> Requests() const {
        std::lock_guard lock(mutex);
        return requests;
    }
    Request Last() const {
        std::lock_guard lock(mutex);
        return requests.empty() ? Request{} : requests.back();
    }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::map<std::string, Handler> routes;
    Handler fallback;
    std::vector<Request> requests;
};

}  // namespace QuornixTests
