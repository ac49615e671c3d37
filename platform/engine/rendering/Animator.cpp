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
    if (defaultState.empty()) defaultState = name;
    if (clip.name.empty()) clip.name = name;
    states[std::move(name)] = State{std::make_shared<const AnimationClip>(std::move(clip)), std::move(next)};
}

bool Animator::HasState(std::string_view name) const {
    return states.find(name) != states.end();
}

void Animator::AddTriggerTransition(std::string trigger, std::string toState, std::string fromState) {
    transitions.push_back({std::move(trigger), std::move(toState), std::move(fromState)});
}

Animator::Parameter& Animator::Declare(std::string_view name, Kind kind) {
    auto it = parameters.find(name);
    if (it == parameters.end()) it = parameters.emplace(std::string(name), Parameter{}).first;
    it->second.kind = kind;
    return it->second;
}

const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
    auto it = parameters.find(name);
    return it == parameters.end() ? nullptr : &it->second;
}

void Animator::SetFloat(std::string_view name, float value) {
    Declare(name, Kind::Float).f = value;
    calls.Add("SetFloat ", name, " ", CallLog::NumberText(value));
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && p->kind == Kind::Float ? p->f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    Declare(name, Kind::Int).i = value;
    calls.Add("SetInteger ", name, " ", CallLog::NumberText(value));
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && p->kind == Kind::Int ? p->i : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    Declare(name, Kind::Bool).b = value;
    calls.Add("SetBool ", name, value ? " true" : " false");
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && (p->kind == Kind::Bool || p->kind == Kind::Trigger) && p->b;
}

void Animator::SetTrigger(std::string_view name) {
    Declare(name, Kind::Trigger).b = true;
    const std::string* key = &parameters.find(name)->first;
    if (std::find(setTriggers.begin(), setTriggers.end(), key) == setTriggers.end()) setTriggers.push_back(key);
    calls.Add("SetTrigger ", name);
}

void Animator::ResetTrigger(std::string_view name) {
    Declare(name, Kind::Trigger).b = false;
    std::erase(setTriggers, &parameters.find(name)->first);
    calls.Add("ResetTrigger ", name);
}

bool Animator::HasParameter(std::string_view name) const {
    return FindParameter(name) != nullptr;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    calls.Add("Play ", state);
    auto it = states.find(state);
    if (it == states.end()) {
        Log::Warning("Animator on '" + Name() + "' has no state '" + std::string(state) + "'");
        return;
    }
    Enter(it->first, std::max(0.0f, normalizedTime) * it->second.clip->length);
}

void Animator::CrossFade(std::string_view state, float transitionDuration) {
    calls.Add("CrossFade ", state, " ", CallLog::NumberText(transitionDuration));
    auto it = states.find(state);
    if (it == states.end()) {
        Log::Warning("Animator on '" + Name() + "' has no state '" + std::string(state) + "'");
        return;
    }
    Enter(it->first, 0);
}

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
    info.normalizedTime = finished && !info.loop ? 1.0 : loops + fraction;
    return info;
}

void Animator::OnEnable() {
    if (current.empty() && HasState(defaultState)) Enter(defaultState, 0);
}

void Animator::Update() {
    Evaluate(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

bool Animator::TakeTrigger() {
    for (const std::string* trigger : setTriggers) {
        for (const Transition& t : transitions) {
            if (t.trigger != *trigger || !(t.from.empty() || t.from == current) || !HasState(t.to)) continue;
            Declare(*trigger, Kind::Trigger).b = false;
            std::erase(setTriggers, trigger);
            // Entering changes neither the transitions nor the parameters, so `t` stays as it is.
            Enter(t.to, 0);
            return true;
        }
    }
    return false;
}

bool Animator::SendEvents(double from, double to) {
    const std::uint64_t play = playCount;
    LifeWatch alive = Life().Watch();
    const bool inclusive = freshStart;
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
    for (const AnimationEvent& e : clip->events) {
        if (!due(e)) continue;
        fired.Add(e.name);
        gameObject()->SendMessage(e.name, e.argument);
        if (!alive.Alive() || playCount != play || !IsActiveAndEnabled()) return false;
    }
    return true;
}

void Animator::Evaluate(double seconds) {
    TakeTrigger();
    if (!currentState || finished) return;
    double delta = std::max(0.0, seconds * speed);
    const double length = currentState->clip->length;
    const bool loop = currentState->clip->loop;
    if (length <= 0) {
        // A clip without length sends its events once and ends.
        if (!SendEvents(0, 0)) return;
        finished = true;
    }
    for (int pass = 0; !finished && pass < MaxLoopsPerUpdate; ++pass) {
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
    if (finished && !currentState->next.empty() && HasState(currentState->next)) Enter(currentState->next, 0);
}

}  // namespace Quornix::Engine
