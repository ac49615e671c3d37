/*
 * Deals an explosion's damage at the moment the component is enabled. OnEnable plays the sound,
 * and the sending client goes on to Explode, which gathers the colliders in the radius, scales the
 * harm by distance and hands damage and a lingering effect to heroes, beatable objects and
 * creatures. The two effects are built once in the constructor and cloned for each target. The
 * hits are credited to the team data in LocalDispatcher, which therefore has to be set before the
 * object is enabled.
 */
#include "battle/props/BittableExplosionModule.h"

#include <algorithm>
#include <span>

#include "battle/InteractiveObjectRuler.h"
#include "effects/catalogue/ZarnTemporaryBuilder.h"
#include "effects/core/TemporaryEffectHandler.h"
#include "effects/properties/ZarnPropertiesCreator.h"
#include "foundation/audio/AudioController.h"
#include "foundation/decals/SetUpTexture.h"
#include "heroes/DamageHandler.h"
#include "heroes/weapons/Interim.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/net/Network.h"

namespace Quornix::Battle {

namespace {
using Creator = Effects::ZarnPropertiesCreator;

std::shared_ptr<Effects::Core::ITemporary> BarrelEffect(const char* name, float value,
                                                        std::shared_ptr<Effects::Core::IProperty> particles) {
    Effects::ZarnTemporaryBuilder<> b;
    // The fire and poison templates share these settings and differ in name, particles and the
    // value given to SetDot: 2 for fire, 3 for poison.
    b.InitByLifetime(name, 8)
        .SetDot(1, value, 1, Creator::Damage(1))
        .SetPropertyOnActivate(std::move(particles));
    return b.Build();
}
}  // namespace

BittableExplosionModule::BittableExplosionModule()
    : _temporaryFire(BarrelEffect(FireName, 2, Creator::FireParticle())),
      _temporaryPoison(BarrelEffect(PoisonName, 3, Creator::ToxicParticle())) {}

bool BittableExplosionModule::SendsHits() {
    const Net::NetworkClient& client = Net::Network::Client();
    return !client.InRoom() || client.IsMasterClient();
}

void BittableExplosionModule::OnEnable() {
    // Explode reads the ruler without checking it, so a missing one stops the blast here, before
    // sound or damage.
    if (!LocalDispatcher) {
        Engine::Log::Error("Dispatcher не задан");
        return;
    }
    if (auto* audio = AudioSystem::AudioController::Instance())
        audio->PlayEscortModeClip(AudioSystem::AudioClipTypeEnum::CastleExplosion, transform()->Position());
    if (SendsHits()) Explode();
}

void BittableExplosionModule::Explode() {
    const Engine::Vector3 at = transform()->Position();
    const Heroes::HeroGlobalData source = LocalDispatcher->teamData;
    // The array holds ten colliders (MaxTargets), so further bodies in range go unhurt.
    const int found = Engine::Physics::OverlapSphereNonAlloc(
        at, DamageRadius, std::span(_colliders), Engine::LayerMask::GetMask({"Bittable", "Player"}));
    for (int i = 0; i < found; ++i) {
        Engine::Collider* collider = _colliders[static_cast<std::size_t>(i)];
        Engine::GameObject* target = collider->gameObject();
        const float distance = glm::distance(at, target->transform()->Position());
        // The falloff is linear: with the default radius 6, a target 1.5 away gets k = 4.5 / 6 =
        // 0.75. The clamp is needed because a collider can touch the sphere while its object's
        // origin lies outside it, which would make k negative. A radius of 0 gives k = 0 instead
        // of a division by zero.
        const float k =
            DamageRadius > 0 ? std::clamp((DamageRadius - distance) / DamageRadius, 0.0f, 1.0f) : 0;
        if (target->CompareTag("Player") || target->CompareTag("Beatable")) {
            // The hit is a share of maximal health, however hurt the target already is: 1000
            // maximal at k = 0.75 asks for 0.75 * 700 = 525.
            if (auto* handler = target->GetComponent<Heroes::DamageHandler>())
                handler->Damage(k * (handler->HealthMaximal() * MAX_HEALTH_PERCENT / 100), WeaponID, source,
                                at);
            if (auto* effects = target->GetComponent<Effects::Core::TemporaryEffectHandler>()) {
                const auto& curse =
                    curseOnExplosion == ExplosionType::Poison ? _temporaryPoison : _temporaryFire;
                effects->Handle(gameObject(), curse->CloneTemporary());
            }
        } else if (target->CompareTag("Mob")) {
            HitCreature(*collider, k, source);
        }
        StampGround();
    }
    // Drops the raw pointers, since nothing here keeps the colliders alive until a later blast.
    _colliders.fill(nullptr);
}

void BittableExplosionModule::HitCreature(Engine::Collider& collider, float k,
                                          const Heroes::HeroGlobalData& source) {
    auto* creature = collider.GetComponentInParent<Heroes::AbstractMob>();
    // Creatures of the blast's own side are spared; those of no side never are.
    if (!creature || (creature->GetTeam() != Heroes::Team::Standalone && creature->GetTeam() == source.team))
        return;
    // Creatures always burn, whatever the barrel holds.
    if (auto* effects = creature->GetComponentInParent<Effects::Core::TemporaryEffectHandler>())
        effects->Handle(gameObject(), _temporaryFire->CloneTemporary());
    // A creature's share comes from its current health, not its maximal: 200 left at k = 0.5 asks
    // for 70.
    creature->Damage(k * (creature->GetCurrentHp() * MAX_HEALTH_PERCENT / 100), WeaponID,
                     transform()->Position(), source);
}

void BittableExplosionModule::StampGround() {
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(transform()->Position(), Engine::Vec::Down(), hit, DamageRadius,
                                  Engine::LayerMask(GroundStampMask)))
        return;
    if (auto* ground = hit.collider ? hit.collider->GetComponent<Foundation::SetUpTexture>() : nullptr)
        ground->StampToTexture(hit.textureCoord, 0);
}

}  // namespace Quornix::Battle
