/*
 * Carries out a bot's single actions: walking to a point, attacking, using the ulta, waiting and
 * following a target. SetStateSettings stores the target and limits and must come before Do, which
 * performs one step and returns Continue, Success or Fail. The moving actions work on an agent
 * passed in from outside and change its stopping distance, turning or speed, so what one leaves
 * behind affects the next. Scene objects are held in Refs and looked up at each step, because they
 * may vanish between steps.
 */
#include "ai/BotActions.h"

#include <cmath>

#include "foundation/util/StaticUtilites.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Quornix::AI {
namespace {

bool AgentWorks(const Engine::NavMeshAgent* agent) {
    return agent && agent->Enabled() && agent->IsOnNavMesh();
}

Engine::Quaternion YawTowards(const Engine::Vector3& direction) {
    // Height is dropped so the actor turns about the vertical axis only and does not tilt towards
    // a higher or lower target.
    const Engine::Vector3 flat{direction.x, 0, direction.z};
    // The limit is a squared length, so it stands for a distance of 0.0001. Below it there is no
    // usable direction to normalise.
    if (Engine::Vec::SqrMagnitude(flat) < 1e-8f) return Engine::Quat::Identity();
    return Engine::Quat::LookRotation(Engine::Vec::Normalized(flat));
}

// Heroes turn through their rigid body; an actor without one turns its transform.
void TurnTo(Engine::Transform& actor, const Engine::Quaternion& target, float fraction) {
    const Engine::Quaternion turned =
        Engine::Quat::Slerp(actor.Rotation(), target, std::clamp(fraction, 0.0f, 1.0f));
    if (auto* body = actor.gameObject()->GetComponent<Engine::Rigidbody>())
        body->MoveRotation(turned);
    else
        actor.SetRotation(turned);
}

void FaceTarget(Engine::Transform& actor, const Engine::Transform& target, float angularSpeed, float slowdown) {
    const Engine::Vector3 direction = target.Position() - actor.Position();
    // With the target straight above or below, the actor keeps its present rotation; going on
    // would turn it towards the identity rotation.
    if (Engine::Vec::SqrMagnitude(Engine::Vector3{direction.x, 0, direction.z}) < 1e-8f) return;
    // The product is a share of the remaining turn, which TurnTo limits to 1. At a frame of 0.02 s
    // and a speed of 120 it is 2.4, so the actor faces the target at once; a slowdown of 5 makes
    // it 0.48, about half the turn per call.
    TurnTo(actor, YawTowards(direction), static_cast<float>(Engine::Time::DeltaTime()) * angularSpeed / slowdown);
}

float SqrDistance(const Engine::Vector3& a, const Engine::Vector3& b) {
    return Engine::Vec::SqrMagnitude(a - b);
}

}  // namespace

void ActionGoToPoint::SetStateSettings(const Engine::Vector3& target, float stoppingDistance,
                                       Engine::NavMeshAgent* agent, float time) {
    _currentTarget = target;
    _stoppingDistance = stoppingDistance;
    _nmAgent.Reset(agent);
    ImplementationTime = time;
    // Without an agent the old _myTransform stays, but Do fails on the missing agent before using
    // it.
    if (agent) {
        agent->stoppingDistance = stoppingDistance;
        _myTransform.Reset(agent->transform());
    }
}

ResultCode ActionGoToPoint::Do() {
    resultCode = ResultCode::Continue;
    auto* agent = _nmAgent.Get();
    auto* me = _myTransform.Get();
    if (!AgentWorks(agent) || !me) return resultCode = ResultCode::Fail;
    agent->SetDestination(_currentTarget);
    const Engine::Vector3 direction = _currentTarget - me->Position();
    const Engine::Quaternion target = YawTowards(direction);
    // Deviations under 5 degrees are left alone.
    if (Engine::Quat::Angle(me->Rotation(), target) >= 5)
        TurnTo(*me, target, static_cast<float>(Engine::Time::DeltaTime()) * agent->angularSpeed);
    // Squared lengths are compared, height included: a stopping distance of 2 succeeds below 4.
    // The comparison is strict, so a stopping distance of 0 never succeeds.
    resultCode = Engine::Vec::SqrMagnitude(direction) < _stoppingDistance * _stoppingDistance ? ResultCode::Success
                                                                                            : ResultCode::Continue;
    return resultCode;
}

void ActionDestroyTarget::SetStateSettings(Engine::Transform* myTransform, Engine::Transform* target,
                                           float radiusAroundTarget, Engine::NavMeshAgent* agent,
                                           float implementationTime) {
    _myTransform.Reset(myTransform);
    _currentTarget.Reset(target);
    _radius = radiusAroundTarget;
    _nmAgent.Reset(agent);
    ImplementationTime = implementationTime;
    // New settings drop the old spot, so the next Do picks another.
    _isSetPath = false;
}

ResultCode ActionDestroyTarget::Do() {
    resultCode = ResultCode::Continue;
    auto* target = _currentTarget.Get();
    auto* me = _myTransform.Get();
    if (!target || !me) return resultCode = ResultCode::Fail;
    if (!_isSetPath) {
        // With a radius of 10 each offset is between 5 and 10, and the two coin tosses choose the
        // quadrant. The spot therefore lies at least about 7.1 from the target, never right on it.
        float x = Engine::Random::RangeFloat(_radius / 2, _radius);
        float z = Engine::Random::RangeFloat(_radius / 2, _radius);
        if (Foundation::StaticUtilites::CoinToss()) x = -x;
        if (Foundation::StaticUtilites::CoinToss()) z = -z;
        auto* agent = _nmAgent.Get();
        // While the agent is off the mesh _isSetPath stays false, so each later step tries again
        // with new random offsets.
        if (agent && agent->IsOnNavMesh()) {
            agent->stoppingDistance = 1;
            agent->SetDestination(target->Position() + Engine::Vector3{x, 0, z});
            // The agent's own turning is switched off so that it does not compete with FaceTarget,
            // which keeps the actor aimed at the target while it walks elsewhere.
            agent->updateRotation = false;
            _isSetPath = true;
        }
    }
    // A target at exactly the radius or beyond ends the attack.
    if (!(SqrDistance(me->Position(), target->Position()) < _radius * _radius))
        return resultCode = ResultCode::Fail;
    FaceTarget(*me, *target, _nmAgent ? _nmAgent->angularSpeed : 120.0f, 1);
    return resultCode;
}

void ActionDestroyTarget::EndState() {
    ActionAbstract::EndState();
    _isSetPath = false;
    // Hands turning back to the agent; without this it would stay off for the actions that follow.
    if (auto* agent = _nmAgent.Get()) agent->updateRotation = true;
}

void ActionUlta::SetStateSettings(Engine::Transform* target, float stoppingDistance, Engine::NavMeshAgent* agent,
                                  BotUlta* ultaController) {
    _currentTarget.Reset(target);
    _stoppingDistance = stoppingDistance;
    _nmAgent.Reset(agent);
    // Kept as a plain pointer that is not owned, so the controller must live as long as this
    // action uses it.
    _ultaController = ultaController;
    ImplementationTime = ultaController ? ultaController->GetDuration() : 0;
    _currentTime = 0;
    if (agent) {
        agent->stoppingDistance = stoppingDistance;
        _myTransform.Reset(agent->transform());
    }
}

ResultCode ActionUlta::Do() {
    resultCode = ResultCode::Continue;
    // A full charge is needed only to start; an ulta already running goes on without one.
    if (!_ultaController || (!_ultaController->IsUsingNow() && !_ultaController->IsCanUsed()))
        return resultCode = ResultCode::Fail;
    if (!_ultaController->IsUsingNow()) _ultaController->StartUltaAnimation();
    auto* target = _currentTarget.Get();
    auto* agent = _nmAgent.Get();
    if (target && _myTransform) FaceTarget(*_myTransform, *target, agent ? agent->angularSpeed : 120.0f, 5);
    // Running out of time gives Fail; Success is returned only when the target is gone.
    if (_currentTime > ImplementationTime) return resultCode = ResultCode::Fail;
    // Each call counts as 0.1 however much time has passed, so a duration of 3 lasts about 30
    // calls.
    _currentTime += 0.1f;
    if (!target) return resultCode = ResultCode::Success;
    if (!AgentWorks(agent)) return resultCode = ResultCode::Fail;
    agent->SetDestination(target->Position());
    return resultCode;
}

void ActionWait::SetStateSettings(Engine::Transform* myTransform, float implementationTime) {
    _myTransform.Reset(myTransform);
    ImplementationTime = implementationTime;
    _halfTime = implementationTime * 0.5f;
}

ResultCode ActionWait::Do() {
    resultCode = ResultCode::Continue;
    // Each call turns by a random angle of up to 0.5 degrees, and the second half mirrors the
    // first, so the actor ends roughly at its starting heading.
    const float angle = _curentWaitTime < _halfTime ? Engine::Random::RangeFloat(0, ROTATE_DEGREE)
                                                    : Engine::Random::RangeFloat(-ROTATE_DEGREE, 0);
    if (auto* me = _myTransform.Get()) me->Rotate(Engine::Vec::Up(), angle);
    _curentWaitTime += static_cast<float>(Engine::Time::FixedDeltaTime());
    // The wait never reports its own end, so the caller has to stop it.
    return resultCode;
}

void ActionWait::EndState() {
    ActionAbstract::EndState();
    // SetStateSettings does not reset the counter, so without this a reused action would start its
    // next wait partway through.
    _curentWaitTime = 0;
}

void ActionGoToTarget::SetStateSettings(Engine::Transform* target, float stoppingDistance,
                                        Engine::NavMeshAgent* agent, float time, float speedMultiplier) {
    _currentTarget.Reset(target);
    // The strict comparison in Do could never meet a distance of 0, and -2 would act as 2 once
    // squared.
    _stoppingDistance = stoppingDistance <= 0 ? 0.1f : stoppingDistance;
    _nmAgent.Reset(agent);
    ImplementationTime = time;
    // A multiplier of 0 would make the speed impossible to restore.
    _speedUp = speedMultiplier > 0 ? speedMultiplier : 1;
    if (agent) {
        agent->stoppingDistance = _stoppingDistance;
        // This changes the agent itself, and Do divides by the same factor when it finishes: 3.5
        // times 2 gives 7, then 3.5 again. After Success or Fail, Do needs new settings before
        // another call, as it would divide once more.
        agent->speed *= _speedUp;
    }
}

ResultCode ActionGoToTarget::Do() {
    resultCode = ResultCode::Continue;
    auto* agent = _nmAgent.Get();
    auto* target = _currentTarget.Get();
    if (AgentWorks(agent) && target) {
        agent->SetDestination(target->Position());
        agent->SetIsStopped(false);
        if (SqrDistance(agent->transform()->Position(), target->Position()) < _stoppingDistance * _stoppingDistance) {
            agent->speed /= _speedUp;
            resultCode = ResultCode::Success;
        }
        return resultCode;
    }
    // A lost target or an unusable agent also ends the action, so the speed is restored on this
    // path too.
    if (agent) agent->speed /= _speedUp;
    return resultCode = ResultCode::Fail;
}

}  // namespace Quornix::AI
