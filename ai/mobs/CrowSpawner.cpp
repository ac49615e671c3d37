/*
 * Sends crows in waves while some remain: pairs of points are drawn, a puff marks them, and after
 * a delay the wave is created there. The relation class ties a crow to the shared spawner instance
 * for its stats and pooling.
 */
#include "ai/mobs/CrowSpawner.h"

#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

namespace Quornix::AI {

CrowSpawner* CrowSpawner::Instance() {
    return Foundation::GetInstance<CrowSpawner>();
}

void CrowSpawner::Awake() {
    MobFlySpawner::Awake();
    // The first spawner to wake stays the shared instance; a later one does not replace it.
    if (!Instance()) Foundation::SetInstance(this);
}

void CrowSpawner::OnDestroy() {
    Foundation::ClearInstance(this);
    MobFlySpawner::OnDestroy();
}

Engine::Routine CrowSpawner::StartSpawnCoroutine() {
    while (remainingNumber > 0) {
        TwoPointsHolder* holder = TwoPointsHolder::Instance();
        if (!holder) {
            Engine::Log::Error("[Mob] the crows have no spawn pairs");
            co_return;
        }
        std::vector<TwoPoints> positions = holder->GetRandomPositions(_oneTimeSpawnNumber);
        RPC_CreatePuffEffect(positions);
        co_await Engine::WaitForSeconds{delayAfterPuff};
        // Runs as its own routine, so the pause counts from the wave's start, not from its end.
        StartCoroutine(CreateNextWave(std::move(positions)));
        co_await Engine::WaitForSeconds{_wavePause};
    }
}

void CrowSpawnerRelation::InitMobStats() {
    InitFrom(CrowSpawner::Instance());
}

void CrowSpawnerRelation::ReturnToPool() {
    ReturnTo(CrowSpawner::Instance());
}

Engine::Routine CrowSpawnerRelation::FirstReturnToPoolCoroutine() {
    return ParkWhenSpawnerExists<CrowSpawner>();
}

}  // namespace Quornix::AI
