#pragma once
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "backend/client/ResponseHandler.h"
#include "backend/client/ResponseHelper.h"
#include "platform/engine/Log.h"

namespace Quornix::Data {

// How long the game waits for any backend reply.
inline constexpr float ResponseWaitMs = 100000;

// Starts a backend call. A call that throws before it is under way (bad address) gives a handle that is
// already complete with that error, so every caller has one failure path and nothing escapes a routine.
template <class Call>
auto StartCall(Call&& call) -> decltype(call()) {
    using HandlePtr = decltype(call());
    using Response = std::remove_cvref_t<decltype(*std::declval<HandlePtr>()->Data())>;
    try {
        return call();
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("[Data] The request could not be sent: ") + error.what());
        auto handle = VantrelLab::Nivorn::Client::ResponseHandler<Response>::Create();
        handle->SetException(VantrelLab::Nivorn::Client::ErrorInfo{"RequestError", error.what()});
        handle->Stop();
        return handle;
    }
}

// A request has failed when its handle holds an exception or is still loading after the wait.
template <class HandlePtr>
bool Failed(const HandlePtr& handle) {
    return !handle || handle->IsLoading() || handle->Exception().has_value();
}

// The failure as text for log lines.
template <class HandlePtr>
std::string FailureText(const HandlePtr& handle) {
    if (!handle) return "no request";
    if (handle->IsLoading()) return "no reply in time";
    if (const auto& error = handle->Exception()) return error->kind + " : " + error->message;
    return "no data in the reply";
}

}  // namespace Quornix::Data
