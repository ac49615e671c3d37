/*
 * Checks how SendAndWait, awaited inside a routine, turns a backend call into a CallResult: data,
 * the reply's own error, a request that could not be sent, or no reply in time. Collect is the
 * routine that awaits it and stores the result in a variable of the test. That variable stays
 * empty until the wait is over, so an empty one means that the call has not ended.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "backend/client/CallResult.h"
#include "backend/client/ResponseHandler.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Testing {
namespace {

using namespace VantrelLab::Nivorn::Client;
using Quornix::Engine::Routine;
using Handle = std::shared_ptr<IResponseHandler<int>>;

// The variable behind out must outlive the routine, which writes it after its last wait. The label
// and the sender are taken by value, so the coroutine keeps its own copies between frames.
template <class Send>
Routine Collect(CallLabel label, Send send, float timeoutMs, std::optional<CallResult<int>>& out) {
    out = co_await SendAndWait(label, std::move(send), timeoutMs);
}

class CallResultTest : public ::testing::Test {
protected:
    CallResultTest() { app.GetLog().StartCapture(); }

    template <class Send>
    std::optional<CallResult<int>> RunAtOnce(Send send, CallLabel label = {"[Test] ", "probe"}) {
        std::optional<CallResult<int>> result;
        // Start already runs the routine up to its first wait, so a call that needs no wait has
        // filled result before Start returns.
        auto routine = app.Routines().Start(Collect(label, std::move(send), kReplyWaitMs, result));
        EXPECT_FALSE(routine.Running()) << "ends in its first step";
        return result;
    }

    Quornix::Engine::Application app;
};

Handle Completed(std::optional<int> data, std::optional<ErrorInfo> error = std::nullopt) {
    auto handle = ResponseHandler<int>::Create();
    // The error goes in before SetData, which ends the loading, so a handle that has finished
    // loading already holds both.
    handle->SetException(std::move(error));
    handle->SetData(std::move(data));
    return handle;
}

TEST_F(CallResultTest, AReplyAlreadyThereGivesItsDataOrItsErrorAtOnce) {
    struct Case {
        Handle handle;
        bool ok;
        std::optional<int> data;
        std::optional<CallFailure> failure;
        std::string text;
    };
    // A reply without data is still Ok. FailureText is compared for the successes too: it reads
    // "no data in the reply" even for the row that carries 5.
    const Case cases[] = {
        {Completed(5), true, 5, std::nullopt, "no data in the reply"},
        {Completed(std::nullopt), true, std::nullopt, std::nullopt, "no data in the reply"},
        {Completed(std::nullopt, ErrorInfo{"WebException", "refused"}), false, std::nullopt,
         CallFailure::Exception, "WebException : refused"},
    };
    for (const auto& c : cases) {
        const auto result = RunAtOnce([&] { return c.handle; });
        ASSERT_TRUE(result);
        EXPECT_EQ(result->Ok(), c.ok) << c.text;
        EXPECT_EQ(result->Data(), c.data) << c.text;
        EXPECT_EQ(result->Failure(), c.failure) << c.text;
        EXPECT_EQ(result->FailureText(), c.text);
    }
    // Not even the reply that carried an error is logged by SendAndWait.
    EXPECT_TRUE(app.GetLog().Captured().empty());
}

TEST_F(CallResultTest, ACallThatCannotBeSentIsLoggedUnderItsLabelAndEndsAtOnce) {
    struct Case {
        CallLabel label;
        std::string line;
    };
    // With a name in the label the sentence continues after "Server time: "; without one it starts
    // with a capital right after the tag.
    const Case cases[] = {
        {{"[Start] ", "Server time"}, "[Start] Server time: the request could not be sent: Invalid URI"},
        {{"[Data] "}, "[Data] The request could not be sent: Invalid URI"},
    };
    for (const auto& c : cases) {
        const auto result = RunAtOnce(
            []() -> Handle {
                // The error's message, not its kind, reaches both the log line and FailureText.
                throw RequestError({"UriFormatException", "Invalid URI"});
            },
            c.label);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->Failure(), CallFailure::NotSent);
        EXPECT_FALSE(result->Data());
        EXPECT_EQ(result->FailureText(), "RequestError : Invalid URI");
        EXPECT_TRUE(app.GetLog().Contains(Quornix::Engine::LogLevel::Error, c.line)) << c.line;
    }
}

TEST_F(CallResultTest, APendingReplyIsWaitedForOnceAFrameUntilItComesOrTheTimeOut) {
    auto late = ResponseHandler<int>::Create();
    std::optional<CallResult<int>> answered;
    auto waiting = app.Routines().Start(Collect(
        {"[Test] "}, [&] { return Handle(late); }, 100000, answered));
    app.Step(0.1);
    EXPECT_TRUE(waiting.Running());
    late->SetData(std::optional<int>(7));
    app.Step(0.1);
    EXPECT_FALSE(waiting.Running());
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->Data(), 7);

    auto never = ResponseHandler<int>::Create();
    std::optional<CallResult<int>> timedOut;
    auto timed = app.Routines().Start(Collect(
        {"[Test] "}, [&] { return Handle(never); }, 1000, timedOut));
    app.Step(0.5);
    EXPECT_TRUE(timed.Running());
    // 0.5 s and 0.6 s add up to 1100 ms, past the limit of 1000 ms, while the first step alone
    // stayed below it.
    app.Step(0.6);
    EXPECT_FALSE(timed.Running());
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(timedOut->Failure(), CallFailure::NoReplyInTime);
    EXPECT_EQ(timedOut->FailureText(), "no reply in time");
}

}  // namespace
}  // namespace Quornix::Testing
