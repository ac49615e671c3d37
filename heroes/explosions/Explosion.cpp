/*
 * Carries a networked grenade from its creation payload to its blast. Start unpacks the payload,
 * registers the calls and launches the body; then a fuse, a contact or an outside caller reaches
 * BoomRemote, which acts only on the owner's copy and sends the blast to all copies. Each copy
 * shows the blast, while the owner alone deals damage, spawns children and destroys the object.
 * The derived grenades change single stages of this path: launch, contact, the blast on all copies
 * or the blast on the owner's copy.
 */
#include "heroes/explosions/Explosion.h"

#include <array>
#include <cmath>
#include <span>

#include "foundation/audio/AudioController.h"
#include "foundation/decals/MapDecals.h"
#include "foundation/pools/LocalObjectPool.h"
#include "heroes/BattleHud.h"
#include "heroes/BattleServices.h"
#include "heroes/CameraTPS.h"
#include "heroes/HeroSeams.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Heroes {

using Engine::Vector3;
using Net::NetworkView;

Net::ValueArray Explosion::GetGrenadeData(const Weapon& weapon, const HeroGlobalData& thrower,
                                          const Vector3& throwDirection, bool autoAim,
                                          const std::string& explosion, float throwUp, float throwForward) {
    Net::ValueArray data;
    WriteGrenadeData(data, weapon, thrower, throwDirection, autoAim, explosion, throwUp, throwForward);
    return data;
}

void Explosion::WriteGrenadeData(Net::ValueArray& out, const Weapon& weapon, const HeroGlobalData& thrower,
                                 const Vector3& throwDirection, bool autoAim, const std::string& explosion,
                                 float throwUp, float throwForward) {
    // The order must match the bindings in TakeGrenadeData. The forward throw is written before
    // the upward one, although the parameters come the other way round, and swapping two floats
    // would still compile.
    GrenadePayload::Decl.WriteInto(
        out, static_cast<std::uint8_t>(weapon.GrenadeActivateType()), weapon.ExplosionExplosionForce(),
        weapon.ExplosionDamageRadius(), weapon.WeaponDamage(), weapon.ExplosionActivateAfter(), thrower,
        static_cast<std::int32_t>(weapon.WeaponID()), glm::vec3(throwDirection),
        static_cast<std::int32_t>(thrower.OwnerViewID), autoAim,
        static_cast<std::int32_t>(weapon.WeaponLevel()), throwForward, throwUp, explosion);
}

bool Explosion::SetGrenadeData(const Net::ValueArray& data) {
    // Data handed over directly may not outlive the call, so passing false makes the explosion
    // path be copied into ExplosionPath.
    return TakeGrenadeData(data, false);
}

const std::string& Explosion::ExplosionTemplate() const {
    // The returned reference points into the view's data or into ExplosionPath, so it must not be
    // kept longer than either. A missing or non-text entry falls back to ExplosionPath.
    if (explosionInView && networkView) {
        const Net::ValueArray& data = networkView->InstantiationData();
        if (data.size() > ExplosionInstantinationData::Explosion)
            if (const auto* text = data[ExplosionInstantinationData::Explosion].Get<std::string>())
                return *text;
    }
    return ExplosionPath;
}

bool Explosion::TakeGrenadeData(const Net::ValueArray& data, bool fromView) {
    // The boss's rockets carry thirteen entries; anything else is read as a grenade's.
    const auto take = [this](std::uint8_t type, float force, float radius, float damage, float delay,
                             const HeroGlobalData& team, std::int32_t weapon,
                             const std::optional<glm::vec3>& direction, std::int32_t thrower, bool autoAim,
                             std::int32_t level, float forward, float up) {
        _grenadeActivateType = static_cast<GrenadeActivateTypes>(type);
        _grenadeExplosionForce = force;
        // A negative radius or damage counts as 0, so bad data cannot turn damage into healing.
        _grenadeDamageRadius = std::max(0.0f, radius);
        _grenadeDamageMax = std::max(0.0f, damage);
        _grenadeActivateAfter = delay;
        teamData = team;
        _weaponID = weapon;
        _throwDirection = direction;
        _throwerViewID = thrower;
        isAutoAim = autoAim;
        _weaponLevel = level;
        _throwForward = forward;
        _throwUp = up;
    };
    constexpr std::string_view where = "a grenade";
    // The number of entries alone decides the format. A boss rocket has no auto aim and no
    // explosion text, so auto aim is forced off and ExplosionPath keeps the value it had.
    if (data.size() == BossRocketPayload::Size) {
        const auto rocket = BossRocketPayload::Decl.Read(data, where);
        if (!rocket) return false;
        const auto& [type, force, radius, damage, delay, team, weapon, direction, thrower, noAim, level,
                     forward, up] = *rocket;
        take(type, force, radius, damage, delay, team, weapon, direction, thrower, false, level, forward, up);
        explosionInView = false;
        return true;
    }
    // Read over one kept record, so the explosion text read costs nothing.
    static thread_local std::optional<decltype(GrenadePayload::Decl)::Entries> grenade;
    // The fields are set only after a successful read, so a failed one leaves the grenade as it
    // was. The next grenade read on this thread overwrites the record, so nothing may keep a
    // reference into it.
    if (!GrenadePayload::Decl.ReadInto(data, where, grenade)) return false;
    const auto& [type, force, radius, damage, delay, team, weapon, direction, thrower, autoAim, level,
                 forward, up, path] = *grenade;
    take(type, force, radius, damage, delay, team, weapon, direction, thrower, autoAim, level, forward, up);
    explosionInView = fromView;
    if (!fromView) ExplosionPath = path;
    return true;
}

bool Explosion::IsOwner() const {
    return networkView && networkView->IsMine();
}

void Explosion::Awake() {
    networkView = GetComponent<NetworkView>();
    LocalRB.Reset(GetComponent<Engine::Rigidbody>());
}

void Explosion::Start() {
    // Setup runs once and needs a view. If the payload cannot be read, hasPayload stays false, no
    // calls are registered and collisions are ignored.
    if (created || !networkView) return;
    created = true;
    hasPayload = TakeGrenadeData(networkView->InstantiationData(), true);
    if (!hasPayload) return;
    // The blast handler is in place before OnCreated, which may start the fuse that leads to
    // sending that call.
    RegisterCalls();
    OnCreated();
}

void Explosion::RegisterCalls() {
    networkView->On(this, BoomCall, [this](const Engine::Vector3& position) { OnBoomRemote(position); });
}

void Explosion::EnableColliders(bool enabled) {
    // Switching a collider leaves the hierarchy as it is, so no list of them is made.
    gameObject()->ForEachComponentInChildren<Engine::Collider>(
        [enabled](Engine::Collider& c) { c.SetEnabled(enabled); }, true);
}

void Explosion::OnCreated() {
    if (DuringAudioSource) DuringAudioSource->priority = 245;
    if (!IsOwner()) {
        // Marking a foreign copy as already exploded keeps it from asking for a blast. It still
        // shows the owner's blast, because OnBoomRemote looks at ReadyToExplode instead.
        Explode = true;
    } else if (_grenadeActivateType == GrenadeActivateTypes::Timer ||
               _grenadeActivateType == GrenadeActivateTypes::ContactToHeroOrTimer) {
        PlayDuringAudio();
        StartTimer();
    }
    if (_throwDirection && LocalRB) {
        // For example, direction (0, 0, 1) with a forward throw of 10 and an upward one of 3 gives
        // an impulse of (0, 3, 10).
        LocalRB->AddForce(*_throwDirection * _throwForward + Engine::Vec::Up() * _throwUp,
                          Engine::ForceMode::Impulse);
        Spin(Vector3(Engine::Random::RangeInt(80, 100), Engine::Random::RangeInt(80, 150),
                     Engine::Random::RangeInt(80, 150)));
    }
    // The handle is kept so that BoomInternal can cancel the wait; otherwise a blast within
    // TimeThrow would have its colliders switched on again afterwards.
    colliderRoutine = StartCoroutine(EnableColliderLater());
}

Engine::Routine Explosion::EnableColliderLater() {
    co_await Engine::WaitForSeconds{TimeThrow};
    EnableColliders(true);
}

void Explosion::StartTimer() {
    // AutoAimExplosion::Frighten uses this start time to work out how much of the fuse is left.
    _timeWhenBoomTimerCalled = static_cast<float>(Engine::Time::SinceStart());
    timerRoutine = StartCoroutine(Timer());
}

Engine::Routine Explosion::Timer() {
    co_await Engine::WaitForSeconds{_grenadeActivateAfter};
    // The position is read when the fuse ends, so the blast happens where the grenade has come to
    // by then.
    BoomRemote(transform()->Position());
}

void Explosion::PlayDuringAudio() {
    std::string clip;
    if (!DuringAudioSource || !hasWeaponAudioClips ||
        !WeaponAudioClips.GetRandomAudioClip(AudioSystem::AudioClipTypeEnum::DuringLife, clip))
        return;
    if (auto* controller = AudioSystem::AudioController::Instance()) {
        DuringAudioSource->clip = controller->LoadAudioClip(clip);
        DuringAudioSource->Play();
    }
}

void Explosion::OnCollisionEnter(const Engine::Collision& collision) {
    if (hasPayload && IsOwner()) OnSolidContact(collision);
}

void Explosion::OnSolidContact(const Engine::Collision& collision) {
    bool counts = false;
    bool hero = false;
    for (const auto& contact : collision.contacts) {
        // A contact point may lack its own collider; the collision's main one then stands in for
        // it.
        Engine::Collider* other = contact.otherCollider ? contact.otherCollider : collision.collider;
        if (!other) continue;
        if (!other->CompareTag("Player")) {
            counts = true;
            continue;
        }
        auto* view = other->GetComponentInParent<NetworkView>();
        // A touch of the thrower alone does not count, so a grenade leaving the hand does not go
        // off on its owner. A player collider without a view above it does not count either.
        if (view && view->ViewId() != _throwerViewID) counts = true;
        hero = true;
    }
    if (!counts) return;
    // The Contact type goes off on anything that counts, while ContactToHeroOrTimer also needs a
    // player among the contacts. The Timer type leaves contacts to the physics and waits for its
    // fuse.
    if (_grenadeActivateType == GrenadeActivateTypes::Contact ||
        (_grenadeActivateType == GrenadeActivateTypes::ContactToHeroOrTimer && hero))
        BoomRemote(transform()->Position());
}

void Explosion::Spin(const Vector3& torque) {
    // The body is used unchecked, so callers must test LocalRB first, as both OnCreated methods
    // do.
    LocalRB->AddTorque(torque, Engine::ForceMode::Impulse);
    // Our bodies have no spin limit of their own: a light grenade would turn thousands of times a second
    // and bounce off the ground like a bullet before its contact is seen.
    LocalRB->SetAngularVelocity(Engine::Vec::ClampMagnitude(LocalRB->AngularVelocity(), MAX_SPIN));
}

void Explosion::BoomRemote(const Vector3& position) {
    if (Explode || !IsOwner()) return;
    // Set before sending, so that a fuse and a contact close together send one blast, not two.
    Explode = true;
    networkView->Send(BoomCall, Net::RpcTarget::All, position);
}

void Explosion::OnBoomRemote(const Vector3& position) {
    // A repeated call is dropped here, which keeps damage, sound and children from happening
    // twice.
    if (!ReadyToExplode) return;
    ReadyToExplode = false;
    // The position travels with the call, so all copies burst at the owner's spot even if their
    // own physics drifted apart.
    transform()->SetPosition(position);
    PlayExplosionSound(position);
    if (IsOwner()) {
        BoomInternal();
        MineBoom();
    }
    BoomForAll();
    if (auto* renderer = GetComponentInChildren<Engine::Renderer>(true)) renderer->SetEnabled(false);
    // Destroying comes last because the steps above still use the transform and the view.
    // Listeners are told before it, while the object still exists.
    if (IsOwner() && !removed) {
        removed = true;
        ExplosionGODestroyEvent.Invoke();
        Net::Network::Get().Destroy(networkView);
    }
}

void Explosion::PlayExplosionSound(const Vector3& position) {
    std::string clip;
    if (!hasWeaponAudioClips ||
        !WeaponAudioClips.GetRandomAudioClip(AudioSystem::AudioClipTypeEnum::Explosion, clip))
        return;
    if (auto* controller = AudioSystem::AudioController::Instance())
        controller->PlayClipInPoint(position, clip,
                                    AudioSystem::AudioController::DefaultExplosionAudioParams);
}

void Explosion::BoomInternal() {
    // The fuse is stopped because a contact may have caused the blast while it was still running.
    timerRoutine.Stop();
    colliderRoutine.Stop();
    const Vector3 p = transform()->Position();
    const Engine::LayerMask mask(Engine::LayerMask::OfLayer(9).value | Engine::LayerMask::OfLayer(15).value |
                                 Engine::LayerMask::OfLayer(20).value);
    // The result buffer has a fixed size, so colliders beyond its length get neither push nor
    // damage.
    const int count = Engine::Physics::OverlapSphereNonAlloc(p, _grenadeDamageRadius,
                                                             std::span<Engine::Collider*>(_colliders), mask);
    for (int i = 0; i < count; ++i) {
        Engine::Collider* c = _colliders[static_cast<std::size_t>(i)];
        // The slot is cleared once read, so the member array keeps no pointer to a collider that
        // may be destroyed later.
        _colliders[static_cast<std::size_t>(i)] = nullptr;
        if (auto* body = c->AttachedRigidbody(); body && body != LocalRB.Get())
            body->AddExplosionForce(_grenadeExplosionForce, p, _grenadeDamageRadius, 2,
                                    Engine::ForceMode::Impulse);
        if (c->CompareTag("Player") || c->CompareTag("Beatable")) {
            auto* handler = c->GetComponentInParent<DamageHandler>();
            if (!handler) continue;
            // When DamageApplyer is set it replaces the normal damage, and the team is checked
            // here: a target of the same team, or one without identity, is spared. Otherwise the
            // handler receives teamData along with the damage, and no team is filtered at this
            // point.
            if (DamageApplyer) {
                auto* identity = c->GetComponentInParent<HeroGlobalDataComponent>();
                if (identity && identity->Team() != teamData.team)
                    DamageApplyer(handler, _grenadeDamageMax, p);
            } else {
                handler->Damage(_grenadeDamageMax, _weaponID, teamData, p);
            }
        } else if (c->CompareTag("Mob")) {
            // A Standalone mob is hit whatever the thrower's team is, even Standalone itself; a
            // mob of another team is hit only when that team differs from the thrower's.
            if (auto* mob = c->GetComponentInParent<AbstractMob>())
                if (mob->GetTeam() == Team::Standalone || mob->GetTeam() != teamData.team)
                    mob->Damage(_grenadeDamageMax, _weaponID, p, teamData);
        }
    }
    // The grenade is done with its collider; the downward ray starts a little above the blast, since a
    // fast grenade is often seen touching the ground with its centre already at or under the surface.
    EnableColliders(false);
    // The mark goes on the decal ground even where the terrain under it answers the ray first.
    // The nearest hits are enough: the mark looks only at the surfaces at the nearest one's distance.
    std::array<Engine::RaycastHit, 8> nearest;
    const int grounds =
        Engine::Physics::RaycastNonAlloc(p + Vector3(0, GROUND_RAY_LIFT, 0), Engine::Vec::Down(), nearest);
    const std::span<const Engine::RaycastHit> hits(nearest.data(), static_cast<std::size_t>(grounds));
    if (!hits.empty()) {
        Foundation::MapDecals* decals = nullptr;
        if (const auto* onDecals = Foundation::MapDecals::DecalHitOnNearestSurface(hits, &decals))
            decals->SetBoom(onDecals->textureCoord);
        // The effect does not depend on the decal mark: ground without decals still gets it,
        // provided a template is named. It is raised by 0.2 to stand clear of the surface.
        if (auto* level = Heroes::BattleEffects::Current(); level && !ExplosionTemplate().empty())
            level->RPC_CreateParticleSystem(ExplosionTemplate(), hits.front().point + Vector3(0, 0.2f, 0));
    }
    // The thrower's own camera shakes by its distance from the blast.
    if (auto* ui = Heroes::BattleHud::Current())
        if (Engine::GameObject* camera = ui->MapCameraTPS.Get())
            if (auto* shaker = camera->GetComponent<CameraShaker>())
                shaker->ShakeCameraByDistance(p, _grenadeDamageRadius);
}

void AutoAimExplosion::OnSolidContact(const Engine::Collision& collision) {
    // Without auto aim this behaves like a plain grenade. With it, a contact sticks the grenade to
    // an enemy player instead of setting it off, and touches of ground, thrower or team mates are
    // ignored.
    if (!isAutoAim) {
        Explosion::OnSolidContact(collision);
        return;
    }
    if (_isSnap) return;
    Engine::Collider* other = collision.collider;
    if (!other || !other->CompareTag("Player")) return;
    auto* view = other->GetComponentInParent<NetworkView>();
    auto* identity = other->GetComponentInParent<HeroGlobalDataComponent>();
    if (!view || view->ViewId() == _throwerViewID || !identity || identity->Team() == teamData.team) return;
    target.Reset(identity->transform());
    // With its colliders off the stuck grenade neither pushes the hero nor reports further
    // contacts. A fuse begun in OnCreated runs on; changing the type starts none.
    EnableColliders(false);
    _grenadeActivateType = GrenadeActivateTypes::Timer;
    _isSnap = true;
}

void AutoAimExplosion::Update() {
    if (!_isSnap) return;
    Engine::Transform* hero = target.Get();
    // If the hero is gone, the grenade stays where it last was.
    if (!hero) return;
    // This part runs once, in the first frame after sticking. The body becomes kinematic so that
    // gravity and impulses do not work against the position set each frame.
    if (!_isReferenceSet) {
        _isReferenceSet = true;
        Engine::Transform* body = hero->FindDeep("Body");
        _bodyPoint.Reset(body ? body : hero);
        if (LocalRB) LocalRB->SetIsKinematic(true);
        Frighten(*hero->gameObject());
    }
    Engine::Transform* body = _bodyPoint ? _bodyPoint.Get() : hero;
    // The grenade sits behind the hero: facing (0, 0, 1) with an offset of 0.5, it is held 0.5
    // lower in z than the body point.
    transform()->SetPosition(body->Position() - hero->Forward() * _offset);
}

void AutoAimExplosion::OnCreated() {
    Explosion::OnCreated();
    networkView->On(this, FearCall,
                    [this](std::int32_t viewId, float seconds) { OnFearRpc(viewId, seconds); });
}

void AutoAimExplosion::Frighten(Engine::GameObject& hero) {
    // Only a burning fuse has a rest; a grenade without a timer frightens nobody.
    if (!timerRoutine.Running()) return;
    // A fuse of 3 s started at 10.0 and asked about at 11.2 leaves 1.8 s, so the fear ends about
    // when the grenade goes off.
    const float remaining =
        _grenadeActivateAfter - (static_cast<float>(Engine::Time::SinceStart()) - _timeWhenBoomTimerCalled);
    auto* view = hero.GetComponent<NetworkView>();
    if (!(remaining > 0) || !view) return;
    // The call goes to all because the hero may belong to another player; the receiver picks out
    // its own by the view id.
    networkView->Send(FearCall, Net::RpcTarget::All, view->ViewId(), remaining);
}

void AutoAimExplosion::OnFearRpc(std::int32_t viewId, float seconds) {
    NetworkView* view = Net::Network::Get().FindView(viewId);
    // Only the client that owns the hero's view applies the fear, so the effect is started once.
    auto* target = view && view->IsMine() ? view->GetComponent<FearTarget>() : nullptr;
    // The received time is capped by this copy's own fuse: 9 s sent with a fuse of 3 s gives 3.
    const float remaining = std::min(seconds, _grenadeActivateAfter);
    if (!target || !(remaining > 0)) return;
    target->Frighten(FEAR_EFFECT, remaining);
}

void MolotovGrenade::BoomForAll() {
    const Vector3 p = transform()->Position();
    // Four rays start one unit to each side and one unit above the blast. With a length of 10 they
    // reach ground up to 9 units below it, and a side without ground gets no fire. Each copy takes
    // the spots from its own pool, so nothing is sent.
    for (const Vector3& offset :
         {Engine::Vec::Right(), Engine::Vec::Forward(), Engine::Vec::Back(), Engine::Vec::Left()}) {
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(p + offset + Vector3(0, 1, 0), Engine::Vec::Down(), hit, 10,
                                     Engine::LayerMask::OfLayer(12)))
            Foundation::LocalObjectPool::GetObjectFromPool(
                "FireSpot", hit.point, Engine::Quat::FromToRotation(Engine::Vec::Up(), hit.normal), 0);
    }
}

void HotDogExplosion::MineBoom() {
    const Weapon& weapon = WeaponsStaticLib::GetWeapon(_weaponID, _weaponLevel);
    const Vector3 base = transform()->Position() + Vector3(0, 0.3f, 0);
    for (int i = 0; i < CHILDREN; ++i) {
        // The directions split the full turn evenly around the vertical axis, starting at the
        // grenade's forward; four children would leave at 0, 90, 180 and 270 degrees. Multiplying
        // by the float first keeps the division from being a whole-number one.
        const Vector3 d =
            Engine::Quat::AngleAxis(static_cast<float>(i) * 360.0f / CHILDREN, Engine::Vec::Up()) *
            transform()->Forward();
        // The children inherit the parent's team data, explosion and throw strengths, while force,
        // radius, damage and fuse are read afresh from the weapon at the same level.
        Net::ValueArray payload =
            GetGrenadeData(weapon, teamData, d, false, ExplosionTemplate(), _throwUp, _throwForward);
        if (networkView->IsRoomObject())
            Net::Network::Get().InstantiateSceneObject(CHILD_TEMPLATE,
                                                       base + d * Engine::Random::RangeFloat(0.3f, 0.5f),
                                                       Engine::Quat::Identity(), 0, payload);
        else
            Net::Network::Get().Instantiate(CHILD_TEMPLATE, base + d * 0.2f, Engine::Quat::Identity(), 0,
                                            payload);
    }
}

void HotDogExplosionChilds::OnCreated() {
    // The base OnCreated is not called: the colliders work at once instead of after TimeThrow, and
    // no flight sound plays.
    EnableColliders(true);
    if (_grenadeActivateType == GrenadeActivateTypes::Timer ||
        _grenadeActivateType == GrenadeActivateTypes::ContactToHeroOrTimer)
        StartTimer();
    if (!IsOwner()) Explode = true;
    if (_throwDirection && LocalRB) {
        // The forward throw is cut to a fifth and the upward one varies: strengths of 10 and 4
        // give 2 along the direction and between 3.6 and 6 upwards.
        LocalRB->AddForce(*_throwDirection * _throwForward * 0.2f +
                              Engine::Vec::Up() * _throwUp * Engine::Random::RangeFloat(0.9f, 1.5f),
                          Engine::ForceMode::Impulse);
        Spin(Vector3(Engine::Random::RangeInt(-150, 150), Engine::Random::RangeInt(-150, 150),
                     Engine::Random::RangeInt(-150, 150)));
    }
}

}  // namespace Quornix::Heroes
