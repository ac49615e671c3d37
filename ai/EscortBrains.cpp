/*
 * Runs two kinds of bot in small steps: one hunts the closest enemy it can walk to, the other
 * patrols around the payload and fights whoever comes near it. Each step sets up an action and
 * enters a behaviour node, and the node's callbacks pick the following step, so control goes round
 * in a loop until the behaviour is stopped. SetData has to run before StartBehaviour, because the
 * weapon reach and the agent used for path checks come from it. The payload finder has to be set
 * before a defender wakes.
 */
#include "ai/EscortBrains.h"

#include "ai/EscortBotBehaviourModelSetter.h"
#include "heroes/BattleRoster.h"
#include "heroes/Weapon.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/navigation/NavMesh.h"

namespace Quornix::AI {
namespace {

// Where this client's defenders find the payload they guard.
struct PayloadFinderSlot {
    BotEscortBehaviourModel::PayloadFinder find;
};

// The game object's own destroy flag is tested too, since a transform can belong to an object that
// is already going away. Null gives false, so a lookup's result can be passed straight in.
bool Exists(const Engine::Transform* t) {
    return t && !t->IsDestroying() && !t->gameObject()->IsDestroying();
}

}  // namespace

void BotEscortBehaviourModel::SetPayloadFinder(PayloadFinder finder) {
    Engine::AppStatic<PayloadFinderSlot>::Get().find = std::move(finder);
}

Engine::Transform* BotEscortBehaviourModel::FindPayload() {
    // There may be no slot yet, or an empty finder in it; both end as null, as does a payload that
    // is being destroyed.
    auto* slot = Engine::AppStatic<PayloadFinderSlot>::Find();
    auto* payload = slot && slot->find ? slot->find() : nullptr;
    return Exists(payload) ? payload : nullptr;
}

void BotEscortBehaviourModel::SetData(std::shared_ptr<EscortBot> botData, Engine::NavMeshAgent* navMeshAgent,
                                      BotUlta* ulta) {
    _botData = std::move(botData);
    // Reads the member, because the parameter is empty after the move. Without a record the weapon
    // id is 0.
    const int weapon = _botData ? _botData->generalData.GetWeaponId() : 0;
    if (Heroes::WeaponsStaticLib::GetWeaponItem(weapon)) {
        _attackRange = Heroes::WeaponsStaticLib::GetWeapon(weapon, 0).WeaponDistance();
    } else {
        // The weapon's own default reach, so the bot still closes in.
        Engine::Log::Warning("[Bot] Weapon " + std::to_string(weapon) + " has no distance: the bot uses 5");
        _attackRange = 5;
    }
    _myAgent.Reset(navMeshAgent);
    ultaController = ulta;
}

void BotEscortBehaviourModel::StopBehaviour() {
    BotBehaviourModel::StopBehaviour();
    // ObjectForDefend stops the brain on each call made after the payload is gone; the flag keeps
    // that to a single destroy request.
    if (removing) return;
    removing = true;
    Engine::Object::Destroy(this);
}

std::list<Heroes::PlayerInBattle>* BotEscortBehaviourModel::GetPlayersInBattle() {
    auto* roster = Heroes::BattleRoster::Current();
    return roster ? &roster->GetPlayers() : nullptr;
}

// A hero destroyed this frame is still listed until its removal reaches the roster.
bool BotEscortBehaviourModel::IsLiveEnemy(const Heroes::PlayerInBattle& entry) const {
    // Without a record the team test is skipped and only the hero's existence decides.
    if (_botData && static_cast<int>(entry.team) == _botData->team) return false;
    return Exists(entry.transform.Get());
}

Engine::Transform* BotEscortBehaviourModel::FindFirstTargetPlayerInRadius(
    float radius, bool aroundMe, std::optional<Engine::Vector3> aroundPoint) {
    auto* players = GetPlayersInBattle();
    if (!players) return nullptr;
    // A centre is required: aroundMe wins when both are given, and having neither gives null.
    if (!aroundMe && !aroundPoint) return nullptr;
    if (aroundMe && !_myTransform) return nullptr;
    const Engine::Vector3 centre = aroundMe ? _myTransform->Position() : *aroundPoint;
    for (const auto& entry : *players) {
        if (!IsLiveEnemy(entry)) continue;
        // Both sides are squares, so no root is needed: for radius 7 the limit is 49, and an enemy
        // exactly 7 away is left out.
        if (Engine::Vec::SqrMagnitude(entry.transform->Position() - centre) < radius * radius)
            return entry.transform.Get();
    }
    return nullptr;
}

Engine::Transform* BotEscortBehaviourModel::FindClosestTargetPlayer() {
    auto* players = GetPlayersInBattle();
    if (!players || !_myTransform) return nullptr;
    const Engine::Vector3 me = _myTransform->Position();
    // Holds a squared distance, so MAX_DISTANCE limits the square and not the distance itself.
    float best = MAX_DISTANCE;
    Engine::Transform* result = nullptr;
    for (const auto& entry : *players) {
        if (!IsLiveEnemy(entry)) continue;
        const Engine::Vector3 position = entry.transform->Position();
        // Reach is tested before distance, so an enemy 3 units away without a complete path cannot
        // hide a reachable one 10 units away. On equal distances the earlier entry stays.
        if (!IsCanReach(position)) continue;
        const float distance = Engine::Vec::SqrMagnitude(position - me);
        if (distance < best) {
            best = distance;
            result = entry.transform.Get();
        }
    }
    return result;
}

bool BotEscortBehaviourModel::IsCanReach(const Engine::Vector3& position) const {
    auto* agent = _myAgent.Get();
    // Off the mesh nothing counts as reachable, so the attack brain finds no target and waits.
    if (!agent || !agent->IsOnNavMesh()) return false;
    Engine::NavMeshPath path;
    return agent->CalculatePath(position, path) && path.status == Engine::NavMeshPathStatus::PathComplete;
}

// The attack brain.

void BotBehaviourAttackModel::Awake() {
    BotEscortBehaviourModel::Awake();
    // The nodes are built once and entered again and again with new actions. Every callback of the
    // wait and ulta nodes leads to a new search, so neither is a dead end.
    _goToPointNode = {"Go to Point", nullptr, [this] { DestroyTarget(); }, [this] { LookAroundForEqualsTarget(); },
                      [this] { TryFindAndSetTarget(); }};
    _destroyTargetNode = {"Destroy Target", nullptr, [this] { TryFindAndSetTarget(); }, [this] { DestroyTarget(); },
                          [this] { TryFindAndSetTarget(); }};
    _waitNode = {"Wait", nullptr, [this] { TryFindAndSetTarget(); }, [this] { TryFindAndSetTarget(); },
                 [this] { TryFindAndSetTarget(); }};
    _ultaNode = {"Ulta", nullptr, [this] { TryFindAndSetTarget(); }, [this] { TryFindAndSetTarget(); },
                 [this] { TryFindAndSetTarget(); }};
}

void BotBehaviourAttackModel::SetCurrentTarget(Engine::Transform* target) {
    // A null target leaves the stored position alone, so the last known place outlives the target.
    if (target) _lastTargetPosition = target->Position();
    _currentTarget.Reset(target);
}

void BotBehaviourAttackModel::StartBehaviour() {
    BotEscortBehaviourModel::StartBehaviour();
    TryFindAndSetTarget();
}

void BotBehaviourAttackModel::GoTowards(const Engine::Vector3& point) {
    auto action = FreshAction<ActionGoToPoint>();
    // The distance passed is one unit inside the weapon's reach: 4 for the default reach of 5.
    // DestroyTarget uses the same margin.
    action->SetStateSettings(point, _attackRange - 1, _myAgent.Get(), GO_TO_TARGET_IMPLEMENTATION_TIME);
    Enter(_goToPointNode, std::move(action));
}

// Drops the old target even when nobody replaces it. With no reachable enemy the bot enters the
// wait node, which comes back here, so the search repeats.
void BotBehaviourAttackModel::TryFindAndSetTarget() {
    SetCurrentTarget(FindClosestTargetPlayer());
    if (auto* target = CurrentTarget()) {
        GoTowards(target->Position());
        return;
    }
    auto action = FreshAction<ActionWait>();
    action->SetStateSettings(_myTransform.Get(), WAIT_IMPLEMENTATION_TIME);
    Enter(_waitNode, std::move(action));
}

void BotBehaviourAttackModel::DestroyTarget() {
    auto* target = CurrentTarget();
    // The target may have gone since the walk began, so it is checked again before an action is
    // given its transform.
    if (!Exists(target)) {
        TryFindAndSetTarget();
        return;
    }
    // Comes before the ordinary attack, so a ready ulta is used first. A brain set up with a null
    // ulta skips this.
    if (UltaIsReady()) {
        auto action = FreshAction<ActionUlta>();
        action->SetStateSettings(target, 0.5f, _myAgent.Get(), ultaController);
        Enter(_ultaNode, std::move(action));
        return;
    }
    auto action = FreshAction<ActionDestroyTarget>();
    action->SetStateSettings(_myTransform.Get(), target, _attackRange - 1, _myAgent.Get(),
                             DESTROY_TARGET_IMPLEMENTATION_TIME);
    Enter(_destroyTargetNode, std::move(action));
}

void BotBehaviourAttackModel::LookAroundForEqualsTarget() {
    auto* target = CurrentTarget();
    // Makes no search: it walks again to where the target stands now, as the earlier walk was
    // given a fixed point, or to its last known place if it is gone.
    GoTowards(Exists(target) ? target->Position() : _lastTargetPosition);
}

// The defender brain.

void BotBehaviourDefenderModel::Awake() {
    BotEscortBehaviourModel::Awake();
    // The payload is looked up only here. If there is none at this moment, the first
    // ObjectForDefend call stops the brain.
    _objectForDefend.Reset(FindPayload());
    goToPointNode = {"Go to point", nullptr, [this] { PatrolAroundDefendObject(); },
                     [this] { FindTargetAroundDefendObject(); }, [this] { FindTargetAroundDefendObject(); }};
    destroyTargetNode = {"Destroy target", nullptr, [this] { CheckForDistanceFromDefendObject(); },
                         [this] { CheckForDistanceFromDefendObject(); }, [this] { PatrolAroundDefendObject(); }};
}

Engine::Transform* BotBehaviourDefenderModel::ObjectForDefend() {
    auto* payload = _objectForDefend.Get();
    if (Exists(payload)) return payload;
    // Callers must return at once on null, as the brain is then already stopping.
    StopBehaviour();
    return nullptr;
}

void BotBehaviourDefenderModel::StartBehaviour() {
    BotEscortBehaviourModel::StartBehaviour();
    PatrolAroundDefendObject();
}

Engine::Vector3 BotBehaviourDefenderModel::PatrolPoint(const Engine::Vector3& centre) const {
    const Engine::Vector3 point = FindRandomPointInRadius(DEFEND_OBJECT_RADIUS, centre);
    // A spot off the mesh could never be reached, and every patrol leg would run out of time.
    Engine::NavMeshHit hit;
    if (Engine::NavMesh::SamplePosition(point, hit, DEFEND_OBJECT_RADIUS)) return hit.position;
    // Falls back to the mesh near the payload itself; the raw random point is returned only if
    // both samples fail.
    if (Engine::NavMesh::SamplePosition(centre, hit, DEFEND_OBJECT_RADIUS)) return hit.position;
    return point;
}

void BotBehaviourDefenderModel::GoTo(const Engine::Vector3& point) {
    auto action = FreshAction<ActionGoToPoint>();
    action->SetStateSettings(point, 1, _myAgent.Get(), GO_TO_TARGET_IMPLEMENTATION_TIME);
    Enter(goToPointNode, std::move(action));
}

void BotBehaviourDefenderModel::Fight() {
    auto action = FreshAction<ActionDestroyTarget>();
    // Uses _currentTarget as it stands, so callers have to choose or check it first.
    action->SetStateSettings(_myTransform.Get(), _currentTarget.Get(), _attackRange - 1, _myAgent.Get(),
                             DESTROY_TARGET_IMPLEMENTATION_TIME);
    Enter(destroyTargetNode, std::move(action));
}

void BotBehaviourDefenderModel::PatrolAroundDefendObject() {
    if (auto* payload = ObjectForDefend()) GoTo(PatrolPoint(payload->Position()));
}

void BotBehaviourDefenderModel::FindTargetAroundDefendObject() {
    auto* payload = ObjectForDefend();
    if (!payload) return;
    // Searches around the payload, not the bot, and takes the first match in list order without a
    // path check.
    _currentTarget.Reset(FindFirstTargetPlayerInRadius(DEFEND_OBJECT_RADIUS, false, payload->Position()));
    if (!_currentTarget) {
        PatrolAroundDefendObject();
        return;
    }
    Fight();
}

void BotBehaviourDefenderModel::CheckForDistanceFromDefendObject() {
    auto* payload = ObjectForDefend();
    if (!payload) return;
    const float distance = Engine::Vec::SqrMagnitude(_myTransform->Position() - payload->Position());
    // The distance is squared, so the bot turns back once the square passes 48, about 6.93 units:
    // at 6.9 it gives 47.61 + 1 and fights on, at 7 it gives 50 against 49 and returns.
    if (distance + 1 > DEFEND_OBJECT_RADIUS * DEFEND_OBJECT_RADIUS || !Exists(_currentTarget.Get())) {
        GoTo(payload->Position());
        return;
    }
    Fight();
}

}  // namespace Quornix::AI
