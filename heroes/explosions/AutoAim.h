#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Engine {
class Rigidbody;
}

namespace Quornix::Heroes {

class Explosion;

// Steers a missile: towards its target when it has one, otherwise straight on until its self-destroy
// timer ends and it goes off where it is.
class AutoAim : public Engine::Component {
public:
    static constexpr float SPEED = 7;
    static constexpr float TURN_RATE = 10;

    Engine::Ref<Engine::Transform> TargetTransform;
    float SelfDestroyTimer = 5;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    Engine::Ref<Engine::Rigidbody> body;
    Engine::Ref<Explosion> explosion;
    Engine::Vector3 position{0};
    Engine::Quaternion rotation = Engine::Quat::Identity();
};

}  // namespace Quornix::Heroes
