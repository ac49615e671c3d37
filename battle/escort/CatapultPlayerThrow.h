#pragma once
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Lifetime.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Engine {
class Collider;
class Spline;
}  // namespace Quornix::Engine

namespace Quornix::Battle::Escort {

// A trigger that throws a hero along a flight path to a random spot around the path's end. The throw is
// offered on the hero's owner only: the flight's landing is drawn at random, and the other clients'
// copies follow the owner's.
class CatapultPlayerThrow : public Engine::Component {
public:
    static constexpr const char* PlayerTag = "Player";

    Engine::Ref<Engine::Spline> FlyTajectory;
    // The scene's path of that name, taken at the first frame when no path is set.
    std::string trajectoryName;
    float RadiusOfEnd = 5;
    Engine::Vector3 EndOfTajectory{0};

protected:
    // The first frame: the frame loop calls it.
    void Start() override;
    void OnTriggerEnter(Engine::Collider* other) override;
};

}  // namespace Quornix::Battle::Escort
