/*
 * Runs a hero's ulta as a timed sequence of states and gives derived ultas shared steps for
 * searching, damaging and showing effects. StartUltaTransition loads the countdown and enters the
 * prepare state; from then on each UpdateUltaState call runs the step of the current state. A run
 * goes through prepare, using, end and complete, then back to none. Ownership, team and the hero's
 * object come from the controller, which is also told of the start and the end. Searches that
 * return a span share one buffer, so a result must be used before the next such search.
 */
#include "effects/ultas/UltaMethodsAbstract.h"

#include "effects/core/TemporaryEffectHandler.h"
#include "effects/ultas/UltaController.h"
#include "foundation/pools/LocalObjectPool.h"
#include "foundation/start/CoroutineTicker.h"
#include "heroes/DamageHandler.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/weapons/Interim.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"

namespace Quornix::Effects::Ulta {

void UltaMethodsAbstract::StartUltaTransition() {
    // Loaded before the virtual step below, so an override already sees the full duration in
    // TimerUltaUsing.
    _timerUltaUsing = currentParameters.duration;
    InternalStartUltaTransition();
}

void UltaMethodsAbstract::InternalStartUltaTransition() {
    AddTemporary();
    CurrentUltaState = UltaState::us1_Prepare;
}

void UltaMethodsAbstract::UpdateUltaState() {
    switch (CurrentUltaState) {
        case UltaState::us0_None:
            DoLogic_us0_None();
            break;
        case UltaState::us1_Prepare:
            DoLogic_us1_Prepare();
            break;
        case UltaState::us2_Using:
            _timerUltaUsing -= static_cast<float>(Engine::Time::DeltaTime());
            // The update that uses up the time skips the using step, and the end step waits for
            // the next call. With a duration of 0.05 and frames of 0.02 the timer goes 0.03, 0.01,
            // -0.01: two using steps, then the switch.
            if (_timerUltaUsing <= 0) {
                _timerUltaUsing = NotCounting;
                CurrentUltaState = UltaState::us3_UsingEnd;
                break;
            }
            DoLogic_us3_Using();
            break;
        case UltaState::us3_UsingEnd:
            DoLogic_us3_UsingEnd();
            break;
        case UltaState::us5_StatesComplete:
            DoLogic_us5_StatesComplete();
            break;
    }
}

void UltaMethodsAbstract::DoLogic_us1_Prepare() {
    // The start is reported by the owner alone, whereas the end is reported without that check.
    if (IsMine()) Controller().OccurredStartUlta();
    CurrentUltaState = UltaState::us2_Using;
}

void UltaMethodsAbstract::DoLogic_us5_StatesComplete() {
    // State and timer are reset before the controller hears of the end, so an ulta started from
    // within that call would not be overwritten.
    CurrentUltaState = UltaState::us0_None;
    _timerUltaUsing = NotCounting;
    Controller().OccurredEndUlta();
}

Heroes::HeroGlobalData UltaMethodsAbstract::_teamData() const {
    // Without team data the result is a default HeroGlobalData, and OwnTeam then yields that
    // default's team.
    auto* data = Controller().HeroTeamData();
    return data ? data->Data() : Heroes::HeroGlobalData{};
}

Engine::GameObject& UltaMethodsAbstract::Hero() const {
    return *Controller().gameObject();
}
Engine::Transform& UltaMethodsAbstract::HeroTransform() const {
    return *Controller().transform();
}
bool UltaMethodsAbstract::IsMine() const {
    return Controller().IsMine();
}

Heroes::Team UltaMethodsAbstract::OwnTeam() const {
    return _teamData().team;
}

void UltaMethodsAbstract::AddTemporary() {
    if (!IsMine() || currentParameters.temporary.empty()) return;
    auto* handler = Controller().GetComponent<Core::TemporaryEffectHandler>();
    if (!handler) return;
    // Cloning leaves the list in the parameters reusable for the next start; null entries are
    // skipped.
    for (const auto& effect : currentParameters.temporary)
        if (effect) handler->Handle(&Hero(), effect->CloneTemporary());
}

std::span<Engine::Collider* const> UltaMethodsAbstract::FindBySphere(
    const SphereAttackingParams& params) const {
    return _found.Sphere(params.center, params.radius, params.damagedMask);
}

int UltaMethodsAbstract::FindBySphere(const SphereAttackingParams& params,
                                      std::span<Engine::Collider*> results) const {
    // Fills the caller's array instead of the shared buffer, so an earlier result span stays
    // valid.
    return Engine::Physics::OverlapSphereNonAlloc(params.center, params.radius, results, params.damagedMask);
}

std::span<Engine::Collider* const> UltaMethodsAbstract::FindByBox(
    const BoxAttackingParams& params, std::optional<Engine::Quaternion> rotation) const {
    return _found.Box(params.center, params.halfExtents, rotation.value_or(Engine::Quaternion(1, 0, 0, 0)),
                      params.damagedMask);
}

std::optional<Heroes::Team> UltaMethodsAbstract::TeamOf(const Engine::Collider& collider) {
    if (auto* data = OnHeroOf<Heroes::HeroGlobalDataComponent>(collider)) return data->Team();
    return std::nullopt;
}

bool UltaMethodsAbstract::ApplyDamage(std::span<Engine::Collider* const> colliders) {
    bool hit = false;
    const bool mine = IsMine();
    for (auto* collider : colliders) {
        if (!collider) continue;
        const auto& tag = collider->gameObject()->Tag();
        if (tag == "Player" || tag == "Beatable") {
            auto* handler = OnHeroOf<Heroes::DamageHandler>(*collider);
            if (!handler || handler->TeamNumber() == OwnTeam()) continue;
            if (mine) ApplyDamageToTargets(*handler, currentParameters.damage);
            // Beatable objects take damage like players but do not count as a hit, so striking
            // only those returns false.
            if (tag == "Player") hit = true;
        } else if (tag == "Mob") {
            auto* mob = OnHeroOf<Heroes::AbstractMob>(*collider);
            if (!mob) continue;
            if (mine)
                mob->Damage(currentParameters.damage, currentParameters.weaponID, {0, 0, 0}, _teamData());
            hit = true;
        }
    }
    return hit;
}

void UltaMethodsAbstract::ApplyDamageToTargets(Heroes::DamageHandler& handler, float damage,
                                               std::optional<Engine::Vector3> point) {
    // Repeated here because a derived ulta can call this without ApplyDamage's filter. Ownership
    // is not checked, so the caller must test IsMine first, as ApplyDamage does.
    if (handler.TeamNumber() == OwnTeam()) return;
    handler.Damage(damage, currentParameters.weaponID, _teamData(), point);
}

bool UltaMethodsAbstract::IsAnyEnemy(std::span<Engine::Collider* const> colliders) const {
    for (auto* collider : colliders) {
        if (!collider) continue;
        const auto team = TeamOf(*collider);
        // A collider without a team identity does not count as an enemy here, whatever its tag.
        if (team && *team != OwnTeam()) return true;
    }
    return false;
}

void UltaMethodsAbstract::EnableInvulnerable() {
    Controller().EnableInvulnerable();
}
void UltaMethodsAbstract::DisableInvulnerable() {
    Controller().DisableInvulnerable();
}

void UltaMethodsAbstract::StartRoutine(Engine::Routine routine) {
    Foundation::CoroutineTicker::Ensure().StartCoroutine(std::move(routine));
}

void UltaMethodsAbstract::ShowSpecialVFX(const std::string& path, Engine::Transform* parent) {
    auto& hero = HeroTransform();
    auto* vfx = Foundation::LocalObjectPool::GetObjectFromPool(path, hero.Position(), hero.Rotation(), 0);
    if (vfx && parent) vfx->transform()->SetParent(parent, true);
}

void UltaMethodsAbstract::CreateChangeHeroVFX() {
    auto& hero = HeroTransform();
    Foundation::LocalObjectPool::GetObjectFromPool(
        "ParticleSystems/Big_clouds", hero.Position() + Engine::Vector3(0, 1, 0), hero.Rotation(), 0);
}

}  // namespace Quornix::Effects::Ulta
