#pragma once
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "backend/client/ErrorInfo.h"
#include "backend/client/IResponseHandler.h"
#include "backend/client/ResponseHelper.h"
#include "platform/engine/core/Task.h"

namespace VantrelLab::Nivorn::Client {

// How long the game waits for any backend reply.
inline constexpr float kReplyWaitMs = 100000;

// Why a call brought no reply.
enum class CallFailure {
    NotSent,        // the call threw before its request was under way (a bad address, say)
    Exception,      // the reply is an error: transport, status or unreadable body
    NoReplyInTime,  // still loading when the wait ended
};

// A failure as text for log lines (see CallResult::FailureText).
std::string DescribeFailure(const std::optional<CallFailure>& failure, const std::optional<ErrorInfo>& error);

// What one call brought: the reply's data (none for a reply of null) or why there is none.
template <class T>
class CallResult {
public:
    static CallResult Replied(std::optional<T> data) {
        CallResult result;
        result.data = std::move(data);
        return result;
    }
    static CallResult Failed(CallFailure why, std::optional<ErrorInfo> error = std::nullopt) {
        CallResult result;
        result.failure = why;
        result.error = std::move(error);
        return result;
    }

    bool Ok() const { return !failure; }
    // The reply's data; none when the call failed.
    const std::optional<T>& Data() const { return data; }
    const std::optional<CallFailure>& Failure() const { return failure; }
    // The error of a call that was not sent or was answered with an error.
    const std::optional<ErrorInfo>& Error() const { return error; }
    // For log lines: "no reply in time", "<kind> : <message>", or "no data in the reply" for a reply
    // without data that the caller counts as a failure.
    std::string FailureText() const { return DescribeFailure(failure, error); }

private:
    std::optional<T> data;
    std::optional<CallFailure> failure;
    std::optional<ErrorInfo> error;
};

// Names a call in the line logged when it cannot be sent: "<channel><what>: the request could not be
// sent: <reason>", or without `what` "<channel>The request could not be sent: <reason>". Views of texts
// that outlive the call, such as literals.
struct CallLabel {
    std::string_view channel;
    std::string_view what = {};
};

void LogNotSent(const CallLabel& label, std::string_view reason);

// The reply type of a send function, which returns std::shared_ptr<IResponseHandler<T>>.
template <class Send>
using ReplyOf = std::remove_cvref_t<decltype(*std::declval<Send&>()()->Data())>;

// Sends one backend call and waits for its reply inside a routine, once a frame, for at most
// `timeoutMs`; gives the reply's data or why there is none. A call that cannot be sent is logged under
// `label` and ends at once, as does one whose reply is already there.
template <class Send>
Quornix::Engine::Task<CallResult<ReplyOf<Send>>> SendAndWait(CallLabel label, Send send,
                                                             float timeoutMs = kReplyWaitMs) {
    using Result = CallResult<ReplyOf<Send>>;
    std::shared_ptr<IResponseHandler<ReplyOf<Send>>> handle;
    std::optional<std::string> notSent;
    try {
        handle = send();
        if (!handle) notSent = "no request";
    } catch (const std::exception& error) {
        notSent = error.what();
    }
    if (notSent) {
        LogNotSent(label, *notSent);
        co_return Result::Failed(CallFailure::NotSent, ErrorInfo{"RequestError", *notSent});
    }
    co_await ResponseHelper::WaitUntilComplete(handle, timeoutMs);
    if (handle->IsLoading()) co_return Result::Failed(CallFailure::NoReplyInTime);
    if (const auto& error = handle->Exception()) co_return Result::Failed(CallFailure::Exception, *error);
    co_return Result::Replied(handle->Data());
}

}  // namespace VantrelLab::Nivorn::Client
