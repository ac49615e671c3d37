/*
 * Runs coroutine routines cooperatively on the calling thread, resuming each one when its wait is
 * met. Start wraps a coroutine frame in a shared RoutineState and calls Advance, which resumes the
 * innermost frame until the routine waits, ends or is stopped. Waits just record a kind and a
 * deadline or pointer in the state; ResumeFrame and ResumeFixed later test them through Ready.
 * Each ending goes through Finish, which destroys the frames and tells a joint wait about its
 * part. Ended states stay in the list until Compact, which must not run during a pass.
 */
#include "platform/engine/core/Routine.h"

#include <algorithm>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        // Emptying the source leaves one owner per frame, so the frame is not destroyed twice.
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

// A frame is still held here only if Release was not called; once started or awaited, it belongs
// to a RoutineState's stack.
Routine::~Routine() {
    if (handle) handle.destroy();
}

namespace {

// Goes from the innermost frame outwards, because a nested coroutine may refer to locals of the
// one awaiting it. Each frame leaves the stack before it is destroyed.
void DestroyFrames(RoutineState& state) {
    while (!state.stack.empty()) {
        auto frame = state.stack.back();
        state.stack.pop_back();
        frame.handle.destroy();
    }
}

// Throws the stored exception again because that is how its type and text can be read.
void LogEscaped(const RoutineState& state, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in a routine of '")
                       .append(state.ownerName)
                       .append("': ")
                       .append(e.what()));
    } catch (...) {
        Log::Error(std::string("Unknown exception in a routine of '").append(state.ownerName).append("'"));
    }
}
}  // namespace

// The child shares the caller's state and runs inside the caller's co_await. If it ends at once,
// its frame is removed here and false lets the caller go on without losing a frame; otherwise it
// stays on top of the stack and Advance resumes it first.
bool RoutineDetail::AwaitChild(RoutinePromiseBase& outer, RoutineFrame child) {
    RoutineState* state = outer.state;
    child.promise->state = state;
    state->stack.push_back(child);
    state->wait = WaitKind::None;
    child.handle.resume();
    // The frames must stay in place here: both coroutines are still on the call stack, and Finish
    // destroys them after Advance gets control back.
    if (state->stopped) return true;
    if (!child.handle.done()) return true;
    outer.childError = std::exchange(child.promise->error, {});
    state->stack.pop_back();
    child.handle.destroy();
    return false;
}

void RoutineDetail::RethrowChildError(RoutinePromiseBase& outer) {
    // Taking the error out keeps a later co_await in the same coroutine from throwing it again.
    if (auto error = std::exchange(outer.childError, {})) std::rethrow_exception(error);
}

bool RoutineDetail::AwaitAll(RoutinePromiseBase& outer, const std::shared_ptr<RoutineJoin>& join,
                             std::vector<RoutineFrame> parts) {
    return Application::Require().Routines().AwaitAll(*outer.state, join, std::move(parts));
}

void WaitForFixedStep::await_suspend(RoutineSuspension h) const {
    h.state.wait = WaitKind::FixedStep;
    // Remembers the current fixed time, so only a later step satisfies the wait: awaited at 1.00,
    // it goes on at 1.02 but not again at 1.00.
    h.state.until = Application::Require().Time().fixedTime;
}

void WaitForSeconds::await_suspend(RoutineSuspension h) const {
    h.state.wait = WaitKind::ScaledUntil;
    h.state.until = Application::Require().Time().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(RoutineSuspension h) const {
    h.state.wait = WaitKind::RealtimeUntil;
    h.state.until = Application::Require().Time().realtimeSinceStartup + seconds;
}

void WaitUntil::await_suspend(RoutineSuspension h) const {
    h.state.wait = WaitKind::Until;
    // Points into the awaiter inside the suspended coroutine frame, so it is valid only until that
    // frame resumes or is destroyed; Advance clears it before resuming.
    h.state.predicate = &predicate;
}

void WaitWhile::await_suspend(RoutineSuspension h) const {
    h.state.wait = WaitKind::While;
    h.state.predicate = &predicate;
}

void AsyncOperation::Awaiter::await_suspend(RoutineSuspension h) const {
    h.state.wait = WaitKind::Async;
    h.state.operation = op.get();
}

// A callback added after completion runs at once, inside this call.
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
    // With done already set and the list moved out, a callback may add another callback, which
    // runs directly, or call Complete again, which returns, without disturbing this loop. Awaiting
    // routines are not resumed here; Ready notices IsDone in a frame pass.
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
    // States hold plain coroutine handles that do not free their frames, so the frames must be
    // destroyed before the list goes.
    StopAll();
}

// An invalid routine or inactive owner gives an empty handle, and the unreleased frame is
// destroyed with the parameter. Otherwise the first step has already run on return, so the handle
// may belong to a routine that has ended.
RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.Valid()) return {};
    if (owner && (!owner->gameObject() || !owner->gameObject()->ActiveInHierarchy())) {
        Log::Warning("Routine could not be started because the object '" + owner->Name() + "' is inactive");
        return {};
    }
    auto state = std::allocate_shared<RoutineState>(PoolAllocator<RoutineState>());
    state->owner = owner;
    if (owner) {
        state->ownerLife = owner->Life().Watch();
        state->ownerName.assign(owner->Name());
    }
    auto handle = routine.Release();
    // Must be set before the first resume, since the waits reach the state through the promise.
    handle.promise().state = state.get();
    state->stack.push_back(RoutineFrame::Of(handle));
    routines.push_back(state);
    Advance(*state);
    return RoutineHandle(state);
}

// Loops so that when a nested routine ends, its caller continues in the same pass. The running
// flag makes Finish hold back while a coroutine of this state is executing, so a routine can stop
// itself without its frame being destroyed under it.
void RoutineScheduler::Advance(RoutineState& state) {
    state.running = true;
    std::exception_ptr escaped;
    while (!state.stack.empty()) {
        // Copied, because the resumed coroutine may push nested frames and move the stack's
        // storage.
        const RoutineFrame leaf = state.stack.back();
        state.wait = WaitKind::None;
        state.predicate = nullptr;
        state.operation = nullptr;
        if (state.joint) state.joint->awaited.reset();
        leaf.handle.resume();
        if (state.stopped) break;
        if (!leaf.handle.done()) {  // waiting
            // Even a zero-second wait therefore lasts until the next frame: suspended in frame 10,
            // it is first tested in frame 11.
            state.resumeFrame = time.frameCount + 1;
            if (state.wait == WaitKind::FixedStep) fixedWaits = true;
            break;
        }
        escaped = std::exchange(leaf.promise->error, {});
        state.stack.pop_back();
        leaf.handle.destroy();
        // An awaited routine ended: its caller goes on in this same pass and rethrows what escaped it.
        if (!state.stack.empty()) state.stack.back().promise->childError = std::exchange(escaped, {});
    }
    state.running = false;
    if (escaped) {
        // Nothing caught it: it ends this routine only. A part of a joint wait hands it to its waiter.
        if (state.IsBranch())
            state.joint->escaped = escaped;
        else
            LogEscaped(state, escaped);
        state.stopped = true;
    }
    if (state.stack.empty() && !state.stopped) state.finished = true;
    if (state.stopped || state.finished) Finish(state);
}

// Closes the parts this routine waits for, destroys its own frames, then reports to the joint wait
// it belongs to. That report comes last because it may resume the waiter.
void RoutineScheduler::Finish(RoutineState& state) {
    if (state.running) return;  // finished by Advance once the current step returns
    ended = true;
    std::shared_ptr<RoutineJoin> awaited = state.joint ? std::move(state.joint->awaited) : nullptr;
    if (awaited) Close(*awaited);
    DestroyFrames(state);
    state.predicate = nullptr;
    state.operation = nullptr;
    if (!state.stopped) state.finished = true;
    // Moving the pointer out makes the part report once, and the local copy keeps the join alive
    // during the call.
    std::shared_ptr<RoutineJoin> branchOf = state.joint ? std::move(state.joint->branchOf) : nullptr;
    if (branchOf) BranchEnded(*branchOf, state);
}

// Takes over the frames in parts. With three parts where the first and third end at once, pending
// goes 3, 2, 1 and the waiter suspends; the second part's end brings it to 0 and resumes the
// waiter.
bool RoutineScheduler::AwaitAll(RoutineState& waiter, const std::shared_ptr<RoutineJoin>& join,
                                std::vector<RoutineFrame> parts) {
    // Weak links to waiter and branches avoid an ownership cycle, as their states hold the join
    // strongly.
    join->waiter = waiter.weak_from_this();
    join->pending = parts.size();
    waiter.Joint().awaited = join;
    std::size_t started = 0;
    for (; started < parts.size() && !join->error && !waiter.stopped; ++started) {
        const RoutineFrame part = parts[started];
        if (!part.handle) {
            --join->pending;
            continue;
        }
        auto branch = std::allocate_shared<RoutineState>(PoolAllocator<RoutineState>());
        branch->owner = waiter.owner;
        branch->ownerLife = waiter.ownerLife;
        branch->ownerName = waiter.ownerName;
        branch->Joint().branchOf = join;
        part.promise->state = branch.get();
        branch->stack.push_back(part);
        join->branches.push_back(branch);
        routines.push_back(branch);
        Advance(*branch);
    }
    for (std::size_t i = started; i < parts.size(); ++i) {
        // No state owns these frames yet, so they have to be destroyed here.
        if (parts[i].handle) parts[i].handle.destroy();  // never started: a part before it failed at once
        --join->pending;
    }
    if (waiter.stopped) return true;  // a part stopped its waiter; the waiter's end stops the rest
    if (join->pending == 0 || join->error) {
        waiter.joint->awaited.reset();
        Close(*join);
        return false;
    }
    waiter.wait = WaitKind::Join;
    return true;
}

// Resumes the waiter once the last part ends or one fails, directly within the ending of that part
// rather than a frame later.
void RoutineScheduler::BranchEnded(RoutineJoin& join, const RoutineState& branch) {
    --join.pending;
    // Close sets this before stopping the remaining parts, so their own endings cannot resume the
    // waiter a second time.
    if (join.closed) return;
    auto waiter = join.waiter.lock();
    if (!waiter || waiter->stopped || waiter->finished) return;
    const std::exception_ptr escaped = branch.joint ? branch.joint->escaped : nullptr;
    if (!branch.finished && !escaped) {
        // Stopped from outside while its waiter goes on: the wait can never be met, so the waiter ends too.
        waiter->stopped = true;
        Finish(*waiter);
        return;
    }
    // The first exception wins; later ones do not replace it.
    if (escaped && !join.error) join.error = escaped;
    if (waiter->running) return;  // still starting the parts; it reads the outcome itself
    if (!join.error && join.pending > 0) return;
    if (waiter->joint) waiter->joint->awaited.reset();
    Close(join);
    Advance(*waiter);
}

void RoutineScheduler::Close(RoutineJoin& join) {
    join.closed = true;
    for (const auto& weak : join.branches) {
        auto branch = weak.lock();
        if (!branch || branch->stopped || branch->finished) continue;
        branch->stopped = true;
        Finish(*branch);
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto state = handle.state.lock();
    if (!state || state->finished || state->stopped) return;
    // Set before Finish, so a routine that is running now is ended by Advance when its step
    // returns.
    state->stopped = true;
    Finish(*state);
    if (!iterating) Compact();
}

// Compares the pointer without reading through it. Parts of joint waits carry their waiter's owner
// and match too, and null matches routines started without an owner.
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

// The 1e-9 margin absorbs rounding: a wait until 2.5 is met at 2.4999999999 instead of costing
// another frame. An empty WaitUntil condition is never met, while an empty WaitWhile condition is
// met at once.
bool RoutineScheduler::Ready(const RoutineState& s, bool fixedPhase) const {
    const TimeState& t = time;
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
            return s.predicate && *s.predicate && (*s.predicate)();
        case WaitKind::While:
            return !s.predicate || !*s.predicate || !(*s.predicate)();
        case WaitKind::Async:
            return !s.operation || s.operation->IsDone();
        case WaitKind::Join:
            return false;  // the last part to end resumes it
        default:
            return true;
    }
}

bool RoutineScheduler::EndOrphan(RoutineState& s) {
    // The owner pointer may dangle, so it is only tested for null; the life watch tells whether
    // the component still exists.
    if (!s.owner || s.ownerLife.Alive()) return false;
    s.stopped = true;
    Finish(s);
    return true;
}

// The passes hold states by plain pointer: the list keeps each alive, and it is compacted only after
// the pass, so the per-routine reference count is never touched.
void RoutineScheduler::ResumeFixed() {
    // Most frames no routine waits for a fixed step: the pass would only read every state to skip it.
    if (!fixedWaits) return;
    // Cleared before the loop, so that routines still waiting, or waiting again after Advance, can
    // set it for the next step.
    fixedWaits = false;
    bool wasIterating = iterating;
    iterating = true;
    // Routines appended during the pass lie beyond this count and are left for a later one.
    const std::size_t n = routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        Prefetch(i, n);
        RoutineState& s = *routines[i];
        if (s.stopped || s.finished || s.wait != WaitKind::FixedStep) continue;
        if (EndOrphan(s)) continue;
        if (Ready(s, true))
            Advance(s);
        else
            fixedWaits = true;
    }
    // Only the outermost pass compacts, since an enclosing one still walks the list by index.
    iterating = wasIterating;
    if (!iterating) Compact();
}

void RoutineScheduler::ResumeFrame() {
    bool wasIterating = iterating;
    iterating = true;
    const std::size_t n = routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        Prefetch(i, n);
        RoutineState& s = *routines[i];
        if (s.stopped || s.finished) continue;
        if (s.wait == WaitKind::FixedStep) fixedWaits = true;
        if (EndOrphan(s)) continue;
        bool ready = false;
        try {
            ready = Ready(s, false);
        } catch (const std::exception& e) {
            // A throwing condition ends the routine without resuming it, so its own co_await does
            // not see the exception; for a part, the waiter receives it.
            if (s.IsBranch())
                s.joint->escaped = std::current_exception();
            else
                Log::Error(std::string("Exception in a routine's wait condition of '")
                               .append(s.ownerName)
                               .append("': ")
                               .append(e.what()));
            s.stopped = true;
            Finish(s);
            continue;
        }
        if (ready) Advance(s);
    }
    iterating = wasIterating;
    if (!iterating) Compact();
}

void RoutineScheduler::Prefetch(std::size_t i, std::size_t n) const {
    // The states and the coroutine frames lie apart in memory: fetch the state a few steps ahead, and
    // the frame of the one after it, whose state arrived in an earlier step.
    if (i + 2 * PrefetchAhead < n) __builtin_prefetch(routines[i + 2 * PrefetchAhead].get());
    // At index 10, state 18 is fetched along with the frame of state 14, whose state was requested
    // at index 6.
    if (i + PrefetchAhead < n) {
        RoutineState& next = *routines[i + PrefetchAhead];
        if (!next.stack.empty()) __builtin_prefetch(next.stack.back().handle.address());
    }
}

void RoutineScheduler::Compact() {
    // Nothing ended since the last pass: the list is as it was.
    if (!ended) return;
    ended = false;
    std::erase_if(routines, [](const std::shared_ptr<RoutineState>& s) {
        // A stopped routine that is still running is kept, as Advance is using its state; its
        // later Finish sets the ended flag again, so it is removed next time.
        return (s->stopped || s->finished) && !s->running;
    });
}

std::size_t RoutineScheduler::RunningCount() const {
    // Counts by flags, because ended routines can remain listed until the next compaction.
    return static_cast<std::size_t>(std::count_if(routines.begin(), routines.end(),
                                                  [](const auto& s) { return !s->stopped && !s->finished; }));
}

}  // namespace Quornix::Engine
