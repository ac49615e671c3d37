/*
 * Runs a bot as a chain of nodes, each with a timed action. Enter ties the action's end to
 * EndState and starts Tick; Tick polls the action and ends it at a result or at the time limit;
 * EndState then calls the node's selector, which may enter the next node. That entry happens
 * inside the old routine's last step, so the current node, the listened action and the routine
 * handle can change under a method that is still running.
 */
#include "ai/BotBehaviourModel.h"

#include <algorithm>

#include "foundation/util/StaticUtilites.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Time.h"

namespace Quornix::AI {

void BotBehaviourModel::StartBehaviour() {
    if (auto* agent = _myAgent.Get()) agent->SetEnabled(true);
}

void BotBehaviourModel::StopBehaviour() {
    if (auto* agent = _myAgent.Get()) agent->SetEnabled(false);
    actionEnd.Disconnect();
    listened = nullptr;
    if (tick) StopCoroutine(tick);
    tick = {};
}

void BotBehaviourModel::SetCurrentNode(BehaviourNode& node) {
    _currentNode = &node;
    const auto entry = ++nodeEntries;
    auto handle = StartCoroutine(Tick(Engine::Ref<BotBehaviourModel>(this), node.implementationAction));
    // An action that ended inside its first step may have entered the next node already: that node's
    // routine is the one to keep.
    if (entry == nodeEntries) tick = handle;
}

void BotBehaviourModel::Keep(const void* type, std::shared_ptr<ActionAbstract> action) {
    const ActionAbstract* own = action.get();
    // The lambda holds a bare pointer, used just for comparison: a shared one would keep the use
    // count above 1, and FreshAction would never hand the action out again.
    Engine::Connection end = action->OnStateEnd.Connect([this, own](ResultCode result) {
        if (listened == own) EndState(result);
    });
    kept.push_back({type, std::move(action), std::move(end)});
}

void BotBehaviourModel::Enter(BehaviourNode& node, std::shared_ptr<ActionAbstract> action) {
    const bool own =
        std::any_of(kept.begin(), kept.end(), [&](const KeptAction& k) { return k.action == action; });
    if (own)
        actionEnd.Disconnect();
    else
        actionEnd = action->OnStateEnd.Connect([this](ResultCode result) { EndState(result); });
    listened = own ? action.get() : nullptr;
    node.implementationAction = std::move(action);
    SetCurrentNode(node);
}

void BotBehaviourModel::EndState(ResultCode result) {
    // Cut before the selector runs: the selector may connect the next action's end, which a later
    // Disconnect would drop.
    actionEnd.Disconnect();
    listened = nullptr;
    if (!_currentNode) return;
    // Copied: the selector may enter this very node again and replace what it holds.
    std::function<void()> selector;
    switch (result) {
        case ResultCode::Success:
            selector = _currentNode->sucessSelector;
            break;
        case ResultCode::Fail:
            selector = _currentNode->failSelector;
            break;
        case ResultCode::Continue:
            selector = _currentNode->continueSelector;
            break;
    }
    if (selector) selector();
}

Engine::Vector3 BotBehaviourModel::FindRandomPointInRadius(float radius, const Engine::Vector3& point) {
    // With both axes at least half the radius, the distance is about 0.71 to 1.41 times the
    // radius: for 10, between 7.1 and 14.1.
    float x = Engine::Random::RangeFloat(radius / 2, radius);
    float z = Engine::Random::RangeFloat(radius / 2, radius);
    if (Foundation::StaticUtilites::CoinToss()) x = -x;
    if (Foundation::StaticUtilites::CoinToss()) z = -z;
    return point + Engine::Vector3{x, 0, z};
}

Engine::Routine BotBehaviourModel::Tick(Engine::Ref<BotBehaviourModel> self,
                                        std::shared_ptr<ActionAbstract> action) {
    double tickTime = 0, elapsed = 0;
    ResultCode result = ResultCode::Continue;
    while (self) {
        // A time limit of 0 ends the action before its first Do.
        if (!(action->ImplementationTime > elapsed) || result != ResultCode::Continue) {
            // The action lives through its own end even when the selector replaces it in the node.
            action->EndState();
            co_return;
        }
        const double dt = Engine::Time::DeltaTime();
        elapsed += dt;
        tickTime += dt;
        // The remainder is dropped: with frames of 0.03 s, Do runs on the fourth, at 0.12 s, and
        // counting restarts from 0.
        if (tickTime > TICK_PERIOD) {
            result = action->Do();
            tickTime = 0;
        }
        co_await Engine::NextFrame{};
    }
}

}  // namespace Quornix::AI
