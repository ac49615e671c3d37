#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/WeaponDamageSubscription.h"
#include "effects/core/ComponentBoundProperty.h"
#include "effects/throwers/CoverSphere.h"
#include "effects/throwers/ThrowTargets.h"
#include "effects/throwers/ThrownEffects.h"
#include "heroes/weapons/WeaponSystem.h"

namespace Quornix::Effects {

// Leaves a zone where the bearer's weapon hits (at most one a frame, at the first object damaged) and
// hands its throwable to the heroes that walk in and pass the team rule, up to a number of equal copies.
// The zones go with the thrower.
class SphereThrower : public Core::SpecificInitProperty<Heroes::WeaponSystem> {
public:
    // A zone with the thrower's listeners on it, dropped with the zone or the thrower.
    struct Zone {
        Engine::Ref<CoverSphere> sphere;
        Engine::Event<Engine::GameObject*>::Connection entered;
        Engine::Event<Engine::GameObject*>::Connection exited;
    };
    static constexpr ThrowTargetValidator IS_ENEMY = &ThrowTargets::Enemy;
    static constexpr ThrowTargetValidator IS_ALLY = &ThrowTargets::Ally;
    static constexpr std::size_t InitialZones = 2;

    static std::shared_ptr<SphereThrower> CreateForEnemy(std::shared_ptr<Core::ITemporary> throwable,
                                                         int maxCopy, float radius);
    static std::shared_ptr<SphereThrower> CreateForAlly(std::shared_ptr<Core::ITemporary> throwable,
                                                        int maxCopy, float radius);

    SphereThrower(ThrowTargetValidator validator, std::shared_ptr<Core::ITemporary> throwable, int copyCount,
                  float radius);
    ~SphereThrower() override;

    std::shared_ptr<Core::ITemporary> Throwable;
    float Radius = 1;
    // A plain zone unless the effect asks for a networked one.
    std::shared_ptr<CoverSphere::Factory> SphereFactory = std::make_shared<CoverSphere::Factory>();
    // Set when the chain comes from an effect record, so that another client's hero gets it there.
    std::optional<ThrowRecipe> Recipe;

    void Deactivate() override;
    std::shared_ptr<Core::IProperty> Clone() const override;
    std::string ToString() const override;
    // The zones made so far that still exist.
    std::vector<CoverSphere*> Zones() const;
    // Whether a zone was already made in this frame; records this frame.
    bool FrameNotChanged();

    using SpecificInitProperty::Activate;

protected:
    virtual void DeacticvateSphere(Zone& zone);
    virtual void OnNewCoverSphereCreated(Zone& zone);
    virtual std::shared_ptr<SphereThrower> MakeEmpty() const;
    void FirstApply(Heroes::WeaponSystem& weapons, Engine::GameObject*, Engine::GameObject* target,
                    float) override;
    void Reapply(Heroes::WeaponSystem&, Engine::GameObject*, Engine::GameObject*, float) override {}
    void Deactivate(Heroes::WeaponSystem&) override { damage.Unsubscribe(); }
    void OnEnter(Engine::GameObject* object);

    std::vector<Zone> _coverSpheres;
    Heroes::HeroGlobalData _heroData;
    int _copyCount = 1;
    ThrowTargetValidator _validator = IS_ENEMY;

private:
    void OnDamaged(Heroes::DamageHandler* damaged);
    CoverSphere* CreateCoverSphere(Heroes::DamageHandler& damaged);
    void DestroyZones();

    std::int64_t _lastFrame = -1;
    WeaponDamageSubscription damage;
};

// A zone thrower whose effect lasts only while the hero stays: leaving a zone takes one equal effect off.
class SphereThrowerExit final : public SphereThrower {
public:
    static std::shared_ptr<SphereThrowerExit> CreateForEnemy(std::shared_ptr<Core::ITemporary> throwable,
                                                             int maxCopy, float radius);
    static std::shared_ptr<SphereThrowerExit> CreateForAlly(std::shared_ptr<Core::ITemporary> throwable,
                                                            int maxCopy, float radius);
    using SphereThrower::SphereThrower;

protected:
    void OnNewCoverSphereCreated(Zone& zone) override;
    void DeacticvateSphere(Zone& zone) override;
    std::shared_ptr<SphereThrower> MakeEmpty() const override;

private:
    void OnExit(Engine::GameObject* object);
};

}  // namespace Quornix::Effects
