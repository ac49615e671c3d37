#pragma once
#include <functional>
#include <list>

#include "heroes/BattleRoster.h"
#include "heroes/HeroGlobalData.h"
#include "heroes/PlayerInBattle.h"
#include "heroes/aiming/Sights.h"
#include "heroes/weapons/Interim.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::Heroes {

// Decides once a frame, on the owning client, whether the hero's weapon has a target.
class AimingSystem {
public:
    virtual ~AimingSystem() = default;

    std::function<void(const Heroes::PlayerInBattle&)> OnFindTarget = [](const Heroes::PlayerInBattle&) {};
    std::function<void()> OnTargetChanged = [] {};
    bool isNeedToShowSight = true;

    virtual void UpdateVisualSight() {}
    virtual void Show(bool isActive) = 0;
    virtual void SetInternalParametres(const Weapon& weaponData, BaseSight* sight) = 0;
    virtual Heroes::PlayerInBattle FindEnemy() = 0;
    virtual Heroes::PlayerInBattle FindEnemyByBotLogic() = 0;
    virtual void Init(const Weapon& weaponData, Engine::Transform* shooter, const HeroGlobalData& teamData,
                      BaseSight* sight);
    virtual Engine::Vector3 CheatGetSightPoition() { return Engine::Vector3(0); }

    void FindEnemies() { FoundEnemy(FindEnemy()); }
    void FindEnemiesByBotLogic() { FoundEnemy(FindEnemyByBotLogic()); }
    void FoundEnemy(const Heroes::PlayerInBattle& enemy);
    bool IsPlayerEnemy(const Heroes::PlayerInBattle& player) const { return player.team != _teamNumber; }

    float DistanceMultiplier() const { return _distanceMultiplier; }
    void SetDistanceMultiplier(float value) {
        _distanceMultiplier = value;
        UpdateVisualSight();
    }

protected:
    // The nearest enemy that passes `test`, the earliest in the list on a tie; sets `_enemyWasFound`.
    Heroes::PlayerInBattle ChooseCandidate(const std::function<bool(Engine::Transform*)>& test);
    // The rectangle in front of the shooter with a clear direct ray.
    bool RectangleTest(Engine::Transform* target, float distance, float width) const;
    // The entry with the id of `player` in the list now, or Empty.
    Heroes::PlayerInBattle Refresh(const Heroes::PlayerInBattle& player) const;

    // The running battle's players-in-battle list; none once its roster is gone.
    const std::list<Heroes::PlayerInBattle>* Players() const;

    Engine::Ref<BattleRoster> _roster;
    bool _enemyWasFound = false;
    Team _teamNumber = Team::Standalone;
    Engine::Ref<Engine::Transform> _shooter;
    float _distanceMultiplier = 1;
};

}  // namespace Quornix::Heroes
