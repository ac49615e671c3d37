/*
 * Runs the arena's rounds on each client. StartInternal gathers the players and starts FirstStart,
 * which hands round 0 to the spawner; when the spawner reports back, the master sends
 * NextRoundCall, and NextRound advances _currentRound and starts the pause, on chest rounds by way
 * of ChestRoutine. PauseRoutine then gives the new round to the spawner or, past _maxRound, ends
 * the mode through EndMode. Beside this loop, _players holds the living targets: AddTarget puts
 * heroes in after a delay and OnSomebodyDead takes them out.
 */
#include "arena/ArenaModeController.h"

#include <algorithm>

#include "arena/ArenaUIController.h"
#include "arena/RescuedCharacters.h"
#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "battle/LevelController.h"
#include "battle/UIRootGame.h"
#include "data/ProfileController.h"
#include "data/UserData.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"
#include "store/chests/ChestsController.h"

namespace Quornix::Arena {

namespace Client = VantrelLab::Nivorn::Client;
using VantrelLab::Nivorn::RarityLevel;

namespace {
bool IsMaster() {
    return Net::Network::Client().IsMasterClient();
}
template <std::size_t N>
bool Holds(const std::array<int, N>& rounds, int round) {
    return std::find(rounds.begin(), rounds.end(), round) != rounds.end();
}
}  // namespace

// Null both when no mode is living and when the living one is not an arena.
ArenaModeController* ArenaModeController::ArenaInstance() {
    return dynamic_cast<ArenaModeController*>(Instance());
}

void ArenaModeController::Awake() {
    // A second mode destroys its own object and leaves before the base step, so it never registers
    // a handler for the round call.
    if (LevelModeControllerAbstract* living = Instance(); living && living != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    // The base's own step finds the mode's view, which the ready reports need.
    LevelModeControllerAbstract::Awake();
    if (Net::NetworkView* view = NetworkView())
        view->On(this, NextRoundCall, [this](std::int32_t round) { NextRound(round); });
    else
        Engine::Log::Error("[Arena] the arena mode has no network view: it hears no rounds");
    isNeedForceRespawn = false;
}

void ArenaModeController::OnDestroyInternal() {}

// Nothing to prepare: the master ends the stage at once and every client reports ready.
void ArenaModeController::StartPrepareState() {
    if (IsMaster()) OnEndPrepareStage.Invoke();
}

void ArenaModeController::StartReadyStage() {
    ReadyForGame();
}

void ArenaModeController::StartInternal() {
    // A repeated start must change nothing: it would reset the score and run a second FirstStart
    // beside the first.
    if (_started) return;
    _started = true;
    _score = 0;
    if (!_mobRoundSpawner) _mobRoundSpawner.Reset(AI::MobRoundSpawnerController::Instance());
    if (!_rescueCharacterController)
        _rescueCharacterController.Reset(RescuedCharactersController::Instance());
    StartCoroutine(FirstStart());
    if (RescuedCharactersController* rescued = _rescueCharacterController.Get()) rescued->StartCreate();
    // Copied before FillTeam, which computes the power averages from this list. Null entries are
    // left out here because CalculateTeamPower dereferences each player unchecked. The list is not
    // refreshed later, so a player who joins after the start does not enter the averages.
    _networkPlayers.clear();
    for (const auto& p : Net::Network::Client().PlayerList())
        if (p) _networkPlayers.push_back(p);
    FillTeam();
    OnStartGame.Invoke();
    if (Battle::UIRootGame* ui = Battle::UIRootGame::Instance()) ui->VisualizeHeroSlots(true, true);
    Engine::Log::Info("[Arena] the arena starts: rounds 0 to " + std::to_string(_maxRound));
}

// Round 0 waits for DelayBetweenRounds, while later rounds wait for WAVE_PAUSE in PauseRoutine.
Engine::Routine ArenaModeController::FirstStart() {
    _currentRound = 0;
    if (AI::MobRoundSpawnerController* spawner = _mobRoundSpawner.Get()) spawner->Init();
    co_await Engine::WaitForSeconds{DelayBetweenRounds};
    GiveRound();
}

void ArenaModeController::GiveRound() {
    if (AI::MobRoundSpawnerController* spawner = _mobRoundSpawner.Get())
        spawner->RoundInit(_currentRound, [this] { RPC_NextRound(); });
    else
        Engine::Log::Error("[Arena] no round spawner: round " + std::to_string(_currentRound) +
                           " has no creatures");
}

// Whether this client is master is asked when the round is over, not when it began. _currentRound
// is not raised here: at round 2 the master sends 3 and moves on in NextRound like every other
// client.
void ArenaModeController::RPC_NextRound() {
    if (!IsMaster()) return;
    if (Net::NetworkView* view = NetworkView())
        view->Send(NextRoundCall, Net::RpcTarget::All, static_cast<std::int32_t>(_currentRound + 1));
}

void ArenaModeController::NextRound(int round) {
    // Only the direct successor is accepted. At round 4 a repeated 4 or an early 6 is ignored, and
    // so is a 5 once the end has begun.
    if (round != _currentRound + 1 || _endRoutineStarted) {
        Engine::Log::Warning("[Arena] NextRound " + std::to_string(round) + " ignored at round " +
                             std::to_string(_currentRound));
        return;
    }
    Engine::Log::Error("NextRound");
    _currentRound = round;
    if (AI::MobRoundSpawnerController* spawner = _mobRoundSpawner.Get()) spawner->RoundOver();
    ArenaUIController* hud = ArenaUIController::Instance();
    // The round after the last is only the signal to finish: with _maxRound 1, round 2 is not
    // announced here, and PauseRoutine makes the closing HUD call instead.
    if (_currentRound <= _maxRound && hud) hud->NextRound(_currentRound, _score, 10, true);
    Battle::UIRootGame* ui = Battle::UIRootGame::Instance();
    // Exactly one of the two routines may start. ChestRoutine awaits PauseRoutine itself, so
    // starting both would give the same round to the spawner twice.
    if (Holds(_chestRounds, _currentRound)) {
        if (ui) ui->ShowStatistic(true, false, false, false);
        StartCoroutine(ChestRoutine());
    } else {
        if (ui) ui->ShowStatistic(true, true, false, false);
        StartCoroutine(PauseRoutine());
    }
    if (Holds(_specialChestRounds, _currentRound)) {
        // The answer is not awaited, so the rounds go on whatever the server says; only a request
        // that could not be sent is logged.
        const auto handle = Client::ServerAPI::Battles().IncreaseSpecialChestCounterAsync();
        if (!handle) Engine::Log::Error("[Arena] the special-chest counter could not be sent");
    }
    Engine::Log::Info("[Arena] round " + std::to_string(_currentRound) + " of " + std::to_string(_maxRound) +
                      ", score " + std::to_string(_score));
}

Engine::Routine ArenaModeController::PauseRoutine() {
    co_await Engine::WaitForSecondsRealtime{WAVE_PAUSE};
    // The last round is still played: with _maxRound 9, round 9 goes to the spawner and round 10
    // ends the mode.
    if (_currentRound > _maxRound) {
        if (ArenaUIController* hud = ArenaUIController::Instance())
            hud->NextRound(_currentRound, _score, 0, false);
        EndMode();
    } else {
        GiveRound();
    }
}

Engine::Routine ArenaModeController::ChestRoutine() {
    Store::ChestsController* chests = Store::ChestsController::Current();
    int counted = 0;
    if (chests)
        for (const auto& chest : chests->GetData())
            if (chest && chest->Slot >= 0 && chest->Slot <= 2) ++counted;
    int slot = -1;
    RarityLevel rarity = RarityLevel::Special;
    // With all three slots held no request is made. Then, as after a failed request, slot stays -1
    // and the rarity stays Special, and the first argument of ShowChests tells the two cases
    // apart.
    if (counted < 3) {
        const auto reply = co_await Client::SendAndWait(
            {"[Arena] ", "AddChest"}, [] { return Client::ServerAPI::Chests().AddChestAsync(); });
        if (reply.Ok() && reply.Data() && *reply.Data()) {
            const auto& record = *reply.Data();
            slot = record->Slot;
            if (record->Chest) rarity = record->Chest->Rarity;
            // The client's own list gets the new chest straight away, without being fetched again.
            if (chests) chests->Data().push_back(record);
        } else {
            Engine::Log::Error("[Arena] the round's chest was not given");
        }
    }
    if (ArenaUIController* hud = ArenaUIController::Instance()) hud->ShowChests(counted >= 3, rarity, slot);
    // Reached after a refused or failed chest too, so a server error cannot stop the rounds. The
    // pause starts only once the reply is in.
    co_await PauseRoutine();
}

void ArenaModeController::EndMode() {
    if (_endRoutineStarted) return;
    // Set before the routine starts: it keeps EndRoutine to one run and also makes NextRound
    // ignore further rounds.
    _endRoutineStarted = true;
    StartCoroutine(EndRoutine());
}

Engine::Routine ArenaModeController::EndRoutine() {
    if (ArenaUIController* hud = ArenaUIController::Instance()) hud->ShowEndGameUI();
    Engine::Log::Info("[Arena] the arena ends at round " + std::to_string(_currentRound) + " with score " +
                      std::to_string(_score));
    const auto reply = co_await Client::SendAndWait(
        {"[Arena] ", "GetCurrentProfile"}, [] { return Client::ServerAPI::Profiles().GetCurrentProfile(); });
    // Set after the request finishes, whether it succeeded or not, so IsEnded stays false while
    // the reply is awaited.
    _ended = true;
    if (!reply.Ok() || !reply.Data() || !*reply.Data()) co_return;
    Data::ProfileController* profiles = Data::UserData::profileController();
    const auto profile = profiles ? profiles->CurrentProfile() : nullptr;
    const int count = (*reply.Data())->SpecialChestVictoriesCount;
    // An unchanged count means there is nothing to store, and the preferences and chests are left
    // alone.
    if (!profile || profile->SpecialChestVictoriesCount == count) co_return;
    profile->SpecialChestVictoriesCount = count;
    Engine::Preferences& prefs = Engine::Preferences::Current();
    prefs.SetInt(Foundation::PlayerPrefsController::WINSTREAK_ADD_ONE, count);
    prefs.Save();
    if (Store::ChestsController* chests = Store::ChestsController::Current())
        Data::UserData::StartRoutine(chests->UpdateData());
}

// Adds only the local player; each client does this for its own, and all of them use team one.
void ArenaModeController::FillTeam() {
    if (const Net::PlayerPtr local = Net::Network::Client().LocalPlayer())
        AddPlayerToTeam(local->actorNumber, 1);
    Battle::LevelController::SetLocalPlayerTeam(Heroes::Team::TeamOne);
    CalculateTeamPower();
}

// Averages use integer division, and a player without the property counts as 0 but still divides:
// powers 10, 11 and none give 21 / 3 = 7. Results below 1, including the case of no players, are
// raised to 1.
void ArenaModeController::CalculateTeamPower() {
    int chars = 0, weapons = 0;
    for (const auto& p : _networkPlayers) {
        chars += p->Get<std::int32_t>(std::string(Battle::GameModeSettings::CharacterPower)).value_or(0);
        weapons += p->Get<std::int32_t>(std::string(Battle::GameModeSettings::WeaponPower)).value_or(0);
    }
    const int n = static_cast<int>(_networkPlayers.size());
    averageCharPower = n > 0 ? chars / n : 0;
    averageWeaponPower = n > 0 ? weapons / n : 0;
    if (averageCharPower <= 0) averageCharPower = 1;
    if (averageWeaponPower <= 0) averageWeaponPower = 1;
}

void ArenaModeController::AddScore(int score) {
    _score += score;
    if (ArenaUIController* hud = ArenaUIController::Instance()) hud->RefreshScore(_score);
}

void ArenaModeController::OnSomebodyAwake(std::int16_t id, Engine::Transform* hero, Heroes::Team team) {
    LevelModeControllerAbstract::OnSomebodyAwake(id, hero, team);
    if (hero) {
        const auto* identity = hero->Root()->GetComponent<Heroes::HeroGlobalDataComponent>();
        const int playerId = identity ? identity->Data().PlayerID : id;
        // Keyed by the player's id where the hero carries one, otherwise by the id passed in. A
        // hero waking again keeps its existing entry.
        _playersData.try_emplace(playerId, 0);
    }
    StartCoroutine(AddTarget(id, Engine::Ref<Engine::Transform>(hero)));
}

// The target is held as a Ref because the hero may be destroyed during the wait; it is then not
// added.
Engine::Routine ArenaModeController::AddTarget(int id, Engine::Ref<Engine::Transform> target) {
    co_await Engine::WaitForSeconds{NONTARGET_TIME};
    auto it = _players.find(id);
    // An entry whose target is gone is cleared first, or it would block the new hero under the
    // same id. An entry that still lives is kept and the new target dropped.
    if (it != _players.end() && !it->second) _players.erase(it);
    if (!_players.contains(id) && target) _players.emplace(id, target);
}

void ArenaModeController::OnSomebodyDead(std::int16_t killerId, std::int16_t deadId) {
    // No kill or death is counted in the arena.
    BattleRoster::OnSomebodyDead(killerId, deadId);
    _players.erase(deadId);
}

// _players can hold entries that are destroyed or not tagged "Player", so both are filtered out on
// every call.
std::vector<Engine::Transform*> ArenaModeController::GetOnlyPlayers() const {
    std::vector<Engine::Transform*> result;
    for (const auto& [id, target] : _players)
        if (Engine::Transform* t = target.Get(); t && t->gameObject()->CompareTag("Player"))
            result.push_back(t);
    return result;
}

Engine::Transform* ArenaModeController::GetRandomPlayer() const {
    const auto players = GetOnlyPlayers();
    // Must come before the draw, since an empty list has no valid index.
    if (players.empty()) return nullptr;
    return players[static_cast<std::size_t>(Engine::Random::RangeInt(0, static_cast<int>(players.size())))];
}

}  // namespace Quornix::Arena
