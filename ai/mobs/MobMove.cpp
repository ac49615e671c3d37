/*
 * Moves a creature in three ways that take turns: walking by the navigation agent, being thrown
 * back by an impulse, and sinking after death. A push switches the agent off and hands the body to
 * physics; StopPush later takes the body back from physics once it is on the mesh. Sinking is a
 * target and a flag set by a timed routine, which FixedUpdate follows. A waiting push goes before
 * a step of sinking.
 */
#include "ai/mobs/MobMove.h"

#include <glm/glm.hpp>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/net/Network.h"

namespace Quornix::AI {

void MobMove::Awake() {
    if (!agent) agent.Reset(GetComponent<Engine::NavMeshAgent>());
    if (!_rigidbody) _rigidbody.Reset(GetComponent<Engine::Rigidbody>());
}

void MobMove::Init(float value) {
    if (Engine::NavMeshAgent* a = agent.Get()) a->speed = value;
    SetKinematic(true);
}

void MobMove::SetCanRun(bool isRun) {
    isCanRun = isRun;
    if (Engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(isRun);
}

void MobMove::SetKinematic(bool value) {
    Engine::Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    body->SetIsKinematic(value);
    body->SetUseGravity(!value);
}

// Records the push and leaves the impulse to the next FixedUpdate, so a second push before that
// replaces the first. A return to the mesh still under way is stopped, or it would make the body
// kinematic in the middle of the new push.
void MobMove::PushBack(const Engine::Vector3& direction, float force) {
    if (ReturnToMeshCoroutine) StopCoroutine(ReturnToMeshCoroutine);
    ReturnToMeshCoroutine = {};
    _direction = direction;
    _force = force;
    _needPush = true;
    SetCanRun(false);
    SetKinematic(false);
}

void MobMove::StopPush() {
    if (!ReturnToMeshCoroutine) ReturnToMeshCoroutine = StartCoroutine(ReturnToMesh());
}

// The master waits frame by frame for the agent to stand on the mesh; other clients make the body
// kinematic at once. The agent that PushBack disabled stays off here: walking again takes
// SetCanRun(true).
Engine::Routine MobMove::ReturnToMesh() {
    if (!Net::Network::Client().IsMasterClient()) {
        SetKinematic(true);
        ReturnToMeshCoroutine = {};
        co_return;
    }
    for (;;) {
        const Engine::NavMeshAgent* a = agent.Get();
        if (!a || a->IsOnNavMesh()) break;
        co_await Engine::NextFrame{};
    }
    SetKinematic(true);
    ReturnToMeshCoroutine = {};
}

void MobMove::FixedUpdate() {
    Engine::Rigidbody* body = _rigidbody.Get();
    if (_needPush) {
        _needPush = false;
        if (body) body->AddForce(_direction * _force, Engine::ForceMode::Impulse);
    } else if (_isDeathMove) {
        const Engine::Vector3 at = transform()->Position();
        const Engine::Vector3 to = _dieTarget - at;
        const float step = _dieSpeed * static_cast<float>(Engine::Time::FixedDeltaTime());
        const float left = glm::length(to);
        // The test left <= step ends exactly on the target and keeps a distance of zero out of the
        // division. With speed 0.25 and a fixed step of 0.02 s, one step is 0.005 units.
        const Engine::Vector3 next = left <= step ? _dieTarget : at + to / left * step;
        if (body)
            body->MovePosition(next);
        else
            transform()->SetPosition(next);
    }
}

// Parked in its pool, the body's routines have stopped: a sinking or push cut short must not carry over
// into the next life.
void MobMove::OnDisable() {
    _isDeathMove = false;
    _needPush = false;
    _deathMoveCoroutine = {};
    ReturnToMeshCoroutine = {};
}

void MobMove::StartDeathMoveDown() {
    if (!Net::Network::Client().IsMasterClient()) return;
    if (_deathMoveCoroutine) StopCoroutine(_deathMoveCoroutine);
    _deathMoveCoroutine = StartCoroutine(DeathMoveDown());
}

Engine::Routine MobMove::DeathMoveDown() {
    _dieTarget = transform()->Position() - Engine::Vector3(0, DeathMoveDepth, 0);
    _isDeathMove = true;
    // Time ends the sinking, whether or not the target is reached.
    co_await Engine::WaitForSeconds{DeathMoveTime};
    SetKinematic(false);
    _isDeathMove = false;
}

void MobMove::StopDeathMove() {
    if (!_deathMoveCoroutine) return;
    StopCoroutine(_deathMoveCoroutine);
    _deathMoveCoroutine = {};
    SetKinematic(false);
    _isDeathMove = false;
}

}  // namespace Quornix::AI
