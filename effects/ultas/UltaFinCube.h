#pragma once
// The Fin hero's ulta: a running dog that catches the heroes and creatures it bumps into and carries them.
#include "effects/ultas/UltaCuboCthulhu.h"
#include "effects/ultas/UltaMethodsAbstract.h"
#include "heroes/AbstractAnimationController.h"

namespace Quornix::Engine {
class Resources;
}

namespace Quornix::Effects::Ulta {

// The dog form's animation: the hero's animation base as it is.
class UltaFinAnimationController : public Heroes::AbstractAnimationController {};

// On the dog form: catches on contact, carries every frame, lets go when the form is put away.
class UltaFinCubeMover : public Engine::Component {
public:
    static void RegisterComponentTypes(Engine::Resources& resources);
    const CatchCarrier& Catch() const { return carrier; }

protected:
    void OnTriggerEnter(Engine::Collider* other) override;
    void Update() override;
    void OnDisable() override { carrier.ClearTargets(); }
    void OnDestroy() override { carrier.ClearTargets(); }

private:
    CatchCarrier carrier;
};

class UltaFinCube : public UltaMethodsAbstract {
public:
    static constexpr const char* FIN_ULT_SKIN = "Ulta/Fin/Ultimate_FinDog";
    static constexpr float ChangeDelay = 0.2f;

    UltaFinCube(UltaController& controller, UltaParameters parameters);
    void InstantUltaEnd() override { DoLogic_us3_UsingEnd(); }

protected:
    void InternalStartUltaTransition() override;
    void DoLogic_us3_UsingEnd() override;

private:
    Engine::Routine CreateChangeSkinVFX();
};

}  // namespace Quornix::Effects::Ulta
