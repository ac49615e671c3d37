#pragma once
// The Cat hero's ulta: a faster cat form that runs on by itself and bites what is just in front of it.
#include "effects/ultas/UltaMethodsAbstract.h"
#include "heroes/AbstractAnimationController.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Engine {
class Resources;
}

namespace Quornix::Effects::Ulta {

class UltaCatAnimationController : public Heroes::AbstractAnimationController {
public:
    static constexpr const char* END_ULTA_TRIGGER = "endUlta";
    static void RegisterComponentTypes(Engine::Resources& resources);
    void OnEndUlta() override;
};

class UltaCuboCat : public UltaMethodsAbstract {
public:
    static constexpr const char* BIG_CAT_SKIN = "Ulta/Cat/Ultimate_Cat";
    static constexpr const char* MOVING_VFX = "ParticleSystems/UltaVFX/UltaCat_Smoke";
    static constexpr float SPEED_UP = 0.3f;
    static constexpr float FORCE_UP_ON_DAMAGE = 40;
    static constexpr float StartDelay = 0.5f;

    UltaCuboCat(UltaController& controller, UltaParameters parameters);
    ~UltaCuboCat() override;
    void InstantUltaEnd() override;
    // The bite box of the hero's pose: ahead of the hero and never turned with it.
    BoxAttackingParams BiteBox() const;
    bool IsRunning() const { return _isUltaStarted; }
    bool ShowsSmoke() const { return static_cast<bool>(_moveVFX); }

protected:
    void InternalStartUltaTransition() override;
    void DoLogic_us3_Using() override;
    void DoLogic_us3_UsingEnd() override;

private:
    Engine::Routine StartUlta();
    void EnableMovingVFX();
    void DisableMovingVFX();
    void SetCanRun(bool value);

    Engine::Ref<Engine::GameObject> _moveVFX;
    BoxAttackingParams _attackingParams;
    float _attackDelay = 0;
    StrikePause pause;
    bool _isUltaStarted = false;
    Engine::RoutineHandle _onStartUltaRoutine;
};

}  // namespace Quornix::Effects::Ulta
