#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Lifetime.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Engine {
class Spline;
}

namespace Quornix::Heroes {

class PlayerLogicRoot;

// A hero's flight along a catapult's path. Off until a flight starts; it turns itself off on landing.
// The hero lands farther out from the path's end than it stood from the path's start, by a random
// amount that keeps it inside the landing area.
class CatapultSplineMovement : public Engine::Component {
public:
    static constexpr float StartHeight = 0.05f;
    static constexpr float LeastSpread = 0.1f;
    // Half-way along the path the hero flies at 70 per cent of its speed.
    static constexpr float MidSlowdown = 0.3f;

    void EnableSplineMovement(float radiusOfEnd, Engine::Spline* spline);
    bool InFlight() const { return Enabled() && _movementSpline; }

    float speed = 1;
    float splineCurrentFactor = 0;
    const Engine::Vector3& Offset() const { return _offset; }
    const Engine::Vector3& MaxOffset() const { return _maxOffset; }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<PlayerLogicRoot> _logicRoot;
    Engine::Ref<Engine::Spline> _movementSpline;
    Engine::Vector3 _offset{0};
    Engine::Vector3 _maxOffset{0};
};

}  // namespace Quornix::Heroes
