#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "battle/LevelModeControllerAbstract.h"
#include "battle/escort/EscortBotLink.h"
#include "battle/net/BattleNetworkTypes.h"
#include "battle/results/EscortStatisticPanelController.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/net/PayloadDecl.h"
#include "platform/net/Player.h"

namespace Quornix::Net {
class NetworkStream;
}

namespace Quornix::Battle {

namespace Escort {
class CatapultaController;
class WoodGateControl;
}  // namespace Escort
class EscortUIController;
class GameOverExplosion;
class KrabController;

// The escort battle: attackers (team 2) bring the crab along its track through the wooden gate to the
// defenders' castle before 180 seconds run out. The master builds the teams, keeps the timer, the crab's
// moving decision and the statistics, streams the timer and the crab to the others and alone decides the
// round; every client runs the stages on its own copies.
class EscortModeController : public LevelModeControllerAbstract {
public:
    enum class EscortGameState {
        None = 0,
        Prepare = 1,
        Ready = 2,
        Start = 3,
        FirstStage = 4,
        SecondStage = 5,
        ThirdStage = 6,
        FourthStage = 7,
        FifthStage = 8,
        EndRound = 9
    };
    // One dealer's damage to a participant in its current life.
    struct EscortPlayerInflictDamage {
        std::int16_t ID = 0;
        float damage = 0;
    };

    static constexpr float DELAY_BETWEEN_SHOWING_RESULT = 4;
    static constexpr int MAX_PLAYER = 6;
    static constexpr float MAX_BATTLE_TIMER = 180;
    static constexpr float GAME_OVER_WAIT_TIME = 8;
    static constexpr float MASTER_OFFSET_WAIT_TIME = 1.5f;
    static constexpr float FinalTimeScale = 0.4f;
    static constexpr float TimerExplosionDelay = 1.2f;
    static constexpr float ThirdStageFactor = 0.9f;
    static constexpr std::string_view ResultScenaName = "ResultEscort";
    static constexpr std::string_view StatisticsKey = EscortStatisticPanelController::StatisticsKey;
    // Only the master's call decides the round; a call from anyone else is refused by the view.
    // The battle's time left, the crab's progress along its way and whether it moves, from the master.
    static constexpr Net::StreamDecl Stream{"escort", Net::RpcSender::ViewOwnerOrMaster,
                                            Net::RpcArg<float>{}.Finite(), Net::RpcArg<float>{}.Finite(),
                                            Net::RpcArg<bool>{}};
    static constexpr Net::RpcDecl<std::int32_t> EscortEndRoundResultCall{
        "EscortEndRoundResult", Net::RpcSender::Master, Net::RpcArg<std::int32_t>{}.Range(1, 2)};

    static EscortModeController* EscortInstance();

    Engine::Event<> OnReplaceSpawnPoint;
    Engine::Event<> OnStartExplosion;

    Engine::Ref<GameOverExplosion> gameOverExplosion;
    Engine::Ref<KrabController> KrabControl;
    float woodGatePosition = 0.3f;
    float _replaceSpawnPointFactor = 0.5f;
    Engine::Ref<Escort::CatapultaController> catapultaControl;
    Engine::Ref<Escort::WoodGateControl> gateControl;

    EscortGameState CurrentState() const { return _currentState; }
    // The master's word may come a little before this client's copy of the crab gets there.
    static constexpr float ReplacePointTolerance = 0.05f;
    bool RespawnPointsMayMove() const override;
    void SetCurrentState(EscortGameState state);
    float BattleTimer() const { return _currentBattleTimerSync; }
    int WinTeam() const { return _winTeam; }
    bool IsGameStart() const { return _isGameStart; }
    bool IsEscortMode() const override { return true; }
    bool BotTeamFilled() const override { return _botTeamFilled; }
    void BotTeamReady(bool value) { _botTeamFilled = value; }
    // The winner the master's call named; none before it.
    std::optional<int> DecidedWinner() const { return _decidedWinner; }
    const std::map<std::int16_t, EscortHeroData>& EscortData() const { return _playerAndBotsEscortData; }
    const std::map<std::int16_t, HeroNameTeamRatingData>& ConstData() const {
        return _playerAndBotsConstData;
    }
    // The keys in order of registration.
    const std::vector<std::int16_t>& RegistrationOrder() const { return _order; }

    // Overrides of the mode base.
    void StartPrepareState() override;
    void StartReadyStage() override;
    void StartInternal() override;
    void FillTeam() override;
    void CalculateTeamPower() override;
    void OnSomebodyAwake(std::int16_t id, Engine::Transform* hero, Heroes::Team team) override;
    void AssistCounter(std::int16_t dealer, std::int16_t target, float damage) override;
    void KillDeathCounter(std::int16_t killer, std::int16_t target) override;

    TeamInfo GetTeamInfo(int teamNumber) const;
    void KrabOnJumpPad() { SetCurrentState(EscortGameState::FourthStage); }
    void OnKrabEndExplode() { SetCurrentState(EscortGameState::EndRound); }
    void PlayerDisconnected(const Net::PlayerPtr& player);
    void PlayerConnected(const Net::PlayerPtr& player);
    // This client has become the master: it goes on with the counts and the round's end.
    void OnBecameMaster();
    void RPC_EscortEndRoundResult(int winner);

    // Statistics (the master counts, every client registers).
    void AddPlayerToStatitstics(Engine::Transform* hero, std::int16_t id);
    std::int16_t CreateInternalIDForBot(std::int16_t& botId);
    std::int16_t ReturnBotIDIfNeed(std::int16_t id) const;
    void EscortPointCounter(float dt);
    void CountPointForTeams();
    void AddAssists(std::int16_t killerKey, std::int16_t targetKey);
    void UpdateRoomProperties();
    void UpdateNameAndTeam();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroyInternal() override;
    bool WantsFrameCalls() const override { return true; }

private:
    void ChangeState(EscortGameState state);
    void EndReadyStage(bool);
    void EnterFifthStage();
    void EnterEndRound();
    void EscortEndRoundResult(int winner);
    std::optional<std::tuple<float, float, bool>> WriteStream() const;
    void TakeStream(float time, float progress, bool moving);
    // The leaver's counts; on the master also its entry in the players in battle.
    void DropStatistics(std::int16_t key, bool fromRoster);
    // Once this client is master: the counts the old master published are taken over before any count
    // or write here.
    void ContinueCounting();
    static Engine::Routine LoadResultScreen(Engine::Ref<EscortModeController> self, float seconds);

    float _nearKrabTime = 0;
    float _currentBattleTimerSync = 800;
    Engine::Ref<EscortUIController> _escortUI;
    bool _replaceSpawnPointCaptured = false;
    bool _centerGateClosed = true;
    int _winTeam = 0;
    EscortGameState _currentState = EscortGameState::None;
    std::map<std::int16_t, EscortHeroData> _playerAndBotsEscortData;
    std::map<std::int16_t, HeroNameTeamRatingData> _playerAndBotsConstData;
    std::map<std::int16_t, std::vector<EscortPlayerInflictDamage>> _playerExcludeAssist;
    std::vector<std::int16_t> _order;
    std::array<int, 2> _teamRatings{0, 0};
    std::map<std::int16_t, std::int16_t> _commandorIndexForBot;
    int _teamOnePlayerCount = 0, _teamOneAverageWeaponPower = 0, _teamOneAverageCharPower = 0;
    int _teamTwoPlayerCount = 0, _teamTwoAverageWeaponPower = 0, _teamTwoAverageCharPower = 0;
    bool _botTeamFilled = false;
    bool _teamsFilled = false;
    bool _countingHere = false;
    bool _isGameStart = false;
    // The master's stream said the time is out (a non-master's own timer never decides).
    bool _masterTimeOut = false;
    bool _roundEventsRaised = false;
    bool _resultLoading = false;
    // The crab's progress told in the log, in tenths of its way.
    int _loggedTenths = 0;
    std::optional<int> _decidedWinner;
    Engine::Connection disconnectedConnection, connectedConnection, masterConnection, explodeConnection,
        jumpPadConnection, botReadyConnection, endReadyConnection;
};

}  // namespace Quornix::Battle
