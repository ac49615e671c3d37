#pragma once
#include "effects/ComponentEventSubscription.h"
#include "effects/visuals/EffectIconPack.h"
#include "heroes/DamageHandler.h"
#include "platform/engine/core/Component.h"

namespace Quornix::Effects {

// Shows effect icons over a hero for a number of seconds; all of them go when the hero dies.
class EffectIconHolder : public Engine::Component {
public:
    virtual void AddIcon(TemporaryEffectIcon id, float destroyTime) = 0;
    virtual void RemoveAllIcon() = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { death.Unsubscribe(); }
    void OnDestroy() override { RemoveAllIcon(); }

private:
    Engine::Ref<Heroes::DamageHandler> _damageHandler;
    ComponentEventSubscription<Heroes::DamageHandler, Heroes::HeroGlobalData> death;
};

}  // namespace Quornix::Effects
