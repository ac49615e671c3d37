#pragma once
// The parts of a hero that the layers above the heroes supply: armour, the action resolver, the ulta,
// the synced animation flags and body pushes, fear, and a prop's reaction to hits. Each is an interface the
// higher component also derives from, found on the hero with GetComponent; a hero without one goes without.
#include <optional>
#include <string>

#include "heroes/HeroGlobalData.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Quornix::Heroes {

// A reference to the component behind an interface: empty once that component is destroyed.
template <class Seam>
class SeamRef {
public:
    SeamRef() = default;
    explicit SeamRef(Seam* seam) { Reset(seam); }
    // The component behind the interface is found once; the reference then watches its life.
    void Reset(Seam* seam = nullptr) {
        auto* component = dynamic_cast<Engine::Component*>(seam);
        target = component ? seam : nullptr;
        life = component ? component->Life().Watch() : Engine::LifeWatch();
    }
    Seam* Get() const { return life.Alive() ? target : nullptr; }
    Seam* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Seam* target = nullptr;
    Engine::LifeWatch life;
};

// Scales incoming damage (the hero's armour).
class DamageReduction {
public:
    virtual ~DamageReduction() = default;
    virtual float ReduceDamage(float damage) const = 0;
};

// Decides when a death that was asked for happens, against the control actions running on the hero.
class DeathResolver {
public:
    virtual ~DeathResolver() = default;
    virtual void ResolveDeath(const HeroGlobalData& source, int weaponId) = 0;
};

// The hero's ulta as its health and regeneration see it.
class HeroUlta {
public:
    virtual ~HeroUlta() = default;
    // True when the ulta starts working, false when it ends.
    Engine::Event<bool> OnUltaWork;
    virtual bool IsUsingNow() const = 0;
};

// The dance and stun animation flags, switched on every client.
class AnimatorFlagSync {
public:
    virtual ~AnimatorFlagSync() = default;
    virtual void SyncSetDance(bool value) = 0;
    virtual void SyncSetStun(bool value) = 0;
};

// Pushes the hero's body; the client that owns the hero applies it.
class BodyPush {
public:
    virtual ~BodyPush() = default;
    virtual void AddForce(const Engine::Vector3& force, Engine::ForceMode mode) = 0;
};

// Frightens the hero this client owns for a while (the sticky grenade's fear).
class FearTarget {
public:
    virtual ~FearTarget() = default;
    virtual void Frighten(const std::string& effectName, float seconds) = 0;
};

// What a hero's weapons and ulta can deal in one hit, by the catalogue at the hero's levels: a peer's hit
// in the hero's name above it is no hit of the game.
class HitReach {
public:
    virtual ~HitReach() = default;
    // None while the hero's equipment is not known here.
    virtual std::optional<float> LargestHit() const = 0;
};

// A map prop's reaction to the hits its damage handler takes.
class ImpactReceiver {
public:
    virtual ~ImpactReceiver() = default;
    virtual void TryApplyImpact(int weaponId, const HeroGlobalData& source) = 0;
};

}  // namespace Quornix::Heroes
