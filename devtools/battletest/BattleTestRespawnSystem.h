#pragma once
#include <cstdint>
#include <vector>

#include "ai/BotTeamRecord.h"
#include "battle/RespawnSystem.h"
#include "platform/engine/core/Object.h"

namespace Quornix::DevTools {

// The sandbox's points: each team's spawn list (players enter at its first point, the numbered test
// bots at its first five), the suicide bot's point and the two bot groups' three points each; and the
// room-owned creation of test bots on the master client.
class BattleTestRespawnSystem : public Battle::RespawnSystem {
public:
    using Points = std::vector<Engine::Ref<Battle::RespawnPoint>>;

    // Scene data; when the scene leaves them empty they are read from the map's points at creation
    // (team 1 and 2 spawn points; the groups "suicide", "groupFirst" and "groupSecond").
    Points _respawnPointsTeamOne;
    Points _respawnPointsTeamTwo;
    Engine::Ref<Battle::RespawnPoint> _suicideRespawnPoint;
    Points _groupFirstRespawnpoints;
    Points _groupSecondRespawnPoints;

    static BattleTestRespawnSystem* Instance();

    // That team's first point.
    Battle::RespawnPoint* GetRespawnPoint(int team) override;
    Battle::RespawnPoint* GetRespawnPoint(int team, int pointIndex);
    Battle::RespawnPoint* GetSuicideRespawnPoint() const { return _suicideRespawnPoint.Get(); }
    // Team 1's list, team 2's, or an empty one for any other team.
    const Points& GetPointsByTeamNumber(int team) const;

    // Master client: a new bot of the team at point index - 1 (index 1 to 5), at the suicide point, or at
    // point `index` (0 to 2) of group 1 or 2; the bot's hero object, none when it could not be made.
    Engine::GameObject* SpawnRandomBot(int team, int index);
    Engine::GameObject* SpawnSuicideBot(int team);
    Engine::GameObject* SpawnGroupBot(int team, int group, int index);

    // A test bot of the team: the next bot id, a random nickname and hero, the hero's first weapon,
    // levels 0, commander index 0.
    static AI::BotTeamRecord GenerateRandomBot(int team);
    // The next test bot's id of the team: the bot id range of that team's commander 0, never 0 and never
    // a player's id; the count runs on for the application's run.
    static std::int16_t NextBotId(int team);

protected:
    void Awake() override;

private:
    void ReadPointsFromMap();
    Engine::GameObject* SpawnBot(int team, Battle::RespawnPoint* point);

    Engine::Ref<Net::NetworkView> _networkView;
};

}  // namespace Quornix::DevTools
