#pragma once
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Engine {
class ParticleSystem;
}

namespace Quornix::Heroes {

class Explosion;

enum class PlumeType { None = 0, Spiral = 1, Rectilinear = 2, Arc = 3, ToDirection = 4, SpeedDirection = 5 };

// A shell's trail: plays its particle systems, moves the plume along the flight and, when the shell is
// removed, leaves the plume in the world to fade out for a second.
class ParticleSystemsStarter : public Engine::Component {
public:
    static constexpr float TRAIL_FADE_TIME = 1;

    std::vector<Engine::Ref<Engine::ParticleSystem>> ArrayOfPSystems;
    Engine::Ref<Engine::Transform> ParticlesRoot;
    Heroes::PlumeType PlumeType = Heroes::PlumeType::None;
    bool IsDestroyAfterExplosion = true;
    Engine::Vector3 SpeedDirection{0};

    bool CollisionHappened() const { return _isColHappened; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnDestroy() override;

private:
    void DetachTrail();

    bool _isColHappened = false;
    bool firstFrame = true;
    Engine::Vector3 previous{0};
    Engine::Vector3 startPosition{0};
    Engine::Ref<Explosion> explosion;
    int subscription = -1;
};

}  // namespace Quornix::Heroes
