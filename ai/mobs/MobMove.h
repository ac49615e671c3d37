/*
 * Declares the component that owns a creature's movement state. Callers choose the mode through
 * the public methods, while the private flags and vectors carry each request over to FixedUpdate.
 * The routine handles let a later call stop or replace a movement still under way.
 */
#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Engine {
class NavMeshAgent;
class Rigidbody;
}  // namespace Quornix::Engine

namespace Quornix::AI {

// A creature's walking on the navigation mesh, its push-back by physics and the sinking of its body.
class MobMove : public Engine::Component {
public:
    static constexpr float DeathMoveDepth = 2;
    static constexpr float DeathMoveTime = 2;

    Engine::Ref<Engine::NavMeshAgent> agent;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    // While this is set, StopPush starts no second return to the mesh.
    Engine::RoutineHandle ReturnToMeshCoroutine;
    // Units per second: at 0.25 the body covers about 0.5 units in the 2 s of DeathMoveTime.
    float _dieSpeed = 0.25f;
    // Initial values nothing reads.
    float speed = 4;
    float rotHeroSpeed = 2;

    void Init(float speed);
    void SetCanRun(bool isRun);
    void SetKinematic(bool value);
    void PushBack(const Engine::Vector3& direction, float force);
    void StopPush();
    void StartDeathMoveDown();
    void StopDeathMove();
    bool IsCanRun() const { return isCanRun; }
    bool IsDeathMove() const { return _isDeathMove; }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;
    bool WantsFrameCalls() const override { return true; }

private:
    Engine::Routine ReturnToMesh();
    Engine::Routine DeathMoveDown();

    bool isCanRun = false;
    // Set by PushBack and cleared by the FixedUpdate that applies the impulse, so each push is
    // applied once.
    bool _needPush = false;
    Engine::Vector3 _direction{0};
    float _force = 0;
    Engine::Vector3 _dieTarget{0};
    bool _isDeathMove = false;
    Engine::RoutineHandle _deathMoveCoroutine;
};

}  // namespace Quornix::AI
