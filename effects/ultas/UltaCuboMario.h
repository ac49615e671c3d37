#pragma once
// The Mario hero's ulta: a giant that jumps at enemies close by and crushes what is under it on landing.
#include <array>
#include <string>
#include <utility>

#include "effects/ultas/UltaMethodsAbstract.h"
#include "heroes/AbstractAnimationController.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

namespace Quornix::Engine {
class Resources;
}

namespace Quornix::Effects::Ulta {

// The giant's size over time: a bouncing rise from 0 to 1, flat outside 0 to 1.
class GrowthCurve {
public:
    GrowthCurve();
    float Evaluate(float time) const;

private:
    std::array<std::pair<float, float>, 9> keys;
};

// Grows the big form when it is shown and shrinks it back.
class MarioIncreaser : public Engine::Component {
public:
    static constexpr float ScaleTime = 1.3f;
    Engine::Vector3 FINAL_SCALE{2.5f};
    Engine::Vector3 NORMAL_SCALE{1};

    void StartIncrease();
    void StartDecrease();
    void InstantDecrease();

protected:
    void OnEnable() override { StartIncrease(); }
    void OnDisable() override { InstantDecrease(); }
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Routine ScaleCharacter(Engine::Vector3 finalScale);
    GrowthCurve _changeFunction;
    Engine::RoutineHandle scaling;
};

// The big form's animation: the run axes and the jump, whose clip reports the take-off, the push down and
// the landing (the attack event).
class UltaMarioAnimationController : public Heroes::AbstractAnimationController {
public:
    enum class AnimatorParameter { run = 0, attack = 1, catapult = 2, forwardAxis = 3, sideAxis = 4 };
    static constexpr const char* JumpState = "Jump";
    // With the hero's body the push down brings the giant back to the ground before the landing event.
    static constexpr double JumpLength = 0.9, InJumpTime = 0.1, EndJumpTime = 0.45, LandingTime = 0.75;

    Engine::Ref<MarioIncreaser> _marioGrower;
    Engine::Event<> OnInJump;
    Engine::Event<> OnEndJump;

    static void RegisterComponentTypes(Engine::Resources& resources);

    void SetRun(const Engine::Vector2& movementDirection) override;
    void StartAttack(bool attackIsStarted) override;
    void SetTrigger(AnimatorParameter parameter);
    void SetFloat(AnimatorParameter parameter, float value);
    void SetBool(AnimatorParameter parameter, bool value);
    void StopUlta();
    void InstantStopUlta();
    void InJumpEvent() { OnInJump.Invoke(); }
    void EndJumpEvent() { OnEndJump.Invoke(); }
    bool OnMessage(std::string_view name, const std::any& argument) override;

private:
    static const char* Name(AnimatorParameter parameter);
};

class UltaCuboMario : public UltaMethodsAbstract {
public:
    static constexpr float DELAY_UNTILL_GROW = 1.2f;
    static constexpr float FORCE_UP_JUMP = 40;
    static constexpr const char* MARIO_ULT_SKIN = "Ulta/Mario/Ultimate_BigMario";
    static constexpr const char* MARIO_ATTACK_VFX = "ParticleSystems/UltaVFX/UltaMario_circle";

    UltaCuboMario(UltaController& controller, UltaParameters parameters);
    ~UltaCuboMario() override;
    void InstantUltaEnd() override;

protected:
    void InternalStartUltaTransition() override;
    void DoLogic_us1_Prepare() override;
    void DoLogic_us3_Using() override;
    void DoLogic_us3_UsingEnd() override;
    void DoLogic_us5_StatesComplete() override;

private:
    void StartJump();
    void InJump();
    void PushDown();
    void OnEndJump();
    void Push(float up);
    void Unsubscribe();
    Engine::Routine StartUltaWithDelay();
    Engine::Routine EndUltaWithDelay(float delay);
    void StartEndRoutine(float delay);

    Engine::Ref<UltaMarioAnimationController> _animationController;
    SphereAttackingParams _attackingParams;
    float _attackDelay = 0;
    StrikePause pause;
    bool _isAttackingNow = false;
    bool _isUltaStarted = false;
    Engine::RoutineHandle _endUltaProcess;
    Engine::RoutineHandle _startUltaWithDelay;
    Engine::Connection landing, takeOff, pushDown;
};

}  // namespace Quornix::Effects::Ulta
