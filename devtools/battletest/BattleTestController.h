#pragma once
#include <cstdint>

#include "battle/LevelModeControllerAbstract.h"
#include "heroes/PlayerInBattle.h"

namespace Quornix::DevTools {

// The sandbox's battle mode: players alternate between the sides, the handshake answers at once, and
// every hero gets a test-command receiver on the master client.
class BattleTestController : public Battle::LevelModeControllerAbstract {
public:
    static BattleTestController* TestInstance();

    void StartPrepareState() override;
    void StartReadyStage() override;
    void StartInternal() override;
    void FillTeam() override;
    void OnSomebodyAwake(std::int16_t id, Engine::Transform* hero, Heroes::Team team) override;

    // The first fighter whose team differs from `team`; the empty entry when there is none.
    Heroes::PlayerInBattle GetRandomPlayer(int team);
    static bool IsItBot(Engine::Transform* hero);
    // 1 or 2 in turn, as the players are dealt.
    int GetTeamNumber();

protected:
    void Awake() override;
    // Shows the interface's test panel, which the interface hides when it wakes.
    void Start() override;
    bool WantsFrameCalls() const override { return true; }
    void OnDestroyInternal() override;

private:
    void FillTeams();

    bool _firstTeam = false;
};

}  // namespace Quornix::DevTools
