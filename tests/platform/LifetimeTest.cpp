/*
 * Pins down when a watch on an object's life expires, for plain classes and scene objects alike.
 * It then shows two ways to rely on that: a callback wrapped with the watch, and a routine that
 * tests the watch after each wait. Raw pointers travel beside the watches, so expiry has to be
 * noticed before the pointer is used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Lifetime.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Testing {
namespace {

using namespace Quornix::Engine;

constexpr double Frame = 1.0 / 50.0;

// A plain class, no scene object, that others may outlive.
class Counter {
public:
    int value = 0;
    const Lifetime& Life() const { return life; }
    void EndLife() { life.End(); }

private:
    // Ends with the object that holds it, which is what expires the watches; copying a Counter
    // gives the copy a life of its own.
    Lifetime life;
};

class Marker : public Component {};

TEST(EngineLifetime, AWatchExpiresWithItsHolderAndACopyLivesOnItsOwn) {
    auto counter = std::make_unique<Counter>();
    const LifeWatch watch = counter->Life().Watch();
    Ref<Counter> ref(counter.get());
    EXPECT_TRUE(watch.Alive());
    EXPECT_EQ(ref.Get(), counter.get());

    auto copy = std::make_unique<Counter>(*counter);
    const LifeWatch copyWatch = copy->Life().Watch();
    counter.reset();
    EXPECT_FALSE(watch.Alive());
    EXPECT_FALSE(ref) << "a reference to a plain class reads empty once it is gone";
    EXPECT_TRUE(copyWatch.Alive()) << "a copy's life is its own";

    Lifetime early;
    const LifeWatch earlyWatch = early.Watch();
    early.End();
    EXPECT_FALSE(earlyWatch.Alive());
    EXPECT_TRUE(early.Ended());
    EXPECT_FALSE(early.Watch().Alive()) << "a watch taken after the end is expired at once";
    EXPECT_FALSE(LifeWatch().Alive());
}

TEST(EngineLifetime, SceneObjectsAndPlainClassesShareTheMechanism) {
    Application app;
    GameObject* object = GameObject::Create("Watched");
    auto* marker = object->AddComponent<Marker>();
    const LifeWatch objectWatch = object->Life().Watch();
    Ref<Marker> markerRef(marker);
    // Destroy only marks the object for the end of the frame, so the watch holds until the Step
    // below.
    Object::Destroy(object);
    EXPECT_TRUE(objectWatch.Alive()) << "deferred to the end of the frame";
    app.Step(Frame);
    EXPECT_FALSE(objectWatch.Alive());
    EXPECT_FALSE(markerRef);
}

TEST(EngineLifetime, ACallbackAfterItsOwnerIsGoneIsSkipped) {
    auto counter = std::make_unique<Counter>();
    Counter* raw = counter.get();
    Event<int> event;
    // The event outlives the counter and keeps the handler: it must not reach the counter.
    event.Add(WhileAlive(counter->Life().Watch(), [raw](int by) { raw->value += by; }));
    event.Invoke(2);
    EXPECT_EQ(raw->value, 2);
    counter.reset();
    event.Invoke(3);  // under the sanitizer a call would be a use after free

    // The owner goes in the middle of a run: handlers after that point skip it.
    auto owner = std::make_unique<Counter>();
    Counter* second = owner.get();
    int calls = 0;
    event.Clear();
    // Added first so that it runs first: the owner is gone before the wrapped handler gets its
    // turn in the same run.
    event.Add([&](int) { owner.reset(); });
    event.Add(WhileAlive(owner->Life().Watch(), [&calls, second](int by) {
        ++calls;
        second->value += by;
    }));
    event.Invoke(1);
    EXPECT_EQ(calls, 0);
}

TEST(EngineLifetime, ARoutineOnTheSchedulerStopsActingWhenItsOwnerGoes) {
    Application app;
    std::vector<std::string> steps;
    auto counter = std::make_unique<Counter>();
    // Everything the routine needs comes in as parameters, because a coroutine keeps its
    // parameters in its own frame, while captures would stay in the lambda object.
    auto routine = [](LifeWatch alive, Counter* self, std::vector<std::string>& out) -> Routine {
        out.push_back("started");
        co_await NextFrame{};
        // The owner may have gone during the wait, so the watch is tested after each resumption
        // and before self is touched.
        if (!alive) co_return;
        self->value = 1;
        out.push_back("acted");
        co_await NextFrame{};
        if (!alive) co_return;
        self->value = 2;
        out.push_back("acted again");
    };
    app.Routines().Start(routine(counter->Life().Watch(), counter.get(), steps));
    app.Step(Frame);
    EXPECT_EQ(counter->value, 1);
    // The routine is now suspended at its second wait; when resumed it finds the watch expired and
    // returns without the last entry.
    counter.reset();
    app.Step(Frame);
    app.Step(Frame);
    EXPECT_EQ(steps, (std::vector<std::string>{"started", "acted"}));
}

}  // namespace
}  // namespace Quornix::Testing
