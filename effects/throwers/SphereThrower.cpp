/*
 * Turns weapon hits into zones and zone entries into handed effects. FirstApply subscribes to the
 * weapon's damage; a hit makes a zone through SphereFactory, and the zone's FirstEntered event
 * leads to OnEnter, which checks the target and passes the throwable to ThrownEffects. The zone
 * list also holds the listener connections, so zones are dropped through DestroyZones. The exit
 * variant adds a second listener that withdraws the effect.
 */
#include "effects/throwers/SphereThrower.h"

#include "effects/core/TemporaryEffectHandler.h"
#include "heroes/DamageHandler.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Effects {

std::shared_ptr<SphereThrower> SphereThrower::CreateForEnemy(std::shared_ptr<Core::ITemporary> throwable,
                                                             int maxCopy, float radius) {
    return std::make_shared<SphereThrower>(IS_ENEMY, std::move(throwable), maxCopy, radius);
}

std::shared_ptr<SphereThrower> SphereThrower::CreateForAlly(std::shared_ptr<Core::ITemporary> throwable,
                                                            int maxCopy, float radius) {
    return std::make_shared<SphereThrower>(IS_ALLY, std::move(throwable), maxCopy, radius);
}

SphereThrower::SphereThrower(ThrowTargetValidator validator, std::shared_ptr<Core::ITemporary> throwable,
                             int copyCount, float radius)
    : Throwable(std::move(throwable)), Radius(radius), _copyCount(copyCount), _validator(validator) {
    _coverSpheres.reserve(InitialZones);
}

SphereThrower::~SphereThrower() {
    // Zones never outlive the thrower that listens to them.
    if (Engine::Application::Current()) DestroyZones();
}

std::vector<CoverSphere*> SphereThrower::Zones() const {
    std::vector<CoverSphere*> out;
    for (const Zone& z : _coverSpheres)
        if (auto* sphere = z.sphere.Get()) out.push_back(sphere);
    return out;
}

void SphereThrower::FirstApply(Heroes::WeaponSystem& weapons, Engine::GameObject*, Engine::GameObject* target,
                               float) {
    damage.Subscribe(weapons, [this](Heroes::DamageHandler* damaged, float) { OnDamaged(damaged); });
    // Read once here: entries are judged by the team the bearer had at this moment.
    _heroData = ThrowTargets::HeroDataOf(target);
}

void SphereThrower::Deactivate() {
    SpecificInitProperty::Deactivate();
    DestroyZones();
}

// The list is emptied, so a second pass, such as the destructor's after Deactivate, destroys
// nothing twice.
void SphereThrower::DestroyZones() {
    for (Zone& zone : _coverSpheres) DeacticvateSphere(zone);
    _coverSpheres.clear();
}

void SphereThrower::DeacticvateSphere(Zone& zone) {
    // Disconnected before the zone is destroyed, so that nothing it reports on its way out reaches
    // OnEnter.
    zone.entered.Disconnect();
    // The zone may already be gone; otherwise it goes back through the factory, because a
    // networked zone has to be removed through the network.
    if (auto* sphere = zone.sphere.Get(); sphere && SphereFactory)
        SphereFactory->Destroy(sphere->gameObject());
}

// The call itself claims the frame: with two hits in frame 120, the first stores 120 and returns
// false, the second returns true. The start value -1 matches no frame.
bool SphereThrower::FrameNotChanged() {
    const std::int64_t frame = Engine::Time::FrameCount();
    const bool same = frame == _lastFrame;
    _lastFrame = frame;
    return same;
}

void SphereThrower::OnDamaged(Heroes::DamageHandler* damaged) {
    // Null is tested first, so a hit without a handler does not use up the frame's one zone.
    if (!damaged || FrameNotChanged()) return;
    CoverSphere* sphere = CreateCoverSphere(*damaged);
    if (!sphere) return;
    _coverSpheres.push_back(Zone{Engine::Ref<CoverSphere>(sphere), {}, {}});
    OnNewCoverSphereCreated(_coverSpheres.back());
}

CoverSphere* SphereThrower::CreateCoverSphere(Heroes::DamageHandler& damaged) {
    return SphereFactory ? SphereFactory->Instantiate(damaged.transform()->Position(), Radius) : nullptr;
}

void SphereThrower::OnNewCoverSphereCreated(Zone& zone) {
    if (auto* sphere = zone.sphere.Get())
        zone.entered = sphere->FirstEntered.Connect([this](Engine::GameObject* object) { OnEnter(object); });
}

void SphereThrower::OnEnter(Engine::GameObject* object) {
    // Zones also report mobs and props; only objects with hero data go on.
    if (!object || !object->GetComponent<Heroes::HeroGlobalDataComponent>()) return;
    if (!_validator(_heroData, ThrowTargets::HeroDataOf(object))) return;
    // Copies are counted on the hero, not per zone: with a limit of 2, a hero already running two
    // equal effects gets nothing from a third zone.
    ThrownEffects::Hand(*object, Throwable, Recipe, ThrowGate::FewerCopies, _copyCount, SourceObject());
}

std::shared_ptr<SphereThrower> SphereThrower::MakeEmpty() const {
    return std::make_shared<SphereThrower>(_validator, Throwable ? Throwable->CloneTemporary() : nullptr,
                                           _copyCount, Radius);
}

std::shared_ptr<Core::IProperty> SphereThrower::Clone() const {
    // Power, factory and recipe are not constructor arguments, so they are copied by hand. Zones,
    // subscription and hero data stay behind; the copy gathers its own when applied.
    auto copy = MakeEmpty();
    copy->SetPower(power);
    copy->SphereFactory = SphereFactory;
    copy->Recipe = Recipe;
    return copy;
}

std::string SphereThrower::ToString() const {
    return "SphereThrower throwable /n " + (Throwable ? Throwable->ToString() : std::string());
}

std::shared_ptr<SphereThrowerExit> SphereThrowerExit::CreateForEnemy(
    std::shared_ptr<Core::ITemporary> throwable, int maxCopy, float radius) {
    return std::make_shared<SphereThrowerExit>(IS_ENEMY, std::move(throwable), maxCopy, radius);
}

std::shared_ptr<SphereThrowerExit> SphereThrowerExit::CreateForAlly(
    std::shared_ptr<Core::ITemporary> throwable, int maxCopy, float radius) {
    return std::make_shared<SphereThrowerExit>(IS_ALLY, std::move(throwable), maxCopy, radius);
}

void SphereThrowerExit::OnNewCoverSphereCreated(Zone& zone) {
    SphereThrower::OnNewCoverSphereCreated(zone);
    if (auto* sphere = zone.sphere.Get())
        zone.exited = sphere->Exit.Connect([this](Engine::GameObject* object) { OnExit(object); });
}

void SphereThrowerExit::DeacticvateSphere(Zone& zone) {
    SphereThrower::DeacticvateSphere(zone);
    zone.exited.Disconnect();
}

void SphereThrowerExit::OnExit(Engine::GameObject* object) {
    if (!object || !Throwable || !object->GetComponent<Core::TemporaryEffectHandler>()) return;
    // Passing the same recipe as OnEnter sends the withdrawal to where the effect was handed.
    ThrownEffects::Withdraw(*object, *Throwable, Recipe);
}

// Overridden so that Clone, which builds through MakeEmpty, keeps the exit behaviour.
std::shared_ptr<SphereThrower> SphereThrowerExit::MakeEmpty() const {
    return std::make_shared<SphereThrowerExit>(_validator, Throwable ? Throwable->CloneTemporary() : nullptr,
                                               _copyCount, Radius);
}

}  // namespace Quornix::Effects
