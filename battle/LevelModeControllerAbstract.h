#pragma once
#include <cstdint>
#include <set>
#include <string_view>

#include "heroes/BattleRoster.h"
#include "heroes/PlayerInBattle.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Net {
class NetworkView;
}

namespace Quornix::Battle {

enum class GameModeType;
using Heroes::Team;

// The names of the two power properties and how many filled hero slots count for them.
struct GameModeSettings {
    static constexpr std::string_view CharacterPower = "CP";
    static constexpr std::string_view WeaponPower = "WP";
    static constexpr int CountSlotsForCalculate = 3;
};

// Base of the battle modes: the mode's side of the start handshake (prepare, ready, start), the round
// events, the players-in-battle list (the heroes' roster, which every hero and weapon reads without
// knowing the mode), the ready count and the teams as the room's "Team" player property.
class LevelModeControllerAbstract : public Heroes::BattleRoster {
public:
    static constexpr std::string_view TeamKey = "Team";
    // Every client reports itself ready; the receivers count each sender once.
    static constexpr Net::RpcDecl ReadyForGameCall{"ReadyForGameRPC", Net::RpcSender::Anyone};

    static LevelModeControllerAbstract* Instance();

    // The handshake, called by the multiplayer manager on every client: prepare (the master's mode
    // raises OnEndPrepareStage when done), ready (every client calls ReadyForGame when it is ready) and
    // the start. A handshake restarted after a master switch runs them again, so they may run twice.
    // Each concrete mode supplies the first two; the bare base (the roster alone) answers neither.
    virtual void StartPrepareState() {}
    virtual void StartReadyStage() {}
    virtual void StartInternal() {}
    void StartGame() { StartInternal(); }
    virtual void FillTeam() {}
    virtual void CalculateTeamPower() {}
    // One kill, counted on the master client.
    virtual void KillDeathCounter(std::int16_t /*killer*/, std::int16_t /*target*/) {}
    // Whether the attackers' respawn points may move forward now: the payload has come far enough.
    virtual bool RespawnPointsMayMove() const { return false; }

    // Removes the dead fighter's first entry; the master then counts the kill.
    void OnSomebodyDead(std::int16_t killerId, std::int16_t deadId) override;

    // Sends "ReadyForGameRPC" to all clients, the sender included.
    void ReadyForGame();
    // The clients of the room that have reported ready since the last reset.
    int ReadyPlayersCount() const;
    // Master client: raises OnEndReadyStage when every client of the room has reported ready (again at
    // each later report, and when a client that held the count back leaves).
    void CheckAllReady();
    // Forgets who was ready: a restarted handshake counts again.
    void ResetReadyPlayers() { readyActors.clear(); }

    bool IsCurrentGameMode(GameModeType mode) const;
    // Master client: the room player of that actor number joins the team ("Team", an int32).
    static void AddPlayerToTeam(int actorNumber, int team);

    Engine::Event<> OnEndPrepareStage;
    Engine::Event<> OnEndReadyStage;
    Engine::Event<> OnStartGame;
    // The battle interface starts its forced-spawn timer at the start when set.
    bool isNeedForceRespawn = true;
    Net::NetworkView* NetworkView() const { return networkView.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    virtual void OnDestroyInternal() {}

private:
    void ReadyForGameRPC(std::int32_t actor);

    Engine::Ref<Net::NetworkView> networkView;
    // Actor numbers that sent "ReadyForGameRPC": a repeated call or a stray one counts once.
    std::set<std::int32_t> readyActors;
    // The battle interface hears the start through its link.
    Engine::Connection linkStart;
};

}  // namespace Quornix::Battle
