#pragma once
#include <memory>

#include "backend/client/transport/INivornClient.h"

namespace VantrelLab::Nivorn::Client::Transport {

struct PreparedRequest;

// The default transport: one HTTP POST with a JSON body per call, with libcurl. The request is built on
// the caller's thread (a bad address or cookie text is raised there); connecting, sending and reading
// the reply happen on a worker thread that then calls the callback, so a slow server never holds the
// frame loop.
class NivornClient final : public INivornClient {
public:
    void Send(std::string_view action, const std::string& data,
              std::function<void(NivornResult)> callback) override;

private:
    static std::unique_ptr<PreparedRequest> GetClient(std::string_view action, const std::string& data);
};

}  // namespace VantrelLab::Nivorn::Client::Transport
