/*
 * Breaks the gate: GateOpen waits, then Open plays the clouds, swaps the closed child for the
 * broken one, sets IsGateOpen and sounds the break.
 */
#include "battle/escort/WoodGateControl.h"

#include "foundation/audio/AudioController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/engine/rendering/ParticleSystem.h"

namespace Quornix::Battle::Escort {

void WoodGateControl::Awake() {
    if (!LockCloudsPS) LockCloudsPS.Reset(GetComponent<Engine::ParticleSystem>());
}

Engine::Routine WoodGateControl::GateOpen(float delay) {
    Engine::Ref<WoodGateControl> self(this);
    // A delay of 1 waits 0.8 seconds. Afterwards the gate is reached through self alone, because
    // it may be gone by then.
    co_await Engine::WaitForSeconds{delay - LeadTime};
    if (self) self->Open();
}

void WoodGateControl::Open() {
    if (Engine::ParticleSystem* clouds = LockCloudsPS.Get()) clouds->Play();
    Engine::Transform* gate = transform();
    // Children are tested by count, so a gate with fewer of them still ends up marked open.
    if (gate->ChildCount() > 0) gate->GetChild(0)->gameObject()->SetActive(false);
    if (gate->ChildCount() > 1) {
        Engine::GameObject* opened = gate->GetChild(1)->gameObject();
        opened->SetActive(true);
        if (auto* animator = opened->GetComponent<Engine::Animator>()) animator->SetTrigger(OpenTrigger);
    }
    IsGateOpen = true;
    if (auto* audio = AudioSystem::AudioController::Instance())
        audio->PlayEscortModeClip(AudioSystem::AudioClipTypeEnum::GateBreak, gate->Position());
}

}  // namespace Quornix::Battle::Escort
