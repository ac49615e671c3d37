/*
 * Puts failed backend calls into words for the log and recognises refusals for lack of
 * authorisation.
 */
#include "backend/client/CallResult.h"
#include "backend/client/ReportCall.h"

#include "platform/engine/core/Log.h"

namespace VantrelLab::Nivorn::Client {

std::string DescribeFailure(const std::optional<CallFailure>& failure,
                            const std::optional<ErrorInfo>& error) {
    // Tested first because a timed-out result carries no error and would otherwise read as a reply
    // without data.
    if (failure == CallFailure::NoReplyInTime) return "no reply in time";
    if (error) return error->kind + " : " + error->message;
    return "no data in the reply";
}

bool IsUnauthorized(const std::optional<ErrorInfo>& error) {
    return error && error->status == 401;
}

void LogNotSent(const CallLabel& label, std::string_view reason) {
    std::string line(label.channel);
    // The label's channel is joined without a separator, so it must bring its own trailing space.
    line += label.what.empty() ? std::string("The request") : std::string(label.what) + ": the request";
    line += " could not be sent: ";
    line += reason;
    Quornix::Engine::Log::Error(line);
}

}  // namespace VantrelLab::Nivorn::Client
