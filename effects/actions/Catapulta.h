#pragma once
#include "effects/actions/ConflictableAction.h"
#include "platform/engine/core/Lifetime.h"

namespace Quornix::Engine {
class Spline;
}
namespace Quornix::Heroes {
class CatapultSplineMovement;
class WeaponSystem;
}  // namespace Quornix::Heroes

namespace Quornix::Effects::ActionResolver {

// A catapult's throw along a flight path. A flight is never interrupted: newcomers wait for the landing.
class Catapulta final : public ConflictableAction {
public:
    static constexpr int PRIORITY = 200;

    Catapulta(Engine::Spline* trajectory, float radiusOfEnd);

    // Without the flight component the hero is not thrown and the action is over at once.
    bool IsFinished() const override;
    void Enable(Engine::GameObject& hero) override;
    void Disable() override {}
    void Update() override;
    std::shared_ptr<ConflictableAction> Clone() const override;

private:
    Engine::Ref<Engine::Spline> _trajectory;
    float _radiusOfEnd;
    Engine::Ref<Heroes::CatapultSplineMovement> _splineMovement;
    Engine::Ref<Heroes::WeaponSystem> _weaponSystem;
    bool weaponShown = false;
};

}  // namespace Quornix::Effects::ActionResolver
