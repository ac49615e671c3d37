#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "backend/client/transport/NivornClient.h"

namespace QuornixTests {

// The real HTTP transport, counting the exchanges under way so that frames wait for replies.
class CountingTransport final : public VantrelLab::Nivorn::Client::Transport::INivornClient {
public:
    void Send(std::string_view action, const std::string& data,
              std::function<void(VantrelLab::Nivorn::Client::Transport::NivornResult)> callback) override {
        ++*inFlight;
        real.Send(action, data, [count = inFlight, callback = std::move(callback)](auto result) {
            callback(std::move(result));
            --*count;
        });
    }
    int InFlight() const { return *inFlight; }

private:
    std::shared_ptr<std::atomic<int>> inFlight = std::make_shared<std::atomic<int>>(0);
    VantrelLab::Nivorn::Client::Transport::NivornClient real;
};

// Waits (bounded by the wall clock) until no exchange is under way, so a stepped client clock stands
// still while a reply is on its way.
inline void AwaitReplies(const CountingTransport& transport) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (transport.InFlight() > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}

}  // namespace QuornixTests
