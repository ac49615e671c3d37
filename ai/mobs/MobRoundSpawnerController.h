#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ai/mobs/AbstractMob.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Engine {
class Resources;
}

namespace Quornix::AI {

// A walking creature of the arena's rounds in its least form: a body that weapons hit, whose hits go to
// the master's health, and whose death every client hears with the killer and the creature's points.
class MobCommon : public AbstractMob {
public:
    static constexpr std::string_view Template = "Mobs/Zombie";
    // Score the killer earns.
    int points = 10;

    void Damage(float damageWeapon, int weaponID, const Engine::Vector3& applyPosition,
                const Heroes::HeroGlobalData& sourceDamage) override;
    float GetCurrentHp() const override { return _mobHealth ? _mobHealth->healthCurrent : 0; }

    static void RegisterTemplate(Engine::Resources& resources);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Connection diedConnection;
};

// The arena's round spawner: round by round the master brings the round's creatures from its table onto
// the map's creature points and, when the last of them has died, calls the round's end. Other clients only
// keep the call.
class MobRoundSpawnerController : public Engine::Component {
public:
    static constexpr float ReturnDelay = 1;
    static MobRoundSpawnerController* Instance();

    // Creatures per round number, 0 to 8 (later rounds take the last entry); scene data.
    std::vector<int> _roundMobs{2, 2, 3, 3, 4, 4, 5, 5, 6};
    std::string _mobTemplate{MobCommon::Template};
    // The players' average weapon power, by which the master scales each creature's health.
    std::function<int()> healthPower;

    void Init();
    void RoundInit(int round, std::function<void()> roundEnd);
    int AliveMobs() const { return alive; }
    int SpawnedInRound() const { return spawnedInRound; }

    // Every client: a creature died, with its points and who killed it.
    Engine::Event<int, const Heroes::HeroGlobalData&> OnMobKilled;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    std::vector<Engine::Vector3> SpawnPlaces() const;
    void OnMobDeath(Engine::Ref<Engine::GameObject> mob);
    Engine::Routine ReturnMob(Engine::Ref<Engine::GameObject> mob);

    std::function<void()> _roundEnd;
    int alive = 0;
    int spawnedInRound = 0;
    bool inited = false;
};

}  // namespace Quornix::AI
