#pragma once
#include "effects/actions/TimedAction.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Heroes {
class AnimatorFlagSync;
class WeaponSystem;
}  // namespace Quornix::Heroes

namespace Quornix::Effects::ActionResolver {

// A timed action shown by an animation flag on every client (dance, stun): the hero stops attacking and
// hides its weapon while it lasts. Without the flag's accessor it only runs its time.
class SyncFlagAction : public TimedAction {
public:
    using TimedAction::TimedAction;

    void Enable(Engine::GameObject& hero) override;

protected:
    virtual void SetFlag(Heroes::AnimatorFlagSync& accessor, bool value) = 0;
    void End() override;

private:
    // The hero's flag accessor (a component of the hero that syncs the flags), while it lives.
    Heroes::AnimatorFlagSync* Accessor() const;

    Engine::Ref<Engine::Component> _animator;
    Engine::Ref<Heroes::WeaponSystem> _weaponSystem;
};

}  // namespace Quornix::Effects::ActionResolver
