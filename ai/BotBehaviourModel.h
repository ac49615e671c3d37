#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/navigation/NavMeshAgent.h"

namespace Quornix::AI {

// How an action ended; Continue at the time limit means it ran out of time.
enum class ResultCode { Success = 0, Fail = 1, Continue = 2 };

// One timed step of an actor: Do runs about ten times a second until it answers other than Continue or
// the time limit passes. Used once: every entry into a node gets a fresh action.
class ActionAbstract {
public:
    ActionAbstract() = default;
    ActionAbstract(const ActionAbstract&) = delete;
    // Takes another's state but keeps its own end event and listeners: how a kept action is made blank.
    ActionAbstract& operator=(const ActionAbstract& other) {
        ImplementationTime = other.ImplementationTime;
        resultCode = other.resultCode;
        _nmAgent = other._nmAgent;
        return *this;
    }
    virtual ~ActionAbstract() = default;
    virtual void SetStateSettings() {}
    virtual ResultCode Do() = 0;
    virtual void EndState() { OnStateEnd.Invoke(resultCode); }

    Engine::Event<ResultCode> OnStateEnd;
    float ImplementationTime = 0;
    ResultCode resultCode = ResultCode::Continue;

protected:
    Engine::Ref<Engine::NavMeshAgent> _nmAgent;
};

// The base of every computer-controlled actor: one current node whose action runs on a tick routine; the
// action's end picks the node's selector, which usually enters the next node.
class BotBehaviourModel : public Engine::Component {
public:
    struct BehaviourNode {
        std::string debugName;
        std::shared_ptr<ActionAbstract> implementationAction;
        std::function<void()> sucessSelector, continueSelector, failSelector;
    };

    static constexpr float TICK_PERIOD = 0.1f;
    float MAX_DISTANCE = 10000;

    virtual void StartBehaviour();
    // Stops the running action without an end: no selector runs.
    virtual void StopBehaviour();
    virtual Engine::Transform* FindFirstTargetPlayerInRadius(float radius, bool aroundMe,
                                                             std::optional<Engine::Vector3> aroundPoint) = 0;
    virtual Engine::Transform* FindClosestTargetPlayer() = 0;

    // Makes the node current and starts its tick routine, whose first step runs inside this call.
    void SetCurrentNode(BehaviourNode& node);
    // Hands the fresh action to the node, listens to its end and makes the node current.
    void Enter(BehaviourNode& node, std::shared_ptr<ActionAbstract> action);
    void EndState(ResultCode result);
    // A blank action of type T for the next node entry: one of the model's own that nothing holds any
    // more (set back to a new one's state), or a new one kept for later entries.
    template <class T>
    std::shared_ptr<T> FreshAction();
    // x and z each between radius/2 and radius away from the point, on a random side.
    static Engine::Vector3 FindRandomPointInRadius(float radius, const Engine::Vector3& point);

    const BehaviourNode* CurrentNode() const { return _currentNode; }
    Engine::NavMeshAgent* Agent() const { return _myAgent.Get(); }
    void SetAgent(Engine::NavMeshAgent* agent) { _myAgent.Reset(agent); }
    float AttackRange() const { return _attackRange; }

protected:
    void Awake() override { _myTransform.Reset(transform()); }
    bool WantsFrameCalls() const override { return false; }

    BehaviourNode* _currentNode = nullptr;
    float _attackRange = 0;
    Engine::Ref<Engine::NavMeshAgent> _myAgent;
    Engine::Ref<Engine::Transform> _myTransform;

private:
    struct KeptAction {
        const void* type;
        std::shared_ptr<ActionAbstract> action;
        Engine::Connection end;  // to the model's EndState while the action is the one listened to
    };
    template <class T>
    static const T& Blank() {
        static const T blank;
        return blank;
    }
    template <class T>
    static const void* TypeTag() {
        static const char tag = 0;
        return &tag;
    }
    // Connects a new kept action's end for good: it reaches EndState only while it is `listened`.
    void Keep(const void* type, std::shared_ptr<ActionAbstract> action);

    static Engine::Routine Tick(Engine::Ref<BotBehaviourModel> self, std::shared_ptr<ActionAbstract> action);

    Engine::RoutineHandle tick;
    std::uint64_t nodeEntries = 0;
    Engine::Connection actionEnd;              // an action not of the model's own keeping
    const ActionAbstract* listened = nullptr;  // the kept action whose end is the model's
    std::vector<KeptAction> kept;
};

template <class T>
std::shared_ptr<T> BotBehaviourModel::FreshAction() {
    const void* type = TypeTag<T>();
    for (KeptAction& k : kept)
        if (k.type == type && k.action.use_count() == 1) {
            static_cast<T&>(*k.action) = Blank<T>();
            return std::static_pointer_cast<T>(k.action);
        }
    auto action = std::make_shared<T>();
    Keep(type, action);
    return action;
}

}  // namespace Quornix::AI
