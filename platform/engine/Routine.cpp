/*
 * Starts coroutines and resumes them from the frame and fixed-step passes. A routine's state holds
 * a stack of coroutine frames, of which the last is the one to resume. Awaiting a wait type
 * records its condition in that state; a later pass asks Ready whether it is met and lets Advance
 * continue the routine. Stopping only marks the state while a step is executing, and Finish
 * destroys the frames once that step has returned. Ended states leave the list through Compact,
 * outside the passes.
 */
#include "platform/engine/Routine.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace Quornix::Engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

namespace {
RoutineState& StateOf(std::coroutine_handle<Routine::promise_type> h) {
    return *h.promise().state;
}

// A frame wait begun in frame 100 cannot end before frame 101, even for zero seconds or a
// predicate that already holds.
void SetWait(std::coroutine_handle<Routine::promise_type> h, WaitKind kind) {
    RoutineState& s = StateOf(h);
    s.wait = kind;
    s.resumeFrame = Application::Require().Time().frameCount + 1;
}

// Works from the innermost frame outwards, so a nested routine's locals go before its caller's.
// Each handle leaves the stack before it is destroyed, so destructor code that reaches this state
// cannot meet it again.
void DestroyFrames(RoutineState& state) {
    while (!state.stack.empty()) {
        auto h = state.stack.back();
        state.stack.pop_back();
        h.destroy();
    }
}
}  // namespace

// Runs the child while the caller is suspended. Returning false lets the caller continue at once,
// when the child ended without waiting. Returning true leaves the child on top of the stack, where
// Advance will find it.
bool Routine::Awaiter::await_suspend(std::coroutine_handle<promise_type> outer) {
    RoutineState* state = outer.promise().state;
    child.promise().state = state;
    state->stack.push_back(child);
    state->wait = WaitKind::None;
    child.resume();
    // The stopped child stays on the stack; Finish destroys it after control is back in Advance.
    if (state->stopped) return true;
    if (!child.done()) return true;
    // Copied out before destroy, which ends the promise holding it. The rethrow then surfaces in
    // the caller at its co_await.
    auto error = child.promise().error;
    state->stack.pop_back();
    child.destroy();
    if (error) std::rethrow_exception(error);
    return false;
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    SetWait(h, WaitKind::NextFrame);
}

void WaitForFixedStep::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    SetWait(h, WaitKind::FixedStep);
    StateOf(h).until = Application::Require().Time().fixedTime;
}

// Awaiting 0.5 seconds at time 10 sets `until` to 10.5, and the first frame pass at or after that
// time resumes the routine.
void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    SetWait(h, WaitKind::ScaledUntil);
    StateOf(h).until = Application::Require().Time().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    SetWait(h, WaitKind::RealtimeUntil);
    StateOf(h).until = Application::Require().Time().realtimeSinceStartup + seconds;
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    SetWait(h, WaitKind::Until);
    StateOf(h).predicate = predicate;
}

void WaitWhile::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    SetWait(h, WaitKind::While);
    StateOf(h).predicate = predicate;
}

void AsyncOperation::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    SetWait(h, WaitKind::Async);
    StateOf(h).operation = op;
}

void AsyncOperation::AddCompleted(std::function<void(AsyncOperation&)> callback) {
    if (done) {
        callback(*this);
        return;
    }
    completed.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    if (done) return;
    progress = 1;
    done = true;
    // Moved out so that a callback calling AddCompleted does not alter the list being walked; as
    // `done` is already set, the added callback runs at once.
    auto callbacks = std::move(completed);
    for (auto& cb : callbacks) cb(*this);
}

bool RoutineHandle::Running() const {
    auto s = state.lock();
    return s && !s->finished && !s->stopped;
}

void RoutineHandle::Stop() const {
    if (auto* app = Application::Current()) app->Routines().Stop(*this);
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

// A refused start returns before Release, so the parameter still owns the frame and destroys it.
// After Release, the state's stack owns it. The state is listed before the first step so that this
// step can already be stopped through its owner.
RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.Valid()) return {};
    if (owner && (!owner->gameObject() || !owner->gameObject()->ActiveInHierarchy())) {
        Log::Warning("Routine could not be started because the object '" + owner->Name() + "' is inactive");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->owner = owner;
    if (owner) {
        state->ownerLife = owner->LifeToken();
        state->ownerName = owner->Name();
    }
    auto handle = routine.Release();
    handle.promise().state = state.get();
    state->stack.push_back(handle);
    routines.push_back(state);
    Advance(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Advance(const std::shared_ptr<RoutineState>& state) {
    state->running = true;
    while (!state->stack.empty()) {
        auto leaf = state->stack.back();
        // The old wait is cleared before resuming, because the resumed code records its next one
        // during that call.
        state->wait = WaitKind::None;
        state->predicate = nullptr;
        state->operation.reset();
        leaf.resume();
        if (state->stopped) break;
        if (!leaf.done()) break;  // waiting
        auto error = leaf.promise().error;
        state->stack.pop_back();
        leaf.destroy();
        if (error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Error("Exception in a routine of '" + state->ownerName + "': " + e.what());
            } catch (...) {
                Log::Error("Unknown exception in a routine of '" + state->ownerName + "'");
            }
            state->stopped = true;
            break;
        }
        // An awaited routine ended: its caller goes on in this same pass.
    }
    state->running = false;
    if (state->stack.empty()) state->finished = true;
    if (state->stopped || state->finished) Finish(*state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    // Destroying frames here would destroy a coroutine that is still executing, as when a routine
    // stops itself.
    if (state.running) return;  // finished by Advance once the current step returns
    DestroyFrames(state);
    state.predicate = nullptr;
    state.operation.reset();
    if (!state.stopped) state.finished = true;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto state = handle.state.lock();
    if (!state || state->finished || state->stopped) return;
    state->stopped = true;
    Finish(*state);
    // Erasing during a pass would shift the indexes it walks, so the pass compacts at its own end.
    if (!iterating) Compact();
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    bool any = false;
    for (std::size_t i = 0; i < routines.size(); ++i) {
        auto& s = routines[i];
        if (s->owner != owner || s->stopped || s->finished) continue;
        s->stopped = true;
        Finish(*s);
        any = true;
    }
    if (any && !iterating) Compact();
}

void RoutineScheduler::StopAll() {
    for (std::size_t i = 0; i < routines.size(); ++i) {
        auto s = routines[i];
        if (s->stopped || s->finished) continue;
        s->stopped = true;
        Finish(*s);
    }
    if (!iterating) Compact();
}

bool RoutineScheduler::Ready(const RoutineState& s, bool fixedPhase) const {
    const TimeState& t = Application::Require().Time();
    // Fixed waits ignore resumeFrame and need the fixed time to have moved on: one begun at 1.00
    // resumes at 1.02, not again at 1.00. The small margin absorbs rounding.
    if (s.wait == WaitKind::FixedStep) return fixedPhase && t.fixedTime > s.until + 1e-9;
    if (fixedPhase || t.frameCount < s.resumeFrame) return false;
    switch (s.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::ScaledUntil:
            return t.time + 1e-9 >= s.until;
        case WaitKind::RealtimeUntil:
            return t.realtimeSinceStartup + 1e-9 >= s.until;
        case WaitKind::Until:
            // An empty predicate never ends this wait, whereas it ends a While wait at the next
            // check.
            return s.predicate && s.predicate();
        case WaitKind::While:
            return !s.predicate || !s.predicate();
        case WaitKind::Async:
            return !s.operation || s.operation->IsDone();
        default:
            return true;
    }
}

void RoutineScheduler::ResumeFixed() {
    bool wasIterating = iterating;
    iterating = true;
    // Routines started during the pass lie beyond `n`; their first step already ran in Start.
    // Indexing also survives a reallocation of the list.
    const std::size_t n = routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto s = routines[i];
        if (s->stopped || s->finished || s->wait != WaitKind::FixedStep) continue;
        if (s->owner && s->ownerLife.expired()) {
            s->stopped = true;
            Finish(*s);
            continue;
        }
        if (Ready(*s, true)) Advance(s);
    }
    iterating = wasIterating;
    if (!iterating) Compact();
}

void RoutineScheduler::ResumeFrame() {
    bool wasIterating = iterating;
    iterating = true;
    const std::size_t n = routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto s = routines[i];
        if (s->stopped || s->finished) continue;
        // The owner pointer alone cannot show that the component is gone; the expired life token
        // does.
        if (s->owner && s->ownerLife.expired()) {
            s->stopped = true;
            Finish(*s);
            continue;
        }
        bool ready = false;
        // Predicates run outside any coroutine, so their exceptions are caught here and end just
        // that routine.
        try {
            ready = Ready(*s, false);
        } catch (const std::exception& e) {
            Log::Error("Exception in a routine's wait condition of '" + s->ownerName + "': " + e.what());
            s->stopped = true;
            Finish(*s);
            continue;
        }
        if (ready) Advance(s);
    }
    iterating = wasIterating;
    if (!iterating) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(routines, [](const std::shared_ptr<RoutineState>& s) {
        // A state whose step is still executing is kept, since Advance has yet to finish it.
        return (s->stopped || s->finished) && !s->running;
    });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(routines.begin(), routines.end(),
                                                  [](const auto& s) { return !s->stopped && !s->finished; }));
}

}  // namespace Quornix::Engine
