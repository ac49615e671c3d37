#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ai/mobs/MobSpawner.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/net/Player.h"

namespace Quornix::AI {

// The arena's round spawner: each round the master shares the round out among the families' spawners,
// and when every active spawner has reported its creatures dead, runs the arena's round end.
class MobRoundSpawnerController : public Engine::Component {
public:
    static MobRoundSpawnerController* Instance();

    std::vector<Engine::Ref<MobSpawner>> _mobSpawners;

    virtual void Init() = 0;
    virtual void RoundInit(int round, std::function<void()> roundEnd);
    virtual void OneSpawnerWorked();
    int ActiveSpawners() const { return _activeSpawners; }
    // The round's end has been told (every client hears it from the mode): a new master does not end it
    // again.
    void RoundOver() { _roundOpen = false; }
    bool RoundOpen() const { return _roundOpen; }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

    int _activeSpawners = 0;
    std::function<void()> _roundEnd;
    bool _roundOpen = false;
};

// One row of a round's weighted table.
struct SpawnData {
    std::string name;
    int probability = 0;
};
struct ZombiBirdSpawnData : SpawnData {
    int points = 0;
};
struct ZombieBirdSpawnDataList {
    std::vector<ZombiBirdSpawnData> mobs;
};

// The round spawner of the creature families: a point budget per round spent by weighted draws, one
// creature a draw, row i going to spawner i; boss rounds also bring the boss.
class ZombieBirdRoundSpawnerController : public MobRoundSpawnerController {
public:
    static constexpr std::array<int, 9> RoundPoints{20, 50, 60, 70, 100, 120, 150, 180, 200};

    std::vector<ZombieBirdSpawnDataList> spawnDataRounds;
    std::vector<int> _roundPoints;
    Engine::Ref<BossRoundSpawner> _nemesisSpawner;
    std::vector<int> _bossRounds{2, 5, 8};

    void Init() override;
    void RoundInit(int round, std::function<void()> roundEnd) override;
    // The counts the budget buys from the table, one per row; none (with a logged error) when the table
    // cannot spend it: no rows, more rows than spawners, a row that costs nothing or no weight at all.
    std::optional<std::vector<int>> Draw(const std::vector<ZombiBirdSpawnData>& rows, int points) const;
    // The row a draw of r in [0, total weight) takes: the first whose running sum exceeds r.
    static std::size_t RowFor(const std::vector<ZombiBirdSpawnData>& rows, int r);

    // Master: spends the budget and starts the spawners that received creatures.
    void StartSpawn(int points, int round);

protected:
    void OnDestroy() override;

private:
    void OnMasterClientSwitched(const Net::PlayerPtr& newMaster);
    Engine::Connection masterSwitched;
};

}  // namespace Quornix::AI
