#pragma once
#include <memory>

#include "effects/ComponentEventSubscription.h"
#include "effects/actions/ConflictableAction.h"
#include "effects/core/BinaryTree.h"
#include "heroes/BattleRoster.h"
#include "heroes/HeroSeams.h"
#include "platform/engine/core/Component.h"

namespace Quornix::Effects {

// The per-hero action resolver. At most one control action is current; a newcomer is queued only when
// it outranks the current action, the current action is asked to stop while newcomers wait, and when it
// reports that it is finished the highest waiting newcomer (the last added among equals) takes over and
// the others are dropped. Runs on every client for every hero copy.
class BlackBox : public Engine::Component, public Heroes::DeathResolver {
public:
    using Action = std::shared_ptr<ActionResolver::ConflictableAction>;

    BlackBox();

    // Queues the action when its priority is strictly higher than the current one's (the waiting ones
    // are not compared); otherwise drops it. True when queued.
    bool Add(Action action);
    bool HaveNewActions() const { return toAdd.Count() > 0; }
    // The highest waiting action; none when nothing waits.
    Action GetHigthPriorityAction() const;
    void ClearOtherActions() { toAdd.Clear(); }
    // Asks the current action to stop and drops the waiting ones; the current action stays current.
    void ClearAllActions();
    const Action& Currently() const { return currently; }

    // A death waits for the running control action to give way.
    void ResolveDeath(const Heroes::HeroGlobalData& source, int weaponId) override;
    // One step of the resolver (the frame call runs it).
    void Resolve();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Resolve(); }

private:
    Core::BinaryTree<Action> toAdd;
    Action currently;
    ComponentEventSubscription<Heroes::BattleRoster> roundEnd;
};

}  // namespace Quornix::Effects
