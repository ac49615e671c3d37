/*
 * Runs an escort round from the making of the teams to the loading of the result scene.
 * SetCurrentState moves the round on and runs the entry code of each new stage, while Update picks
 * the stage from the clock and the crab's progress. The master places the players, counts and
 * publishes the statistics and names the winner; the other clients take time and progress from its
 * stream. StartPrepareState has to run before StartInternal, since it resets the clock and binds
 * the crab, the HUD and the network events. Statistics are kept under one key per participant,
 * which all lives of a bot commander share, and ContinueCounting takes over the published counts
 * before a new master adds to them.
 */
#include "battle/escort/EscortModeController.h"

#include <algorithm>

#include "battle/LevelController.h"
#include "battle/RespawnSystem.h"
#include "battle/UIRootGame.h"
#include "battle/escort/CatapultaController.h"
#include "battle/escort/EscortBattleController.h"
#include "battle/escort/GameOverExplosion.h"
#include "battle/escort/KrabController.h"
#include "battle/escort/WoodGateControl.h"
#include "battle/net/MultiplayerManager.h"
#include "battle/net/NetworkMessageInterceptor.h"
#include "battle/ui/BattleModeLink.h"
#include "battle/ui/EscortUIController.h"
#include "foundation/audio/AudioController.h"
#include "foundation/util/StaticUtilites.h"
#include "heroes/InputController.h"
#include "heroes/PlayerLogicRoot.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Time.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkStream.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Battle {

namespace {

Net::NetworkClient& Client() {
    return Net::Network::Client();
}

bool IsMaster() {
    return Client().IsMasterClient();
}

// A side's places; the bot commanders fill the free ones.
constexpr int kMaxPlacesInTeam = 3;

std::string StateName(EscortModeController::EscortGameState state) {
    using S = EscortModeController::EscortGameState;
    switch (state) {
        case S::None:
            return "None";
        case S::Prepare:
            return "Prepare";
        case S::Ready:
            return "Ready";
        case S::Start:
            return "Start";
        case S::FirstStage:
            return "FirstStage";
        case S::SecondStage:
            return "SecondStage";
        case S::ThirdStage:
            return "ThirdStage";
        case S::FourthStage:
            return "FourthStage";
        case S::FifthStage:
            return "FifthStage";
        case S::EndRound:
            return "EndRound";
    }
    return "?";
}

}  // namespace

EscortBattleController& EscortBattleController::Current() {
    return Engine::AppStatic<EscortBattleController>::Get();
}

EscortBotLink& EscortBotLink::Current() {
    return Engine::AppStatic<EscortBotLink>::Get();
}

// Null when no mode is living and also when the living one is of another kind, so callers have to
// check.
EscortModeController* EscortModeController::EscortInstance() {
    return dynamic_cast<EscortModeController*>(Instance());
}

void EscortModeController::Awake() {
    // A second mode in the scene gives way to the living one.
    if (LevelModeControllerAbstract* living = Instance(); living && living != this) {
        Engine::Object::Destroy(gameObject());
        // Leaving before the base Awake keeps the duplicate from answering network calls or
        // replacing the camera hook of the living mode.
        return;
    }
    LevelModeControllerAbstract::Awake();
    if (Net::NetworkView* view = NetworkView()) {
        view->On(this, EscortEndRoundResultCall,
                 [this](std::int32_t winner) { EscortEndRoundResult(winner); });
        // Time, progress and moving must keep this order in WriteStream's tuple and in
        // TakeStream's parameters, as nothing but the position tells the two numbers apart.
        view->Observe(
            this, Stream, [this] { return WriteStream(); },
            [this](float time, float progress, bool moving) { TakeStream(time, progress, moving); });
    }
    // The crab is looked up when the hook is called, so the hook holds no pointer to a crab or a
    // mode that may be gone by then.
    BattleModeLink::Current().showEndGameCamera = [](const Engine::Vector3& from, int winner) {
        if (KrabController* crab = KrabController::Instance()) crab->ShowFinalCamera(from, winner);
    };
    // The attackers' respawn points move forward at the second stage.
    OnReplaceSpawnPoint.Add([] {
        if (auto* respawns = dynamic_cast<EscortRespawnSystem*>(RespawnSystem::Instance()))
            respawns->ReplaceRespawnPoints();
    });
}

bool EscortModeController::RespawnPointsMayMove() const {
    // True for good once the second stage was entered here; before that the crab may still be
    // short of the point by the tolerance. With a point at 0.5 and a tolerance of 0.05, a crab at
    // 0.46 would already do.
    if (_replaceSpawnPointCaptured) return true;
    const KrabController* crab = KrabControl.Get();
    return crab && crab->GameSplineCurrentFactor >= _replaceSpawnPointFactor - ReplacePointTolerance;
}

void EscortModeController::OnDestroyInternal() {
    // These handlers capture this, so they have to go before the mode does.
    disconnectedConnection.Disconnect();
    connectedConnection.Disconnect();
    masterConnection.Disconnect();
    explodeConnection.Disconnect();
    jumpPadConnection.Disconnect();
    botReadyConnection.Disconnect();
    endReadyConnection.Disconnect();
    // The finale's slow motion never outlives the battle scene.
    if (_currentState == EscortGameState::FifthStage) Engine::Time::SetTimeScale(1);
}

void EscortModeController::SetCurrentState(EscortGameState state) {
    const EscortGameState old = _currentState;
    // The state is stored before its entry runs, because an entry may move on by itself: the
    // fourth stage sets the fifth from inside ChangeState, and storing afterwards would bring the
    // fourth back. Setting the current state again runs nothing, which lets Update ask for the
    // third stage every frame.
    _currentState = state;
    if (old != state) ChangeState(state);
}

void EscortModeController::ChangeState(EscortGameState state) {
    Engine::Log::Info("[Escort] stage " + StateName(state) + " at crab progress " +
                      std::to_string(KrabControl ? KrabControl->GameSplineCurrentFactor : 0.0f) + ", " +
                      std::to_string(static_cast<int>(_currentBattleTimerSync)) + " s left");
    switch (state) {
        case EscortGameState::Prepare: {
            // FillTeam has to come first: it works out the counts and averages that GetTeamInfo
            // hands to the commanders. The 3 passed to them must agree with kMaxPlacesInTeam.
            FillTeam();
            if (auto& prepare = EscortBotLink::Current().prepareTeams)
                prepare(GetTeamInfo(1), GetTeamInfo(2), 3);
            OnEndPrepareStage.Invoke();
            break;
        }
        case EscortGameState::Ready: {
            EscortBotLink& link = EscortBotLink::Current();
            // Connected before prepareTeams is called, so that an answer raised during that call
            // is not missed.
            endReadyConnection = link.OnBotTeamReady.Connect([this](bool ready) { EndReadyStage(ready); });
            if (IsMaster()) {
                // The master made its teams in the Prepare stage and has nothing left to wait for.
                EndReadyStage(true);
            } else {
                // FillTeam does nothing on this client, so its own side and the averages are read
                // here from the players' properties, before GetTeamInfo uses them. With no
                // commanders nobody would raise OnBotTeamReady, and the stage is ended by hand.
                LevelController::SetTeam();
                CalculateTeamPower();
                if (link.HasCommanders())
                    link.prepareTeams(GetTeamInfo(1), GetTeamInfo(2), 3);
                else
                    EndReadyStage(true);
            }
            break;
        }
        case EscortGameState::FirstStage:
            // Update asks for this stage while the gate counts as closed. Left set, the flag would
            // send a crab beyond the gate back here from a later stage and open the gate again.
            _centerGateClosed = false;
            if (KrabControl) KrabControl->GateClawHit();
            if (Escort::WoodGateControl* gate = gateControl.Get()) StartCoroutine(gate->GateOpen(1.5f));
            break;
        case EscortGameState::SecondStage:
            // Keeps Update from asking for this stage again and makes RespawnPointsMayMove true
            // from now on.
            _replaceSpawnPointCaptured = true;
            OnReplaceSpawnPoint.Invoke();
            break;
        case EscortGameState::ThirdStage:
            if (Escort::CatapultaController* catapulta = catapultaControl.Get()) catapulta->SetActive(false);
            break;
        case EscortGameState::FourthStage:
            if (Escort::CatapultaController* catapulta = catapultaControl.Get())
                catapulta->ActivateCatapulta();
            // The fourth stage is only passed through: the throw begins and the round is decided
            // in the same call.
            SetCurrentState(EscortGameState::FifthStage);
            break;
        case EscortGameState::FifthStage:
            EnterFifthStage();
            break;
        case EscortGameState::EndRound:
            EnterEndRound();
            break;
        default:
            break;
    }
}

// ---- The handshake

void EscortModeController::StartPrepareState() {
    _nearKrabTime = 0;
    _currentBattleTimerSync = MAX_BATTLE_TIMER;
    if (UIRootGame* ui = UIRootGame::Instance()) _escortUI.Reset(ui->GetEscortUIController());
    // A crab assigned beforehand is kept; the living one fills in for a missing reference.
    if (!KrabControl) KrabControl.Reset(KrabController::Instance());
    if (auto* interceptor = NetworkMessageInterceptor::Instance()) {
        disconnectedConnection = interceptor->PlayerDisconnectedEvent.Connect(
            [this](const Net::PlayerPtr& player) { PlayerDisconnected(player); });
        connectedConnection = interceptor->PlayerConnectedEvent.Connect(
            [this](const Net::PlayerPtr& player) { PlayerConnected(player); });
        masterConnection =
            interceptor->MasterClientSwitchedEvent.Connect([this](const Net::PlayerPtr& master) {
                // The event names the new master, and only the client that this is takes over the
                // duties.
                if (master && master->isLocal) OnBecameMaster();
            });
    }
    if (KrabController* crab = KrabControl.Get()) {
        explodeConnection = crab->OnCrabExplode.Connect([this] { OnKrabEndExplode(); });
        jumpPadConnection = crab->OnCrabOnJumpPad.Connect([this] { KrabOnJumpPad(); });
    }
    botReadyConnection = EscortBotLink::Current().OnBotTeamReady.Connect([this](bool v) { BotTeamReady(v); });
    // The bindings above are made on every client, as any of them may become master later; only
    // the master goes on to make the teams.
    if (!IsMaster()) return;
    // A handshake restarted on a new master prepares again.
    if (_currentState == EscortGameState::Prepare) _currentState = EscortGameState::None;
    SetCurrentState(EscortGameState::Prepare);
}

void EscortModeController::StartReadyStage() {
    // SetCurrentState skips a state that is already set, so a handshake restarted in Ready needs
    // this reset for its entry to run again.
    if (_currentState == EscortGameState::Ready) _currentState = EscortGameState::None;
    SetCurrentState(EscortGameState::Ready);
}

void EscortModeController::EndReadyStage(bool) {
    // Dropped first, so that a later word from the commanders does not report this client ready a
    // second time. The value they send is not used.
    endReadyConnection.Disconnect();
    ReadyForGame();
}

void EscortModeController::StartInternal() {
    if (!IsCurrentGameMode(GameModeType::Escort)) return;
    // Opens Update and both directions of the stream; until now no time is counted and no streamed
    // value is taken.
    _isGameStart = true;
    // Stored directly, without SetCurrentState: Start has no entry code in ChangeState.
    _currentState = EscortGameState::Start;
    Engine::Log::Info("[Escort] the battle starts: " + std::to_string(static_cast<int>(MAX_BATTLE_TIMER)) +
                      " s to bring the crab to the castle");
    if (KrabController* crab = KrabControl.Get()) {
        crab->ShowKrab();
        crab->IsPermissionStart = true;
    }
    OnStartGame.Invoke();
    if (UIRootGame* ui = UIRootGame::Instance()) {
        ui->VisualizeHeroSlots(true, true);
        ui->SetActiveSideLabel(true);
    }
}

namespace {

// A player without a side reads as 0; the callers take only 1 and 2 as placed.
int TeamOf(const Net::PlayerPtr& p) {
    return p->Get<std::int32_t>(std::string(LevelModeControllerAbstract::TeamKey)).value_or(0);
}

int RatingOf(const Net::PlayerPtr& p) {
    return p->Get<std::int32_t>(std::string(MultiplayerManager::PlayerRatingKey)).value_or(0);
}

}  // namespace

void EscortModeController::FillTeam() {
    // Players who have a side keep it. The others are taken in rising order of rating, each
    // joining the side with the lower sum, a tie going to team 1. With ratings 10, 20, 30 and 40
    // and a coin for team 1, the 10 joins team 1, the 20 team 2, the 30 team 1 and the 40 team 2,
    // which ends at 40 against 60.
    if (!IsMaster()) return;
    std::vector<Net::PlayerPtr> players;
    std::array<int, 2> sizes{0, 0};
    _teamRatings = {0, 0};
    // A handshake restarted on a new master keeps the sides the old one made; only players without one
    // are placed.
    std::optional<int> kept;
    for (const auto& p : Client().PlayerList()) {
        if (!p) continue;
        if (const int team = TeamOf(p); team == 1 || team == 2) {
            ++sizes[static_cast<std::size_t>(team - 1)];
            _teamRatings[static_cast<std::size_t>(team - 1)] += RatingOf(p);
            // If both sides already have players, the last one in the list decides.
            kept = team;
        } else {
            players.push_back(p);
        }
    }
    // A side never takes a fourth player: the other side takes the rest.
    const auto capped = [&](int team) {
        const int other = team == 1 ? 2 : 1;
        // With sizes 3 and 1 a choice of team 1 becomes team 2. The other side's size is not
        // looked at, so the limit of three holds for up to six players.
        return sizes[static_cast<std::size_t>(team - 1)] >= kMaxPlacesInTeam ? other : team;
    };
    const MultiplayerManager* manager = MultiplayerManager::Instance();
    std::optional<MatchmakingPlayer> master;
    if (manager && manager->playerSource) master = manager->playerSource();
    // With a master below level 2 the ratings are ignored and the players without a side go
    // together until that side is full. Without a manager, a source or a record, the ratings
    // decide.
    if (master && master->level < 2) {
        const int team = kept ? *kept : (Foundation::StaticUtilites::CoinToss() ? 1 : 2);
        for (const auto& p : players) {
            const int chosen = capped(team);
            ++sizes[static_cast<std::size_t>(chosen - 1)];
            AddPlayerToTeam(p->actorNumber, chosen);
        }
    } else {
        // The stable sort keeps players of equal rating in the order of the player list.
        std::stable_sort(
            players.begin(), players.end(),
            [&](const Net::PlayerPtr& a, const Net::PlayerPtr& b) { return RatingOf(a) < RatingOf(b); });
        for (const auto& p : players) {
            int team;
            // The coin decides for the first player, and again for the next ones as long as both
            // sums are still 0.
            if (_teamRatings[0] == 0 && _teamRatings[1] == 0)
                team = Foundation::StaticUtilites::CoinToss() ? 1 : 2;
            else
                team = _teamRatings[1] < _teamRatings[0] ? 2 : 1;
            team = capped(team);
            // Sizes and sums are carried along here because the next player's choice depends on
            // them.
            ++sizes[static_cast<std::size_t>(team - 1)];
            _teamRatings[static_cast<std::size_t>(team - 1)] += RatingOf(p);
            AddPlayerToTeam(p->actorNumber, team);
            Engine::Log::Info(
                "[Escort] " + p->Get<std::string>(std::string(MultiplayerManager::NickKey)).value_or("?") +
                " (rating " + std::to_string(RatingOf(p)) + ") joins team " + std::to_string(team));
        }
    }
    // From here on PlayerConnected places latecomers; before this they would simply be found in
    // the player list above.
    _teamsFilled = true;
    LevelController::SetTeam();
    CalculateTeamPower();
}

void EscortModeController::PlayerConnected(const Net::PlayerPtr& player) {
    // A join the relay accepted just before the room closed is heard after the sides were made: that
    // player takes the side with fewer players.
    if (!player || !IsMaster() || !_teamsFilled || _isGameStart) return;
    // A player who already has a side keeps it.
    if (const int team = TeamOf(player); team == 1 || team == 2) return;
    std::array<int, 2> sizes{0, 0};
    for (const auto& p : Client().PlayerList())
        if (p && p != player)
            if (const int team = TeamOf(p); team == 1 || team == 2)
                ++sizes[static_cast<std::size_t>(team - 1)];
    // Equal sizes give team 1: two against one sends the player to team 2, one against one to team
    // 1.
    const int team = sizes[1] < sizes[0] ? 2 : 1;
    Engine::Log::Info("[Escort] " +
                      player->Get<std::string>(std::string(MultiplayerManager::NickKey)).value_or("?") +
                      ", admitted as the room closed, joins team " + std::to_string(team));
    AddPlayerToTeam(player->actorNumber, team);
    // The side keeps three fighters: a bot commander steps aside for the player.
    if (auto& tell = EscortBotLink::Current().playerInTeamConnected) tell(team);
    // Counts and averages are stored figures, so they are worked out again with the new player.
    CalculateTeamPower();
}

void EscortModeController::CalculateTeamPower() {
    // A restarted handshake counts again from nothing.
    _teamOnePlayerCount = _teamOneAverageWeaponPower = _teamOneAverageCharPower = 0;
    _teamTwoPlayerCount = _teamTwoAverageWeaponPower = _teamTwoAverageCharPower = 0;
    for (const auto& p : Client().PlayerList()) {
        if (!p) continue;
        const int team = p->Get<std::int32_t>(std::string(TeamKey)).value_or(0);
        const int cp = p->Get<std::int32_t>(std::string(GameModeSettings::CharacterPower)).value_or(0);
        const int wp = p->Get<std::int32_t>(std::string(GameModeSettings::WeaponPower)).value_or(0);
        // Everyone who is not in team 1 is counted for team 2, a player without a side included,
        // so the sides have to be set before this runs.
        if (team == 1) {
            ++_teamOnePlayerCount;
            _teamOneAverageCharPower += cp;
            _teamOneAverageWeaponPower += wp;
        } else {
            ++_teamTwoPlayerCount;
            _teamTwoAverageCharPower += cp;
            _teamTwoAverageWeaponPower += wp;
        }
    }
    // The check avoids a division by zero for an empty side. The division drops the fraction:
    // powers of 100 and 151 average to 125.
    if (_teamOnePlayerCount > 0) {
        _teamOneAverageCharPower /= _teamOnePlayerCount;
        _teamOneAverageWeaponPower /= _teamOnePlayerCount;
    }
    if (_teamTwoPlayerCount > 0) {
        _teamTwoAverageCharPower /= _teamTwoPlayerCount;
        _teamTwoAverageWeaponPower /= _teamTwoPlayerCount;
    }
    // An empty side borrows the averages of the other, so that its commanders have a strength to
    // go by, while its player count stays 0. With nobody on either side all figures stay 0.
    if (_teamOnePlayerCount == 0) {
        _teamOneAverageCharPower = _teamTwoAverageCharPower;
        _teamOneAverageWeaponPower = _teamTwoAverageWeaponPower;
    }
    if (_teamTwoPlayerCount == 0) {
        _teamTwoAverageCharPower = _teamOneAverageCharPower;
        _teamTwoAverageWeaponPower = _teamOneAverageWeaponPower;
    }
}

TeamInfo EscortModeController::GetTeamInfo(int teamNumber) const {
    // Any number but 1 gives the figures of team two. TeamInfo is filled by position, weapon power
    // before character power, so the order here must follow the struct.
    if (teamNumber == 1)
        return {teamNumber, _teamOnePlayerCount, _teamOneAverageWeaponPower, _teamOneAverageCharPower};
    return {teamNumber, _teamTwoPlayerCount, _teamTwoAverageWeaponPower, _teamTwoAverageCharPower};
}

// ---- The round

void EscortModeController::Update() {
    if (IsGameEnd() || !_isGameStart) return;
    const float dt = static_cast<float>(Engine::Time::DeltaTime());
    // Stands before the HUD check, so the master's escort points do not depend on a HUD. The clock
    // and the stage checks below do.
    if (IsMaster()) EscortPointCounter(dt);
    EscortUIController* hud = _escortUI.Get();
    if (!hud) {
        Engine::Log::Warning("Allah na trevelah");
        return;
    }
    if (hud->IsNeedUseTime()) {
        // The clamp makes a clock that has run out exactly 0, which the comparisons with 0 below
        // and in EnterFifthStage rely on.
        _currentBattleTimerSync =
            std::clamp(_currentBattleTimerSync - static_cast<float>(Engine::Time::SmoothDeltaTime()), 0.0f,
                       MAX_BATTLE_TIMER);
        hud->SetBattleTime(_currentBattleTimerSync);
    }
    KrabController* crab = KrabControl.Get();
    const float f = crab ? crab->GameSplineCurrentFactor : 0;
    const float r = _replaceSpawnPointFactor;
    // Logs a tenth when it is first reached: 0.37 gives 3 and reads as 30 %. A jump over several
    // tenths gives one line, for the last of them.
    if (const int tenths = static_cast<int>(f * 10); tenths > _loggedTenths) {
        _loggedTenths = tenths;
        Engine::Log::Info("[Escort] the crab has come " + std::to_string(tenths * 10) + " % of its way, " +
                          std::to_string(static_cast<int>(_currentBattleTimerSync)) + " s left");
    }
    if (crab && crab->IsEscortUI()) {
        // The way is shown in two parts that meet at the respawn point. With the point at 0.4,
        // progress 0.1 fills a quarter of the first part and 0.7 half of the second. Both parts
        // divide by their length, so the point has to lie above 0 and below 1.
        if (f <= r)
            hud->FillBeforePoint(f / r);
        else
            hud->FillAfterPoint((f - r) / (1 - r));
    }
    // Only the master's clock ends the round by time: another client's copy waits for the master's word.
    if (_currentBattleTimerSync == 0 && !IsGameEnd() && (IsMaster() || _masterTimeOut)) {
        // The entry of the fifth stage ends the game, so the check below leaves before any earlier
        // stage can be set again.
        SetCurrentState(EscortGameState::FifthStage);
        if (crab) crab->KrabExplode(TimerExplosionDelay);
    }
    if (IsGameEnd()) return;
    // Taken in order from first to third, so that a crab found beyond several marks in one frame
    // still opens the gate and moves the respawn points.
    if (f > woodGatePosition && _centerGateClosed) SetCurrentState(EscortGameState::FirstStage);
    if (f >= r && !_replaceSpawnPointCaptured) SetCurrentState(EscortGameState::SecondStage);
    // A frame that passed an earlier stage ends here and runs this entry again; a crab already in the
    // third stage stays there without running it every frame.
    if (f > ThirdStageFactor) SetCurrentState(EscortGameState::ThirdStage);
}

void EscortModeController::EnterFifthStage() {
    // The clock alone decides: run down to 0 it gives the round to team 1, the defenders; with
    // time left, the fifth stage was reached through the crab and team 2 wins.
    const int winner = _currentBattleTimerSync == 0 ? 1 : 2;
    _winTeam = winner;
    // Stops the work of Update and, in UpdateRoomProperties, any further publishing of the counts.
    SetIsGameEnd(true);
    if (IsMaster()) {
        Engine::Log::Info("[Escort] the round is decided: team " + std::to_string(winner) + " wins");
        // Tells EscortEndRoundResult that EndRound has already been called here. On the other
        // clients the flag stays false until the master's result arrives.
        _roundEventsRaised = true;
        EndRound(winner);
    } else {
        Engine::Log::Info("[Escort] the round ends here; the master names the winner");
    }
    if (UIRootGame* ui = UIRootGame::Instance()) ui->SetCameraToEndGamePoint(winner);
    // Lasts until EnterEndRound sets the scale back, or OnDestroyInternal if the scene goes first.
    Engine::Time::SetTimeScale(FinalTimeScale);
}

void EscortModeController::EnterEndRound() {
    Engine::Time::SetTimeScale(1);
    // Only a win of the attackers brings the castle down and hits the props that listen to
    // OnStartExplosion.
    if (_winTeam == 2) {
        if (GameOverExplosion* castle = gameOverExplosion.Get()) castle->StartExplosion();
        OnStartExplosion.Invoke();
    }
    // The other clients hold only their own view of the winner and wait for the master's call.
    if (IsMaster()) RPC_EscortEndRoundResult(_winTeam);
}

void EscortModeController::RPC_EscortEndRoundResult(int winner) {
    // Sent to All, so the master too goes through EscortEndRoundResult and ends its round like
    // everyone else.
    if (Net::NetworkView* view = NetworkView())
        view->Send(EscortEndRoundResultCall, Net::RpcTarget::All, winner);
}

void EscortModeController::EscortEndRoundResult(int winner) {
    // The first result stands. A repeated call, for example from a new master, would otherwise
    // play the music again and start a second load of the result scene.
    if (_decidedWinner) return;
    _decidedWinner = winner;
    const EscortStatisticPanelController::RoomStatistics room = EscortStatisticPanelController::ReadRoom();
    EscortBattleController& record = EscortBattleController::Current();
    // The room's data is copied into the application's record because the result scene reads it
    // after this mode is gone.
    record.escortHeroes = room.heroes;
    record.NameTeamsRating = room.names;
    // No known side gives 0, which matches neither winner and so counts as a defeat.
    const int myTeam = room.team.value_or(0);
    record.EscortLastBattlePlayerID = room.playerId.value_or(0);
    record.EscortLastBattleMyTeam = myTeam;
    record.EscortLastBattleWinTeam = winner;
    const bool won = winner == myTeam;
    Engine::Log::Info(std::string("[Escort] team ") + std::to_string(winner) + " won the battle: " +
                      (won ? "victory" : "defeat") + " for team " + std::to_string(myTeam));
    // Every client takes the master's winner, whatever its own copy made of the round.
    _winTeam = winner;
    // Catches up on clients where EnterFifthStage did not call EndRound, and is skipped on the
    // master that did.
    if (!_roundEventsRaised) {
        _roundEventsRaised = true;
        EndRound(winner);
    }
    if (auto& roundEnd = EscortBotLink::Current().roundEnd) roundEnd();
    if (UIRootGame* ui = UIRootGame::Instance()) {
        ui->VisualizeHeroSlots(false, true);
        ui->ShowEndGameLogo(DELAY_BETWEEN_SHOWING_RESULT, won, true, true);
    }
    if (auto* input = Heroes::InputController::Instance()) input->SetControl(false);
    if (auto* audio = AudioSystem::AudioController::Instance()) {
        audio->StopBackgroundMusic();
        if (won)
            audio->PlayWinMusic();
        else
            audio->PlayDefeatMusic();
    }
    // The master adds MASTER_OFFSET_WAIT_TIME to its wait, so its load is timed apart from the
    // others'.
    StartCoroutine(
        LoadResultScreen(Engine::Ref<EscortModeController>(this),
                         IsMaster() ? GAME_OVER_WAIT_TIME + MASTER_OFFSET_WAIT_TIME : GAME_OVER_WAIT_TIME));
}

Engine::Routine EscortModeController::LoadResultScreen(Engine::Ref<EscortModeController> self,
                                                       float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    // The mode may be destroyed during the wait; then nothing is loaded.
    if (!self) co_return;
    self->_resultLoading = true;
    Engine::Log::Info("[Escort] loading the result");
    (void)Engine::Application::Require().Scenes().LoadSceneAsync(ResultScenaName);
}

std::optional<std::tuple<float, float, bool>> EscortModeController::WriteStream() const {
    // Nothing is written before the battle starts.
    if (!_isGameStart) return std::nullopt;
    const KrabController* crab = KrabControl.Get();
    // Without a crab the receivers are told of progress 0 and a crab that stands.
    return std::tuple(_currentBattleTimerSync, crab ? crab->SyncedFactor() : 0.0f,
                      crab ? crab->SyncedMove() : false);
}

void EscortModeController::TakeStream(float time, float progress, bool moving) {
    if (!_isGameStart) return;
    // The streamed time replaces this client's own count, which Update carries on between two
    // packets. Time and progress are brought into their ranges before use.
    _currentBattleTimerSync = std::clamp(time, 0.0f, MAX_BATTLE_TIMER);
    // Marks the zero as the master's own; without this flag a client whose copy runs out first
    // keeps waiting in Update.
    if (_currentBattleTimerSync == 0) _masterTimeOut = true;
    if (KrabController* crab = KrabControl.Get())
        crab->SetKrabMoveSync(std::clamp(progress, 0.0f, 1.0f), moving);
}

void EscortModeController::PlayerDisconnected(const Net::PlayerPtr& player) {
    if (!player) return;
    const bool master = IsMaster();
    // A client that is master now goes on from the published counts before the leaver's are dropped.
    ContinueCounting();
    // Every client drops the leaver, so that a later master does not bring the leaver back.
    if (auto id = player->Get<std::int16_t>(std::string(MultiplayerManager::IdKey)))
        DropStatistics(*id, master);
    // A leaver who had no side is reported as team 0.
    if (auto& tell = EscortBotLink::Current().playerInTeamDisconnected)
        tell(player->Get<std::int32_t>(std::string(TeamKey)).value_or(0));
    // Published at once, so the room's arrays no longer hold the leaver. After the end of the
    // round the names still change, but the counts stay as they were.
    if (master) {
        UpdateRoomProperties();
        UpdateNameAndTeam();
    }
}

}  // namespace Quornix::Battle

namespace Quornix::Battle {

void EscortModeController::OnBecameMaster() {
    Engine::Log::Info("[Escort] this client is the master now");
    // Has to come before anything is published, or the old master's counts in the room would be
    // replaced by this client's own.
    ContinueCounting();
    if (!_isGameStart) return;
    UpdateRoomProperties();
    UpdateNameAndTeam();
    // The crab exploded here while the old master's word had not gone out: this client gives it.
    if (_currentState == EscortGameState::EndRound && !_decidedWinner) {
        Engine::Log::Info("[Escort] the master left before naming the winner; team " +
                          std::to_string(_winTeam) + " is named here");
        // The winner is the one this client worked out in EnterFifthStage. A client still in the
        // fifth stage needs no call here: EnterEndRound will find it master and send the result
        // itself.
        RPC_EscortEndRoundResult(_winTeam);
    }
}

// ---- The statistics: the master counts kills, deaths, assists and escort points per participant and
// publishes them with names, teams and ratings as the room's "EP" and "NTR".

void EscortModeController::OnSomebodyAwake(std::int16_t id, Engine::Transform* hero, Heroes::Team team) {
    LevelModeControllerAbstract::OnSomebodyAwake(id, hero, team);
    AddPlayerToStatitstics(hero, id);
}

void EscortModeController::ContinueCounting() {
    // Does its work once, when this client first acts as master. The counting and publishing
    // methods call it first, so whichever runs earliest takes the counts over.
    if (_countingHere || !Net::Network::Client().IsMasterClient()) return;
    _countingHere = true;
    const auto room = EscortStatisticPanelController::ReadRoom();
    if (!room.heroes) return;
    // The published counts are the old master's; this client registered the same participants, in its
    // own order, and counted nothing. The room's order is kept, this client's own entries after it.
    std::vector<std::int16_t> order;
    for (const EscortHeroData& published : *room.heroes) {
        // Id 0 is a place in the published array that no participant fills.
        if (published.PlayerID == 0) continue;
        auto it = _playerAndBotsEscortData.find(published.PlayerID);
        // A participant unknown here, such as a leaver already dropped, is not brought back.
        if (it == _playerAndBotsEscortData.end()) continue;
        EscortHeroData& here = it->second;
        // The larger count is taken, not the sum, since both may hold the same event: 4 published
        // and 1 counted here stay 4, where a sum would give 5.
        here.Kills = std::max(here.Kills, published.Kills);
        here.Death = std::max(here.Death, published.Death);
        here.Assists = std::max(here.Assists, published.Assists);
        here.EscortPoints = std::max(here.EscortPoints, published.EscortPoints);
        if (std::find(order.begin(), order.end(), published.PlayerID) == order.end())
            order.push_back(published.PlayerID);
    }
    // Published 12, 5 and an own order of 5, 7, 12 become 12, 5, 7, so places already shown do not
    // change.
    for (std::int16_t key : _order)
        if (std::find(order.begin(), order.end(), key) == order.end()) order.push_back(key);
    _order = std::move(order);
    Engine::Log::Info("[Escort] the counts of " + std::to_string(room.heroes->size()) +
                      " published places are taken over");
}

void EscortModeController::AddPlayerToStatitstics(Engine::Transform* hero, std::int16_t id) {
    // Called for every hero that awakes. The first time the participant gets its records; a later
    // life finds them and only starts a fresh damage list.
    const auto* root = hero ? hero->GetComponent<Heroes::PlayerLogicRoot>() : nullptr;
    const bool isBot = root && root->IsBotLogic();
    std::int16_t key = id;
    std::optional<EscortBotIdentity> bot;
    if (isBot) {
        // The record is asked for with the bot's own id, the statistics are kept under its key; id
        // and key must not be mixed up below.
        if (auto& data = EscortBotLink::Current().botData) bot = data(id);
        key = CreateInternalIDForBot(key);
    }
    if (!_playerAndBotsEscortData.contains(key)) {
        // The published arrays hold one entry per fighter of the battle, players and bots, whatever the
        // room's player places: a participant past them would be counted nowhere, so it is refused here
        // rather than overrun the arrays.
        if (static_cast<int>(_playerAndBotsEscortData.size()) >= MAX_PLAYER) {
            Engine::Log::Error("[Escort] no statistics place is left for participant " + std::to_string(key) +
                               "; " + std::to_string(MAX_PLAYER) + " are counted already");
            // Leaving here also skips the damage list, so AssistCounter will report hits on this
            // participant as not counted.
            return;
        }
        _playerAndBotsEscortData[key] = EscortHeroData(key);
        HeroNameTeamRatingData names(key);
        if (bot) {
            names.Nickname = bot->nickname;
            names.Team = bot->team;
        }
        for (const auto& p : Net::Network::Client().PlayerList()) {
            // A player without an id gives an empty optional, which equals no key and is passed
            // over.
            if (!p || p->Get<std::int16_t>(std::string(MultiplayerManager::IdKey)) != key) continue;
            names.Nickname = p->Get<std::string>(std::string(MultiplayerManager::NickKey)).value_or("");
            names.Team = p->Get<std::int32_t>(std::string(TeamKey)).value_or(0);
            names.Rating = p->Get<std::int32_t>(std::string(MultiplayerManager::PlayerRatingKey)).value_or(0);
        }
        _playerAndBotsConstData[key] = names;
        _order.push_back(key);
        Engine::Log::Info("[Escort] " + (names.Nickname.empty() ? std::to_string(key) : names.Nickname) +
                          " enters the battle for team " + std::to_string(names.Team));
    }
    // Damage from the life before must not earn an assist in this one. The access also creates the
    // list that AssistCounter looks for.
    _playerExcludeAssist[key].clear();
    if (Net::Network::Client().IsMasterClient()) {
        ContinueCounting();
        UpdateRoomProperties();
        UpdateNameAndTeam();
    }
}

std::int16_t EscortModeController::CreateInternalIDForBot(std::int16_t& botId) {
    std::int16_t key;
    if (auto& keyOf = EscortBotLink::Current().botKey) {
        key = keyOf(botId);
    } else {
        const std::string text = std::to_string(botId);
        // Without a hook the first two digits are the key: 213 and 217 both give 21, while 7 stays
        // 7.
        key = static_cast<std::int16_t>(std::stoi(text.substr(0, std::min<std::size_t>(2, text.size()))));
    }
    // Stored before botId is overwritten, because ReturnBotIDIfNeed searches by the bot's own id.
    // A pair already known is kept.
    _commandorIndexForBot.try_emplace(botId, key);
    botId = key;
    return key;
}

std::int16_t EscortModeController::ReturnBotIDIfNeed(std::int16_t id) const {
    // An id that is not in the map, such as a player's, comes back unchanged.
    auto it = _commandorIndexForBot.find(id);
    return it != _commandorIndexForBot.end() ? it->second : id;
}

void EscortModeController::EscortPointCounter(float dt) {
    _nearKrabTime += dt;
    // Points are given a little more than a second apart, and the excess is dropped: with frames
    // of 0.3 s the fourth brings the sum to 1.2, counts, and starts again from 0.
    if (_nearKrabTime <= 1) return;
    CountPointForTeams();
    UpdateRoomProperties();
    _nearKrabTime = 0;
}

void EscortModeController::CountPointForTeams() {
    ContinueCounting();
    const KrabController* crab = KrabControl.Get();
    if (!crab) return;
    for (const Heroes::PlayerInBattle& player : GetPlayers()) {
        // A hero destroyed while its entry stays is passed over: the others still earn their points.
        if (!player.transform) continue;
        // Each hero the crab accepts as near earns a point; the hero's side is not looked at here.
        if (!crab->PlayerInKrabRadius(player)) continue;
        const std::int16_t key = ReturnBotIDIfNeed(static_cast<std::int16_t>(player.ID));
        if (auto it = _playerAndBotsEscortData.find(key); it != _playerAndBotsEscortData.end())
            ++it->second.EscortPoints;
        else
            Engine::Log::Warning("No ID = " + std::to_string(key) + " in dictionary");
    }
}

void EscortModeController::AssistCounter(std::int16_t dealer, std::int16_t target, float damage) {
    const std::int16_t dealerKey = ReturnBotIDIfNeed(dealer);
    const std::int16_t targetKey = ReturnBotIDIfNeed(target);
    auto list = _playerExcludeAssist.find(targetKey);
    if (list == _playerExcludeAssist.end()) {
        Engine::Log::Error("[Escort] a hit on participant " + std::to_string(targetKey) +
                           ", who is not registered, is not counted");
        return;
    }
    // One entry per dealer: hits of 30 and 20 by the same dealer become a single entry of 50,
    // which AddAssists compares with the others.
    for (EscortPlayerInflictDamage& entry : list->second)
        if (entry.ID == dealerKey) {
            entry.damage += damage;
            return;
        }
    list->second.push_back({dealerKey, damage});
}

void EscortModeController::KillDeathCounter(std::int16_t killer, std::int16_t target) {
    const std::int16_t killerKey = ReturnBotIDIfNeed(killer);
    const std::int16_t targetKey = ReturnBotIDIfNeed(target);
    ContinueCounting();
    // Assists are settled from the damage list of the life that ends here.
    AddAssists(killerKey, targetKey);
    if (auto it = _playerAndBotsEscortData.find(targetKey); it != _playerAndBotsEscortData.end())
        ++it->second.Death;
    // Killer 0 stands for nobody. Such a death, or one by the participant's own hand, counts as a
    // death but gives no kill.
    if (killerKey != 0 && killerKey != targetKey)
        if (auto it = _playerAndBotsEscortData.find(killerKey); it != _playerAndBotsEscortData.end())
            ++it->second.Kills;
    Engine::Log::Info(
        "[Escort] " + std::to_string(targetKey) +
        (killerKey == 0 ? std::string(" died") : " was killed by " + std::to_string(killerKey)));
    UpdateRoomProperties();
}

void EscortModeController::AddAssists(std::int16_t killerKey, std::int16_t targetKey) {
    auto list = _playerExcludeAssist.find(targetKey);
    if (list == _playerExcludeAssist.end()) return;
    std::vector<EscortPlayerInflictDamage>& damages = list->second;
    // The assist goes to the strongest dealer other than the killer. With damages of 60, 30 and 10
    // and the first dealer as killer, the one with 30 gets it. The stable sort lets the earlier
    // dealer win a tie.
    std::stable_sort(damages.begin(), damages.end(),
                     [](const auto& a, const auto& b) { return a.damage > b.damage; });
    for (const EscortPlayerInflictDamage& entry : damages) {
        if (entry.ID == killerKey) continue;
        if (auto it = _playerAndBotsEscortData.find(entry.ID); it != _playerAndBotsEscortData.end())
            ++it->second.Assists;
        // Stands outside the lookup: if that dealer is no longer registered, the assist goes to
        // nobody rather than to the next in line.
        break;
    }
    // A participant killed again must not give assists for old damage.
    damages.clear();
}

namespace {

// The arrays of the room: one entry per place, filled in order of registration.
template <class T>
std::vector<T> Published(const std::vector<std::int16_t>& order, const std::map<std::int16_t, T>& entries,
                         std::size_t places) {
    // The array has its full length whatever the number of participants; places left over keep a
    // default entry. Keys without an entry take no place, so an order of 4, 9, 6 with 9 missing
    // gives 4, 6 and then defaults. Counts and names are built from the same order, which keeps a
    // participant at the same index in both.
    std::vector<T> array(places);
    std::size_t i = 0;
    for (std::int16_t key : order) {
        if (i == places) break;
        if (auto it = entries.find(key); it != entries.end()) array[i++] = it->second;
    }
    return array;
}

}  // namespace

void EscortModeController::UpdateRoomProperties() {
    ContinueCounting();
    // The counts are frozen when the round is decided, so the result shows them as they stood
    // then.
    if (IsGameEnd()) return;
    Net::Network::Client().SetRoomCustomProperties(
        {{std::string(StatisticsKey),
          Net::Value::CustomArray(EscortHeroData::NetworkTypeCode,
                                  Published(_order, _playerAndBotsEscortData, MAX_PLAYER))}});
}

void EscortModeController::UpdateNameAndTeam() {
    // Unlike the counts, names and teams are still published after the end of the round.
    Net::Network::Client().SetRoomCustomProperties(
        {{std::string(MultiplayerManager::NamesKey),
          Net::Value::CustomArray(HeroNameTeamRatingData::NetworkTypeCode,
                                  Published(_order, _playerAndBotsConstData, MAX_PLAYER))}});
}

void EscortModeController::DropStatistics(std::int16_t key, bool fromRoster) {
    // The key leaves all four containers together; a record left in one of them could be counted
    // or published again.
    _playerAndBotsConstData.erase(key);
    _playerAndBotsEscortData.erase(key);
    _playerExcludeAssist.erase(key);
    std::erase(_order, key);
    // The master's call also takes the hero off the list that CountPointForTeams walks. The entry
    // is found by comparing its id with the key, which fits players, whose id is their key.
    if (!fromRoster) return;
    auto& players = GetPlayers();
    if (auto it = std::find_if(players.begin(), players.end(), [key](const auto& p) { return p.ID == key; });
        it != players.end())
        players.erase(it);
}

}  // namespace Quornix::Battle
