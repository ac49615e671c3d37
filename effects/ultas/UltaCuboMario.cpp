/*
 * Drives a jump attack whose timing comes from events in the jump clip. After a start delay,
 * DoLogic_us1_Prepare connects the big form's events to this ulta; DoLogic_us3_Using then looks
 * for enemies and triggers the jump, and the clip calls back for take-off, push down and landing,
 * where the damage is dealt. Ending goes through one delayed routine, which shrinks the form,
 * disconnects the events and sets the final state. Both delays run on the global CoroutineTicker,
 * so their handles must be stopped or cleared along with the ulta.
 */
#include "effects/ultas/UltaCuboMario.h"
#include "effects/ultas/CreatureLayer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "effects/ultas/UltaController.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/start/CoroutineTicker.h"
#include "heroes/CharacterAnimatorController.h"
#include "heroes/PlayerLogicRoot.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/rendering/AnimationClip.h"
#include "platform/engine/rendering/Animator.h"

namespace Quornix::Effects::Ulta {

// ---- growth

GrowthCurve::GrowthCurve()
    : keys{{{0, 0},
            {0.1f, 0.7f},
            {0.2f, 0.4f},
            {0.3f, 0.85f},
            {0.4f, 0.7f},
            {0.5f, 0.99f},
            {0.6f, 0.93f},
            {0.7f, 1},
            {1, 1}}} {}

// Key times must rise strictly, since each segment divides by their difference. The values need
// not rise: the dips between keys make the bounce.
float GrowthCurve::Evaluate(float time) const {
    if (time <= keys.front().first) return keys.front().second;
    if (time >= keys.back().first) return keys.back().second;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time > keys[i].first) continue;
        const auto [t0, v0] = keys[i - 1];
        const auto [t1, v1] = keys[i];
        // Flat tangents at every key: the cubic that eases out of one key into the next.
        const float s = (time - t0) / (t1 - t0);
        // At time 0.25 the keys are 0.2 and 0.3, s is 0.5 and the weight is also 0.5, giving 0.4 +
        // 0.45 * 0.5 = 0.625.
        return v0 + (v1 - v0) * s * s * (3 - 2 * s);
    }
    return keys.back().second;
}

// A scaling still in progress is stopped first, otherwise two routines would write the scale in
// the same frames.
void MarioIncreaser::StartIncrease() {
    scaling.Stop();
    scaling = StartCoroutine(ScaleCharacter(FINAL_SCALE));
}

void MarioIncreaser::StartDecrease() {
    scaling.Stop();
    scaling = StartCoroutine(ScaleCharacter(NORMAL_SCALE));
}

void MarioIncreaser::InstantDecrease() {
    scaling.Stop();
    transform()->SetLocalScale(NORMAL_SCALE);
}

// Starts from the current scale, so an interrupted growth shrinks from where it stood.
Engine::Routine MarioIncreaser::ScaleCharacter(Engine::Vector3 finalScale) {
    float timer = ScaleTime;
    const Engine::Vector3 start = transform()->LocalScale();
    const Engine::Vector3 delta = finalScale - start;
    while (timer >= 0) {
        // The timer falls from 1.3 to 0, so the curve's time runs from -0.3 to 1 and the scale
        // holds still for the first 0.3 seconds. Growing from 1 to 2.5, after 0.55 seconds the
        // curve's time is 0.25 and the scale is 1 + 1.5 * 0.625, about 1.94.
        transform()->SetLocalScale(start + _changeFunction.Evaluate(1 - timer) * delta);
        timer -= static_cast<float>(Engine::Time::DeltaTime());
        co_await Engine::NextFrame{};
    }
}

// ---- the big form's animation

void UltaMarioAnimationController::RegisterComponentTypes(Engine::Resources& resources) {
    using json = nlohmann::json;
    resources.RegisterComponentType("UltaMarioAnimationController", [](Engine::GameObject& g, const json& j) {
        auto* animator = g.GetOrAddComponent<Engine::Animator>();
        // An animator that already has a jump state keeps it, along with its own events and
        // transitions. The clip added here must send the event names that OnMessage and the base
        // class expect.
        if (!animator->HasState(JumpState)) {
            animator->AddState(JumpState,
                               Engine::AnimationClip(JumpLength, false,
                                                     {{InJumpTime, "InJumpEvent", {}},
                                                      {EndJumpTime, "EndJumpEvent", {}},
                                                      {LandingTime, "StartAttackEvent", {}}}),
                               animator->HasState("Idle") ? "Idle" : "");
            // This trigger name must match what Name returns for AnimatorParameter::attack, or
            // StartAttack would never start the jump.
            animator->AddTriggerTransition("attack", JumpState);
        }
        auto* grower = g.GetOrAddComponent<MarioIncreaser>();
        // Anything but an array of exactly three entries leaves the default scale in place; a
        // non-numeric entry makes the json library throw.
        if (const auto it = j.find("finalScale"); it != j.end() && it->is_array() && it->size() == 3)
            grower->FINAL_SCALE = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        auto* controller = g.AddComponent<UltaMarioAnimationController>();
        controller->animator.Reset(animator);
        controller->_marioGrower.Reset(grower);
        return static_cast<Engine::Component*>(controller);
    });
}

const char* UltaMarioAnimationController::Name(AnimatorParameter parameter) {
    switch (parameter) {
        case AnimatorParameter::run:
            return "run";
        case AnimatorParameter::attack:
            return "attack";
        case AnimatorParameter::catapult:
            return "catapult";
        case AnimatorParameter::forwardAxis:
            return "forwardAxis";
        case AnimatorParameter::sideAxis:
            return "sideAxis";
    }
    return "";
}

void UltaMarioAnimationController::SetTrigger(AnimatorParameter parameter) {
    if (auto* a = animator.Get()) a->SetTrigger(Name(parameter));
}
void UltaMarioAnimationController::SetFloat(AnimatorParameter parameter, float value) {
    if (auto* a = animator.Get()) a->SetFloat(Name(parameter), value);
}
void UltaMarioAnimationController::SetBool(AnimatorParameter parameter, bool value) {
    if (auto* a = animator.Get()) a->SetBool(Name(parameter), value);
}

// The run flag goes off only when both components are exactly 0; x feeds forwardAxis and y feeds
// sideAxis.
void UltaMarioAnimationController::SetRun(const Engine::Vector2& movementDirection) {
    AbstractAnimationController::SetRun(movementDirection);
    const bool running = movementDirection != Engine::Vector2(0, 0);
    SetFloat(AnimatorParameter::forwardAxis, running ? movementDirection.x : 0);
    SetFloat(AnimatorParameter::sideAxis, running ? movementDirection.y : 0);
    SetBool(AnimatorParameter::run, running);
}

// A false argument does nothing: the jump clip does not loop and is left to play out.
void UltaMarioAnimationController::StartAttack(bool attackIsStarted) {
    if (attackIsStarted) SetTrigger(AnimatorParameter::attack);
}

void UltaMarioAnimationController::StopUlta() {
    if (auto* grower = _marioGrower.Get()) grower->StartDecrease();
}

void UltaMarioAnimationController::InstantStopUlta() {
    if (auto* grower = _marioGrower.Get()) grower->InstantDecrease();
}

// Take-off and push down are handled here. Other messages, including the clip's StartAttackEvent,
// go on to the base class.
bool UltaMarioAnimationController::OnMessage(std::string_view name, const std::any& argument) {
    if (name == "InJumpEvent") {
        InJumpEvent();
        return true;
    }
    if (name == "EndJumpEvent") {
        EndJumpEvent();
        return true;
    }
    return AbstractAnimationController::OnMessage(name, argument);
}

// ---- the ulta

UltaCuboMario::UltaCuboMario(UltaController& controller, UltaParameters parameters)
    : UltaMethodsAbstract(controller, std::move(parameters)) {
    specificUltaSettings = {{UltaSettingsType::IsHideWeaponDuringUlta, true},
                            {UltaSettingsType::IsReplaceSkin, std::string(MARIO_ULT_SKIN)}};
    // The mask set here serves every later search; only the centre and radius are rewritten.
    _attackingParams.radius = 2.5f;
    _attackingParams.damagedMask = WithCreatures(Foundation::RuntimeValues::Layers().Player);
}

UltaCuboMario::~UltaCuboMario() {
    // The routines run on the global host and must not outlive the hero's ulta.
    _startUltaWithDelay.Stop();
    _endUltaProcess.Stop();
}

void UltaCuboMario::InternalStartUltaTransition() {
    AddTemporary();
    _startUltaWithDelay = Foundation::CoroutineTicker::Ensure().StartCoroutine(StartUltaWithDelay());
}

// The state does not move to us1_Prepare until the delay has passed. The routine then clears its
// own handle, so nothing later refers to a finished routine.
Engine::Routine UltaCuboMario::StartUltaWithDelay() {
    co_await Engine::WaitForSeconds{DELAY_UNTILL_GROW};
    CurrentUltaState = UltaState::us1_Prepare;
    _startUltaWithDelay = {};
}

void UltaCuboMario::DoLogic_us1_Prepare() {
    UltaMethodsAbstract::DoLogic_us1_Prepare();
    _animationController.Reset(
        dynamic_cast<UltaMarioAnimationController*>(Controller().GetAnimationController()));
    auto* form = _animationController.Get();
    // Without the big form _isUltaStarted stays false, and EndUltaWithDelay then skips both the
    // shrinking and the wait.
    if (!form) {
        Engine::Log::Error("[Ulta] У большого Марио нет UltaMarioAnimationController");
        return;
    }
    landing = form->OnStartAttackEvent.Connect([this] { OnEndJump(); });
    takeOff = form->OnInJump.Connect([this] { InJump(); });
    pushDown = form->OnEndJump.Connect([this] { PushDown(); });
    _isUltaStarted = true;
}

void UltaCuboMario::DoLogic_us3_Using() {
    _attackDelay = currentParameters.rateOfFire;
    if (pause.Waiting(_attackDelay, static_cast<float>(Engine::Time::DeltaTime()))) return;
    // Once the pause is over, this lets the next landing event count again.
    _isAttackingNow = false;
    _attackingParams.center = HeroTransform().Position();
    // The radius has to be set again because OnEndJump leaves 2 in the same structure. Jumps start
    // on a wider circle than they hit: an enemy 2.3 away triggers one, but is struck only if it is
    // within 2 at landing.
    _attackingParams.radius = 2.5f;
    const auto colliders = FindBySphere(_attackingParams);
    if (!colliders.empty() && IsAnyEnemy(colliders)) StartJump();
}

// The hero is kept from running until OnEndJump, or the end routine if the landing never comes,
// allows it again.
void UltaCuboMario::StartJump() {
    pause._isAttackSuccess = true;
    if (auto* hero = Controller().GetComponent<Heroes::PlayerLogicRoot>()) hero->SetIsCanRun(false);
    if (auto* form = _animationController.Get()) form->StartAttack(true);
}

void UltaCuboMario::Push(float up) {
    if (auto* body = Controller().GetComponent<Engine::Rigidbody>())
        body->AddForce(Engine::Vector3(0, up, 0), Engine::ForceMode::Impulse);
}

void UltaCuboMario::InJump() {
    Push(FORCE_UP_JUMP);
}
// The downward impulse is 40 * 2.5 = 100 against 40 upwards, so it outweighs the take-off and
// drives the giant down.
void UltaCuboMario::PushDown() {
    Push(-FORCE_UP_JUMP * 2.5f);
}

// Repeated landing events are ignored until DoLogic_us3_Using clears the flag, so one jump strikes
// once. The centre is read again because the hero may have moved since the search.
void UltaCuboMario::OnEndJump() {
    if (_isAttackingNow) return;
    _isAttackingNow = true;
    if (auto* hero = Controller().GetComponent<Heroes::PlayerLogicRoot>()) hero->SetIsCanRun(true);
    _attackingParams.center = HeroTransform().Position();
    _attackingParams.radius = 2;
    ShowSpecialVFX(MARIO_ATTACK_VFX, nullptr);
    pause._isAttackSuccess = ApplyDamage(FindBySphere(_attackingParams));
}

void UltaCuboMario::Unsubscribe() {
    landing.Disconnect();
    takeOff.Disconnect();
    pushDown.Disconnect();
}

// The handle check keeps repeated calls from starting a second end routine while the first is
// waiting.
void UltaCuboMario::DoLogic_us3_UsingEnd() {
    if (!_endUltaProcess) StartEndRoutine(DELAY_UNTILL_GROW);
}

void UltaCuboMario::StartEndRoutine(float delay) {
    // The routine runs up to its first wait inside this call. If it finishes there it has already
    // cleared _endUltaProcess, and storing its handle would undo that.
    auto handle = Foundation::CoroutineTicker::Ensure().StartCoroutine(EndUltaWithDelay(delay));
    // A routine that ended within its start leaves no handle behind.
    _endUltaProcess = handle.Running() ? handle : Engine::RoutineHandle{};
}

// The delay also picks the way of shrinking: DELAY_UNTILL_GROW gives the animated one, other
// values the instant one. The exact float comparison works because callers pass that same
// constant. After 1.2 seconds the growth curve is already at its final value, so the form has its
// normal size when the wait ends.
Engine::Routine UltaCuboMario::EndUltaWithDelay(float delay) {
    auto* form = _animationController.Get();
    if (_isUltaStarted && form && form->gameObject()->ActiveInHierarchy() && form->Enabled()) {
        if (delay == DELAY_UNTILL_GROW)
            form->StopUlta();
        else
            form->InstantStopUlta();
        // Disconnecting before the wait keeps a jump still playing from pushing the hero or
        // dealing damage while the form shrinks.
        Unsubscribe();
        co_await Engine::WaitForSeconds{delay};
    }
    CurrentUltaState = UltaState::us5_StatesComplete;
    const bool started = _isUltaStarted;
    if (auto* hero = Controller().GetComponent<Heroes::PlayerLogicRoot>()) hero->SetIsCanRun(true);
    _isUltaStarted = false;
    // Cleared before UpdateUltaState, because DoLogic_us5_StatesComplete stops this handle and
    // must not stop the routine that is still running here.
    _endUltaProcess = {};
    if (!started) UpdateUltaState();
}

void UltaCuboMario::DoLogic_us5_StatesComplete() {
    UltaMethodsAbstract::DoLogic_us5_StatesComplete();
    // Needed here as well, since the end routine skips its own disconnect when the form is gone,
    // inactive or disabled.
    Unsubscribe();
    _endUltaProcess.Stop();
    _endUltaProcess = {};
}

void UltaCuboMario::InstantUltaEnd() {
    Engine::Log::Warning("ULTA  instant end call");
    // Otherwise a start delay still pending would set us1_Prepare after the ulta had been ended.
    _startUltaWithDelay.Stop();
    _startUltaWithDelay = {};
    if (_isUltaStarted)
        if (auto* standard =
                dynamic_cast<Heroes::CharacterAnimatorController*>(Controller().GetAnimationController()))
            standard->InstantStopUlta();
    // An end routine that is already waiting is left to finish with its own delay.
    if (!_endUltaProcess) StartEndRoutine(0);
}

}  // namespace Quornix::Effects::Ulta
