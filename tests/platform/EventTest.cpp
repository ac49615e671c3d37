#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/core/Event.h"

namespace Quornix::Testing {
namespace {

using Quornix::Engine::Event;

TEST(EngineEvent, ARunSeesTheListAsItBeganLessTheHandlersRemovedMeanwhile) {
    Event<int> event;
    std::vector<int> calls;
    int second = 0;
    event.Add([&](int v) {
        calls.push_back(v);
        event.Remove(second);                                 // removed before its turn: not called
        event.Add([&](int w) { calls.push_back(100 + w); });  // added now: waits for the next run
    });
    second = event.Add([&](int v) { calls.push_back(10 + v); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{2, 102})) << "the handler added in the first run";
    EXPECT_FALSE(event.Contains(second));
    EXPECT_FALSE(event.Remove(second)) << "removing twice reports nothing removed";
}

TEST(EngineEvent, AConnectionRemovesItsHandlerWhenItGoesAndOutlivesTheEventSafely) {
    Event<> event;
    int calls = 0;
    {
        Event<>::Connection connection = event.Connect([&] { ++calls; });
        EXPECT_TRUE(connection.Connected());
        event.Invoke();
    }
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(event.HasListeners());

    // Moved connections keep the one handler; a handler may end its own connection while it runs.
    std::optional<Event<>::Connection> self;
    Event<>::Connection moved = event.Connect([&] {
        ++calls;
        self.reset();
    });
    self.emplace(std::move(moved));
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, 2);

    // The event goes first: the connection disconnects quietly.
    auto shortLived = std::make_unique<Event<>>();
    Event<>::Connection outliving = shortLived->Connect([&] { ++calls; });
    shortLived.reset();
    EXPECT_FALSE(outliving.Connected());
    outliving.Disconnect();
}

TEST(EngineEvent, ACopyHasItsOwnListAndTheConnectionsStayWithTheOriginal) {
    Event<> original;
    int calls = 0;
    Event<>::Connection connection = original.Connect([&] { ++calls; });
    Event<> copy = original;
    connection.Disconnect();
    original.Invoke();
    copy.Invoke();
    EXPECT_EQ(calls, 1) << "only the copy still holds the handler";
    EXPECT_EQ(copy.Count(), 1u);
}

}  // namespace
}  // namespace Quornix::Testing
