#include "effects/ZarnTemporaryEffectHandler.h"

#include "effects/ZarnPropertiesCreator.h"
#include "effects/core/TemporaryBuilder.h"

namespace Quornix::Effects {

void ZarnTemporaryEffectHandler::Awake() {
    _damageHandler.Reset(GetComponent<Heroes::DamageHandler>());
}

void ZarnTemporaryEffectHandler::OnEnable() {
    // A template may add the damage handler after this component.
    if (!_damageHandler) _damageHandler.Reset(GetComponent<Heroes::DamageHandler>());
    if (auto* handler = _damageHandler.Get())
        death.Subscribe(*handler, &Heroes::DamageHandler::OnDeath,
                        [this](Heroes::HeroGlobalData) { ClearEffect(); });
    if (auto* mode = Heroes::BattleRoster::Current())
        roundEnd.Subscribe(*mode, &Heroes::BattleRoster::OnEndRound, [this] { Cleans(); });
    SetIsDead(false);
}

void ZarnTemporaryEffectHandler::OnDisable() {
    death.Unsubscribe();
    roundEnd.Unsubscribe();
}

void ZarnTemporaryEffectHandler::Frighten(const std::string& effectName, float seconds) {
    if (!(seconds > 0)) return;
    Core::TemporaryBuilder<> fear;
    fear.InitByLifetime(effectName, seconds)
        .SetPropertyOnActivate(ZarnPropertiesCreator::Fear(seconds))
        .SetPropertyOnActivate(ZarnPropertiesCreator::Icon(TemporaryEffectIcon::Fear, seconds));
    Handle(fear.Build());
}

void ZarnTemporaryEffectHandler::ClearEffect() {
    Cleans();
    SetIsDead(true);
}

}  // namespace Quornix::Effects
