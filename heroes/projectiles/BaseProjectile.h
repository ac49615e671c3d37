#pragma once
#include <array>
#include <optional>
#include <string>

#include "heroes/HeroGlobalData.h"
#include "platform/engine/physics/OverlapBuffer.h"
#include "heroes/weapons/Interim.h"
#include "heroes/weapons/WeaponAbstractAction.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/physics/Collider.h"
#include "platform/net/PayloadDecl.h"
#include "platform/net/RpcDecl.h"
#include "platform/net/Value.h"

namespace Quornix::Net {
class NetworkView;
}

namespace Quornix::Heroes {

// The instantiation data of a networked projectile: an entry nobody reads (sent as null), the weapon, its
// level, the shooter's id, the direction, the explosion's template and the target's id.
struct ProjectilePayload {
    static constexpr auto Decl = Net::PayloadDecl{"projectile",
                                                  Net::RpcArg<Net::Value>{},
                                                  Net::RpcArg<std::int32_t>{},
                                                  Net::RpcArg<std::int32_t>{},
                                                  Net::RpcArg<std::int32_t>{},
                                                  Net::RpcArg<glm::vec3>{}.Finite(),
                                                  Net::RpcArg<std::string>{},
                                                  Net::RpcArg<std::int32_t>{}};
    int weaponId = 0;
    int weaponLevel = 0;
    int shooterId = 0;
    Engine::Vector3 direction{0};
    std::string explosion;
    int targetId = 0;

    Net::ValueArray ToValues() const;
    // The projectile a view was made with; none, logged once, when its data is not a projectile's.
    static std::optional<ProjectilePayload> Of(const Net::NetworkView& view);
};

// A flying networked object: moves on the shooter's client only and deals damage at its point of contact.
class BaseProjectile : public Engine::Component {
public:
    Net::NetworkView* networkView = nullptr;
    Engine::Collider* m_collider = nullptr;
    DamageApplyerFn DamageApplyer;
    float velocity = 10;
    float maxMovementDistance = 0;

    bool IsOwner() const;
    bool HasPayload() const { return payload.has_value(); }
    const std::optional<ProjectilePayload>& Payload() const { return payload; }
    const HeroGlobalData& TeamData() const { return _teamData; }

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider* other) override;

    virtual void OnCreated();
    virtual void Move();
    virtual void UpdateInternal() {}
    virtual bool IsMaxDistancePassed() const;
    virtual void OnMaxDistancePassed();
    virtual void OnTriggerContact(Engine::Collider* other);
    // Removes the projectile from the network once.
    void RemoveFromNetwork();

    std::optional<ProjectilePayload> payload;
    HeroGlobalData _teamData;
    Engine::Vector3 _movementDirection{0};
    Engine::Vector3 _startPosition{0};
    Weapon weaponData;
    int _weaponID = 0;
    float _damageMax = 0;
    float _damageRadius = 0;
    Engine::LayerMask _damageObjectMask;
    bool removed = false;
};

// Explodes on contact or at the end of its range and damages an area ("ExplosionRPC").
class ExplosionProjectile : public BaseProjectile {
public:
    static constexpr Net::RpcDecl ExplosionCall{"ExplosionRPC", Net::RpcSender::ViewOwnerOrMaster};
    static constexpr std::size_t MAX_TARGETS = 10;
    bool IsExploded() const { return _isExploded; }
    void OnCollisionEnter(const Engine::Collision& collision) override;

protected:
    void OnCreated() override;
    void Update() override;
    void OnTriggerContact(Engine::Collider* other) override;
    void OnMaxDistancePassed() override;
    void Explode();
    virtual void ExplosionInternal();

    std::string _explosionVFX;
    bool _isExploded = false;
    bool _explodedHere = false;
    std::array<Engine::Collider*, MAX_TARGETS> _targets{};
};

// Ball lightning: zaps enemies near its path with electric lines ("ShowSubLineRPC").
class BallLightingProjectile : public ExplosionProjectile {
public:
    // The end of a zap line, drawn by the other copies.
    static constexpr Net::RpcDecl SubLineCall{"ShowSubLineRPC", Net::RpcSender::ViewOwnerOrMaster,
                                              Net::RpcArg<Engine::Vector3>{}.Finite()};
    static constexpr const char* SUB_TARGET_LINE_VFX = "ParticleSystems/Electro/ElectroLine";

protected:
    void OnCreated() override;
    void UpdateInternal() override;

private:
    void Zap();
    void ShowLine(const Engine::Vector3& end);
    float _damagedInterval = 0;
    float _damageSubTargets = 0;
    float _damageSubTargetDistance = 0;
    Engine::OverlapBuffer _inReach;
    float _timePassed = 0;
};

// Ball lightning that homes on its target.
class BallLightningProjectileAutoAim : public ExplosionProjectile {
protected:
    void OnEnable() override;
    void Move() override;

private:
    float _distanceTraveled = 0;
    float _step = 0;
    int _targetId = 0;
};

// A pooled object dropped from its parent: it falls after a moment and goes back to the pool after landing.
class AutoDestroyer : public Engine::Component {
public:
    static constexpr double THROW_DELAY = 0.7;
    static constexpr double POOL_RETURN_DELAY = 2.5;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    Engine::Routine Drop();
    Engine::Routine ReturnLater();
    int TERRAIN_LAYER = -1;
    bool landed = false;
};

}  // namespace Quornix::Heroes
