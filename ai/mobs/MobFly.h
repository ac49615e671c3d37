#pragma once
#include <functional>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Engine {
class Rigidbody;
}

namespace Quornix::AI {

class MobAudio;

// The straight flight from the sky point to the landing point, on the client that started it (the
// master); a creature that stands still for 0.4 s ends its flight where it is.
class MobFly : public Engine::Component {
public:
    static constexpr float ArriveDistance = 0.1f;
    static constexpr float StuckCheckPeriod = 0.4f;

    float _speed = 8;
    Engine::Ref<MobAudio> mobAudio;
    Engine::Ref<Engine::Rigidbody> _rigidbody;

    void StartFlyToTarget(const Engine::Vector3& target, std::function<void()> endFlyAction);
    void EndFly();
    bool IsFly() const { return _isFly; }

protected:
    void Awake() override;
    void Update() override;
    bool WantsFrameCalls() const override { return true; }

private:
    Engine::Routine CheckMovement();

    bool _isFly = false;
    Engine::Vector3 _target{0};
    std::function<void()> _endFlyAction;
    Engine::RoutineHandle _checkMovementCoroutine;
};

}  // namespace Quornix::AI
