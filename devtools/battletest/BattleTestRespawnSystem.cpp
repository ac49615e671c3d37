/*
 * Spawns test bots at chosen points of the sandbox map. Awake collects the points, sorted into two
 * team lists, two group lists and one suicide point, unless team points are already set. The
 * public spawn calls differ only in how they pick a point; all end in SpawnBot, which checks team,
 * point and master client, then has GenerateRandomBot make the record that travels with the new
 * network object. Bot numbers come from a count per team that outlives this component.
 */
#include "devtools/battletest/BattleTestRespawnSystem.h"

#include <algorithm>

#include "data/ServerData.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/navigation/MapLoader.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::DevTools {

namespace {
// The running count of test bots per team, for the application's run.
struct BotCount {
    // Slot 0 counts team 1 and slot 1 counts team 2.
    int next[2] = {0, 0};
};

// GetPointsByTeamNumber returns a reference, so the empty answer needs an object that outlives the
// call.
const BattleTestRespawnSystem::Points kNoPoints;

// Every test bot carries the same weapon, whatever its hero.
constexpr int TestBotWeaponId = 4;
}  // namespace

// Null when the active respawn system is of another type or there is none.
BattleTestRespawnSystem* BattleTestRespawnSystem::Instance() {
    return dynamic_cast<BattleTestRespawnSystem*>(Battle::RespawnSystem::Instance());
}

void BattleTestRespawnSystem::Awake() {
    Battle::RespawnSystem::Awake();
    _networkView.Reset(GetComponent<Net::NetworkView>());
    // One filled team list is enough to skip the map, and the suicide and group points are then
    // not read from it either.
    if (_respawnPointsTeamOne.empty() && _respawnPointsTeamTwo.empty()) ReadPointsFromMap();
}

void BattleTestRespawnSystem::ReadPointsFromMap() {
    std::vector<Engine::MapPoint*> points = Engine::GameObject::FindObjectsOfType<Engine::MapPoint>(true);
    // List positions follow the map index, not equal it: points with indices 5, 2 and 9 end up at
    // positions 1, 0 and 2. Points with the same index keep the order in which they were found.
    std::stable_sort(points.begin(), points.end(), [](const Engine::MapPoint* a, const Engine::MapPoint* b) {
        return a->index < b->index;
    });
    for (Engine::MapPoint* point : points) {
        const bool spawn = point->team == 1 || point->team == 2;
        const bool testPoint =
            point->group == "suicide" || point->group == "groupFirst" || point->group == "groupSecond";
        if (!spawn && !testPoint) continue;
        auto* respawn = point->GetComponent<Battle::RespawnPoint>();
        // A respawn component already on the point is reused, so the point does not get a second
        // one.
        if (!respawn) respawn = point->gameObject()->AddComponent<Battle::RespawnPoint>();
        Engine::Ref<Battle::RespawnPoint> ref(respawn);
        // The team is tested before the group, so a point with team 1 and group "suicide" serves
        // as a team point only. Of several suicide points, the one with the highest index stays,
        // as each overwrites the last.
        if (point->team == 1)
            _respawnPointsTeamOne.push_back(ref);
        else if (point->team == 2)
            _respawnPointsTeamTwo.push_back(ref);
        else if (point->group == "suicide")
            _suicideRespawnPoint = ref;
        else if (point->group == "groupFirst")
            _groupFirstRespawnpoints.push_back(ref);
        else
            _groupSecondRespawnPoints.push_back(ref);
    }
}

const BattleTestRespawnSystem::Points& BattleTestRespawnSystem::GetPointsByTeamNumber(int team) const {
    if (team == 1) return _respawnPointsTeamOne;
    if (team == 2) return _respawnPointsTeamTwo;
    return kNoPoints;
}

Battle::RespawnPoint* BattleTestRespawnSystem::GetRespawnPoint(int team) {
    return GetRespawnPoint(team, 0);
}

Battle::RespawnPoint* BattleTestRespawnSystem::GetRespawnPoint(int team, int pointIndex) {
    const Points& points = GetPointsByTeamNumber(team);
    // A position outside the list gives null, which SpawnBot reports as a missing point. An
    // unknown team has an empty list, so it ends here as well.
    if (pointIndex < 0 || pointIndex >= static_cast<int>(points.size())) return nullptr;
    return points[static_cast<std::size_t>(pointIndex)].Get();
}

std::int16_t BattleTestRespawnSystem::NextBotId(int team) {
    const int side = team == 2 ? 1 : 0;
    // Held by reference, so the increment below changes the shared count and the next bot of this
    // team gets the next number, even from a new respawn system.
    int& count = Engine::AppStatic<BotCount>::Get().next[side];
    // Commander 0 of the team: the sandbox has no commanders of its own to share the range with.
    const std::int16_t id = AI::BotIds::MakeId(side + 1, 0, count).value_or(AI::BotIds::IdBase);
    ++count;
    return id;
}

AI::BotTeamRecord BattleTestRespawnSystem::GenerateRandomBot(int team) {
    const int hero = Data::ServerData::Characters().GetRandomCharacterID();
    return AI::BotTeamRecord(NextBotId(team), team, Data::ServerData::Consts().Nickname.GetRandom(),
                             TestBotWeaponId, hero, 0, 0, 0);
}

Engine::GameObject* BattleTestRespawnSystem::SpawnRandomBot(int team, int index) {
    // The index counts from 1 here: 1 takes the team's first point, and 0 becomes -1, which finds
    // none.
    return SpawnBot(team, GetRespawnPoint(team, index - 1));
}

Engine::GameObject* BattleTestRespawnSystem::SpawnSuicideBot(int team) {
    return SpawnBot(team, _suicideRespawnPoint.Get());
}

Engine::GameObject* BattleTestRespawnSystem::SpawnGroupBot(int team, int group, int index) {
    // Unlike SpawnRandomBot, the index counts from 0. Any group other than 1 means the second
    // group.
    const Points& points = group == 1 ? _groupFirstRespawnpoints : _groupSecondRespawnPoints;
    Battle::RespawnPoint* point = index >= 0 && index < static_cast<int>(points.size())
                                      ? points[static_cast<std::size_t>(index)].Get()
                                      : nullptr;
    return SpawnBot(team, point);
}

Engine::GameObject* BattleTestRespawnSystem::SpawnBot(int team, Battle::RespawnPoint* point) {
    if (team != 1 && team != 2) {
        Engine::Log::Error("[BattleTest] No test bot for team " + std::to_string(team));
        return nullptr;
    }
    if (!point) {
        Engine::Log::Error("[BattleTest] The map lacks the point for this test bot");
        return nullptr;
    }
    Net::Network& network = Net::Network::Get();
    // Other clients stop here without a log line, before a bot number is used up.
    if (!network.GetClient().IsMasterClient()) return nullptr;
    const AI::BotTeamRecord bot = GenerateRandomBot(team);
    // The bot's record goes along as instantiation data, so its id, team, nickname, weapon and
    // hero are fixed before the object is created.
    return network.InstantiateSceneObject(Battle::EscortRespawnSystem::BotTemplate, point->Position(),
                                          Engine::Quat::Identity(), 0, AI::BotTeamRecord::GetBotData(bot));
}

}  // namespace Quornix::DevTools
