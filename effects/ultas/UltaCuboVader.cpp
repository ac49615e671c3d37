/*
 * Strikes once around the hero: the start transition sets the prepare state, and the prepare step
 * shows the effect and runs the area hit. The hit gathers the heroes and creatures in the sphere
 * first, then damages and throws them in two separate passes. Damage and throws are sent by the
 * client that owns the hero, so other clients run the search but change nothing. Heroes are thrown
 * along a blend between up and outwards, creatures at one fixed slope.
 */
#include "effects/ultas/UltaCuboVader.h"
#include "effects/ultas/CreatureLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/ultas/UltaController.h"
#include "foundation/settings/RuntimeValues.h"
#include "heroes/HeroSeams.h"
#include "heroes/LifeObjDamageHandler.h"
#include "heroes/weapons/Interim.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Physics.h"

namespace Quornix::Effects::Ulta {

UltaCuboVader::UltaCuboVader(UltaController& controller, UltaParameters parameters)
    : UltaMethodsAbstract(controller, std::move(parameters)) {
    specificUltaSettings = {{UltaSettingsType::IsHideWeaponDuringUlta, true}};
}

void UltaCuboVader::InternalStartUltaTransition() {
    AddTemporary();
    CurrentUltaState = UltaState::us1_Prepare;
}

void UltaCuboVader::DoLogic_us1_Prepare() {
    UltaMethodsAbstract::DoLogic_us1_Prepare();
    ShowSpecialVFX(ULTA_SPECIAL_VFX, nullptr);
    AttackAllEnemiesInRadius(HeroTransform().Position(), currentParameters.radius);
}

Engine::Vector3 UltaCuboVader::PushDirection(const Engine::Vector3& distanceBetween, float radius) {
    const Engine::Vector3 up(0, 1, 0);
    const float length = glm::length(distanceBetween);
    // A hero right on the centre has no outward direction, and dividing by its length would give
    // NaN.
    if (length <= 1e-6f) return up;
    const Engine::Vector3 outwards = distanceBetween / length;
    // A collider can touch the sphere while its hero's position lies outside it, so the ratio is
    // held at 1. A radius of zero or less also counts as the rim.
    const float t = std::clamp(radius > 0 ? length / radius : 1.0f, 0.0f, 1.0f);
    // The spherical blend from straight up towards the outward direction.
    const float theta = std::acos(std::clamp(glm::dot(up, outwards), -1.0f, 1.0f));
    if (theta <= 1e-6f) return up;
    const float s = std::sin(theta);
    // Near a half turn the sine vanishes and the division below would blow up. Flat offsets, as
    // passed by PushPlayer, are a quarter turn from up and do not get here.
    if (s <= 1e-6f) return outwards;
    // With radius 10 and offset (5, 0, 0), t is 0.5 and theta 90 degrees, so both weights are
    // about 0.707 and the throw rises at 45 degrees.
    return up * (std::sin((1 - t) * theta) / s) + outwards * (std::sin(t * theta) / s);
}

void UltaCuboVader::AttackAllEnemiesInRadius(const Engine::Vector3& center, float radius) {
    const auto colliders = Engine::Physics::OverlapSphere(
        center, radius, WithCreatures(Foundation::RuntimeValues::Layers().Player));
    std::vector<Heroes::LifeObjDamageHandler*> heroes;
    std::vector<Heroes::AbstractMob*> mobs;
    for (auto* collider : colliders) {
        if (!collider) continue;
        const auto& tag = collider->gameObject()->Tag();
        if (tag == "Player") {
            auto* handler = OnHeroOf<Heroes::LifeObjDamageHandler>(*collider);
            // A hero with several colliders in the sphere is listed once, so it takes the damage
            // and the throw once.
            if (handler && std::find(heroes.begin(), heroes.end(), handler) == heroes.end())
                heroes.push_back(handler);
        } else if (tag == "Mob") {
            auto* mob = OnHeroOf<Heroes::AbstractMob>(*collider);
            if (mob && std::find(mobs.begin(), mobs.end(), mob) == mobs.end()) mobs.push_back(mob);
        }
    }
    const bool mine = IsMine();
    const Engine::Vector3 from = HeroTransform().Position();
    for (auto* handler : heroes) {
        if (handler->TeamNumber() == OwnTeam() || !mine) continue;
        handler->Damage(currentParameters.damage, currentParameters.weaponID, _teamData());
        Engine::Vector3 flat = handler->transform()->Position() - from;
        flat.y = 0;
        PushPlayer(*handler, flat);
    }
    for (auto* mob : mobs) {
        if (mob->GetTeam() != Heroes::Team::Mob) continue;
        // A creature's throw reaches every client through the creature itself: one client sends it.
        if (!mine) continue;
        mob->Damage(currentParameters.damage, currentParameters.weaponID, from, _teamData());
        Engine::Vector3 flat = mob->transform()->Position() - from;
        flat.y = 0;
        // The rise is half the flat distance, so the slope is the same at any range: (4, 0, 0)
        // becomes (4, 2, 0), about 27 degrees. A creature exactly above or below the hero gives a
        // zero vector, which cannot be normalised, and is not thrown.
        const Engine::Vector3 raised = flat + Engine::Vector3(0, 1, 0) * (glm::length(flat) / 2);
        if (glm::length(raised) > 1e-6f) mob->PushBack(glm::normalize(raised), MobPushForce, 1);
    }
}

void UltaCuboVader::PushPlayer(Heroes::LifeObjDamageHandler& hittedPlayer,
                               const Engine::Vector3& distanceBetween) {
    auto* push = hittedPlayer.GetComponent<Heroes::BodyPush>();
    // The push component may sit on the handler's own object or on a parent; without one the hero
    // is damaged but not thrown.
    if (!push) push = hittedPlayer.GetComponentInParent<Heroes::BodyPush>();
    if (!push) return;
    push->AddForce(PushDirection(distanceBetween, currentParameters.radius) * PushForce,
                   Engine::ForceMode::Impulse);
}

}  // namespace Quornix::Effects::Ulta
