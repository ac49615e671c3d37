#pragma once
#include <memory>
#include <string>

#include "effects/Armor.h"
#include "effects/Stun.h"
#include "effects/actions/BlackBox.h"
#include "effects/catalogue/StacksInput.h"
#include "effects/core/SimpleStatelessProperty.h"
#include "effects/core/StatelessAggregationProperty.h"
#include "effects/core/StatelessBlinkProperty.h"
#include "effects/properties/ParticleProperty.h"
#include "effects/properties/SkinProperties.h"
#include "effects/properties/VampiricProperty.h"
#include "effects/properties/WeaponStatelessAggregationProperty.h"
#include "effects/throwers/AoeThrower.h"
#include "effects/throwers/SphereThrower.h"
#include "effects/throwers/WeaponThrower.h"
#include "effects/visuals/EffectIconHolder.h"
#include "effects/visuals/ShaderEffects.h"
#include "heroes/DamageHandler.h"
#include "heroes/PlayerLogicRoot.h"
#include "heroes/SkinController.h"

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

    // Blinks of a component of the target, on for Power x f seconds.
    static std::shared_ptr<Core::StatelessBlinkProperty<Heroes::SkinController>> ActivateSeleton(float time);
    static std::shared_ptr<Core::StatelessBlinkProperty<Heroes::WeaponSystem>> AutoAim(float power);
    // Stack input off for Power x f seconds, restarted at each firing; the input keeps the time itself,
    // so it also comes back after the chain that fired it has ended.
    static std::shared_ptr<Core::SimpleStatelessProperty<StacksInput>> DisableStackInput(float time);
    static std::shared_ptr<Core::StatelessBlinkProperty<Heroes::PlayerLogicRoot>> NotSafeFear(float power);
    static std::shared_ptr<Core::StatelessBlinkProperty<Heroes::WeaponSystem>> SpecialGunVisual(float power);

    // Health: at every firing, with the actual power a = Power x f.
    static std::shared_ptr<Core::SimpleStatelessProperty<Heroes::DamageHandler>> Heal(float power);
    // Damage a with the no-weapon id, in the name of the source's hero.
    static std::shared_ptr<Core::SimpleStatelessProperty<Heroes::DamageHandler>> Damage(float power);
    // Takes a from the target and gives it to the source; only when both can be hurt.
    static std::shared_ptr<Core::SimpleStatelessProperty<Heroes::DamageHandler, Heroes::DamageHandler>> Drain(
        float power);

    // Multipliers of the bearer's weapon, times (Increase) or by (Decrease) Power x f while active.
    static std::shared_ptr<WeaponStatelessAggregationProperty> TargetingZone(Core::Strategy strategy,
                                                                             float power);
    // Power 2 - power on the attack delay; kept at MinAttackDelayFactor or more.
    static std::shared_ptr<WeaponStatelessAggregationProperty> SpeedAttackProperty(Core::Strategy strategy,
                                                                                   float power);
    static std::shared_ptr<WeaponStatelessAggregationProperty> ShootPowerProperty(Core::Strategy strategy,
                                                                                  float power);
    static std::shared_ptr<WeaponStatelessAggregationProperty> GunDistanceProperty(Core::Strategy strategy,
                                                                                   float power);
    static std::shared_ptr<WeaponStatelessAggregationProperty> ExplosionRadiusUp(float power);
    static std::shared_ptr<WeaponStatelessAggregationProperty> ReduceAimTime(float power);
    // The target's run speed factor.
    static std::shared_ptr<Core::StatelessAggregationProperty<Heroes::PlayerLogicRoot>> MoveSpeedProperty(
        Core::Strategy strategy, float power);

    // A factor of 2 - p at or below 0 would stop or reverse the attack delay.
    static constexpr float MinAttackDelayFactor = 0.05f;

    // The identity of the object's hero; the empty one without it.
    static Heroes::HeroGlobalData GetHeroData(Engine::GameObject* object);

    // The resolver's animated actions.
    struct Anim {
        // At every firing adds a new stun action of Power x firing power seconds.
        static std::shared_ptr<Core::SimpleStatelessProperty<BlackBox>> Stun(float power);
        static std::shared_ptr<Core::SimpleStatelessProperty<BlackBox>> Dance(float power);
    };
    // Particles of the hero's particle handler that stay until their chain ends.
    struct Particle {
        static std::shared_ptr<ParticleProperty> FearParticle();
        static std::shared_ptr<ParticleProperty> Sandstorm();
        static std::shared_ptr<ParticleProperty> DiscoDance();
        static std::shared_ptr<ParticleProperty> FireExplosion();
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
    // The skin of hero `skinId`.
    static std::shared_ptr<SkinChange> MakeSkinChange(int skinId, float timeofAction);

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
