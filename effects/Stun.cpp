#include "effects/Stun.h"

#include "heroes/AbstractAnimationController.h"
#include "heroes/PlayerLogicRoot.h"
#include "heroes/SkinController.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Quornix::Effects {

void Stun::Awake() {
    _plr.Reset(GetComponent<Heroes::PlayerLogicRoot>());
    _rigidbody.Reset(GetComponent<Engine::Rigidbody>());
    _skinController.Reset(GetComponent<Heroes::SkinController>());
    _damageHandler.Reset(GetComponent<Heroes::DamageHandler>());
}

void Stun::OnEnable() {
    // A template may add the others after this component.
    if (!_plr) Awake();
    if (auto* handler = _damageHandler.Get())
        death.Subscribe(*handler, &Heroes::DamageHandler::OnDeath,
                        [this](Heroes::HeroGlobalData) { DisableStun(); });
}

void Stun::OnDisable() {
    death.Unsubscribe();
}

void Stun::SetStun(bool isActive) {
    if (auto* plr = _plr.Get()) plr->SetIsCanRun(!isActive);
    Freeze(isActive);
}

void Stun::Freeze(bool isActive) {
    stunned = isActive;
    if (auto* body = _rigidbody.Get()) body->SetVelocity(Engine::Vector3(0));
    if (auto* skin = _skinController.Get())
        if (auto* controller = skin->AnimationController())
            if (auto* animator = controller->animator.Get()) animator->speed = isActive ? 0.0f : 1.0f;
}

void Stun::DisableStun() {
    // The death itself stops the hero's running; giving it back here would let a dead hero run.
    Freeze(false);
}

}  // namespace Quornix::Effects
