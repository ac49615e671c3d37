#pragma once
#include <httplib.h>

#include <chrono>

namespace Quornix::LocalBackend {

// The HTTP server with one deadline for the whole of each request's head and body. The library times
// each read on its own, so a client that sends a header line just inside that timeout holds a worker for
// as long as it likes; here a request that has not fully arrived by its deadline loses its connection.
class DeadlineServer : public httplib::Server {
public:
    explicit DeadlineServer(std::chrono::milliseconds requestDeadline) : requestDeadline(requestDeadline) {}

private:
    bool process_and_close_socket(socket_t sock) override;
    // Waits for the next request on a kept-alive connection; false once it is idle too long, closed, or
    // the server stops.
    bool AwaitNextRequest(socket_t sock) const;

    std::chrono::milliseconds requestDeadline;
};

}  // namespace Quornix::LocalBackend
