#pragma once
#include <climits>
#include <memory>

namespace Quornix::Engine {
class GameObject;
}

namespace Quornix::Effects::ActionResolver {

// A control action competing for a hero (flight, ulta, dance, stun, fear, death...). The hero's
// resolver runs one at a time and lets a newcomer in only when it outranks the current one.
class ConflictableAction {
public:
    class NullAction;

    explicit ConflictableAction(int priority) : priority(priority) {}
    virtual ~ConflictableAction() = default;
    ConflictableAction(const ConflictableAction&) = delete;
    ConflictableAction& operator=(const ConflictableAction&) = delete;

    // The current application's one idle action: lowest priority, always finished.
    static std::shared_ptr<ConflictableAction> NULL_ACTION();

    int Priority() const { return priority; }
    // Lower priority first; compared, never subtracted, since priorities span the whole int range.
    int CompareTo(const ConflictableAction& other) const {
        return priority < other.priority ? -1 : (other.priority < priority ? 1 : 0);
    }

    virtual bool IsFinished() const = 0;
    // Binds the action to the hero's components and starts it.
    virtual void Enable(Engine::GameObject& hero) = 0;
    // Asks the action to stop; the resolver repeats it every frame while a newcomer waits.
    virtual void Disable() = 0;
    // Once per frame while current.
    virtual void Update() = 0;
    // A new, unbound action of the same kind and parameters.
    virtual std::shared_ptr<ConflictableAction> Clone() const = 0;

private:
    int priority;
};

class ConflictableAction::NullAction final : public ConflictableAction {
public:
    NullAction() : ConflictableAction(INT_MIN) {}
    bool IsFinished() const override { return true; }
    void Enable(Engine::GameObject&) override {}
    void Disable() override {}
    void Update() override {}
    std::shared_ptr<ConflictableAction> Clone() const override { return NULL_ACTION(); }
};

}  // namespace Quornix::Effects::ActionResolver
