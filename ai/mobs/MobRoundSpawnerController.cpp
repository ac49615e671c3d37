/*
 * Runs the arena's rounds by counting spawners. RoundInit hooks every spawner's last death to
 * OneSpawnerWorked, then the master spends the round's points on random draws and starts the
 * spawners that won creatures. Each report lowers the count, and at zero the stored callback ends
 * the round. The other clients keep the callback and the hooks too, so that after a switch the new
 * master can recount the spawners and carry the round on.
 */
#include "ai/mobs/MobRoundSpawnerController.h"

#include <algorithm>
#include <numeric>

#include "battle/net/NetworkMessageInterceptor.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/net/Network.h"

namespace Quornix::AI {

namespace {
bool IsMaster() {
    return Net::Network::Client().IsMasterClient();
}
}  // namespace

MobRoundSpawnerController* MobRoundSpawnerController::Instance() {
    return Foundation::GetInstance<MobRoundSpawnerController>();
}

void MobRoundSpawnerController::Awake() {
    Foundation::SetInstance<MobRoundSpawnerController>(this);
}

void MobRoundSpawnerController::OnDestroy() {
    Foundation::ClearInstance<MobRoundSpawnerController>(this);
}

// Runs on every client. The hooks capture this, and spawner references that are empty are passed
// over.
void MobRoundSpawnerController::RoundInit(int /*round*/, std::function<void()> roundEnd) {
    _roundEnd = std::move(roundEnd);
    _roundOpen = true;
    for (const auto& spawner : _mobSpawners)
        if (MobSpawner* s = spawner.Get()) s->InitAllMobDeathAction([this] { OneSpawnerWorked(); });
}

void MobRoundSpawnerController::OneSpawnerWorked() {
    Engine::Log::Error("active spawners = " + std::to_string(_activeSpawners));
    if (!IsMaster()) return;
    // A late report after the round was over (a creature counted dead twice) must not end the next round.
    if (_activeSpawners <= 0) {
        Engine::Log::Warning("[Mob] a spawner reported after its round was over: ignored");
        return;
    }
    --_activeSpawners;
    if (_activeSpawners <= 0 && _roundEnd) {
        // Closed before the callback, so that whatever the callback runs finds the round already
        // over.
        _roundOpen = false;
        _roundEnd();
    }
}

// May be called again: the switch handler is connected once, while the points and the spawners are
// set afresh.
void ZombieBirdRoundSpawnerController::Init() {
    if (!masterSwitched.Connected())
        if (Battle::NetworkMessageInterceptor* interceptor = Battle::NetworkMessageInterceptor::Instance())
            masterSwitched = interceptor->MasterClientSwitchedEvent.Connect(
                [this](const Net::PlayerPtr& newMaster) { OnMasterClientSwitched(newMaster); });
    _roundPoints.assign(RoundPoints.begin(), RoundPoints.end());
    for (const auto& spawner : _mobSpawners) {
        MobSpawner* s = spawner.Get();
        if (!s) continue;
        // A count of 0 sends no creatures but loads the mob record, which clients other than the
        // master need as well and would not get from StartSpawn.
        s->Init(0, "");
        // The pools stock up once every player is in, so that every client sees the stock made.
        if (Battle::NetworkObjectPool* pool = s->mobPool.Get(); pool && !pool->gameObject()->ActiveSelf())
            pool->gameObject()->SetActive(true);
    }
}

void ZombieBirdRoundSpawnerController::OnDestroy() {
    masterSwitched.Disconnect();
    MobRoundSpawnerController::OnDestroy();
}

void ZombieBirdRoundSpawnerController::RoundInit(int round, std::function<void()> roundEnd) {
    MobRoundSpawnerController::RoundInit(round, std::move(roundEnd));
    if (BossRoundSpawner* boss = _nemesisSpawner.Get())
        boss->InitAllMobDeathAction([this] { OneSpawnerWorked(); });
    if (!IsMaster()) return;
    // The negative test comes first, since the cast would turn -1 into a huge index. The round
    // must have both a point budget and a table.
    if (round < 0 || static_cast<std::size_t>(round) >= _roundPoints.size() ||
        static_cast<std::size_t>(round) >= spawnDataRounds.size()) {
        Engine::Log::Error("[Mob] round " + std::to_string(round) +
                           " has no spawn table: it brings no creatures");
        _activeSpawners = 0;
        _roundOpen = false;
        if (_roundEnd) _roundEnd();
        return;
    }
    StartSpawn(_roundPoints[static_cast<std::size_t>(round)], round);
}

// Negative weights count as 0. With weights 5, 0, 3 the draws 0 to 4 take row 0 and 5 to 7 take
// row 2; row 1 cannot be drawn, as its sum of 5 does not exceed 5. The rows must not be empty,
// which Draw checks first.
std::size_t ZombieBirdRoundSpawnerController::RowFor(const std::vector<ZombiBirdSpawnData>& rows, int r) {
    int sum = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        sum += std::max(rows[i].probability, 0);
        if (sum > r) return i;
    }
    return rows.size() - 1;
}

std::optional<std::vector<int>> ZombieBirdRoundSpawnerController::Draw(
    const std::vector<ZombiBirdSpawnData>& rows, int points) const {
    int total = 0;
    for (const auto& row : rows) total += std::max(row.probability, 0);
    std::string why;
    if (rows.empty())
        why = "no rows";
    else if (rows.size() > _mobSpawners.size())
        why = "more rows than spawners";
    else if (total <= 0)
        why = "no weight";
    else if (std::any_of(rows.begin(), rows.end(),
                         [](const auto& row) { return row.probability > 0 && row.points <= 0; }))
        why = "a row that costs nothing";
    if (!why.empty()) {
        Engine::Log::Error("[Mob] the round's spawn table cannot be drawn: " + why);
        return std::nullopt;
    }
    std::vector<int> counts(rows.size(), 0);
    // The last draw may overshoot the budget: with 20 points and rows that all cost 6, draws
    // happen at 0, 6, 12 and 18 spent, giving 4 creatures for 24 points. A budget of 0 or less
    // buys none.
    for (int spent = 0; spent < points;) {
        const std::size_t row = RowFor(rows, Engine::Random::RangeInt(0, total));
        ++counts[row];
        spent += rows[row].points;
    }
    return counts;
}

// Expects a round that RoundInit has checked against the tables. A spawner is counted if it has
// creatures to send and its Init found a record; points drawn for a missing spawner are not drawn
// again.
void ZombieBirdRoundSpawnerController::StartSpawn(int points, int round) {
    const auto counts = Draw(spawnDataRounds[static_cast<std::size_t>(round)].mobs, points);
    _activeSpawners = 0;
    if (counts)
        for (std::size_t i = 0; i < counts->size(); ++i) {
            MobSpawner* spawner = _mobSpawners[i].Get();
            if ((*counts)[i] <= 0 || !spawner) continue;
            if (!spawner->Init((*counts)[i], "")) continue;
            ++_activeSpawners;
            spawner->StartSpawn();
        }
    // Rounds count from 0, so the default 2, 5 and 8 are the third, sixth and ninth. The boss
    // comes even if the table could not be drawn.
    if (std::find(_bossRounds.begin(), _bossRounds.end(), round) != _bossRounds.end()) {
        if (BossRoundSpawner* boss = _nemesisSpawner.Get(); boss && boss->RPC_InitNextBoss())
            ++_activeSpawners;
    }
    // A round that sends nothing is over at once, or the arena would wait for it for ever.
    if (_activeSpawners == 0 && _roundEnd) {
        _roundOpen = false;
        _roundEnd();
    }
}

void ZombieBirdRoundSpawnerController::OnMasterClientSwitched(const Net::PlayerPtr& newMaster) {
    const Net::PlayerPtr local = Net::Network::Client().LocalPlayer();
    if (local && newMaster && newMaster->actorNumber == local->actorNumber) {
        Engine::Log::Error(std::to_string(_activeSpawners));
        int count = 0;
        for (std::size_t i = 0; i < _mobSpawners.size(); ++i) {
            MobSpawner* spawner = _mobSpawners[i].Get();
            // The alive count is renewed from the pool before IsActive is asked, as the streamed
            // one may lag behind.
            if (spawner) spawner->RecountLiving();
            if (!spawner || !spawner->IsActive()) continue;
            Engine::Log::Error("i = " + std::to_string(i) + " spawners = " + std::to_string(count));
            ++count;
        }
        if (const BossRoundSpawner* boss = _nemesisSpawner.Get(); boss && boss->IsActive()) ++count;
        // Replaces this client's own number, which was not kept up while another client was
        // master.
        _activeSpawners = count;
        // The last creature died as the old master left, before its end of the round went out.
        if (count == 0 && _roundOpen && _roundEnd) {
            Engine::Log::Info("[Mob] the round's last creature is dead: the round ends here");
            _roundOpen = false;
            _roundEnd();
        }
    }
    Engine::Log::Error(std::to_string(_activeSpawners));
}

}  // namespace Quornix::AI
