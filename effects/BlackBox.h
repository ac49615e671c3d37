#pragma once
#include <climits>
#include <memory>

#include "platform/engine/Component.h"

namespace Quornix::Effects {

// A control action competing for a hero (stun, fear, death...). The resolver runs one at a time.
class ControlAction {
public:
    virtual ~ControlAction() = default;
    virtual int Priority() const = 0;
    // Called by the resolver when the action takes over.
    virtual void Enable(Engine::GameObject& target) = 0;
    virtual bool IsFinished() const { return false; }
};

// The per-hero action resolver: an offered action is queued only when its priority is strictly higher
// than the current one's, and enabled on the resolver's next frame.
class BlackBox : public Engine::Component {
public:
    bool Add(std::shared_ptr<ControlAction> action);
    const ControlAction* Current() const { return current.get(); }
    // Enables a queued action now (the frame call does it too).
    void Resolve();

protected:
    void Update() override { Resolve(); }

private:
    std::shared_ptr<ControlAction> current;
    std::shared_ptr<ControlAction> queued;
    bool currentEnabled = false;
};

}  // namespace Quornix::Effects
