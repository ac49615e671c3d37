#pragma once
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/BlockPool.h"
#include "platform/engine/core/Lifetime.h"

namespace Quornix::Engine {

class Component;
struct RoutineState;
struct RoutineJoin;

// What the promise of every coroutine that runs on a routine host carries (Routine, Task).
struct RoutinePromiseBase {
    RoutineState* state = nullptr;
    std::exception_ptr error;       // escaped this coroutine
    std::exception_ptr childError;  // escaped a routine it awaits; rethrown at that co_await
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
    // Frames come from the block pool: routines started and ended every frame reuse their memory.
    static void* operator new(std::size_t size) { return BlockPool::Take(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Give(frame, size); }
};

template <class P>
concept RoutinePromise = std::derived_from<P, RoutinePromiseBase>;

// One coroutine on a routine's stack.
struct RoutineFrame {
    std::coroutine_handle<> handle;
    RoutinePromiseBase* promise = nullptr;

    template <RoutinePromise P>
    static RoutineFrame Of(std::coroutine_handle<P> h) {
        return {h, h ? &h.promise() : nullptr};
    }
};

// A suspended coroutine of a routine host (routine or task), as the waits take it.
struct RoutineSuspension {
    template <RoutinePromise P>
    RoutineSuspension(std::coroutine_handle<P> h)  // NOLINT: any routine-like handle converts
        : state(*h.promise().state) {}
    RoutineState& state;
};

namespace RoutineDetail {
// Runs `child` on the stack of the routine that `outer` belongs to, from its first step. True when the
// child waits (the caller is suspended until it ends), false when it ended at once.
bool AwaitChild(RoutinePromiseBase& outer, RoutineFrame child);
// Rethrows what escaped the routine `outer` awaited.
void RethrowChildError(RoutinePromiseBase& outer);
// Starts the parts beside the routine that `outer` belongs to; see RoutineScheduler::AwaitAll.
bool AwaitAll(RoutinePromiseBase& outer, const std::shared_ptr<RoutineJoin>& join,
              std::vector<RoutineFrame> parts);
}  // namespace RoutineDetail

// A resumable routine: a coroutine that returns Routine and waits with co_await.
// It runs nothing until started (by a component or the scheduler); its first step then runs at once.
class Routine {
public:
    struct promise_type : RoutinePromiseBase {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        void return_void() {}
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();
    bool Valid() const { return static_cast<bool>(handle); }
    Handle Release() { return std::exchange(handle, {}); }

    // Awaiting a routine inside another (or a task) starts it at once and resumes the caller when it
    // ends; an exception that escapes it is rethrown at the co_await.
    struct Awaiter {
        Handle child;
        RoutinePromiseBase* outer = nullptr;
        bool await_ready() const noexcept { return !child; }
        template <RoutinePromise P>
        bool await_suspend(std::coroutine_handle<P> h) {
            outer = &h.promise();
            return RoutineDetail::AwaitChild(*outer, RoutineFrame::Of(std::exchange(child, {})));
        }
        void await_resume() const {
            if (outer) RoutineDetail::RethrowChildError(*outer);
        }
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    Handle handle;
};

// Stops a started routine; empty when the start failed.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state(std::move(s)) {}
    bool Running() const;
    explicit operator bool() const { return Running(); }
    void Stop() const;
    bool operator==(const RoutineHandle& other) const { return state.lock() == other.state.lock(); }

private:
    friend class RoutineScheduler;
    std::weak_ptr<RoutineState> state;
};

enum class WaitKind {
    None,
    NextFrame,
    FixedStep,
    ScaledUntil,
    RealtimeUntil,
    Until,
    While,
    Async,
    Child,
    Join
};

class AsyncOperation;

// One wait for several routines that run side by side (WhenAll): each part runs as a routine of its
// own on the waiter's host; the waiter goes on when the last ends, or at once with the first exception.
struct RoutineJoin {
    virtual ~RoutineJoin() = default;
    std::weak_ptr<RoutineState> waiter;
    std::vector<std::weak_ptr<RoutineState>> branches;
    std::size_t pending = 0;
    std::exception_ptr error;
    bool closed = false;  // the waiter no longer waits: the remaining parts are stopped
};

// The joint-wait side of a routine, made only for a routine that waits for several or is one part of
// such a wait: most routines never need it, and the frame's pass over all of them stays lean.
struct RoutineJointState {
    std::shared_ptr<RoutineJoin> awaited;   // the joint wait it is suspended on
    std::shared_ptr<RoutineJoin> branchOf;  // the joint wait it is one part of
    std::exception_ptr escaped;             // what ended a part, handed to its waiter
};

// A routine's stack of coroutines: the first ones in place, so a wait at the usual depths touches no
// other memory, deeper ones beside it (kept once grown, so later waits allocate nothing).
class RoutineStack {
public:
    bool empty() const { return count == 0; }
    std::size_t size() const { return count; }
    RoutineFrame& back() { return count <= InPlace ? inPlace[count - 1] : deeper[count - InPlace - 1]; }
    void push_back(RoutineFrame frame) {
        if (count < InPlace)
            inPlace[count] = frame;
        else
            deeper.push_back(frame);
        ++count;
    }
    void pop_back() {
        --count;
        if (count >= InPlace) deeper.pop_back();
    }

private:
    static constexpr std::size_t InPlace = 2;
    std::size_t count = 0;
    RoutineFrame inPlace[InPlace]{};
    std::vector<RoutineFrame> deeper;
};

// What the scheduler knows of one started routine; the fields a frame's pass reads come first.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    WaitKind wait = WaitKind::None;
    bool running = false;
    bool stopped = false;
    bool finished = false;
    std::int64_t resumeFrame = 0;
    double until = 0;
    // The waits' own condition and operation: their awaiters live in the coroutine frame while it waits.
    const std::function<bool()>* predicate = nullptr;
    AsyncOperation* operation = nullptr;
    Component* owner = nullptr;  // none for routines of the scheduler itself
    LifeWatch ownerLife;
    RoutineStack stack;  // top-level routine first, innermost nested routine last
    std::unique_ptr<RoutineJointState> joint;
    // Kept for messages after the owner is gone; from the block pool, as a routine starts at every attack.
    std::basic_string<char, std::char_traits<char>, PoolAllocator<char>> ownerName;

    RoutineJointState& Joint() {
        if (!joint) joint = std::make_unique<RoutineJointState>();
        return *joint;
    }
    RoutineJoin* Awaited() const { return joint ? joint->awaited.get() : nullptr; }
    bool IsBranch() const { return joint && joint->branchOf; }
};

// Waits, each used as `co_await Engine::NextFrame{}` and the like.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineSuspension h) const noexcept { h.state.wait = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};
struct WaitForFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineSuspension h) const;
    void await_resume() const noexcept {}
};
// Scaled game time: does not advance while the time scale is 0.
struct WaitForSeconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineSuspension h) const;
    void await_resume() const noexcept {}
};
// Unscaled time; one object may be awaited again and again, each time from the moment of awaiting.
struct WaitForSecondsRealtime {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineSuspension h) const;
    void await_resume() const noexcept {}
};
// Checked once a frame from the next frame on.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineSuspension h) const;
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineSuspension h) const;
    void await_resume() const noexcept {}
};

namespace RoutineDetail {
// Calls `fn` after `delay` scaled seconds; the callable lives in the frame.
template <class F>
Routine CallAfter(F fn, double delay) {
    co_await WaitForSeconds{delay};
    fn();
}
}  // namespace RoutineDetail

// A long operation (scene load, resource release) with progress; awaiting it resumes when it is done.
class AsyncOperation {
public:
    float Progress() const { return progress; }
    bool IsDone() const { return done; }
    bool AllowSceneActivation() const { return allowSceneActivation; }
    void SetAllowSceneActivation(bool v) { allowSceneActivation = v; }
    void AddCompleted(std::function<void(AsyncOperation&)> callback);

    // For the engine's own operations.
    void SetProgress(float p) { progress = p; }
    void Complete();

    struct Awaiter {
        std::shared_ptr<AsyncOperation> op;
        bool await_ready() const noexcept { return !op || op->done; }
        void await_suspend(RoutineSuspension h) const;
        void await_resume() const noexcept {}
    };

private:
    float progress = 0;
    bool done = false;
    bool allowSceneActivation = true;
    std::vector<std::function<void(AsyncOperation&)>> completed;
};
inline AsyncOperation::Awaiter operator co_await(const std::shared_ptr<AsyncOperation>& op) {
    return {op};
}

// Runs every started routine of one application.
class TimeState;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : time(time) {}
    ~RoutineScheduler();
    // Runs the first step at once. An owner, when given, must be active; its routines end with it.
    RoutineHandle Start(Routine routine, Component* owner = nullptr);
    void Stop(const RoutineHandle& handle);
    void StopAllOf(const Component* owner);
    void StopAll();
    // Frame phases.
    void ResumeFrame();
    void ResumeFixed();
    std::size_t RunningCount() const;

    // Starts each part beside `waiter` (the routine running now), on its host, first steps at once and in
    // order. True when the waiter is to wait, false when every part ended at once or one failed at once.
    bool AwaitAll(RoutineState& waiter, const std::shared_ptr<RoutineJoin>& join,
                  std::vector<RoutineFrame> parts);

private:
    void Advance(RoutineState& state);
    void Finish(RoutineState& state);
    void BranchEnded(RoutineJoin& join, const RoutineState& branch);
    void Close(RoutineJoin& join);
    void Compact();
    bool Ready(const RoutineState& state, bool fixedPhase) const;
    // Ends a routine whose owner is gone; true when it did.
    bool EndOrphan(RoutineState& state);

    void Prefetch(std::size_t i, std::size_t n) const;

    static constexpr std::size_t PrefetchAhead = 4;
    const TimeState& time;
    std::vector<std::shared_ptr<RoutineState>> routines;
    bool iterating = false;
    bool ended = false;       // a routine ended since the list was last compacted
    bool fixedWaits = false;  // a routine may wait for a fixed step
};

}  // namespace Quornix::Engine
