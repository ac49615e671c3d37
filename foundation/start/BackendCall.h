#pragma once
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "backend/client/IResponseHandler.h"
#include "platform/engine/Log.h"

namespace Quornix::Foundation {

// Backend calls of the start-up: failures before a request is under way are thrown by the call; here they
// become an empty handle and a logged error, so nothing crosses the frame loop.
struct BackendCall {
    static constexpr float kWaitMilliseconds = 100000;

    template <class Call>
    static auto Try(std::string_view what, Call&& call) -> decltype(call()) {
        try {
            return call();
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("[Start] ") + std::string(what) +
                               ": the request could not be sent: " + e.what());
        }
        return nullptr;
    }

    // A request failed: not sent, answered with a failure, or still unanswered after the wait.
    template <class T>
    static bool Failed(const std::shared_ptr<VantrelLab::Nivorn::Client::IResponseHandler<T>>& handle) {
        return !handle || handle->IsLoading() || handle->Exception().has_value();
    }
};

}  // namespace Quornix::Foundation
