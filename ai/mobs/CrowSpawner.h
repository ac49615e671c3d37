#pragma once
#include "ai/mobs/MobRelation.h"
#include "ai/mobs/MobSpawner.h"

namespace Quornix::AI {

// Crows come in waves from the arena's spawn pairs: a cloud puff at each sky point, then the crows fly
// to their landing points and hunt.
class CrowSpawner : public MobFlySpawner {
public:
    static CrowSpawner* Instance();
    Engine::Routine StartSpawnCoroutine() override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

class CrowSpawnerRelation : public MobRelation {
public:
    void InitMobStats() override;
    void ReturnToPool() override;
    Engine::Routine FirstReturnToPoolCoroutine() override;
    void ReInit() override { InitMobStats(); }
};

}  // namespace Quornix::AI
