#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Lifetime.h"

namespace Quornix::Engine {
class Collider;
}
namespace Quornix::Heroes {
struct HeroGlobalData;
}
namespace Quornix::Effects::Core {
class ITemporary;
}

namespace Quornix::Battle {

class InteractiveObjectRuler;

// An exploding barrel's blast: when it becomes active it hurts and burns or poisons whatever stands near
// it, harder the nearer. The hits and effects reach every client through the damage and effect calls, so
// one client sends them: the master client (or the only client outside a room). Every client hears it.
class BittableExplosionModule : public Engine::Component {
public:
    enum class ExplosionType { Fire = 0, Poison = 1 };
    static constexpr float MAX_HEALTH_PERCENT = 70;
    static constexpr std::size_t MaxTargets = 10;
    static constexpr const char* FireName = "взрыв бочки";
    static constexpr const char* PoisonName = "отравление бочки";
    // Layer 15 ("GroundStamp") only.
    static constexpr std::uint32_t GroundStampMask = 0x8000;

    BittableExplosionModule();

    ExplosionType curseOnExplosion = ExplosionType::Fire;
    float DamageRadius = 6;
    Engine::Ref<InteractiveObjectRuler> LocalDispatcher;
    int WeaponID = 0;

    // Whether this client sends the blast's hits.
    static bool SendsHits();
    const std::shared_ptr<Effects::Core::ITemporary>& FireEffect() const { return _temporaryFire; }
    const std::shared_ptr<Effects::Core::ITemporary>& PoisonEffect() const { return _temporaryPoison; }

protected:
    void OnEnable() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void Explode();
    void HitCreature(Engine::Collider& collider, float k, const Heroes::HeroGlobalData& source);
    // The ground under the blast, when it is a stampable piece, takes the first stamp once per target.
    void StampGround();

    std::array<Engine::Collider*, MaxTargets> _colliders{};
    std::shared_ptr<Effects::Core::ITemporary> _temporaryFire;
    std::shared_ptr<Effects::Core::ITemporary> _temporaryPoison;
};

}  // namespace Quornix::Battle
