/*
 * Drops ducks from the sky above randomly picked players, marks the landing places, and kills
 * those caught there. The spawner loop finds the ground under a player, shows the puff, then
 * starts a wave from the resulting point pairs. A duck's relation puts a marker on the ground
 * shortly after set-up; its StartLife takes the marker away, strikes once, and only then hands
 * over to the base life. The audio class at the end plays the puke clips.
 */
#include "ai/mobs/DuckSpawner.h"

#include <glm/glm.hpp>

#include "ai/mobs/AbstractMob.h"
#include "ai/mobs/MobAnimatorSync.h"
#include "ai/mobs/MobArena.h"
#include "ai/mobs/MobCommon.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/util/SceneInstance.h"
#include "heroes/DamageHandler.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/net/NetworkView.h"

namespace Quornix::AI {

DuckSpawner* DuckSpawner::Instance() {
    return Foundation::GetInstance<DuckSpawner>();
}

// A spawner that wakes while another is registered leaves that one in place.
void DuckSpawner::Awake() {
    MobFlySpawner::Awake();
    if (!Instance()) Foundation::SetInstance(this);
}

void DuckSpawner::OnDestroy() {
    Foundation::ClearInstance(this);
    MobFlySpawner::OnDestroy();
}

std::optional<TwoPoints> DuckSpawner::DropAbove(const Engine::Transform* player) {
    if (!player) return std::nullopt;
    const Engine::Vector3 sky{player->Position().x, SkyHeight, player->Position().z};
    Engine::RaycastHit hit;
    // The ray is 35 long from a height of 25, so ground lower than y = -10 counts as none. The
    // pair holds the landing point first, then the sky point.
    if (!Engine::Physics::Raycast(sky, {0, -1, 0}, hit, RayLength, DuckGroundMask)) return std::nullopt;
    return TwoPoints{hit.point, sky};
}

Engine::Routine DuckSpawner::StartSpawnCoroutine() {
    while (remainingNumber > 0) {
        // At the cap the loop only polls once a tick and sends nothing.
        if (aliveNumber >= _aliveAtSameTime) {
            co_await Engine::WaitForSeconds{tick};
            continue;
        }
        co_await Engine::WaitForSeconds{Engine::Random::RangeFloat(_minTimer, _maxTimer)};
        // A drop goes only above a player with ground under it: no player, or a miss, drops nothing.
        std::vector<TwoPoints> pairs;
        MobArena* arena = MobArena::Current();
        // Each drop picks its player afresh, so two ducks may come down on the same one. A missed
        // drop makes the wave smaller; it is not retried within the wave.
        for (int i = 0; i < _oneTimeSpawnNumber; ++i)
            if (auto drop = DropAbove(arena ? arena->GetRandomPlayer() : nullptr)) pairs.push_back(*drop);
        if (pairs.empty()) {
            Engine::Log::Warning("[Mob] no player with ground under it: the ducks wait");
            co_await Engine::WaitForSeconds{tick};
            continue;
        }
        RPC_CreatePuffEffect(pairs);
        co_await Engine::WaitForSeconds{delayAfterPuff};
        // The wave runs on its own coroutine, so _wavePause is counted from its start, not from
        // its end.
        StartCoroutine(CreateNextWave(std::move(pairs)));
        co_await Engine::WaitForSeconds{_wavePause};
    }
}

Engine::Routine DuckSpawner::ReturnToPoolCoroutine(Engine::Ref<MobRelation> mobRelation) {
    // Started rather than awaited, so it runs beside the base coroutine and acts 0.5 s short of
    // DELAY_BEFORE_POOL_RETURN.
    StartCoroutine(DuckRangeAttackEffectOff());
    co_await MobFlySpawner::ReturnToPoolCoroutine(std::move(mobRelation));
}

// The spawner's own first child holds the puke's lasting effect.
Engine::Routine DuckSpawner::DuckRangeAttackEffectOff() {
    co_await Engine::WaitForSeconds{DELAY_BEFORE_POOL_RETURN - 0.5f};
    if (Engine::Transform* first = transform()->ChildCount() > 0 ? transform()->GetChild(0) : nullptr)
        first->gameObject()->SetActive(false);
}

void DuckSpawnerRelation::Awake() {
    MobRelation::Awake();
    if (Net::NetworkView* view = networkView.Get())
        view->On(this, SetUpSightCall, [this](bool isOn) { SetUpSight(isOn); });
}

void DuckSpawnerRelation::InitMobStats() {
    if (Engine::Transform* first = transform()->ChildCount() > 0 ? transform()->GetChild(0) : nullptr)
        first->gameObject()->SetActive(true);
    StartCoroutine(SightLater());
    ReInit();
}

// Sets the stats alone. The first child and the marker are left as they are, so setting a duck up
// again does not bring its marker back.
void DuckSpawnerRelation::ReInit() {
    InitFrom(DuckSpawner::Instance());
}

Engine::Routine DuckSpawnerRelation::SightLater() {
    co_await Engine::WaitForSeconds{SightDelay};
    RPC_SetUpSight(true);
}

void DuckSpawnerRelation::RPC_SetUpSight(bool isOn) {
    if (Net::NetworkView* view = networkView.Get()) view->Send(SetUpSightCall, Net::RpcTarget::All, isOn);
}

void DuckSpawnerRelation::SetUpSight(bool isOn) {
    Engine::GameObject* sight = sightObject.Get();
    if (!sight) return;
    if (!isOn) {
        sight->SetActive(false);
        // Showing the marker detached it; here it goes back under the duck, so that it moves with
        // the duck again.
        sight->transform()->SetParent(transform(), true);
        return;
    }
    sight->SetActive(true);
    // Detached with its world placement kept, so that the marker stays on the ground while the
    // duck falls towards it.
    sight->transform()->SetParent(nullptr, true);
    Engine::RaycastHit hit;
    const Engine::Vector3 from = transform()->Position();
    // With no ground within 35 units below, the marker falls back to the duck's own position.
    const Engine::Vector3 ground =
        Engine::Physics::Raycast(from, {0, -1, 0}, hit, DuckSpawner::RayLength, DuckGroundMask) ? hit.point
                                                                                                : from;
    sight->transform()->SetPosition(ground + Engine::Vector3(0, SightLift, 0));
}

// The base StartLife is not called here: Landing calls it after the strike and its wait, so the
// duck's ordinary life begins only once the landing is over.
void DuckSpawnerRelation::StartLife() {
    RPC_SetUpSight(false);
    StartCoroutine(Landing());
}

Engine::Routine DuckSpawnerRelation::Landing() {
    if (MobCommon* body = mobCommon.Get())
        if (MobAnimatorSync* anim = body->_mobAnimatorSync.Get()) anim->RPC_EndFly();
    auto* strike = GetComponent<DuckAfterFallAttack>();
    if (strike) strike->Attack();
    // The strike has already been dealt; this wait only holds back the start of life. Without a
    // strike component 0.1 s is waited instead.
    co_await Engine::WaitForSeconds{strike ? strike->duration : 0.1f};
    MobRelation::StartLife();
}

void DuckSpawnerRelation::ReturnToPool() {
    ReturnTo(DuckSpawner::Instance());
}

Engine::Routine DuckSpawnerRelation::FirstReturnToPoolCoroutine() {
    return ParkWhenSpawnerExists<DuckSpawner>();
}

int DuckAfterFallAttack::Attack() {
    const auto* identity = GetComponent<Heroes::HeroGlobalDataComponent>();
    // Without an identity component the kills carry a default-constructed source.
    const Heroes::HeroGlobalData source = identity ? identity->Data() : Heroes::HeroGlobalData{};
    const Engine::Vector3 at = transform()->Position();
    int struck = 0;
    for (Engine::Collider* c :
         scratch.Sphere(at, _distance, Foundation::RuntimeValues::Layers().BittablePlayer)) {
        // Within the radius by the victim's place, not by the edge of its collider.
        if (!(glm::length(c->transform()->Position() - at) < _distance)) continue;
        Engine::GameObject* victim = c->gameObject();
        if (victim->CompareTag("Player") || victim->CompareTag("Beatable")) {
            if (auto* handler = c->GetComponentInParent<Heroes::DamageHandler>()) {
                handler->SafeDeath(4, source);
                ++struck;
            }
        } else if (victim->CompareTag("Mob")) {
            auto* mob = c->GetComponentInParent<AbstractMob>();
            // Among mobs only a rescued character dies from the landing; the others are passed
            // over.
            if (mob && mob->IsRescuedCharacter() && mob->_mobHealthLogic) {
                mob->_mobHealthLogic->RPC_Death(source);
                ++struck;
            }
        }
    }
    return struck;
}

void DuckAudio::StartPuke() {
    playingDamage = false;
    if (Engine::AudioSource* source = audioSource.Get()) {
        source->loop = true;
        if (loopPuke) source->PlayOneShot(loopPuke);
    }
}

void DuckAudio::EndPuke() {
    playingDamage = false;
    if (Engine::AudioSource* source = audioSource.Get()) {
        // Takes back the loop flag that StartPuke set, before the closing clip is played.
        source->loop = false;
        if (endPuke) source->PlayOneShot(endPuke);
    }
}

}  // namespace Quornix::AI
