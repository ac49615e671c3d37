#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quornix::Engine {

class Component;
struct RoutineState;

// A resumable routine: a coroutine that returns Routine and waits with co_await.
// It runs nothing until started (by a component or the scheduler); its first step then runs at once.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();
    bool Valid() const { return static_cast<bool>(handle); }
    Handle Release() { return std::exchange(handle, {}); }

    // Awaiting a routine inside another starts it at once and resumes the outer one when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(std::coroutine_handle<promise_type> outer);
        void await_resume() const noexcept {}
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

enum class WaitKind { None, NextFrame, FixedStep, ScaledUntil, RealtimeUntil, Until, While, Async, Child };

class AsyncOperation;

struct RoutineState {
    std::vector<Routine::Handle> stack;  // top-level routine first, innermost nested routine last
    Component* owner = nullptr;          // none for routines of the scheduler itself
    std::weak_ptr<const int> ownerLife;
    std::string ownerName;
    WaitKind wait = WaitKind::None;
    std::int64_t resumeFrame = 0;
    double until = 0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

// Waits, each used as `co_await Engine::NextFrame{}` and the like.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
struct WaitForFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
// Scaled game time: does not advance while the time scale is 0.
struct WaitForSeconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
// Unscaled time; one object may be awaited again and again, each time from the moment of awaiting.
struct WaitForSecondsRealtime {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
// Checked once a frame from the next frame on.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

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
        void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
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
class RoutineScheduler {
public:
    RoutineScheduler() = default;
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

private:
    void Advance(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state);
    void Compact();
    bool Ready(const RoutineState& state, bool fixedPhase) const;

    std::vector<std::shared_ptr<RoutineState>> routines;
    bool iterating = false;
};

}  // namespace Quornix::Engine
