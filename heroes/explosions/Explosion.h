#pragma once
#include <array>
#include <optional>
#include <string>

#include "foundation/audio/AudioClipNames.h"
#include "heroes/HeroGlobalData.h"
#include "heroes/weapons/Interim.h"
#include "heroes/weapons/WeaponAbstractAction.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/net/PayloadDecl.h"
#include "platform/net/RpcDecl.h"
#include "platform/net/Value.h"

namespace Quornix::Net {
class NetworkView;
struct MessageInfo;
}  // namespace Quornix::Net

namespace Quornix::Heroes {

// The instantiation data of a thrown grenade or launcher shell: how it goes off, its force, radius, damage
// and delay, the thrower's identity, the weapon, the throw's direction, the thrower's view, whether it
// aims itself, the weapon level, the throw's forward and upward forces and the explosion's template.
struct GrenadePayload {
    // Contact, timer, contact with a hero or timer, or none.
    static bool IsActivateType(const std::uint8_t& t) { return t == 0 || t == 1 || t == 2 || t == 255; }
    static constexpr auto Activation =
        Net::RpcArg<std::uint8_t>{}.Known(&IsActivateType, "unknown activation");
    static constexpr auto Amount = Net::RpcArg<float>{}.Finite();
    static constexpr auto Number = Net::RpcArg<std::int32_t>{};
    static constexpr auto Thrower = Net::RpcArg<HeroGlobalData>{};
    static constexpr auto Direction = Net::RpcArg<std::optional<glm::vec3>>{}.Finite();
    static constexpr auto Decl = Net::PayloadDecl{"grenade",
                                                  Activation,
                                                  Amount,
                                                  Amount,
                                                  Amount,
                                                  Amount,
                                                  Thrower,
                                                  Number,
                                                  Direction,
                                                  Number,
                                                  Net::RpcArg<bool>{},
                                                  Number,
                                                  Amount,
                                                  Amount,
                                                  Net::RpcArg<std::string>{}};
};

// Where the grenade payload's entries travel, in its declaration's order; readers take them through the
// declaration. The arena boss's rockets carry the first thirteen, with the integer -1 at AutoAim.
struct ExplosionInstantinationData {
    static constexpr int ActivateType = 0;
    static constexpr int ExplosionForce = 1;
    static constexpr int DamageRadius = 2;
    static constexpr int DamageMax = 3;
    static constexpr int ExplosionDelay = 4;
    static constexpr int TeamData = 5;
    static constexpr int WeaponID = 6;
    static constexpr int ThrowDirection = 7;
    static constexpr int ThrowerID = 8;
    static constexpr int AutoAim = 9;
    static constexpr int WeaponLevel = 10;
    static constexpr int ThrowForwardForce = 11;
    static constexpr int ThrowUpForce = 12;
    static constexpr int Explosion = 13;
    static constexpr std::size_t Size = 14;
    static constexpr std::size_t BossRocketSize = 13;
    static constexpr std::int32_t NoAutoAim = -1;
};
static_assert(decltype(GrenadePayload::Decl.fields)::Count == ExplosionInstantinationData::Size);

// The arena boss's rockets: the grenade's first thirteen entries, with the integer -1 in place of the
// auto-aim flag and no explosion template (the rocket's own stays).
struct BossRocketPayload {
    static constexpr std::int32_t NoAutoAim = ExplosionInstantinationData::NoAutoAim;
    static bool IsNoAutoAim(const std::int32_t& v) { return v == NoAutoAim; }
    static constexpr auto Decl =
        Net::PayloadDecl{"boss rocket",
                         GrenadePayload::Activation,
                         GrenadePayload::Amount,
                         GrenadePayload::Amount,
                         GrenadePayload::Amount,
                         GrenadePayload::Amount,
                         GrenadePayload::Thrower,
                         GrenadePayload::Number,
                         GrenadePayload::Direction,
                         GrenadePayload::Number,
                         Net::RpcArg<std::int32_t>{}.Known(&IsNoAutoAim, "is not -1"),
                         GrenadePayload::Number,
                         GrenadePayload::Amount,
                         GrenadePayload::Amount};
    static constexpr std::size_t Size = decltype(Decl.fields)::Count;
    static_assert(Size == ExplosionInstantinationData::BossRocketSize);
};

// A thrown grenade or launcher shell: goes off by contact, by a timer or by contact with a hero; one
// "BoomRemoteRPC" then runs the explosion on every copy, and the owner's copy pushes, damages and marks.
class Explosion : public Engine::Component {
public:
    static constexpr std::size_t MAX_TARGETS = 10;
    // Where it went off; only the owner (the master for room objects) decides.
    static constexpr Net::RpcDecl BoomCall{"BoomRemoteRPC", Net::RpcSender::ViewOwnerOrMaster,
                                           Net::RpcArg<Engine::Vector3>{}.Finite()};
    // Radians per second: the usual rigid-body spin limit.
    static constexpr float MAX_SPIN = 7;
    static constexpr float GROUND_RAY_LIFT = 0.5f;

    static Net::ValueArray GetGrenadeData(const Weapon& weapon, const HeroGlobalData& thrower,
                                          const Engine::Vector3& throwDirection, bool autoAim,
                                          const std::string& explosion, float throwUp, float throwForward);
    // The same over `out`, a thrower's kept array: its texts and the thrower's record keep their room.
    static void WriteGrenadeData(Net::ValueArray& out, const Weapon& weapon, const HeroGlobalData& thrower,
                                 const Engine::Vector3& throwDirection, bool autoAim,
                                 const std::string& explosion, float throwUp, float throwForward);
    // False (and one logged line) when the array is neither a grenade payload nor a boss rocket's.
    bool SetGrenadeData(const Net::ValueArray& data);

    Engine::Ref<Engine::AudioSource> DuringAudioSource;
    Net::NetworkView* networkView = nullptr;
    bool ReadyToExplode = true;
    bool Explode = false;
    Engine::Ref<Engine::Rigidbody> LocalRB;
    Engine::Event<> ExplosionGODestroyEvent;
    float TimeThrow = 0.1f;
    DamageApplyerFn DamageApplyer;
    std::string ExplosionPath;
    Engine::Ref<Engine::Transform> target;
    float _timeWhenBoomTimerCalled = 0;
    AudioSystem::AudioClipNames WeaponAudioClips;
    bool hasWeaponAudioClips = false;

    void BoomRemote(const Engine::Vector3& position);
    bool IsOwner() const;
    bool HasPayload() const { return hasPayload; }
    GrenadeActivateTypes ActivateType() const { return _grenadeActivateType; }
    float DamageRadius() const { return _grenadeDamageRadius; }
    float DamageMax() const { return _grenadeDamageMax; }
    const HeroGlobalData& TeamData() const { return teamData; }
    int ThrowerViewID() const { return _throwerViewID; }
    void SetWeaponAudioClips(const AudioSystem::AudioClipNames& clips) {
        WeaponAudioClips = clips;
        hasWeaponAudioClips = true;
    }

protected:
    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

    virtual void OnCreated();
    virtual void PlayDuringAudio();
    virtual void OnSolidContact(const Engine::Collision& collision);
    virtual void PlayExplosionSound(const Engine::Vector3& position);
    virtual void BoomInternal();
    virtual void MineBoom() {}
    virtual void BoomForAll() {}

    void StartTimer();
    // The throw's spin, kept within MAX_SPIN.
    void Spin(const Engine::Vector3& torque);
    void RegisterCalls();
    void EnableColliders(bool enabled);
    Engine::Routine Timer();
    Engine::Routine EnableColliderLater();
    void OnBoomRemote(const Engine::Vector3& position);
    // `fromView`: the data is the view's own, which it keeps as long as the grenade lives.
    bool TakeGrenadeData(const Net::ValueArray& data, bool fromView);
    // The explosion's template: the payload's, else the template's own.
    const std::string& ExplosionTemplate() const;

    GrenadeActivateTypes _grenadeActivateType = GrenadeActivateTypes::None;
    float _grenadeExplosionForce = 0;
    float _grenadeDamageRadius = 0;
    float _grenadeDamageMax = 33;
    float _grenadeActivateAfter = 1;
    int _weaponID = 0;
    int _weaponLevel = 0;
    std::optional<Engine::Vector3> _throwDirection;
    int _throwerViewID = 0;
    bool isAutoAim = false;
    float _throwForward = 0;
    float _throwUp = 0;
    HeroGlobalData teamData;
    std::array<Engine::Collider*, MAX_TARGETS> _colliders{};
    bool hasPayload = false;
    // The payload's explosion text is read from the view's data: only the owner's copy shows it, so the
    // others make no copy of it.
    bool explosionInView = false;
    bool created = false;
    bool removed = false;
    Engine::RoutineHandle timerRoutine;
    Engine::RoutineHandle colliderRoutine;
};

// Sticks to an enemy hero, frightens it and goes off by its timer behind the hero's back.
class AutoAimExplosion : public Explosion {
public:
    // The fear for the rest of the fuse, sent to the client that owns the hero (its hero copy is the one
    // that moves): (hero view id, seconds).
    static constexpr Net::RpcDecl FearCall{"StickFearRPC", Net::RpcSender::ViewOwner,
                                           Net::RpcArg<std::int32_t>{}, Net::RpcArg<float>{}.Finite()};
    static constexpr const char* FEAR_EFFECT = "fear";

    float _offset = 0.5f;
    bool IsStuck() const { return _isSnap; }

protected:
    void OnCreated() override;
    void OnSolidContact(const Engine::Collision& collision) override;
    void Update() override;

private:
    void Frighten(Engine::GameObject& hero);
    void OnFearRpc(std::int32_t viewId, float seconds);

    bool _isReferenceSet = false;
    bool _isSnap = false;
    Engine::Ref<Engine::Transform> _bodyPoint;
};

// Leaves four fire spots on the walkable ground around the explosion.
class MolotovGrenade : public Explosion {
protected:
    void BoomForAll() override;
};

// Bursts into five child grenades.
class HotDogExplosion : public Explosion {
public:
    static constexpr const char* CHILD_TEMPLATE = "Weapons/hotdog_grenade_childs";
    static constexpr int CHILDREN = 5;

protected:
    void MineBoom() override;
};

class HotDogExplosionChilds : public Explosion {
protected:
    void OnCreated() override;
};

class GasGrenade : public Explosion {};
class GeneralGrenade : public Explosion {};

}  // namespace Quornix::Heroes
