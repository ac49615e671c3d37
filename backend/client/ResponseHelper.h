#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "backend/client/IResponseHandler.h"
#include "backend/client/ResponseHandler.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/Time.h"

namespace VantrelLab::Nivorn::Client {

// Raised by SleepUntilComplete when the reply does not come in time.
class ResponseTimeoutError : public std::runtime_error {
public:
    ResponseTimeoutError() : std::runtime_error("Превышено время ожидания ответа от сервера") {}
};

// One wait for a handle: ends when the handle is no longer loading or once the end time (taken at the
// first check, the current UTC time plus the time-out) is not later than now.
class CompletionWait {
public:
    using Now = std::function<std::chrono::system_clock::time_point()>;

    CompletionWait(std::shared_ptr<const IResponseHandler<>> response, float timeoutMs, Now now)
        : response(std::move(response)), timeoutMs(timeoutMs), now(std::move(now)) {}

    // One step of the wait; true when it has ended.
    bool Done() {
        const auto current = now();
        if (!started) {
            started = true;
            end = current + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                std::chrono::duration<double, std::milli>(timeoutMs));
        }
        return !response->IsLoading() || end <= current;
    }

private:
    std::shared_ptr<const IResponseHandler<>> response;
    float timeoutMs;
    Now now;
    bool started = false;
    std::chrono::system_clock::time_point end{};
};

struct ResponseHelper {
    using Sleep = std::function<void(std::chrono::milliseconds)>;

    // Waits inside a routine, once a frame, on the application's UTC clock. Ends silently at the time-out;
    // the handle may then still be loading. Its first step runs at once, so a complete handle costs no frame.
    template <class TResponse>
    static Quornix::Engine::Routine WaitUntilComplete(std::shared_ptr<IResponseHandler<TResponse>> response,
                                                      float timeoutMs) {
        auto& app = Quornix::Engine::Application::Require();
        CompletionWait wait(std::move(response), timeoutMs, [&app] { return app.GetClock().UtcNow(); });
        while (!wait.Done()) co_await Quornix::Engine::NextFrame{};
    }

    // Blocks the calling thread, checking every 100 ms; throws ResponseTimeoutError once the time-out is
    // used up. Not for the main thread.
    template <class TResponse>
    static std::shared_ptr<IResponseHandler<TResponse>> SleepUntilComplete(
        std::shared_ptr<IResponseHandler<TResponse>> response, float timeoutMs,
        const Sleep& sleep = [](std::chrono::milliseconds span) { std::this_thread::sleep_for(span); }) {
        constexpr std::chrono::milliseconds kSleep{100};
        while (response->IsLoading()) {
            sleep(kSleep);
            timeoutMs -= static_cast<float>(kSleep.count());
            if (timeoutMs <= 0) throw ResponseTimeoutError();
        }
        return response;
    }

    // A second handle recorded as the given handle's Redirect. No completion passes data on to it.
    template <class TOrigin, class TCustom>
    static std::shared_ptr<IResponseHandler<TCustom>> ToType(
        const std::shared_ptr<IResponseHandler<TOrigin>>& response) {
        auto custom = ResponseHandler<TCustom>::Create();
        response->SetRedirect(custom);
        return custom;
    }
};

}  // namespace VantrelLab::Nivorn::Client
