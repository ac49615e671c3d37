#pragma once
#include "effects/actions/TimedAction.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Heroes {
class PlayerLogicRoot;
class WeaponSystem;
}  // namespace Quornix::Heroes

namespace Quornix::Effects::ActionResolver {

// The hero is afraid for a number of seconds: it wanders aimlessly and cannot attack.
class FearAction final : public TimedAction {
public:
    static constexpr int PRIORITY = 1100;

    explicit FearAction(float timeInFear) : TimedAction(PRIORITY, timeInFear) {}

    void Enable(Engine::GameObject& hero) override;
    std::shared_ptr<ConflictableAction> Clone() const override {
        return std::make_shared<FearAction>(Duration());
    }

protected:
    void End() override;

private:
    Engine::Ref<Heroes::PlayerLogicRoot> _plr;
    Engine::Ref<Heroes::WeaponSystem> _weaponSystem;
};

}  // namespace Quornix::Effects::ActionResolver
