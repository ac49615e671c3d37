#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "backend/client/CallResult.h"
#include "backend/client/ServerSettings.h"

namespace VantrelLab::Nivorn::Client {

// Whether the backend refused the call for want of a valid session (a restart forgot it, say).
bool IsUnauthorized(const std::optional<ErrorInfo>& error);

// SendAndWait for a report that must not be lost: refused for a lost session, it is sent once more as
// soon as a new sign-in has stored its session (the refusal itself starts that sign-in), waiting at most
// `signInWaitMs` for it.
template <class Send>
Quornix::Engine::Task<CallResult<ReplyOf<Send>>> SendAgainAfterSignIn(CallLabel label, Send send,
                                                                      float signInWaitMs = kReplyWaitMs) {
    const std::shared_ptr<CookieSession> session = ServerSettings::Instance().Session();
    const std::uint64_t sentUnder = session->Generation();
    auto first = co_await SendAndWait(label, send);
    if (first.Ok() || !IsUnauthorized(first.Error())) co_return first;
    auto& app = Quornix::Engine::Application::Require();
    const auto end =
        app.GetClock().UtcNow() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                      std::chrono::duration<double, std::milli>(signInWaitMs));
    const auto signedInAgain = [&] { return session->Generation() != sentUnder && session->Get().cookie; };
    while (!signedInAgain() && app.GetClock().UtcNow() < end) co_await Quornix::Engine::NextFrame{};
    if (!signedInAgain()) co_return first;
    co_return co_await SendAndWait(label, send);
}

}  // namespace VantrelLab::Nivorn::Client
