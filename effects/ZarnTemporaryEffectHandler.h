#pragma once
#include "effects/ComponentEventSubscription.h"
#include "effects/core/TemporaryEffectHandler.h"
#include "heroes/BattleRoster.h"
#include "heroes/DamageHandler.h"
#include "heroes/HeroSeams.h"

namespace Quornix::Effects {

// The effect handler of the game's damageable objects: every running effect goes when the object dies
// or the round ends, and no new one registers while the object is dead (until it is enabled again).
class ZarnTemporaryEffectHandler : public Core::TemporaryEffectHandler, public Heroes::FearTarget {
public:
    // The death: every running effect is deactivated and dropped, then registrations are refused.
    void ClearEffect();
    // A fear of that many seconds with its icon (the sticky grenade's).
    void Frighten(const std::string& effectName, float seconds) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Heroes::DamageHandler> _damageHandler;
    ComponentEventSubscription<Heroes::DamageHandler, Heroes::HeroGlobalData> death;
    ComponentEventSubscription<Heroes::BattleRoster> roundEnd;
};

}  // namespace Quornix::Effects
