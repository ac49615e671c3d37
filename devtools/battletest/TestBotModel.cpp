/*
 * Brains for the sandbox's bots, built on behaviour nodes whose selectors choose the next action.
 * The base gathers the hero's parts in Awake, applies health and speed after a delay and can kill
 * the hero. The standing brain re-enters one wait action while an enemy exists; the running brain
 * shuttles between its start position and the factory's centre point. The factory calls SetData
 * and then StartBehaviour, which sets the first action going.
 */
#include "devtools/battletest/TestBotModel.h"

#include "ai/BotActions.h"
#include "devtools/battletest/BattleTestController.h"
#include "devtools/battletest/TestBotFactory.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/PlayerDamageHandler.h"
#include "heroes/PlayerLogicRoot.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

namespace Quornix::DevTools {

// ---- base ----

void TestBotModel::Awake() {
    // The parts are optional: whatever the hero lacks stays null, and later uses check for that.
    // The team read here decides who counts as an enemy in FirstEnemy.
    AI::BotBehaviourModel::Awake();
    _movement.Reset(GetComponent<Heroes::PlayerLogicRoot>());
    _damageHandler.Reset(GetComponent<Heroes::PlayerDamageHandler>());
    if (Heroes::PlayerLogicRoot* root = _movement.Get()) _myAgent.Reset(root->Agent());
    if (const auto* identity = GetComponent<Heroes::HeroGlobalDataComponent>()) _teamData = identity->Data();
}

Engine::Transform* TestBotModel::FirstEnemy() const {
    BattleTestController* mode = BattleTestController::TestInstance();
    if (!mode) return nullptr;
    const Heroes::PlayerInBattle enemy = mode->GetRandomPlayer(static_cast<int>(_teamData.team));
    return enemy.IsEmpty() ? nullptr : enemy.transform.Get();
}

Engine::Transform* TestBotModel::FindClosestTargetPlayer() {
    Engine::Transform* enemy = FirstEnemy();
    // Falling back to the bot's own transform gives the caller a target even with no enemy around.
    return enemy ? enemy : transform();
}

void TestBotModel::SetData(float hp, float speed) {
    StartCoroutine(DataRoutine(hp, speed));
}

Engine::Routine TestBotModel::DataRoutine(float hp, float speed) {
    co_await Engine::WaitForSeconds{DataDelay};
    // The parts are read after the wait, not before, so a hero that lost them in that second is
    // skipped.
    if (Heroes::PlayerDamageHandler* health = _damageHandler.Get()) health->SetHealth(hp);
    if (Heroes::PlayerLogicRoot* root = _movement.Get()) root->SetSpeedFactor(speed);
}

void TestBotModel::Kill() {
    if (Heroes::PlayerDamageHandler* health = _damageHandler.Get())
        health->SafeDeath(KillWeaponId, Heroes::HeroGlobalData::Empty());
}

// ---- standing ----

void TestBotStayBehaviourModel::Awake() {
    TestBotModel::Awake();
    _waitNode.debugName = "Wait";
    // All three outcomes lead back to JustWait, which makes the wait a loop and looks up the enemy
    // anew on each round.
    _waitNode.sucessSelector = [this] { JustWait(); };
    _waitNode.continueSelector = [this] { JustWait(); };
    _waitNode.failSelector = [this] { JustWait(); };
}

void TestBotStayBehaviourModel::StartBehaviour() {
    TestBotModel::StartBehaviour();
    JustWait();
}

void TestBotStayBehaviourModel::JustWait() {
    _currentTarget.Reset(FirstEnemy());
    // With nobody to face the bot stays idle until it is spawned again.
    if (!_currentTarget) return;
    auto wait = std::make_shared<AI::ActionWait>();
    wait->SetStateSettings(transform(), WAIT_IMPLEMENTATION_TIME);
    Enter(_waitNode, std::move(wait));
}

// ---- running ----

void TestBotRunBehaviourModel::Awake() {
    TestBotModel::Awake();
    // Success means the point was reached, so the runner turns round; the other two outcomes set
    // off again for the same point.
    _goToFirstPointNode.debugName = "GoToPoint";
    _goToFirstPointNode.sucessSelector = [this] { ChangeTarget(); };
    _goToFirstPointNode.continueSelector = [this] { GoToPoint(); };
    _goToFirstPointNode.failSelector = [this] { GoToPoint(); };
}

Engine::Transform* TestBotRunBehaviourModel::FindFirstTargetPlayerInRadius(float, bool,
                                                                           std::optional<Engine::Vector3>) {
    Engine::Log::Error("[BattleTest] A running test bot looks for no target");
    return nullptr;
}

Engine::Transform* TestBotRunBehaviourModel::FindClosestTargetPlayer() {
    Engine::Log::Error("[BattleTest] A running test bot looks for no target");
    return nullptr;
}

void TestBotRunBehaviourModel::StartBehaviour() {
    TestBotModel::StartBehaviour();
    // The start position is taken here, before the first step, because it is the far end of every
    // way back.
    _beginRunPoint = transform()->Position();
    const TestBotFactory* factory = TestBotFactory::Instance();
    // This target is a position and hides the base's transform reference of the same name. Without
    // a factory both ends are the start position.
    _currentTarget = factory ? factory->CenterPointPosition() : _beginRunPoint;
    GoToPoint();
}

void TestBotRunBehaviourModel::GoToPoint() {
    auto go = std::make_shared<AI::ActionGoToPoint>();
    go->SetStateSettings(_currentTarget, StopDistance, _myAgent.Get(), GO_TO_TARGET_IMPLEMENTATION_TIME);
    Enter(_goToFirstPointNode, std::move(go));
}

void TestBotRunBehaviourModel::ChangeTarget() {
    // The flag tells which leg has just ended. It starts true for the run to the centre, so the
    // first arrival picks the start position and the second the centre again.
    const bool wasForward = _runForward;
    _runForward = !_runForward;
    if (wasForward) {
        _currentTarget = _beginRunPoint;
    } else {
        // The centre is read again for each outward leg, so a centre point that has moved is
        // followed from the next turn.
        const TestBotFactory* factory = TestBotFactory::Instance();
        _currentTarget = factory ? factory->CenterPointPosition() : _beginRunPoint;
    }
    GoToPoint();
}

}  // namespace Quornix::DevTools
