#pragma once
#include <cstdint>
#include <list>

#include "heroes/PlayerInBattle.h"
#include "heroes/Team.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

namespace Quornix::Heroes {

// What heroes, weapons and effects read of the running battle: the players-in-battle list and the round
// events. The battle modes derive from it (LevelModeControllerAbstract), so the heroes below them never
// name a mode.
class BattleRoster : public Engine::Component {
public:
    // The running battle's roster; none outside a battle.
    static BattleRoster* Current();

    // Heroes and bots in order of appearance; the same list object for the whole battle.
    std::list<PlayerInBattle>& GetPlayers() { return players; }
    PlayerInBattle GetPlayer(int playerID) const;

    // Adds the hero (id, team, root transform, the skin's body point).
    virtual void OnSomebodyAwake(std::int16_t id, Engine::Transform* hero, Team team);
    // Removes the dead hero from the list.
    virtual void OnSomebodyDead(std::int16_t killerId, std::int16_t deadId);
    // Master client, for every applied hit on a hero; the base does nothing.
    virtual void AssistCounter(std::int16_t /*dealerId*/, std::int16_t /*targetId*/, float /*damage*/) {}
    virtual bool IsEscortMode() const { return false; }
    // Escort mode: true once the bot commanders of both teams are known on this client.
    virtual bool BotTeamFilled() const { return false; }

    // Raised when a round ends; and with the winning team number.
    Engine::Event<> OnEndRound;
    Engine::Event<int> OnEndRoundTeamWin;
    // The round has been decided.
    bool IsGameEnd() const { return isGameEnd; }
    void SetIsGameEnd(bool value) { isGameEnd = value; }
    // Ends the round on this client: decided, the winner to the heroes and labels, then the round end to
    // the effects, ultas and bots.
    void EndRound(int winnerTeam) {
        isGameEnd = true;
        OnEndRoundTeamWin.Invoke(winnerTeam);
        OnEndRound.Invoke();
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    std::list<PlayerInBattle> players;
    bool isGameEnd = false;
};

}  // namespace Quornix::Heroes
