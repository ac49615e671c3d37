#pragma once
#include <memory>
#include <string>

#include "effects/AoeThrower.h"
#include "effects/Armor.h"
#include "effects/BlackBox.h"
#include "effects/EffectIconHolder.h"
#include "effects/ParticleProperty.h"
#include "effects/ShaderEffects.h"
#include "effects/SkinProperties.h"
#include "effects/SphereThrower.h"
#include "effects/Stun.h"
#include "effects/VampiricProperty.h"
#include "effects/WeaponThrower.h"
#include "effects/core/SimpleStatelessProperty.h"
#include "effects/core/StatelessAggregationProperty.h"
#include "effects/core/StatelessBlinkProperty.h"
#include "heroes/PlayerLogicRoot.h"

namespace Quornix::Effects {

// The game's vocabulary of effect properties: what an effect can do to a hero. Every creator returns a
// new property.
class ZarnPropertiesCreator {
public:
    // Largest single-precision float: a blink of this power stays on until its chain ends.
    static constexpr float UNTIL_CHAIN_ENDS = 3.4028235e38f;
    static constexpr float TRAIL_POWER = 200;

    // At every firing adds a new fear action of Power x firing power seconds to the target's resolver.
    static std::shared_ptr<Core::SimpleStatelessProperty<BlackBox>> Fear(float power);
    // Shows the icon over the target's panel for `time` seconds, once for the whole effect.
    static std::shared_ptr<Core::StatelessBlinkProperty<EffectIconHolder>> Icon(TemporaryEffectIcon iconId,
                                                                                float time);
    // Freezes the target (its `Stun` component) for Power x f seconds.
    static std::shared_ptr<Core::StatelessBlinkProperty<Effects::Stun>> Stun(float power);
    // Stops the target's running for Power x f seconds.
    static std::shared_ptr<Core::StatelessBlinkProperty<Heroes::PlayerLogicRoot>> PlyaerControll(float power);
    // The damage-reduce multiplier of the target's armour, times (Increase) or by (Decrease) the power.
    static std::shared_ptr<Core::StatelessAggregationProperty<Armor>> ArmorProperty(Core::Strategy strategy,
                                                                                    float power);

    // The resolver's animated actions.
    struct Anim {
        // At every firing adds a new stun action of Power x firing power seconds.
        static std::shared_ptr<Core::SimpleStatelessProperty<BlackBox>> Stun(float power);
    };

    static std::shared_ptr<ShaderEffectsProperty> RedOutline(float time);
    static std::shared_ptr<ShaderEffectsProperty> ElectroDamageEffect(float time);
    static std::shared_ptr<ShaderEffectsProperty> GeoTrail();
    static std::shared_ptr<ShaderEffectsProperty> Contusion(float time);

    static std::shared_ptr<ParticleProperty> FireParticle();
    static std::shared_ptr<ParticleProperty> BleedingParticle();
    static std::shared_ptr<ParticleProperty> ToxicParticle();
    static std::shared_ptr<ParticleProperty> HealParticle();
    static std::shared_ptr<ParticleProperty> PowerUpParticle();
    static std::shared_ptr<ParticleProperty> MeatParticle();
    static std::shared_ptr<ParticleProperty> FireFloorParticle();
    static std::shared_ptr<ParticleProperty> HealZoneParticle();

    static std::shared_ptr<VampiricProperty> Vampirism(float power);
    static std::shared_ptr<VampiricParticle> MakeVampiricParticle();
    static std::shared_ptr<DemonSword> MakeDemonSword();
    static std::shared_ptr<SkinChange> MakeSkinChange(const std::string& skinName, float timeofAction);

    static std::shared_ptr<WeaponThrower> MakeWeaponThrower(std::shared_ptr<Core::ITemporary> throwable);
    static std::shared_ptr<SphereThrower> EnemySphereThrower(std::shared_ptr<Core::ITemporary> throwable,
                                                             float radius, int maxCopyCount);
    static std::shared_ptr<SphereThrower> AllySphereThrower(std::shared_ptr<Core::ITemporary> throwable,
                                                            float radius, int maxCopyCount);
    static std::shared_ptr<SphereThrowerExit> EnemySphereThrowerExit(
        std::shared_ptr<Core::ITemporary> throwable, float radius, int maxCopyCount);
    static std::shared_ptr<SphereThrowerExit> AllySphereThrowerExit(
        std::shared_ptr<Core::ITemporary> throwable, float radius, int maxCopyCount);
    static std::shared_ptr<AoeThrower> AoeEnemyThrower(std::shared_ptr<Core::ITemporary> throwable,
                                                       float radius);
    static std::shared_ptr<AoeThrower> AoeAllyThrower(std::shared_ptr<Core::ITemporary> throwable,
                                                      float radius);
};

}  // namespace Quornix::Effects
