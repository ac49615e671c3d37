/*
 * Serves HTTP connections so that a slow client can't hold one for longer than a request's
 * deadline allows while it is being read. The server takes over the loop over one connection: it
 * waits for the next request, wraps the socket in a fresh stream with its own deadline, and lets
 * the library parse and answer through it. The stream records when the deadline cut off a read,
 * and the loop then closes the connection.
 */
#include "app/localbackend/DeadlineServer.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Quornix::LocalBackend {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Zero or less must not reach poll, where a negative timeout means waiting forever. An
// interrupting signal restarts the wait with its full length. A hang-up or socket error also
// counts as ready, and the following recv or send then reports it.
bool WaitFor(socket_t sock, short events, milliseconds wait) {
    if (wait.count() <= 0) return false;
    pollfd one{sock, events, 0};
    int ready;
    do {
        ready = ::poll(&one, 1, static_cast<int>(wait.count()));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// Asks for numeric forms, so no name lookup can delay the request. On failure the outputs keep the
// values they came with.
void AddressOf(socket_t sock, bool peer, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    auto* at = reinterpret_cast<sockaddr*>(&address);
    if ((peer ? ::getpeername(sock, at, &length) : ::getsockname(sock, at, &length)) != 0) return;
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (::getnameinfo(at, length, host, sizeof host, service, sizeof service,
                      NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return;
    ip = host;
    port = std::atoi(service);
}

// 1 second and 500000 microseconds give 1500 ms; anything below a millisecond is dropped.
milliseconds Timeout(time_t seconds, time_t microseconds) {
    return milliseconds(seconds * 1000 + microseconds / 1000);
}

// A connection's stream for one request: each read waits at most the read timeout and never past the
// request's deadline. Reads are buffered, since the library reads a head one byte at a time.
class DeadlineStream final : public httplib::Stream {
public:
    DeadlineStream(socket_t sock, Clock::time_point deadline, milliseconds readTimeout,
                   milliseconds writeTimeout)
        : sock(sock), deadline(deadline), readTimeout(readTimeout), writeTimeout(writeTimeout) {}

    // Bytes already in the buffer count as readable even when the socket itself has nothing new.
    bool is_readable() const override { return offset < filled || AwaitBytes(); }
    // Whether a read ran into the deadline. The library may still answer the cut-off request with a
    // refusal, but the connection is not kept.
    bool PastDeadline() const { return pastDeadline; }
    bool is_writable() const override { return WaitFor(sock, POLLOUT, writeTimeout); }

    // Hands out what is buffered and calls recv only when the buffer is used up, so it may return
    // fewer bytes than asked for. 0 means that the peer closed its side, -1 a timeout or an error.
    ssize_t read(char* ptr, size_t size) override {
        if (offset >= filled) {
            if (!AwaitBytes()) return -1;
            ssize_t n;
            do {
                n = ::recv(sock, buffer, sizeof buffer, 0);
            } while (n < 0 && errno == EINTR);
            if (n <= 0) return n;
            offset = 0;
            filled = static_cast<std::size_t>(n);
        }
        const std::size_t n = std::min(size, filled - offset);
        std::memcpy(ptr, buffer + offset, n);
        offset += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        ssize_t n;
        do {
            // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise
            // SIGPIPE, which ends the process by default. Fewer bytes than asked may be sent, and
            // the count tells the caller.
            n = ::send(sock, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        AddressOf(sock, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        AddressOf(sock, false, ip, port);
    }
    socket_t socket() const override { return sock; }

private:
    bool AwaitBytes() const {
        // Rounded up, so that a remaining 0.4 ms becomes a wait of 1 ms and not 0, which WaitFor
        // would treat as already expired.
        const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
        if (WaitFor(sock, POLLIN, std::min(readTimeout, left))) return true;
        // The shorter limit is the one that ran out: with 300 ms left and a read timeout of 5 s it
        // was the deadline, with 10 s left it was the read timeout.
        if (left <= readTimeout) pastDeadline = true;
        return false;
    }

    socket_t sock;
    Clock::time_point deadline;
    milliseconds readTimeout;
    milliseconds writeTimeout;
    char buffer[4096];
    std::size_t offset = 0;
    std::size_t filled = 0;
    mutable bool pastDeadline = false;
};

// How often a connection idle between requests looks whether the server is stopping.
constexpr milliseconds IdleSlice{100};

}  // namespace

// Waits in slices, so that a stopping server is noticed within about one slice and not only after
// the whole keep-alive time.
bool DeadlineServer::AwaitNextRequest(socket_t sock) const {
    const auto until = Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
    while (svr_sock_ != INVALID_SOCKET) {
        const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
        if (left.count() <= 0) return false;
        if (WaitFor(sock, POLLIN, std::min(left, IdleSlice))) return true;
    }
    return false;
}

// Owns the socket and closes it on every way out of the loop. The result is that of the last
// request handled, or false when there was none.
bool DeadlineServer::process_and_close_socket(socket_t sock) {
    bool served = false;
    for (std::size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
        // The first request skips the idle wait and is bound by its own limits from the start.
        if (left != keep_alive_max_count_ && !AwaitNextRequest(sock)) break;
        // A new stream for each request restarts the deadline, so idle time between requests is
        // not charged to the next one.
        DeadlineStream stream(sock, Clock::now() + requestDeadline,
                              Timeout(read_timeout_sec_, read_timeout_usec_),
                              Timeout(write_timeout_sec_, write_timeout_usec_));
        bool closed = false;
        // The second argument tells the library that this is the last request allowed on the
        // connection.
        served = process_request(stream, left == 1, closed, nullptr);
        if (!served || closed || stream.PastDeadline()) break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

}  // namespace Quornix::LocalBackend
