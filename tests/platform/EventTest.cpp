#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/core/Event.h"
#include "platform/engine/core/EventOnce.h"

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

TEST(EngineEvent, AOneShotConnectionRunsOnceEvenWhenTheRunNestsAndMayBeEndedFirst) {
    Event<int> event;
    std::vector<int> calls;
    Event<int>::Connection once = Engine::ConnectOnce(event, [&](int v) {
        calls.push_back(v);
        event.Invoke(v + 10);  // a nested run does not run it again
    });
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    once.Disconnect();
    EXPECT_FALSE(event.HasListeners()) << "the spent handler goes with its connection";

    // Ended before the event ran: it never runs.
    {
        Event<int>::Connection dropped = Engine::ConnectOnce(event, [&](int v) { calls.push_back(100 + v); });
    }
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<int>{1}));

    // A copy made before the run shares the one shot.
    Event<int>::Connection shared = Engine::ConnectOnce(event, [&](int v) { calls.push_back(v); });
    Event<int> copy = event;
    copy.Invoke(4);
    event.Invoke(5);
    EXPECT_EQ(calls, (std::vector<int>{1, 4}));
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

TEST(EngineEvent, HandlersMayEndTheRunsSubscribersAndTheEventItself) {
    // A subscriber that goes while the event runs: its connection removes the handler not yet called.
    struct Subscriber {
        Event<>::Connection connection;
        int calls = 0;
    };
    auto event = std::make_unique<Event<>>();
    auto later = std::make_unique<Subscriber>();
    int first = 0;
    auto ender = event->Connect([&] {
        ++first;
        later.reset();
    });
    later->connection = event->Connect([&] { ++later->calls; });
    event->Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(event->Count(), 1u);

    // Clearing and adding during a run; a nested run sees what was added before it began.
    std::vector<int> calls;
    Event<int> nested;
    bool once = true;
    nested.Add([&](int v) {
        calls.push_back(v);
        if (!once) return;
        once = false;
        nested.Add([&](int w) { calls.push_back(100 + w); });
        nested.Invoke(2);
        nested.Clear();
        nested.Add([&](int w) { calls.push_back(200 + w); });
        EXPECT_EQ(nested.Count(), 1u);
    });
    nested.Add([&](int v) { calls.push_back(10 + v); });  // cleared before the outer run reaches it
    nested.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 12, 102}));
    calls.clear();
    nested.Invoke(3);
    EXPECT_EQ(calls, (std::vector<int>{203}));

    // The event destroyed by its own handler: the run ends cleanly and the connections stay harmless.
    auto goner = event->Connect([&] { event.reset(); });
    event->Invoke();
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(first, 2);
    EXPECT_FALSE(goner.Connected());
    goner.Disconnect();
    ender.Disconnect();
}

TEST(EngineEvent, ConnectionsOfDifferentEventsAreOneType) {
    Event<> plain;
    Event<int, float> typed;
    int calls = 0;
    std::vector<Quornix::Engine::Connection> held;
    held.push_back(plain.Connect([&] { ++calls; }));
    held.push_back(typed.Connect([&](int, float) { ++calls; }));
    plain.Invoke();
    typed.Invoke(1, 2);
    held.clear();
    plain.Invoke();
    typed.Invoke(1, 2);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(plain.HasListeners() || typed.HasListeners());
}

}  // namespace
}  // namespace Quornix::Testing
