#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "backend/client/transport/NivornResult.h"

namespace VantrelLab::Nivorn::Client::Transport {

// A transport: one exchange per Send, and the callback called once with its outcome, on any thread.
// `data` is the JSON body text, already written by the call layer.
class INivornClient {
public:
    virtual ~INivornClient() = default;
    virtual void Send(std::string_view action, const std::string& data,
                      std::function<void(NivornResult)> callback) = 0;
};

}  // namespace VantrelLab::Nivorn::Client::Transport
