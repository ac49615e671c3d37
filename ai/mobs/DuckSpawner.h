#pragma once
#include "ai/mobs/MobAudio.h"
#include "ai/mobs/MobRelation.h"
#include "ai/mobs/MobSpawner.h"
#include "ai/mobs/StrikeScratch.h"
#include "platform/engine/core/LayerMask.h"

namespace Quornix::AI {

// The ground a duck lands on and its marker is placed on: the layers that take decals and stamps, and
// the ragdolls.
inline constexpr Engine::LayerMask DuckGroundMask{1083392};
static_assert(DuckGroundMask == Engine::LayerMask::GetMask({"GroundDecal", "GroundStamp", "Ragdoll"}));

// Ducks drop onto the players, one above each randomly chosen player, while fewer than two are alive.
class DuckSpawner : public MobFlySpawner {
public:
    static constexpr float SkyHeight = 25;
    static constexpr float RayLength = 35;
    static DuckSpawner* Instance();

    float _minTimer = 1;
    float _maxTimer = 2;
    int _aliveAtSameTime = 2;
    float tick = 0.5f;

    Engine::Routine StartSpawnCoroutine() override;
    Engine::Routine ReturnToPoolCoroutine(Engine::Ref<MobRelation> mobRelation) override;
    // The drop above a player: none when there is no player or the ground under it is not found.
    static std::optional<TwoPoints> DropAbove(const Engine::Transform* player);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine DuckRangeAttackEffectOff();
};

class DuckSpawnerRelation : public MobRelation {
public:
    static constexpr float SightDelay = 0.1f;
    static constexpr float SightLift = 0.1f;
    static constexpr Net::RpcDecl<bool> SetUpSightCall{"SetUpSight", Net::RpcSender::Master,
                                                       Net::RpcArg<bool>{}};

    Engine::Ref<Engine::GameObject> sightObject;

    void InitMobStats() override;
    void StartLife() override;
    void ReturnToPool() override;
    Engine::Routine FirstReturnToPoolCoroutine() override;
    void ReInit() override;
    // The duck landed long ago: no second landing strike.
    void ResumeLife() override { MobRelation::StartLife(); }
    void RPC_SetUpSight(bool isOn);
    void SetUpSight(bool isOn);

protected:
    void Awake() override;

private:
    Engine::Routine SightLater();
    Engine::Routine Landing();
};

// The landing strike: whoever stands within 5 units of the landing duck dies.
class DuckAfterFallAttack : public Engine::Component {
public:
    float _distance = 5;
    float duration = 0.1f;
    // Master: returns how many it struck.
    int Attack();

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    StrikeScratch scratch;
};

class DuckAudio : public MobAudio {
public:
    Clip loopPuke, endPuke;
    void StartPuke();
    void EndPuke();
};

}  // namespace Quornix::AI
