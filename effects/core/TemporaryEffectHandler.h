#pragma once
#include <memory>
#include <vector>

#include "effects/core/ITemporary.h"
#include "platform/engine/core/Component.h"

namespace Quornix::Effects::Core {

// Runs the effect chains of its object: registers them, advances them once a frame and ends them.
// Registration is deferred to the next pass so that a pass never changes the list it walks.
class TemporaryEffectHandler : public Engine::Component {
public:
    static constexpr std::size_t InitialCapacity = 2;

    TemporaryEffectHandler();

    // Called by a chain's top link at activation. False, and nothing queued, while resisting or dead.
    bool AddToEffects(std::shared_ptr<ITemporary> temporary);
    // Activates the chain on this object with power 1 (source: this object, or the given one).
    void Handle(const std::shared_ptr<ITemporary>& effect);
    void Handle(GameObject* source, const std::shared_ptr<ITemporary>& effect);

    // Running chains only.
    int ActiveEffectsCount() const;
    // Running or queued chains equal to `temporary` (effect equality, not identity).
    bool ContainsInEffects(const ITemporary& temporary) const;
    // Running chains equal to `temporary`; queued ones do not count.
    int CountInEffects(const ITemporary& temporary) const;
    // Deactivates and drops the first equal running chain, then the first equal queued chain.
    void Remove(const ITemporary& temporary);
    // Deactivates every running chain in order and drops them; queued chains stay for the next pass.
    void Cleans();

    bool ResisteAllEffects() const { return resisteAllEffects; }
    void SetResisteAllEffects(bool value) { resisteAllEffects = value; }
    bool IsDead() const { return isDead; }
    void SetIsDead(bool value) { isDead = value; }

    // One pass: start the queued chains, update all in order, end the finished ones in order.
    // The frame call runs it with the frame's delta time; it allocates nothing once the lists have grown.
    void Pass(float deltaTime);

    // The running chains, in order of arrival (slots emptied during a pass are skipped by every query).
    const std::vector<std::shared_ptr<ITemporary>>& CurrentlyEffects() const { return myEffects; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // Empties slot `index` of the running list and deactivates its chain.
    void EndAt(std::size_t index);
    // While a pass, Remove or Cleans runs (they may re-enter through the properties they fire), slots
    // are only emptied; the list is compacted once the outermost of them is done, so no index shifts.
    class Busy {
    public:
        explicit Busy(TemporaryEffectHandler& handler) : handler(handler) { ++handler.busy; }
        ~Busy() {
            if (--handler.busy == 0) std::erase(handler.myEffects, nullptr);
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TemporaryEffectHandler& handler;
    };

    std::vector<std::shared_ptr<ITemporary>> myEffects;
    std::vector<std::shared_ptr<ITemporary>> toAdd;
    // Chains ended during a pass while one of them may still be updating; released after the pass.
    std::vector<std::shared_ptr<ITemporary>> retired;
    bool resisteAllEffects = false;
    bool isDead = false;
    bool inPass = false;
    int busy = 0;
};

}  // namespace Quornix::Effects::Core
