/*
 * Builds the properties that effects are made of, largely by packing small callbacks over hero
 * components into generic property templates. The callbacks do their work when a property fires;
 * the creators choose the component, the accessors and the power, and keep no state between calls.
 * Small local helpers cover the recurring shapes: blinks, weapon multipliers, shader overlays and
 * hero particles. The power is not always the caller's number: attack speed turns p into 2 - p,
 * and icons use UNTIL_CHAIN_ENDS. Throwers, skins and the life drain have classes of their own, so
 * their creators just forward the arguments.
 */
#include "effects/properties/ZarnPropertiesCreator.h"

#include "data/CharsStaticLib.h"
#include "effects/actions/Dance.h"
#include "effects/actions/FearAction.h"
#include "effects/actions/StunAction.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Effects {

namespace {

using Type = ShaderEffects::EffectType;
using Hero = Heroes::PlayerParticleHandler;

// The unnamed object is the source slot of the callback signature, which Damage below does use; it
// must stay in the parameter list for the function to fit the property.
void AddFear(BlackBox& box, Core::GameObject*, float seconds) {
    box.Add(std::make_shared<ActionResolver::FearAction>(seconds));
}

// `ActionResolver::Stun` is an action added to the box, a different type from the `Effects::Stun`
// component that ZarnPropertiesCreator::Stun switches.
void AddStun(BlackBox& box, Core::GameObject*, float seconds) {
    box.Add(std::make_shared<ActionResolver::Stun>(seconds));
}

void AddDance(BlackBox& box, Core::GameObject*, float seconds) {
    box.Add(std::make_shared<ActionResolver::Dance>(seconds));
}

// Returns the same pointer with its concrete type kept, so a creator can build, power and return a
// property in one expression.
template <class T>
std::shared_ptr<T> Powered(std::shared_ptr<T> property, float power) {
    property->SetPower(power);
    return property;
}

// The power is a time for the timed overlays and TRAIL_POWER for the trail.
std::shared_ptr<ShaderEffectsProperty> Overlay(Type type, float power) {
    return Powered(std::make_shared<ShaderEffectsProperty>(type), power);
}

// `id` is a plain int because each position has its own particle enum. The caller must pair them:
// Body with BodyParticle, StartAttackPoint with WeaponParticle, Floor with FloorParticle. A wrong
// pair still compiles.
std::shared_ptr<ParticleProperty> OnHero(ParticleProperty::Position where, int id) {
    return std::make_shared<ParticleProperty>(where, id, ZarnPropertiesCreator::UNTIL_CHAIN_ENDS);
}

}  // namespace

std::shared_ptr<Core::SimpleStatelessProperty<BlackBox>> ZarnPropertiesCreator::Fear(float power) {
    return Powered(std::make_shared<Core::SimpleStatelessProperty<BlackBox>>(&AddFear), power);
}

std::shared_ptr<Core::SimpleStatelessProperty<BlackBox>> ZarnPropertiesCreator::Anim::Stun(float power) {
    return Powered(std::make_shared<Core::SimpleStatelessProperty<BlackBox>>(&AddStun), power);
}

std::shared_ptr<Core::StatelessBlinkProperty<EffectIconHolder>> ZarnPropertiesCreator::Icon(
    TemporaryEffectIcon iconId, float time) {
    // There is no off callback because the holder gets the duration together with the icon. The
    // lambda captures its values, so it can't become the plain function pointer that Blink takes.
    auto property = std::make_shared<Core::StatelessBlinkProperty<EffectIconHolder>>(
        nullptr, [iconId, time](EffectIconHolder& holder) { holder.AddIcon(iconId, time); });
    // The blink's power is not the icon's time: it keeps the blink on for the whole chain, so the
    // on callback is not run again by a blink that has lapsed.
    return Powered(property, UNTIL_CHAIN_ENDS);
}

// Inside this class a bare `Stun` finds this function, so the component type has to be written as
// `Effects::Stun`.
std::shared_ptr<Core::StatelessBlinkProperty<Effects::Stun>> ZarnPropertiesCreator::Stun(float power) {
    using Frozen = Effects::Stun;
    // The blink takes its off callback first and its on callback second; swapped, the code would
    // still compile but freeze the target at the end.
    return Powered(std::make_shared<Core::StatelessBlinkProperty<Frozen>>([](Frozen& s) { s.SetStun(false); },
                                                                          [](Frozen& s) { s.SetStun(true); }),
                   power);
}

// The flag says what is allowed, so the values are the reverse of Stun's: switching on writes
// false and switching off writes true.
std::shared_ptr<Core::StatelessBlinkProperty<Heroes::PlayerLogicRoot>> ZarnPropertiesCreator::PlyaerControll(
    float power) {
    using Root = Heroes::PlayerLogicRoot;
    return Powered(std::make_shared<Core::StatelessBlinkProperty<Root>>(
                       [](Root& r) { r.SetIsCanRun(true); }, [](Root& r) { r.SetIsCanRun(false); }),
                   power);
}

std::shared_ptr<Core::StatelessAggregationProperty<Armor>> ZarnPropertiesCreator::ArmorProperty(
    Core::Strategy strategy, float power) {
    // CreateProperty takes the power itself, so Powered isn't needed. Setter and getter must
    // address the same multiplier, since the property changes the value it reads.
    return Core::StatelessAggregationProperty<Armor>::CreateProperty(
        strategy, power, [](Armor& a, float value) { a.SetDamageReduceMultiplier(value); },
        [](Armor& a) { return a.DamageReduceMultiplier(); });
}

std::shared_ptr<Core::SimpleStatelessProperty<BlackBox>> ZarnPropertiesCreator::Anim::Dance(float power) {
    return Powered(std::make_shared<Core::SimpleStatelessProperty<BlackBox>>(&AddDance), power);
}

namespace {

// Callers have to name C, as in Blink<Skin>, because it can't be deduced from a lambda. Only
// lambdas without captures fit the function pointer parameters.
template <class C>
std::shared_ptr<Core::StatelessBlinkProperty<C>> Blink(void (*off)(C&), void (*on)(C&), float power) {
    return Powered(std::make_shared<Core::StatelessBlinkProperty<C>>(off, on), power);
}

// Without visual data the call does nothing, so a look switched on or off at that moment is
// skipped and not made up for here.
void SetWeaponLook(Heroes::WeaponSystem& weapons, Heroes::WeaponVisualData::State state) {
    if (auto* look = weapons.VisualData()) look->SetVisualState(state);
}

using WeaponGetter = float (Heroes::WeaponSystem::*)() const;
using WeaponSetter = void (Heroes::WeaponSystem::*)(float);

// The accessors are template arguments, so the lambdas need no captures and each pair gets its own
// instantiation. Get and Set must belong to the same multiplier, or one weapon value would be
// overwritten with another.
template <WeaponGetter Get, WeaponSetter Set>
std::shared_ptr<WeaponStatelessAggregationProperty> OnWeapon(Core::Strategy strategy, float power) {
    // Builds the weapon-specific class directly: the base type that CreateProperty gives for
    // armour lacks the reset at a weapon change. The constructor wants the setter before the
    // getter, the reverse of the template arguments.
    auto p = std::make_shared<WeaponStatelessAggregationProperty>(
        strategy, [](Heroes::WeaponSystem& w, float v) { (w.*Set)(v); },
        [](Heroes::WeaponSystem& w) { return (w.*Get)(); });
    p->SetPower(power);
    return p;
}

}  // namespace

std::shared_ptr<Core::StatelessBlinkProperty<Heroes::SkinController>> ZarnPropertiesCreator::ActivateSeleton(
    float time) {
    using Skin = Heroes::SkinController;
    return Blink<Skin>([](Skin& s) { s.SetSceleton(false); }, [](Skin& s) { s.SetSceleton(true); }, time);
}

std::shared_ptr<Core::StatelessBlinkProperty<Heroes::WeaponSystem>> ZarnPropertiesCreator::AutoAim(
    float power) {
    using W = Heroes::WeaponSystem;
    return Blink<W>([](W& w) { w.SetAutoAim(false); }, [](W& w) { w.SetAutoAim(true); }, power);
}

// A simple property has one callback and no off step, which is enough because DisableFor receives
// the length: time 3 fired at 0.5 gives 1.5 seconds.
std::shared_ptr<Core::SimpleStatelessProperty<StacksInput>> ZarnPropertiesCreator::DisableStackInput(
    float time) {
    return Powered(std::make_shared<Core::SimpleStatelessProperty<StacksInput>>(
                       [](StacksInput& s, Core::GameObject*, float seconds) { s.DisableFor(seconds); }),
                   time);
}

// Switches a flag on the player's root for a while; unlike Fear, it adds no action to the
// resolver.
std::shared_ptr<Core::StatelessBlinkProperty<Heroes::PlayerLogicRoot>> ZarnPropertiesCreator::NotSafeFear(
    float power) {
    using Root = Heroes::PlayerLogicRoot;
    return Blink<Root>([](Root& r) { r.SetIsFear(false); }, [](Root& r) { r.SetIsFear(true); }, power);
}

// The end of the blink sets Normal outright and does not bring back a remembered earlier look.
std::shared_ptr<Core::StatelessBlinkProperty<Heroes::WeaponSystem>> ZarnPropertiesCreator::SpecialGunVisual(
    float power) {
    using W = Heroes::WeaponSystem;
    using State = Heroes::WeaponVisualData::State;
    return Blink<W>([](W& w) { SetWeaponLook(w, State::Normal); },
                    [](W& w) { SetWeaponLook(w, State::Special); }, power);
}

// A null object and an object without the component give the same empty identity, so callers need
// no check of their own. The result is a value, independent of the component's lifetime.
Heroes::HeroGlobalData ZarnPropertiesCreator::GetHeroData(Engine::GameObject* object) {
    auto* data = object ? object->GetComponent<Heroes::HeroGlobalDataComponent>() : nullptr;
    return data ? data->Data() : Heroes::HeroGlobalData::Empty();
}

std::shared_ptr<Core::SimpleStatelessProperty<Heroes::DamageHandler>> ZarnPropertiesCreator::Heal(
    float power) {
    using H = Heroes::DamageHandler;
    return Powered(std::make_shared<Core::SimpleStatelessProperty<H>>(
                       [](H& h, Core::GameObject*, float amount) { h.Heal(amount); }),
                   power);
}

std::shared_ptr<Core::SimpleStatelessProperty<Heroes::DamageHandler>> ZarnPropertiesCreator::Damage(
    float power) {
    using H = Heroes::DamageHandler;
    return Powered(
        std::make_shared<Core::SimpleStatelessProperty<H>>([](H& h, Core::GameObject* source, float amount) {
            // The source may be null here, as GetHeroData covers that case.
            h.Damage(amount, Heroes::WeaponsStaticLib::NO_WEAPON, GetHeroData(source));
        }),
        power);
}

std::shared_ptr<Core::SimpleStatelessProperty<Heroes::DamageHandler, Heroes::DamageHandler>>
ZarnPropertiesCreator::Drain(float power) {
    using H = Heroes::DamageHandler;
    // With two component types the callback receives the source's component first and the target's
    // second. It gets no game object, so the identity is read through the source component.
    return Powered(
        std::make_shared<Core::SimpleStatelessProperty<H, H>>([](H& source, H& target, float amount) {
            target.Damage(amount, -1, GetHeroData(source.gameObject()));
            // Heals by the requested amount, not by what the target really lost: with amount 30,
            // Heal gets 30 even if the target had 10 health left.
            source.Heal(amount);
        }),
        power);
}

// Changes the radius used for aiming an explosion; the explosion's own radius has a separate
// multiplier, set by ExplosionRadiusUp.
std::shared_ptr<WeaponStatelessAggregationProperty> ZarnPropertiesCreator::TargetingZone(
    Core::Strategy strategy, float power) {
    using W = Heroes::WeaponSystem;
    return OnWeapon<&W::ExplosionAimingRadiusMultiplier, &W::SetExplosionAimingRadiusMultiplier>(strategy,
                                                                                                 power);
}

std::shared_ptr<WeaponStatelessAggregationProperty> ZarnPropertiesCreator::SpeedAttackProperty(
    Core::Strategy strategy, float power) {
    using W = Heroes::WeaponSystem;
    // Mirrors the power around 1, because a faster attack means a shorter delay: 1.3 gives 0.7 and
    // 0.8 gives 1.2.
    float factor = 2 - power;
    // Written as a negated comparison so that NaN is caught too, as every comparison with NaN is
    // false. A power of 1.97 gives 0.03 and is raised to 0.05.
    if (!(factor >= MinAttackDelayFactor)) {
        Engine::Log::Error("[Effects] Множитель задержки атаки " + std::to_string(factor) + " (сила " +
                           std::to_string(power) + ") ограничен до " + std::to_string(MinAttackDelayFactor));
        factor = MinAttackDelayFactor;
    }
    // The strategy still applies to the mirrored factor: Increase multiplies the delay by 0.7,
    // while Decrease divides by it and so lengthens the delay.
    return OnWeapon<&W::AttackSpeedMultiplier, &W::SetAttackSpeedMultiplier>(strategy, factor);
}

// The power is used as it stands: 1.2 with Increase means 20% more damage at firing power 1.
std::shared_ptr<WeaponStatelessAggregationProperty> ZarnPropertiesCreator::ShootPowerProperty(
    Core::Strategy strategy, float power) {
    using W = Heroes::WeaponSystem;
    return OnWeapon<&W::DamageMultiplier, &W::SetDamageMultiplier>(strategy, power);
}

std::shared_ptr<WeaponStatelessAggregationProperty> ZarnPropertiesCreator::GunDistanceProperty(
    Core::Strategy strategy, float power) {
    using W = Heroes::WeaponSystem;
    return OnWeapon<&W::DistanceMultiplier, &W::SetDistanceMultiplier>(strategy, power);
}

std::shared_ptr<WeaponStatelessAggregationProperty> ZarnPropertiesCreator::ExplosionRadiusUp(float power) {
    using W = Heroes::WeaponSystem;
    return OnWeapon<&W::ExplosionRadiusMultiplier, &W::SetExplosionRadiusMultiplier>(Core::Strategy::Increase,
                                                                                     power);
}

// The strategy is fixed to Decrease, which divides, so a power above 1 shortens aiming: 2 halves
// the time at firing power 1.
std::shared_ptr<WeaponStatelessAggregationProperty> ZarnPropertiesCreator::ReduceAimTime(float power) {
    using W = Heroes::WeaponSystem;
    return OnWeapon<&W::AimTimeMultiplier, &W::SetAimTimeMultiplier>(Core::Strategy::Decrease, power);
}

// The factor belongs to the player's root, not to a weapon, so the plain aggregation property is
// used and a weapon change does not reset it.
std::shared_ptr<Core::StatelessAggregationProperty<Heroes::PlayerLogicRoot>>
ZarnPropertiesCreator::MoveSpeedProperty(Core::Strategy strategy, float power) {
    using Root = Heroes::PlayerLogicRoot;
    return Core::StatelessAggregationProperty<Root>::CreateProperty(
        strategy, power, [](Root& r, float value) { r.SetSpeedFactor(value); },
        [](Root& r) { return r.SpeedFactor(); });
}

std::shared_ptr<ShaderEffectsProperty> ZarnPropertiesCreator::RedOutline(float time) {
    return Overlay(Type::RedOutline, time);
}
std::shared_ptr<ShaderEffectsProperty> ZarnPropertiesCreator::ElectroDamageEffect(float time) {
    return Overlay(Type::ElectroDamage, time);
}
// Takes no time from the caller; the strength is the fixed TRAIL_POWER.
std::shared_ptr<ShaderEffectsProperty> ZarnPropertiesCreator::GeoTrail() {
    return Overlay(Type::GeoTrail, TRAIL_POWER);
}
std::shared_ptr<ShaderEffectsProperty> ZarnPropertiesCreator::Contusion(float time) {
    return Overlay(Type::Contusion, time);
}

std::shared_ptr<ParticleProperty> ZarnPropertiesCreator::FireParticle() {
    return OnHero(Hero::Position::Body, static_cast<int>(Hero::BodyParticle::Fire));
}
std::shared_ptr<ParticleProperty> ZarnPropertiesCreator::BleedingParticle() {
    return OnHero(Hero::Position::Body, static_cast<int>(Hero::BodyParticle::Blood));
}
std::shared_ptr<ParticleProperty> ZarnPropertiesCreator::ToxicParticle() {
    return OnHero(Hero::Position::Body, static_cast<int>(Hero::BodyParticle::Toxic));
}
std::shared_ptr<ParticleProperty> ZarnPropertiesCreator::HealParticle() {
    return OnHero(Hero::Position::Body, static_cast<int>(Hero::BodyParticle::Heal));
}
std::shared_ptr<ParticleProperty> ZarnPropertiesCreator::PowerUpParticle() {
    return OnHero(Hero::Position::StartAttackPoint, static_cast<int>(Hero::WeaponParticle::GreenFire));
}
std::shared_ptr<ParticleProperty> ZarnPropertiesCreator::MeatParticle() {
    return OnHero(Hero::Position::StartAttackPoint, static_cast<int>(Hero::WeaponParticle::MiniGun));
}
// Fire exists in both the body and the floor enum, so the position decides which of the two
// particles is meant.
std::shared_ptr<ParticleProperty> ZarnPropertiesCreator::FireFloorParticle() {
    return OnHero(Hero::Position::Floor, static_cast<int>(Hero::FloorParticle::Fire));
}
std::shared_ptr<ParticleProperty> ZarnPropertiesCreator::HealZoneParticle() {
    return OnHero(Hero::Position::Floor, static_cast<int>(Hero::FloorParticle::Heal));
}

std::shared_ptr<ParticleProperty> ZarnPropertiesCreator::Particle::FearParticle() {
    return OnHero(Hero::Position::Body, static_cast<int>(Hero::BodyParticle::Fear));
}
std::shared_ptr<ParticleProperty> ZarnPropertiesCreator::Particle::Sandstorm() {
    return OnHero(Hero::Position::Floor, static_cast<int>(Hero::FloorParticle::SandStorm));
}
std::shared_ptr<ParticleProperty> ZarnPropertiesCreator::Particle::DiscoDance() {
    return OnHero(Hero::Position::Floor, static_cast<int>(Hero::FloorParticle::DiscoDance));
}
std::shared_ptr<ParticleProperty> ZarnPropertiesCreator::Particle::FireExplosion() {
    return OnHero(Hero::Position::Floor, static_cast<int>(Hero::FloorParticle::FireExplosion));
}

// The constructor sets the power itself, so Powered isn't needed. The visible effect is a separate
// property, MakeVampiricParticle, and an effect that wants both must add both.
std::shared_ptr<VampiricProperty> ZarnPropertiesCreator::Vampirism(float power) {
    return std::make_shared<VampiricProperty>(power);
}
std::shared_ptr<VampiricParticle> ZarnPropertiesCreator::MakeVampiricParticle() {
    return std::make_shared<VampiricParticle>();
}
std::shared_ptr<DemonSword> ZarnPropertiesCreator::MakeDemonSword() {
    return std::make_shared<DemonSword>(1000);
}
std::shared_ptr<SkinChange> ZarnPropertiesCreator::MakeSkinChange(const std::string& skinName,
                                                                  float timeofAction) {
    return std::make_shared<SkinChange>(skinName, timeofAction);
}

// The id is resolved to a name now, when the property is built, and not when it is activated.
std::shared_ptr<SkinChange> ZarnPropertiesCreator::MakeSkinChange(int skinId, float timeofAction) {
    return std::make_shared<SkinChange>(Data::CharsStaticLib::GetSkinName(skinId), timeofAction);
}

std::shared_ptr<WeaponThrower> ZarnPropertiesCreator::MakeWeaponThrower(
    std::shared_ptr<Core::ITemporary> throwable) {
    return std::make_shared<WeaponThrower>(std::move(throwable));
}
// The arguments change places on the way: callers give radius then count, CreateForEnemy takes
// count then radius. As int and float convert into each other silently, a mix-up would compile.
// The three sphere creators below follow the same order.
std::shared_ptr<SphereThrower> ZarnPropertiesCreator::EnemySphereThrower(
    std::shared_ptr<Core::ITemporary> throwable, float radius, int maxCopyCount) {
    return SphereThrower::CreateForEnemy(std::move(throwable), maxCopyCount, radius);
}
std::shared_ptr<SphereThrower> ZarnPropertiesCreator::AllySphereThrower(
    std::shared_ptr<Core::ITemporary> throwable, float radius, int maxCopyCount) {
    return SphereThrower::CreateForAlly(std::move(throwable), maxCopyCount, radius);
}
std::shared_ptr<SphereThrowerExit> ZarnPropertiesCreator::EnemySphereThrowerExit(
    std::shared_ptr<Core::ITemporary> throwable, float radius, int maxCopyCount) {
    return SphereThrowerExit::CreateForEnemy(std::move(throwable), maxCopyCount, radius);
}
std::shared_ptr<SphereThrowerExit> ZarnPropertiesCreator::AllySphereThrowerExit(
    std::shared_ptr<Core::ITemporary> throwable, float radius, int maxCopyCount) {
    return SphereThrowerExit::CreateForAlly(std::move(throwable), maxCopyCount, radius);
}
// Has no copy limit to pass; the thrower's fixed collider buffer bounds the hits. Its Recipe stays
// empty here, so code that builds from an effect record has to set it on the result.
std::shared_ptr<AoeThrower> ZarnPropertiesCreator::AoeEnemyThrower(
    std::shared_ptr<Core::ITemporary> throwable, float radius) {
    return AoeThrower::AoeEnemy(std::move(throwable), radius);
}
std::shared_ptr<AoeThrower> ZarnPropertiesCreator::AoeAllyThrower(std::shared_ptr<Core::ITemporary> throwable,
                                                                  float radius) {
    return AoeThrower::AoeAlly(std::move(throwable), radius);
}

}  // namespace Quornix::Effects
