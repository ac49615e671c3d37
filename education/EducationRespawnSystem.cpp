/*
 * Keeps two lists of respawn points, picks from them for heroes and bots, and creates bots over
 * the network. The lists come from the scene or, failing that, from the map during Awake, before
 * the choosing methods can use them. A single index links the choices: each pick leaves a value
 * that steers the next one, for either team. The end-of-round event switches points off.
 */
#include "education/EducationRespawnSystem.h"

#include <algorithm>

#include "battle/LevelModeControllerAbstract.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/navigation/MapLoader.h"
#include "platform/net/Network.h"

namespace Quornix::Education {

void EducationRespawnSystem::Awake() {
    RespawnSystem::Awake();
    // The map is read only when both lists are empty; one filled list is enough to keep the
    // scene's data.
    if (_respawnPointsTeamOne.empty() && _respawnPointsTeamTwo.empty()) ReadPointsFromMap();
}

void EducationRespawnSystem::Start() {
    if (auto* mode = Battle::LevelModeControllerAbstract::Instance())
        endRound = mode->OnEndRound.Connect([this] { HideSpawnPoints(); });
    else
        Engine::Log::Error("[Education] no level mode when the respawn points start: they stay shown");
}

void EducationRespawnSystem::OnDestroy() {
    // The handler captures this object, so it is disconnected before the base class tears down.
    endRound.Disconnect();
    RespawnSystem::OnDestroy();
}

void EducationRespawnSystem::ReadPointsFromMap() {
    std::vector<Engine::MapPoint*> points = Engine::GameObject::FindObjectsOfType<Engine::MapPoint>(true);
    // A stable sort keeps points with equal indices in the order they were found.
    std::stable_sort(points.begin(), points.end(), [](const Engine::MapPoint* a, const Engine::MapPoint* b) {
        return a->index < b->index;
    });
    for (Engine::MapPoint* point : points) {
        // Any group except "replaced" is accepted, provided the team is 1 or 2.
        if ((point->team != 1 && point->team != 2) || point->group == "replaced") continue;
        Battle::RespawnPoint* respawn = point->GetComponent<Battle::RespawnPoint>();
        if (!respawn) respawn = point->gameObject()->AddComponent<Battle::RespawnPoint>();
        (point->team == 1 ? _respawnPointsTeamOne : _respawnPointsTeamTwo).emplace_back(respawn);
    }
    if (_respawnPointsTeamOne.empty() || _respawnPointsTeamTwo.empty())
        Engine::Log::Error("[Education] the map needs a respawn point for each team");
}

std::vector<Engine::Ref<Battle::RespawnPoint>>& EducationRespawnSystem::GetPointsByTeamNumber(
    int teamNumber) {
    if (teamNumber == 1) return _respawnPointsTeamOne;
    if (teamNumber == 2) return _respawnPointsTeamTwo;
    // Callers get a writable reference, so the shared fallback list is emptied each time it is
    // handed out.
    none.clear();
    return none;
}

Battle::RespawnPoint* EducationRespawnSystem::GetRespawnPoint(int teamNumber) {
    auto& points = GetPointsByTeamNumber(teamNumber);
    const int count = static_cast<int>(points.size());
    if (count == 0) return nullptr;
    // Last, first, last ...: the index left by the previous choice decides.
    const int chosen = _pointIndex < count ? count - 1 : 0;
    // The index is shared even when list sizes differ. With 3 and 5 points, team one's last leaves
    // 3; team two then takes its last, as 3 is below 5, and leaves 5, so team one next takes its
    // first.
    _pointIndex = chosen + 1;
    return points[static_cast<std::size_t>(chosen)].Get();
}

Battle::RespawnPoint* EducationRespawnSystem::GetRandomRespawnPoint(int teamNumber) {
    auto& points = GetPointsByTeamNumber(teamNumber);
    if (points.empty()) return nullptr;
    // The index is left inside the list, so the next ordinary choice for the same team takes its
    // last point.
    _pointIndex = Engine::Random::RangeInt(0, static_cast<int>(points.size()));
    return points[static_cast<std::size_t>(_pointIndex)].Get();
}

Engine::GameObject* EducationRespawnSystem::SpawnBot(const AI::BotTeamRecord& record) {
    Battle::RespawnPoint* point = GetRespawnPoint(record.team);
    if (!point) {
        Engine::Log::Error("[Education] no respawn point for the bot " + std::to_string(record.ID));
        return nullptr;
    }
    // The point is chosen and activated before the room check, so a call outside a room still
    // advances the index.
    point->RPC_Activate();
    if (!Net::Network::Client().InRoom()) return nullptr;
    return Net::Network::Get().InstantiateSceneObject(
        BotTemplate, point->Position(), Engine::Quat::Identity(), 0, AI::BotTeamRecord::GetBotData(record));
}

void EducationRespawnSystem::HideSpawnPoints() {
    for (auto& point : _respawnPointsTeamOne)
        if (point) point->SwitchPoint(false);
}

}  // namespace Quornix::Education
