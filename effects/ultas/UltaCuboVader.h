#pragma once
// The Vader hero's ulta: one blow around the hero that hurts and hurls away every enemy within its radius.
#include "effects/ultas/UltaMethodsAbstract.h"

namespace Quornix::Heroes {
class LifeObjDamageHandler;
}

namespace Quornix::Effects::Ulta {

class UltaCuboVader : public UltaMethodsAbstract {
public:
    static constexpr const char* ULTA_SPECIAL_VFX = "ParticleSystems/UltaVFX/UltaVader_Electro";
    static constexpr float PushForce = 140;
    static constexpr float MobPushForce = 100;

    UltaCuboVader(UltaController& controller, UltaParameters parameters);
    void InstantUltaEnd() override { DoLogic_us3_UsingEnd(); }
    void AttackAllEnemiesInRadius(const Engine::Vector3& center, float radius);
    // The throw's direction for a hero at flat offset `distanceBetween`: straight up at the centre, flat
    // outwards at the radius.
    static Engine::Vector3 PushDirection(const Engine::Vector3& distanceBetween, float radius);

protected:
    void InternalStartUltaTransition() override;
    void DoLogic_us1_Prepare() override;

private:
    void PushPlayer(Heroes::LifeObjDamageHandler& hittedPlayer, const Engine::Vector3& distanceBetween);
};

}  // namespace Quornix::Effects::Ulta
