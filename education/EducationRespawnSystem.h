#pragma once
#include <vector>

#include "ai/BotTeamRecord.h"
#include "battle/RespawnSystem.h"
#include "platform/engine/core/Event.h"

namespace Quornix::Education {

// The battle tutorial's points: each team's spawns alternate between its last and its first point (one
// index for both teams), and the bots come in as objects of the room.
class EducationRespawnSystem : public Battle::RespawnSystem {
public:
    static constexpr const char* BotTemplate = Battle::EscortRespawnSystem::BotTemplate;

    // Scene data; when the scene leaves them empty they are read from the map's spawn points of the
    // "start" group at creation, in the order of their index.
    std::vector<Engine::Ref<Battle::RespawnPoint>> _respawnPointsTeamOne;
    std::vector<Engine::Ref<Battle::RespawnPoint>> _respawnPointsTeamTwo;

    Battle::RespawnPoint* GetRespawnPoint(int teamNumber) override;
    Battle::RespawnPoint* GetRandomRespawnPoint(int teamNumber) override;
    std::vector<Engine::Ref<Battle::RespawnPoint>>& GetPointsByTeamNumber(int teamNumber);
    // The bot's hero at its team's next point; none when the team has no point or there is no room.
    Engine::GameObject* SpawnBot(const AI::BotTeamRecord& record);
    void HideSpawnPoints();
    int PointIndex() const { return _pointIndex; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return true; }

private:
    void ReadPointsFromMap();

    int _pointIndex = 0;
    std::vector<Engine::Ref<Battle::RespawnPoint>> none;
    Engine::Connection endRound;
};

}  // namespace Quornix::Education
