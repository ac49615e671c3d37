#pragma once
#include "effects/ComponentEventSubscription.h"
#include "heroes/DamageHandler.h"
#include "platform/engine/core/Component.h"

namespace Quornix::Engine {
class Rigidbody;
}
namespace Quornix::Heroes {
class PlayerLogicRoot;
class SkinController;
}  // namespace Quornix::Heroes

namespace Quornix::Effects {

// Freezes a hero in place: no running, no velocity, a frozen animation. Stuns are not counted: the first
// one that ends frees the hero, and so does its death.
class Stun : public Engine::Component {
public:
    void SetStun(bool isActive);
    bool IsStunned() const { return stunned; }
    // The death: the animation runs again at once; the death keeps the hero from running.
    void DisableStun();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCalls() const override { return false; }

private:
    // Body and animation only.
    void Freeze(bool isActive);

    Engine::Ref<Heroes::PlayerLogicRoot> _plr;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Heroes::SkinController> _skinController;
    Engine::Ref<Heroes::DamageHandler> _damageHandler;
    ComponentEventSubscription<Heroes::DamageHandler, Heroes::HeroGlobalData> death;
    bool stunned = false;
};

}  // namespace Quornix::Effects
