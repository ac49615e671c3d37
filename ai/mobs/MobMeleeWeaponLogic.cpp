/*
 * Runs a creature's bite, from spotting an enemy to dealing the damage. Aiming reports whether an
 * enemy stands within reach and cone; Attack starts the Bite routine, which on the master waits,
 * plays the animation, gathers colliders around the root and damages those that InBite accepts.
 * The caller's end action runs last, once the attack animation has been told to end. A small
 * component at the bottom passes an animation clip's end event on to a stored action.
 */
#include "ai/mobs/MobMeleeWeaponLogic.h"

#include <optional>

#include <glm/glm.hpp>

#include "ai/mobs/AbstractMob.h"
#include "ai/mobs/MobAnimatorSync.h"
#include "ai/mobs/MobArena.h"
#include "ai/mobs/MobAudio.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/util/StaticUtilites.h"
#include "heroes/DamageHandler.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Collider.h"

namespace Quornix::AI {

namespace {
// A creature without an identity component in its parents counts as Team::Mob.
Heroes::Team OwnTeam(const Engine::Component& c) {
    const auto* identity = c.GetComponentInParent<Heroes::HeroGlobalDataComponent>();
    return identity ? identity->Team() : Heroes::Team::Mob;
}
}  // namespace

bool MobMeleeWeaponLogic::Aiming() {
    MobArena* arena = MobArena::Current();
    if (!arena) return false;
    Engine::Transform* self = transform()->Root();
    const Engine::Vector3 at = self->Position();
    // Reach first: most creatures have nobody in reach, and the teams are looked up only for those who are.
    std::optional<Heroes::Team> team;
    for (const auto& [id, entry] : arena->GetPlayersAndRescued()) {
        const Engine::Transform* target = entry.Get();
        if (!target) continue;
        if (glm::length(target->Position() - at) > distance) continue;
        if (!team) team = OwnTeam(*this);
        const auto* identity = target->GetComponent<Heroes::HeroGlobalDataComponent>();
        // A target without an identity is not skipped: it is treated as an enemy.
        if (identity && identity->Team() == *team) continue;
        if (Foundation::StaticUtilites::InTagetCone_Melee(*self, *target, 2 * _swordConeAngle,
                                                          2 * _verticalCone))
            return true;
    }
    return false;
}

bool MobMeleeWeaponLogic::InBite(const Engine::Vector3& point) {
    Engine::Transform* self = transform()->Root();
    const Engine::Vector3 to = point - self->Position();
    const float length = glm::length(to);
    // A point at the creature's own position has no direction, and dividing by its length would
    // give NaN.
    if (!(length > 1e-6f)) return false;
    const Engine::Vector3 forward = self->Forward();
    const float cosine = glm::dot(forward, to / length);
    if (!(cosine > 0)) return false;
    // The clamp keeps acos in its domain when rounding lifts the cosine just above 1. A point one
    // ahead and one to the side gives 45 degrees: over the 30 of the first limit, but accepted by
    // the second.
    const float angle = glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
    return angle < _swordConeAngle || angle < 2 * _verticalCone;
}

void MobMeleeWeaponLogic::Attack(std::function<void()> endAttackAction) {
    StartCoroutine(Bite(std::move(endAttackAction)));
}

Engine::Routine MobMeleeWeaponLogic::Bite(std::function<void()> endAttackAction) {
    // On other clients the routine ends here without calling endAttackAction, so nothing there may
    // wait for it.
    if (!IsMaster()) co_return;
    // Forgets a stop requested before this attack. One set during either wait below still cancels
    // the damage, though not the animation's start.
    isStopAttack = false;
    co_await Engine::WaitForSeconds{fireRate};
    if (MobAnimatorSync* anim = _mobAnimatorSync.Get()) anim->RPC_StartMeleeAttack();
    if (MobAudio* audio = mobAudio.Get()) audio->Attack();
    co_await Engine::WaitForSeconds{_pauseAfterAttackBeforeDamage};
    // With a fireRate of 1, a full attack lasts 1 + 0.2 + 1 = 2.2 s. A stopped one skips the hits
    // and the last wait and ends after 1.2 s, but still closes the animation and reports its end.
    if (!isStopAttack) {
        const Heroes::Team team = OwnTeam(*this);
        Engine::Transform* self = transform()->Root();
        for (Engine::Collider* c :
             scratch.Sphere(self->Position(), distance, Foundation::RuntimeValues::Layers().BittablePlayer)) {
            Engine::GameObject* victim = c->gameObject();
            const Engine::Vector3 at = c->transform()->Position();
            // Tested per collider and before scratch.First, so a collider outside the cone does
            // not use up its owner's one hit.
            if (!InBite(at)) continue;
            if (victim->CompareTag("Player")) {
                auto* handler = c->GetComponentInParent<Heroes::DamageHandler>();
                if (handler && scratch.First(handler))
                    handler->Damage(damage, MOB_MELEE_WEAPON_ID, myTeamData, at);
            } else if (victim->CompareTag("Mob")) {
                auto* mob = c->GetComponentInParent<AbstractMob>();
                if (!mob || !scratch.First(mob)) continue;
                const Heroes::Team other = mob->GetTeam();
                // Standalone creatures are hit whatever the biter's team, even by another
                // Standalone; otherwise the same team is spared.
                if (other == Heroes::Team::Standalone || other != team)
                    mob->Damage(damage, MOB_MELEE_WEAPON_ID, at, myTeamData);
            }
        }
        co_await Engine::WaitForSeconds{fireRate};
    }
    if (MobAnimatorSync* anim = _mobAnimatorSync.Get()) anim->RPC_EndMeleeAttack();
    if (endAttackAction) endAttackAction();
}

// Clip events reach the animated object's components as messages of their name.
bool EndAttackAnimationEvent::OnMessage(std::string_view name, const std::any& /*argument*/) {
    // Other messages return false as not handled; the matching one returns true even when no
    // action is set.
    if (name != "EndAttackEvent") return false;
    EndAttackEvent();
    return true;
}

}  // namespace Quornix::AI
