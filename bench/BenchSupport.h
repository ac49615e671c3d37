#pragma once
// What the benchmarks share: the log of the applications they run, counted instead of printed (printing
// would be measured with the game, and the count says whether the game logged while measured), and the
// allocation count kept by CountingAllocator.h.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Bench {

class LogCounter {
public:
    Engine::LogChannel::Sink Sink() const {
        return [lines = lines](Engine::LogLevel, std::string_view) { lines->fetch_add(1, std::memory_order_relaxed); };
    }
    void Quiet(Engine::Application& app) const { app.GetLog().SetSink(Sink()); }
    std::uint64_t Lines() const { return lines->load(std::memory_order_relaxed); }

private:
    std::shared_ptr<std::atomic<std::uint64_t>> lines = std::make_shared<std::atomic<std::uint64_t>>(0);
};

}  // namespace Quornix::Bench
