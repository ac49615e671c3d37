#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Lifetime.h"

namespace Quornix::Engine {
class ParticleSystem;
}

namespace Quornix::Battle::Escort {

// The wooden gate across the escort track. Child 0 of its object is the closed gate, child 1 the
// broken one with its own animator; the crab's claw breaks it and it never closes again.
class WoodGateControl : public Engine::Component {
public:
    static constexpr const char* OpenTrigger = "Open";
    // The clouds and the break land a little before the claw's stroke ends.
    static constexpr float LeadTime = 0.2f;

    // Opens the gate after the delay less the lead time. The mode's gate stage runs it on the mode's own
    // object, so the routine keeps only a reference to the gate.
    Engine::Routine GateOpen(float delay);

    bool IsGateOpen = false;
    // The clouds played as the gate breaks; the gate's own particles when the template names none.
    Engine::Ref<Engine::ParticleSystem> LockCloudsPS;

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void Open();
};

}  // namespace Quornix::Battle::Escort
