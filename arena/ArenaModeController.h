#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "ai/mobs/MobArena.h"
#include "ai/mobs/MobRoundSpawnerController.h"
#include "battle/LevelModeControllerAbstract.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/net/Player.h"

namespace Quornix::Arena {

class RescuedCharactersController;

// The arena: up to three players on one team against rounds of creatures. The master hears from the
// round spawner that a round is cleared and announces the next with "NextRound"; every client then
// shows the round, hands out its own player's chest on chest rounds and pauses before the next round.
class ArenaModeController : public Battle::LevelModeControllerAbstract, public AI::MobArena {
public:
    static constexpr float WAVE_PAUSE = 10;
    static constexpr float NONTARGET_TIME = 3;
    static constexpr std::array<int, 3> _chestRounds{3, 6, 9};
    static constexpr std::array<int, 3> _specialChestRounds{3, 6, 9};
    static constexpr int MaxRounds = 1000;
    // The master's call names the round it opens, so a repeated call neither skips a round nor repeats
    // the chest requests.
    static constexpr Net::RpcDecl<std::int32_t> NextRoundCall{
        "NextRound", Net::RpcSender::Master, Net::RpcArg<std::int32_t>{}.Range(1, MaxRounds)};

    static ArenaModeController* ArenaInstance();

    Engine::Ref<AI::MobRoundSpawnerController> _mobRoundSpawner;
    Engine::Ref<RescuedCharactersController> _rescueCharacterController;
    int _maxRound = 1;
    float DelayBetweenRounds = 10;

    int CurrentRound() const { return _currentRound; }
    int Score() const { return _score; }
    int AverageCharPower() const override { return averageCharPower; }
    int AverageWeaponPower() const override { return averageWeaponPower; }
    bool IsEnded() const { return _ended; }
    const std::map<int, int>& PlayersData() const { return _playersData; }

    void StartPrepareState() override;
    void StartReadyStage() override;
    void StartInternal() override;
    void FillTeam() override;
    void CalculateTeamPower() override;
    void OnSomebodyAwake(std::int16_t id, Engine::Transform* hero, Heroes::Team team) override;
    void OnSomebodyDead(std::int16_t killerId, std::int16_t deadId) override;

    void RPC_NextRound();
    // "NextRound" on every client: the round the master opened.
    void NextRound(int round);
    void EndMode();
    void AddScore(int score) override;
    std::map<int, Engine::Ref<Engine::Transform>>& GetPlayersAndRescued() override { return _players; }
    std::vector<Engine::Transform*> GetOnlyPlayers() const override;
    Engine::Transform* GetRandomPlayer() const override;

protected:
    void Awake() override;
    void OnDestroyInternal() override;
    bool WantsFrameCalls() const override { return false; }
    virtual Engine::Routine FirstStart();

private:
    Engine::Routine PauseRoutine();
    Engine::Routine ChestRoutine();
    Engine::Routine EndRoutine();
    Engine::Routine AddTarget(int id, Engine::Ref<Engine::Transform> target);
    void GiveRound();

    int _currentRound = 0;
    int _score = 0;
    int averageCharPower = 1;
    int averageWeaponPower = 1;
    bool _ended = false;
    bool _started = false;
    bool _endRoutineStarted = false;
    std::map<int, Engine::Ref<Engine::Transform>> _players;
    std::vector<Net::PlayerPtr> _networkPlayers;
    std::map<int, int> _playersData;
};

}  // namespace Quornix::Arena
