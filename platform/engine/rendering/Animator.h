#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/CallLog.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/rendering/AnimationClip.h"

namespace Quornix::Engine {

struct AnimatorStateInfo {
    std::string name;
    double length = 0;
    bool loop = false;
    // Whole loops done plus the fraction of the current one.
    double normalizedTime = 0;
    bool IsName(std::string_view n) const { return name == n; }
};

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };

// The animation controller stand-in: parameters, states that play clips, trigger transitions, and the
// clips' events sent to the object's components (GameObject::SendMessage) when playback passes them.
// Playback advances in Update by the frame's time times `speed`.
class Animator final : public Component {
public:
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool applyRootMotion = false;

    // States. The first state added is the default one unless another is named; a state with `next`
    // moves on to it when its clip ends (non-looping clips only).
    void AddState(std::string name, AnimationClip clip, std::string next = {});
    bool HasState(std::string_view name) const;
    void SetDefaultState(std::string name) { defaultState = std::move(name); }
    // When `trigger` is set (and the current state is `fromState`, or any when empty), the animator
    // plays `toState` on its next update and the trigger is consumed.
    void AddTriggerTransition(std::string trigger, std::string toState, std::string fromState = {});

    // Parameters; setting one declares it. Reading an unknown one gives 0 / false.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    // Also true for a trigger that is set and not yet consumed.
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Plays a state from `normalizedTime` of its clip; an unknown state is logged and ignored.
    void Play(std::string_view state, float normalizedTime = 0);
    void CrossFade(std::string_view state, float transitionDuration);
    const std::string& CurrentStateName() const { return current; }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsInState(std::string_view name) const { return current == name; }

    // Advances playback by `seconds` of animator time (before `speed`): transitions, then events.
    void Evaluate(double seconds);

    // Written out when asked: the entries are kept as what was called, so a parameter set every frame
    // formats nothing. A reference held across later calls shows them after the next Calls().
    const CallLog& Calls() const;
    // Every event sent so far, by name, in order.
    const CallLog& FiredEvents() const { return fired; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    enum class Kind { Float, Int, Bool, Trigger };
    struct Parameter {
        Kind kind = Kind::Float;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct State {
        // Shared, so events are sent from the clip as it was even if a receiver replaces the state.
        std::shared_ptr<const AnimationClip> clip;
        std::string next;
    };
    struct Transition {
        std::string trigger, to, from;
    };
    // A parameter's entry and its name, the key of `parameters`.
    struct Named {
        std::string_view name;
        const std::string* key;
        Parameter* parameter;
    };
    Named& Declare(std::string_view name, Kind kind);
    const Parameter* FindParameter(std::string_view name) const;
    Named* FindNamed(std::string_view name) const;

    enum class Op : std::uint8_t { SetFloat, SetInteger, SetBool, SetTrigger, ResetTrigger, Play, CrossFade };
    // One call as made; `name` is a key of `parameters` or `states` (never removed), or `unknown` for a
    // state that is not there.
    struct Call {
        Op op = Op::SetFloat;
        bool b = false;
        int i = 0;
        float f = 0;
        const std::string* name = nullptr;
        std::string unknown;
    };
    Call& Record(Op op, const std::string* name);
    void RecordState(Op op, std::string_view state, float f);
    void Enter(const std::string& state, double atTime);
    bool TakeTrigger();
    // Sends events in (from, to] (or [from, to] right after a state starts); false when playback was
    // changed or the animator went away while the messages ran.
    bool SendEvents(double from, double to);

    std::map<std::string, State, std::less<>> states;
    std::map<std::string, Parameter, std::less<>> parameters;
    // The same entries, for a lookup that compares a few lengths instead of walking the tree.
    mutable std::vector<Named> byName;
    // Names of the set triggers in the order they were set: the keys of `parameters`, which are never
    // removed.
    std::vector<const std::string*> setTriggers;
    std::vector<Transition> transitions;
    std::string defaultState;
    std::string current;
    // The entry of `current` (entries are replaced in place, never removed), so a frame finds it at once.
    State* currentState = nullptr;
    double stateTime = 0;
    int loops = 0;
    bool freshStart = false;
    bool finished = false;
    std::uint64_t playCount = 0;
    // A ring of the last CallLog::Limit calls once full; `oldestCall` is the next one written over.
    std::vector<Call> calls;
    std::size_t oldestCall = 0;
    mutable CallLog callText;
    CallLog fired;
};

}  // namespace Quornix::Engine
