/*
 * Ties the icons' removal to the hero's death: the damage handler is looked up on waking, again on
 * enabling if still unset, and subscribed to while enabled.
 */
#include "effects/visuals/EffectIconHolder.h"

namespace Quornix::Effects {

void EffectIconHolder::Awake() {
    _damageHandler.Reset(GetComponent<Heroes::DamageHandler>());
}

void EffectIconHolder::OnEnable() {
    if (!_damageHandler) _damageHandler.Reset(GetComponent<Heroes::DamageHandler>());
    if (auto* handler = _damageHandler.Get())
        death.Subscribe(*handler, &Heroes::DamageHandler::OnDeath,
                        [this](Heroes::HeroGlobalData) { RemoveAllIcon(); });
}

}  // namespace Quornix::Effects
