/*
 * Plays one state at a time by moving a clock along its clip and sending the clip's events as
 * messages to the game object. Each evaluation first lets a pending trigger change the state, then
 * advances time, and finally follows the state's `next` once its clip has ended. Event receivers
 * may call back into the animator, so a play counter and a life watch tell the running evaluation
 * when to stop. Parameter and state calls are also kept in a bounded log, which is turned into
 * text only on request.
 */
#include "platform/engine/rendering/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Engine {

namespace {
// Frame times add up with rounding; an event this close to the end of a frame's window belongs to it.
constexpr double TimeSlack = 1e-9;
// A frame longer than this many loops of a short clip sends one pass of events, not thousands.
constexpr int MaxLoopsPerUpdate = 64;

}  // namespace

void Animator::AddState(std::string name, AnimationClip clip, std::string next) {
    // The first state added becomes the default, and its name has to be copied before the move
    // below empties it.
    if (defaultState.empty()) defaultState = name;
    if (clip.name.empty()) clip.name = name;
    states[std::move(name)] = State{std::make_shared<const AnimationClip>(std::move(clip)), std::move(next)};
}

bool Animator::HasState(std::string_view name) const {
    return states.find(name) != states.end();
}

void Animator::AddTriggerTransition(std::string trigger, std::string toState, std::string fromState) {
    // An empty `fromState` matches any current state. Order matters: for a given trigger, the
    // earliest added transition that fits wins.
    transitions.push_back({std::move(trigger), std::move(toState), std::move(fromState)});
}

Animator::Named* Animator::FindNamed(std::string_view name) const {
    for (Named& n : byName)
        if (n.name == name) return &n;
    return nullptr;
}

// Finds or creates a parameter and gives it the kind of the latest call. After SetFloat and then
// SetBool on one name, GetFloat returns 0. The entry points at the map's own key and value, so
// those must stay in place as the map grows.
Animator::Named& Animator::Declare(std::string_view name, Kind kind) {
    Named* named = FindNamed(name);
    if (!named) {
        auto it = parameters.emplace(std::string(name), Parameter{}).first;
        named = &byName.emplace_back(Named{it->first, &it->first, &it->second});
    }
    named->parameter->kind = kind;
    return *named;
}

const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
    const Named* named = FindNamed(name);
    return named ? named->parameter : nullptr;
}

Animator::Call& Animator::Record(Op op, const std::string* name) {
    Call* call;
    if (calls.size() < CallLog::Limit) {
        // Room in two steps, as the text log makes it.
        if (calls.size() == calls.capacity())
            calls.reserve(calls.empty() ? CallLog::FirstRoom : CallLog::Limit);
        call = &calls.emplace_back();
    } else {
        // Once full, the log works as a ring. With a limit of 4, the fifth call overwrites slot 0
        // and `oldestCall` becomes 1, so reading goes 1, 2, 3, 0.
        call = &calls[oldestCall];
        oldestCall = (oldestCall + 1) % CallLog::Limit;
    }
    call->op = op;
    call->name = name;
    call->unknown.clear();
    return *call;
}

void Animator::RecordState(Op op, std::string_view state, float f) {
    auto it = states.find(state);
    Call& call = Record(op, it == states.end() ? nullptr : &it->first);
    // An unknown state has no map key to point at, so its text is copied; the caller's view may
    // not last until the log is read.
    if (it == states.end()) call.unknown.assign(state);
    call.f = f;
}

const CallLog& Animator::Calls() const {
    // The text is rebuilt on each request, so a reference returned earlier shows the new content
    // too.
    callText.Clear();
    const std::size_t count = calls.size();
    for (std::size_t k = 0; k < count; ++k) {
        const Call& c = calls[(oldestCall + k) % count];
        const std::string_view name = c.name ? std::string_view(*c.name) : std::string_view(c.unknown);
        switch (c.op) {
            case Op::SetFloat:
                callText.Add("SetFloat ", name, " ", CallLog::NumberText(static_cast<double>(c.f)));
                break;
            case Op::SetInteger:
                callText.Add("SetInteger ", name, " ", CallLog::NumberText(c.i));
                break;
            case Op::SetBool:
                callText.Add("SetBool ", name, c.b ? " true" : " false");
                break;
            case Op::SetTrigger:
                callText.Add("SetTrigger ", name);
                break;
            case Op::ResetTrigger:
                callText.Add("ResetTrigger ", name);
                break;
            case Op::Play:
                callText.Add("Play ", name);
                break;
            case Op::CrossFade:
                callText.Add("CrossFade ", name, " ", CallLog::NumberText(static_cast<double>(c.f)));
                break;
        }
    }
    return callText;
}

void Animator::SetFloat(std::string_view name, float value) {
    Named& p = Declare(name, Kind::Float);
    p.parameter->f = value;
    Record(Op::SetFloat, p.key).f = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && p->kind == Kind::Float ? p->f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    Named& p = Declare(name, Kind::Int);
    p.parameter->i = value;
    Record(Op::SetInteger, p.key).i = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && p->kind == Kind::Int ? p->i : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    Named& p = Declare(name, Kind::Bool);
    p.parameter->b = value;
    Record(Op::SetBool, p.key).b = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && (p->kind == Kind::Bool || p->kind == Kind::Trigger) && p->b;
}

void Animator::SetTrigger(std::string_view name) {
    Named& p = Declare(name, Kind::Trigger);
    p.parameter->b = true;
    const std::string* key = p.key;
    // Triggers wait in the order they were set, and setting one again keeps its place. Comparing
    // pointers is enough because a name has a single key.
    if (std::find(setTriggers.begin(), setTriggers.end(), key) == setTriggers.end())
        setTriggers.push_back(key);
    Record(Op::SetTrigger, key);
}

void Animator::ResetTrigger(std::string_view name) {
    Named& p = Declare(name, Kind::Trigger);
    p.parameter->b = false;
    const std::string* key = p.key;
    std::erase(setTriggers, key);
    Record(Op::ResetTrigger, key);
}

bool Animator::HasParameter(std::string_view name) const {
    return FindParameter(name) != nullptr;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    RecordState(Op::Play, state, 0);
    auto it = states.find(state);
    if (it == states.end()) {
        Log::Warning("Animator on '" + Name() + "' has no state '" + std::string(state) + "'");
        return;
    }
    // Half of a 2 second clip starts at 1 second; negative values start at 0.
    Enter(it->first, std::max(0.0f, normalizedTime) * it->second.clip->length);
}

// The duration is only logged: the new state replaces the old one at once, from its beginning.
void Animator::CrossFade(std::string_view state, float transitionDuration) {
    RecordState(Op::CrossFade, state, transitionDuration);
    auto it = states.find(state);
    if (it == states.end()) {
        Log::Warning("Animator on '" + Name() + "' has no state '" + std::string(state) + "'");
        return;
    }
    Enter(it->first, 0);
}

// Expects a known state, since `at` throws otherwise; callers check first. Starting a 2 second
// looping clip at 5 gives 2 loops and a time of 1, while a clip that does not loop is held at 2.
// Raising `playCount` marks even a restart of the same state as a new play.
void Animator::Enter(const std::string& state, double atTime) {
    State& s = states.at(state);
    current = state;
    currentState = &s;
    loops = 0;
    stateTime = atTime;
    if (s.clip->length > 0 && stateTime >= s.clip->length) {
        double cycles = std::floor(stateTime / s.clip->length);
        loops = s.clip->loop ? static_cast<int>(cycles) : 1;
        stateTime = s.clip->loop ? stateTime - cycles * s.clip->length : s.clip->length;
    }
    freshStart = true;
    finished = false;
    ++playCount;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (!currentState) return info;
    info.name = current;
    info.length = currentState->clip->length;
    info.loop = currentState->clip->loop;
    double fraction = info.length > 0 ? stateTime / info.length : 1.0;
    // Whole loops plus the fraction of the current one: 0.5 seconds into the third loop of a 2
    // second clip gives 2.25.
    info.normalizedTime = finished && !info.loop ? 1.0 : loops + fraction;
    return info;
}

void Animator::OnEnable() {
    // An animator enabled again keeps the state and time it had, because `current` is no longer
    // empty.
    if (current.empty() && HasState(defaultState)) Enter(defaultState, 0);
}

void Animator::Update() {
    Evaluate(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

// Takes at most one transition per call. A trigger that fits no transition from the current state
// stays set and may fire later.
bool Animator::TakeTrigger() {
    for (const std::string* trigger : setTriggers) {
        for (const Transition& t : transitions) {
            if (t.trigger != *trigger || !(t.from.empty() || t.from == current) || !HasState(t.to)) continue;
            Declare(*trigger, Kind::Trigger).parameter->b = false;
            // This changes the list being walked, so the method has to return without continuing
            // the loop.
            std::erase(setTriggers, trigger);
            // Entering changes neither the transitions nor the parameters, so `t` stays as it is.
            Enter(t.to, 0);
            return true;
        }
    }
    return false;
}

// Sends the events after `from` up to and including `to`, in list order. A fresh start includes
// `from` as well, so an event at 0 is sent once: by the first window and not by the next. False
// means that the caller must stop.
bool Animator::SendEvents(double from, double to) {
    const std::uint64_t play = playCount;
    const bool inclusive = freshStart;
    // Cleared before any message goes out, so that a receiver's Play can set it again for the new
    // state.
    freshStart = false;
    auto due = [&](const AnimationEvent& e) {
        const bool after = inclusive ? e.time >= from - TimeSlack : e.time > from + TimeSlack;
        return after && e.time <= to + TimeSlack;
    };
    // Most frames send nothing: the clip is held only when an event is due.
    const std::vector<AnimationEvent>& events = currentState->clip->events;
    if (std::none_of(events.begin(), events.end(), due)) return true;
    // Held: a receiver may replace the state while its message runs.
    const std::shared_ptr<const AnimationClip> clip = currentState->clip;
    LifeWatch alive = Life().Watch();
    for (const AnimationEvent& e : clip->events) {
        if (!due(e)) continue;
        fired.Add(e.name);
        gameObject()->SendMessage(e.name, e.argument);
        // Life is checked first, as the other two tests read members that are gone if a receiver
        // destroyed this animator.
        if (!alive.Alive() || playCount != play || !IsActiveAndEnabled()) return false;
    }
    return true;
}

void Animator::Evaluate(double seconds) {
    // Runs before the `finished` test, so a trigger can still leave a state that has ended.
    TakeTrigger();
    if (!currentState || finished) return;
    // A negative speed holds the clip still instead of running it backwards.
    double delta = std::max(0.0, seconds * speed);
    const double length = currentState->clip->length;
    const bool loop = currentState->clip->loop;
    if (length <= 0) {
        // A clip without length sends its events once and ends.
        if (!SendEvents(0, 0)) return;
        finished = true;
    }
    // Each pass runs to the end of the clip at most. For a 1 second loop at 0.75 and a delta of
    // 0.5, the first pass covers 0.75 to 1 and the second 0 to 0.25. At the pass limit the
    // remaining time is dropped.
    for (int pass = 0; !finished && pass < MaxLoopsPerUpdate; ++pass) {
        // A fresh start gets its pass even with no time to spend, so events at its starting point
        // are sent while time stands still.
        if (delta <= 0 && !freshStart) break;
        double end = std::min(stateTime + delta, length);
        double start = stateTime;
        delta -= end - start;
        stateTime = end;
        if (!SendEvents(start, end)) return;
        if (stateTime < length - TimeSlack) break;
        if (loop) {
            stateTime = 0;
            ++loops;
            freshStart = true;
            // The next pass starts the new loop only if time is left in this frame.
            if (delta <= TimeSlack) break;
        } else {
            finished = true;
            loops = 1;
        }
    }
    // The next state starts at 0 without the time left over from this frame, and its first events
    // wait for the next evaluation.
    if (finished && !currentState->next.empty() && HasState(currentState->next)) Enter(currentState->next, 0);
}

}  // namespace Quornix::Engine
