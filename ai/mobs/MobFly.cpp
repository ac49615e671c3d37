/*
 * Moves a creature in a straight line to a target and runs an action when the flight ends. Update
 * advances the body each frame while CheckMovement watches for a standstill; both finish through
 * EndFly, which resets the flight state before running the stored action.
 */
#include "ai/mobs/MobFly.h"

#include <glm/glm.hpp>

#include "ai/mobs/MobAudio.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Quornix::AI {

void MobFly::Awake() {
    if (!mobAudio) mobAudio.Reset(GetComponent<MobAudio>());
    if (!_rigidbody) _rigidbody.Reset(GetComponent<Engine::Rigidbody>());
}

// A call during a flight redirects it: the former end action is replaced without being run.
void MobFly::StartFlyToTarget(const Engine::Vector3& target, std::function<void()> endFlyAction) {
    if (_checkMovementCoroutine) StopCoroutine(_checkMovementCoroutine);
    _checkMovementCoroutine = StartCoroutine(CheckMovement());
    if (MobAudio* audio = mobAudio.Get()) audio->StartFly();
    _target = target;
    _endFlyAction = std::move(endFlyAction);
    _isFly = true;
}

void MobFly::Update() {
    if (!_isFly) return;
    const Engine::Vector3 at = transform()->Position();
    const Engine::Vector3 to = _target - at;
    const float left = glm::length(to);
    const float step = _speed * static_cast<float>(Engine::Time::DeltaTime());
    // A step that would overshoot lands exactly on the target, which also keeps a zero distance
    // out of the division.
    const Engine::Vector3 next = left <= step ? _target : at + to / left * step;
    // The body is kinematic in flight: the transform is its place.
    transform()->SetPosition(next);
    if (Engine::Rigidbody* body = _rigidbody.Get()) body->MovePosition(next);
    if (glm::length(_target - next) < ArriveDistance) EndFly();
}

Engine::Routine MobFly::CheckMovement() {
    for (;;) {
        const Engine::Vector3 before = transform()->Position();
        co_await Engine::WaitForSeconds{StuckCheckPeriod};
        // At 0.1 per 0.4 s, a net speed below 0.25 units a second counts as stuck.
        if (glm::length(transform()->Position() - before) < ArriveDistance) {
            // Dropping the handle first keeps EndFly from stopping the routine that is calling it.
            _checkMovementCoroutine = {};
            EndFly();
            co_return;
        }
    }
}

void MobFly::EndFly() {
    if (_checkMovementCoroutine) StopCoroutine(_checkMovementCoroutine);
    _checkMovementCoroutine = {};
    if (MobAudio* audio = mobAudio.Get()) audio->StopPlay();
    _isFly = false;
    // Once: the action may start the next flight.
    std::function<void()> action = std::move(_endFlyAction);
    // Must precede the call, or it would erase the action of a flight started there.
    _endFlyAction = nullptr;
    if (action) action();
}

}  // namespace Quornix::AI
