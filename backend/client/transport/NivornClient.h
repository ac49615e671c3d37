#pragma once
#include <memory>

#include "backend/client/transport/INivornClient.h"

namespace VantrelLab::Nivorn::Client::Transport {

struct PreparedRequest;

// The default transport: one HTTP POST with a JSON body per call, with libcurl. The request is built on
// the caller's thread (a bad address or cookie text is raised there); connecting, sending and reading
// the reply happen on this client's one worker thread, which runs every exchange at once and then calls
// the callback, so a slow server never holds the frame loop. The worker starts with the first request
// and never makes an application current. A connection serves the next exchange to its server while the
// client is busy and is closed after a moment with nothing under way.
class NivornClient final : public INivornClient {
public:
    NivornClient();
    // Stops the worker (see Stop).
    ~NivornClient() override;
    NivornClient(const NivornClient&) = delete;
    NivornClient& operator=(const NivornClient&) = delete;

    void Send(std::string_view action, const std::string& data,
              std::function<void(NivornResult)> callback) override;

    // Joins the worker; every exchange still queued or under way completes as a failed one (status 0).
    // The next Send starts a new worker. Not from a callback.
    void Stop();
    // How many workers this client has started.
    int WorkersStarted() const;

private:
    struct Worker;

    static std::unique_ptr<PreparedRequest> GetClient(std::string_view action, const std::string& data);

    std::unique_ptr<Worker> worker;
};

}  // namespace VantrelLab::Nivorn::Client::Transport
