#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/Repository.h"
#include "backend/records/SlotRecords.h"
#include "battle/HeroTemplates.h"
#include "heroes/BattleServices.h"
#include "platform/engine/core/Event.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Heroes {
class PlayerLogicRoot;
}

namespace Quornix::Battle {

// The battle's hero spawner: creates the local player's hero as a networked object owned by this
// client from the hero and weapon of a hero slot, or from a slot of its own choosing when the player has
// not chosen in time, and removes the dead hero again. One per battle scene.
class PlayerSpawner : public Heroes::HeroRespawner {
public:
    using ClassCategory = VantrelLab::Nivorn::ClassCategory;

    static PlayerSpawner* Instance();

    // The hero template's name for networked instantiation; a setting of the scene object.
    std::string playerTemplate{Heroes::HeroTemplates::Hero};
    // The battle interface's way of taking a hero choice (it hides the choice and stops its forced-spawn
    // timer, then calls CreatePlayer with the category); without one the forced creation creates itself.
    std::function<void(ClassCategory)> chooseHero;

    bool IsForceRespawn() const { return isForceRespawn; }
    void SetIsForceRespawn(bool value) { isForceRespawn = value; }

    void SwitchToSelectScreen(Net::NetworkView* view) override;
    // The hero of the category's slot, at the levels the player owns.
    virtual void CreatePlayer(ClassCategory category);
    // A hero of a slot drawn at random, walking on to the next filled slot.
    virtual void ForceCreatePlayer();
    // The category of the first slot from `start` on that holds a hero, wrapping past the end once; none
    // when no slot holds one.
    static std::optional<ClassCategory> PickForcedSlot(
        const std::vector<std::shared_ptr<VantrelLab::Nivorn::Slots::SlotProfileRelation>>& slots, int start);
    // The local hero, one unit above the next point of the local player's team, entering the battle.
    Engine::GameObject* CreatePlayer(int heroId, int heroLevel, int weaponId, int weaponLevel);
    void MovePlayerToSpawnPoint(Heroes::PlayerLogicRoot* hero);

    Engine::Event<> OnSwitchedToSelectScreen;
    // The local hero has been created (the battle interface attaches its audio listener) or is about to
    // be removed (it takes the listener back).
    Engine::Event<Engine::GameObject*> OnPlayerCreated;
    Engine::Event<Engine::GameObject*> OnPlayerRemoving;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }
    virtual void DoDestroyPlayer(Net::NetworkView* view);

private:
    bool isForceRespawn = false;
};

// The escort round's spawner: the interface's forced-spawn countdown makes its forced hero, and the
// death of the local hero opens the interface's death view where the hero fell.
class EscortPlayerSpawner : public PlayerSpawner {
protected:
    void Start() override;
    void OnDestroy() override;
    // For the first-frame binding only.
    bool WantsFrameCalls() const override { return true; }
    void DoDestroyPlayer(Net::NetworkView* view) override;

private:
    Engine::Connection forceSpawnConnection;
};

}  // namespace Quornix::Battle
