#pragma once
#include "ai/BotBehaviourModel.h"

namespace Quornix::AI {

// What an actor's brain needs of its hero's ulta.
class BotUlta {
public:
    virtual ~BotUlta() = default;
    // Charged to the full.
    virtual bool IsCanUsed() const = 0;
    virtual bool IsUsingNow() const = 0;
    virtual void StartUltaAnimation() = 0;
    // Seconds the ulta works once started.
    virtual float GetDuration() const = 0;
};

// Walks towards a point until within the stopping distance.
class ActionGoToPoint : public ActionAbstract {
public:
    void SetStateSettings(const Engine::Vector3& target, float stoppingDistance, Engine::NavMeshAgent* agent,
                          float time);
    ResultCode Do() override;

private:
    Engine::Vector3 _currentTarget{0};
    float _stoppingDistance = 0;
    Engine::Ref<Engine::Transform> _myTransform;
};

// Holds a random spot near the target and faces it while the hero's own weapon shoots; never succeeds.
class ActionDestroyTarget : public ActionAbstract {
public:
    void SetStateSettings(Engine::Transform* myTransform, Engine::Transform* target, float radiusAroundTarget,
                          Engine::NavMeshAgent* agent, float implementationTime);
    ResultCode Do() override;
    void EndState() override;

private:
    Engine::Ref<Engine::Transform> _currentTarget;
    Engine::Ref<Engine::Transform> _myTransform;
    float _radius = 0;
    bool _isSetPath = false;
};

// Starts the charged ulta and follows the target for the ulta's duration.
class ActionUlta : public ActionAbstract {
public:
    void SetStateSettings(Engine::Transform* target, float stoppingDistance, Engine::NavMeshAgent* agent,
                          BotUlta* ultaController);
    ResultCode Do() override;

private:
    Engine::Ref<Engine::Transform> _currentTarget;
    float _currentTime = 0;
    float _stoppingDistance = 0;
    BotUlta* _ultaController = nullptr;
    Engine::Ref<Engine::Transform> _myTransform;
};

// Stands and looks around: one way for the first half of the wait, back the other way after.
class ActionWait : public ActionAbstract {
public:
    static constexpr float ROTATE_DEGREE = 0.5f;
    void SetStateSettings(Engine::Transform* myTransform, float implementationTime);
    ResultCode Do() override;
    void EndState() override;
    float WaitCounter() const { return _curentWaitTime; }

private:
    Engine::Ref<Engine::Transform> _myTransform;
    float _halfTime = 0;
    float _curentWaitTime = 0;
};

// Follows a moving target until within the stopping distance, at the agent's speed times a multiplier.
class ActionGoToTarget : public ActionAbstract {
public:
    void SetStateSettings(Engine::Transform* target, float stoppingDistance, Engine::NavMeshAgent* agent,
                          float time, float speedMultiplier);
    ResultCode Do() override;

private:
    Engine::Ref<Engine::Transform> _currentTarget;
    float _stoppingDistance = 0;
    float _speedUp = 1;
};

}  // namespace Quornix::AI
