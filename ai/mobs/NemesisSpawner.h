#pragma once
#include <vector>

#include "ai/mobs/MobSpawner.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Engine {
class GameObject;
}

namespace Quornix::AI {

class BossCommon;

// The arena's boss spawner: in a boss round the next boss of its list rises out of an acid pool at the
// respawn point, on every client; the master runs it and reports the round's boss dead. Each boss comes
// once, in list order.
class NemesisSpawner : public BossRoundSpawner {
public:
    static constexpr Net::RpcDecl InitNextBossCall{"InitNextBoss", Net::RpcSender::Master};
    static constexpr Net::RpcDecl DisableLastBossCall{"DisableLastBoss", Net::RpcSender::Master};
    // The acid bubbles this long before the boss shows, and on after its set-up.
    static constexpr float AcidLead = 2;
    static constexpr float AcidTail = 3;
    // Each later boss's acid is this much larger.
    static constexpr float AcidScaleStep = 0.05f;
    static constexpr float HideDelay = 3;
    static NemesisSpawner* Instance();

    Engine::Ref<Engine::GameObject> _acidMain;
    Engine::Ref<Engine::GameObject> _acidBossVFX;
    std::vector<Engine::Ref<BossCommon>> _bosses;
    Engine::Ref<Engine::Transform> _respawnPoint;
    int _currentIndex = 0;

    // Master: brings the next boss in on every client; false (with a logged error) when the list is spent,
    // so that the round does not wait for a boss that never comes.
    bool RPC_InitNextBoss() override;
    void InitNextBoss();
    // A boss is rising, or the current one is shown and its death not yet reported (alive, or dead on a
    // client that has not counted it down).
    bool IsActive() const override;
    void OneMobDead() override;
    void RPC_DisableLastBoss();
    void DisableLastBoss();
    void OnMasterClientSwitched(const Net::PlayerPtr& newMaster);
    // The boss in play; none before the first.
    BossCommon* CurrentBoss() const;
    bool IsRising() const { return _rising > 0; }

    // The bosses are not spawned in waves.
    Engine::Routine StartSpawnCoroutine() override;
    Engine::Routine CreateNextWave(std::vector<TwoPoints> positions) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine Rise(Engine::Ref<BossCommon> boss, int index);
    Engine::Routine HideLater(Engine::Ref<BossCommon> boss);
    // The round spawner recounts its spawners on the same master switch: the report waits a frame so it
    // counts this boss first, whichever hears the switch first.
    Engine::Routine ReportDeadLater();
    Engine::Connection masterSwitched;
    int _rising = 0;
    // The current boss's death has been reported ("DisableLastBoss" heard).
    bool _reported = false;
};

}  // namespace Quornix::AI
