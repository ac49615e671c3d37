#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "battle/RespawnPoint.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/net/RpcDecl.h"
#include "platform/net/Value.h"

namespace Quornix::Net {
class NetworkView;
}

namespace Quornix::Battle {

// Answers where a hero or bot of a team enters the battle. Each mode's system replaces what it serves;
// the base serves no point.
class RespawnSystem : public Engine::Component {
public:
    static RespawnSystem* Instance();

    virtual RespawnPoint* GetRespawnPoint(int /*team*/) { return nullptr; }
    virtual RespawnPoint* GetRandomRespawnPoint(int /*team*/) { return nullptr; }
    virtual RespawnPoint* GetRespawnPointByIndex(int /*index*/) { return nullptr; }
    virtual int GetRandomPointIndex() { return -1; }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }
};

// What the respawn system needs of a bot of the bot commanders: its id and team, how long it waits for a
// delayed respawn, and its hero's instantiation data (eight entries, the commander index last).
struct BotRespawnRecord {
    static constexpr std::int64_t DefaultRespawnTime = 5;
    std::int16_t ID = 0;
    int team = 0;
    std::int64_t respawnTime = DefaultRespawnTime;
    Net::ValueArray data;
};

// The escort mode's points: a round robin per team, a second set for the attackers once the crab has
// gone half-way, the losers' markers hidden at the end, and the bots' respawns on the master client.
class EscortRespawnSystem : public RespawnSystem {
public:
    static constexpr const char* BotTemplate = "PlayerPrefab";
    static constexpr std::int64_t MaxRespawnDelay = 600;
    static constexpr Net::RpcDecl SpawnBotWithDelayCall{
        "SpawnBotWithDelayRPC", Net::RpcSender::Master,
        Net::RpcArg<std::int64_t>{}.Range(0, MaxRespawnDelay)};
    // Every client moves its own points when its crab passes the point and the master tells the others,
    // which take its word only once their crab has come that far too; the handler is idempotent.
    static constexpr Net::RpcDecl ReplaceRespawnPointsCall{"ReplaceRespawnPointsRPC", Net::RpcSender::Master};

    // Scene data; when the scene leaves them empty they are read from the map's spawn points at
    // creation (team 1; team 2's "start" and "replaced" groups), in the order of their index.
    std::vector<Engine::Ref<RespawnPoint>> _respawnPointsTeamOne;
    std::vector<Engine::Ref<RespawnPoint>> _respawnPointsTeamTwo;
    std::vector<Engine::Ref<RespawnPoint>> _respawnPointsReplacedTeamTwo;

    RespawnPoint* GetRespawnPoint(int team) override;
    RespawnPoint* GetRandomRespawnPoint(int team) override;

    // Respawns the bot at once (master client only).
    void SpawnBot(const BotRespawnRecord& bot);
    // Queues the bot; the master also tells every client to respawn the oldest planned bot after the
    // bot's delay, which only the client holding it in its plan (the master) does.
    void AddBotToPlan(const BotRespawnRecord& bot);
    void ReplaceRespawnPoints();
    void HideSpawnPoints(int winnerTeam);
    bool PointsReplaced() const { return _replaceSpawnPoint; }
    std::size_t PlannedBots() const { return _botRespawnPlan.size(); }

    // The bots now waiting for a respawn, as the bot commanders know them: a client that becomes master
    // plans them again, since the plan of the master that left went with it.
    std::function<std::vector<BotRespawnRecord>()> waitingBots;
    // Raised on the master with each bot it brings into the battle, and its object.
    Engine::Event<const BotRespawnRecord&, Engine::GameObject*> OnBotRespawned;

    // Master client: becoming master plans the waiting bots again.
    void OnBecameMaster();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<Engine::Ref<RespawnPoint>>& TeamSet(int team);
    void ReadPointsFromMap();
    Engine::Routine BindToMode();
    Engine::Routine SpawnBotWithDelay(std::int64_t delay);
    void RespawnBot(const BotRespawnRecord& bot);
    void ReplaceRespawnPointsRPC();

    Engine::Ref<Net::NetworkView> _networkView;
    bool _replaceSpawnPoint = false;
    int _indexPointTeamOne = 0;
    int _indexPointTeamTwo = 0;
    std::deque<BotRespawnRecord> _botRespawnPlan;
    Engine::Connection masterBinding;
    Engine::Connection winBinding;
};

}  // namespace Quornix::Battle
