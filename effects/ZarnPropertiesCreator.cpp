/*
 * Builds the properties that effect chains are made of. Private helpers do the common work: two
 * functions put control actions into a target's BlackBox, Powered sets a property's power and
 * passes the property on, Overlay makes shader effects, and OnHero makes particles with the
 * until-the-chain-ends value. The creators choose the type, callbacks and numbers, and the thrower
 * creators hand the chain they are given to the matching factory or constructor. No mutable state
 * is shared between calls.
 */
#include "effects/ZarnPropertiesCreator.h"

#include "effects/FearAction.h"
#include "effects/StunAction.h"

namespace Quornix::Effects {

namespace {

using Type = ShaderEffects::EffectType;
using Hero = Heroes::PlayerParticleHandler;

// The seconds are the property's power times the firing power: Fear(3) fired at 0.5 offers a
// FearAction of 1.5 seconds. The result of Add is ignored, so a fear that does not outrank the
// box's current action is dropped.
void AddFear(BlackBox& box, Core::GameObject*, float seconds) {
    box.Add(std::make_shared<ActionResolver::FearAction>(seconds));
}

void AddStun(BlackBox& box, Core::GameObject*, float seconds) {
    box.Add(std::make_shared<ActionResolver::Stun>(seconds));
}

// Templated on the concrete property type so that creators can return it unconverted; the pointer
// that comes back is the same object, now with its power set.
template <class T>
std::shared_ptr<T> Powered(std::shared_ptr<T> property, float power) {
    property->SetPower(power);
    return property;
}

// Creators that take a time pass it as the power, so RedOutline(2) is an overlay of power 2.
std::shared_ptr<ShaderEffectsProperty> Overlay(Type type, float power) {
    return Powered(std::make_shared<ShaderEffectsProperty>(type), power);
}

// An id has meaning only together with its position, because body, weapon and floor particles are
// numbered by separate enums. After the cast to int the compiler can no longer catch a floor id
// paired with Position::Body.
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
    // The first callback, which ends the blink, is null because the holder is given the icon's
    // time itself.
    auto property = std::make_shared<Core::StatelessBlinkProperty<EffectIconHolder>>(
        nullptr, [iconId, time](EffectIconHolder& holder) { holder.AddIcon(iconId, time); });
    // This power keeps the blink on and does not time the icon: even a firing power of 0.5 leaves
    // about 1.7e38 seconds, so a repeated firing does not add the icon again.
    return Powered(property, UNTIL_CHAIN_ENDS);
}

// The component type has to be qualified, because inside this class plain Stun names the creator.
std::shared_ptr<Core::StatelessBlinkProperty<Effects::Stun>> ZarnPropertiesCreator::Stun(float power) {
    using Frozen = Effects::Stun;
    // The off callback comes first and the on callback second; swapping them would release the
    // target at the start and freeze it at the end.
    return Powered(std::make_shared<Core::StatelessBlinkProperty<Frozen>>([](Frozen& s) { s.SetStun(false); },
                                                                          [](Frozen& s) { s.SetStun(true); }),
                   power);
}

std::shared_ptr<Core::StatelessBlinkProperty<Heroes::PlayerLogicRoot>> ZarnPropertiesCreator::PlyaerControll(
    float power) {
    using Root = Heroes::PlayerLogicRoot;
    // Same order as in Stun, but the values are inverted: ending the blink sends true, which gives
    // running back.
    return Powered(std::make_shared<Core::StatelessBlinkProperty<Root>>(
                       [](Root& r) { r.SetIsCanRun(true); }, [](Root& r) { r.SetIsCanRun(false); }),
                   power);
}

std::shared_ptr<Core::StatelessAggregationProperty<Armor>> ZarnPropertiesCreator::ArmorProperty(
    Core::Strategy strategy, float power) {
    // Strategy and power go straight to the factory, so Powered is not needed. Both callbacks work
    // on the armour passed to them and hold nothing of any one target.
    return Core::StatelessAggregationProperty<Armor>::CreateProperty(
        strategy, power, [](Armor& a, float value) { a.SetDamageReduceMultiplier(value); },
        [](Armor& a) { return a.DamageReduceMultiplier(); });
}

std::shared_ptr<ShaderEffectsProperty> ZarnPropertiesCreator::RedOutline(float time) {
    return Overlay(Type::RedOutline, time);
}
std::shared_ptr<ShaderEffectsProperty> ZarnPropertiesCreator::ElectroDamageEffect(float time) {
    return Overlay(Type::ElectroDamage, time);
}
// Unlike the other overlays it takes no time, so its power is the fixed TRAIL_POWER.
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
// Particles at StartAttackPoint take their ids from WeaponParticle.
std::shared_ptr<ParticleProperty> ZarnPropertiesCreator::PowerUpParticle() {
    return OnHero(Hero::Position::StartAttackPoint, static_cast<int>(Hero::WeaponParticle::GreenFire));
}
std::shared_ptr<ParticleProperty> ZarnPropertiesCreator::MeatParticle() {
    return OnHero(Hero::Position::StartAttackPoint, static_cast<int>(Hero::WeaponParticle::MiniGun));
}
// Floor and body each have Fire and Heal ids of their own, so this must not reuse the BodyParticle
// values.
std::shared_ptr<ParticleProperty> ZarnPropertiesCreator::FireFloorParticle() {
    return OnHero(Hero::Position::Floor, static_cast<int>(Hero::FloorParticle::Fire));
}
std::shared_ptr<ParticleProperty> ZarnPropertiesCreator::HealZoneParticle() {
    return OnHero(Hero::Position::Floor, static_cast<int>(Hero::FloorParticle::Heal));
}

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

// Moving the parameter passes on its reference without another count change; a caller that kept a
// copy still shares the same chain with the thrower.
std::shared_ptr<WeaponThrower> ZarnPropertiesCreator::MakeWeaponThrower(
    std::shared_ptr<Core::ITemporary> throwable) {
    return std::make_shared<WeaponThrower>(std::move(throwable));
}
std::shared_ptr<SphereThrower> ZarnPropertiesCreator::EnemySphereThrower(
    std::shared_ptr<Core::ITemporary> throwable, float radius, int maxCopyCount) {
    // The factory takes the copy count before the radius, the reverse of this creator's
    // parameters. The numbers convert implicitly, so passing them in the creator's order would
    // turn a radius of 2.5 into 2 copies.
    return SphereThrower::CreateForEnemy(std::move(throwable), maxCopyCount, radius);
}
std::shared_ptr<SphereThrower> ZarnPropertiesCreator::AllySphereThrower(
    std::shared_ptr<Core::ITemporary> throwable, float radius, int maxCopyCount) {
    return SphereThrower::CreateForAlly(std::move(throwable), maxCopyCount, radius);
}
// The exit throwers need the same reversal of radius and copy count.
std::shared_ptr<SphereThrowerExit> ZarnPropertiesCreator::EnemySphereThrowerExit(
    std::shared_ptr<Core::ITemporary> throwable, float radius, int maxCopyCount) {
    return SphereThrowerExit::CreateForEnemy(std::move(throwable), maxCopyCount, radius);
}
std::shared_ptr<SphereThrowerExit> ZarnPropertiesCreator::AllySphereThrowerExit(
    std::shared_ptr<Core::ITemporary> throwable, float radius, int maxCopyCount) {
    return SphereThrowerExit::CreateForAlly(std::move(throwable), maxCopyCount, radius);
}
std::shared_ptr<AoeThrower> ZarnPropertiesCreator::AoeEnemyThrower(
    std::shared_ptr<Core::ITemporary> throwable, float radius) {
    return AoeThrower::AoeEnemy(std::move(throwable), radius);
}
std::shared_ptr<AoeThrower> ZarnPropertiesCreator::AoeAllyThrower(std::shared_ptr<Core::ITemporary> throwable,
                                                                  float radius) {
    return AoeThrower::AoeAlly(std::move(throwable), radius);
}

}  // namespace Quornix::Effects
