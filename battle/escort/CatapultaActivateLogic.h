#pragma once
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Lifetime.h"

namespace Quornix::Engine {
class Animator;
class Collider;
class Rigidbody;
}  // namespace Quornix::Engine

namespace Quornix::Battle::Escort {

// The catapult's launch pad: a hero that steps on it is thrown straight up after a short random delay,
// one hero at a time. Every client plays the throw; only the hero's owner pushes it, since the other
// clients' copies follow the owner's.
class CatapultaActivateLogic : public Engine::Component {
public:
    static constexpr const char* ActivateTrigger = "Activate";
    static constexpr float Impulse = 130;
    static constexpr float PushDelay = 0.1f;
    static constexpr float RestTime = 1;

    void SetActive(bool active);
    // The throw's animation and sound; the crab's last jump plays it alone.
    void Activate();
    Engine::Routine ActivateCatapultaWithDelay(float delay);
    bool IsItPlayer(const Engine::Collider* other) const;
    bool InProcess() const { return _catapultaInProcess; }

    // The catapult's animator; the one of the catapult's object when the template names none.
    Engine::Ref<Engine::Animator> CatapultaAnimator;
    float MinTime = 0.1f;
    float MaxTime = 0.5f;
    std::string tagForActivate = "Player";

protected:
    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    bool WantsFrameCalls() const override { return false; }

private:
    bool _catapultaInProcess = false;
    Engine::Ref<Engine::Rigidbody> _otherRigidbody;
};

}  // namespace Quornix::Battle::Escort
