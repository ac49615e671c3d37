#pragma once
#include <array>
#include <memory>
#include <optional>

#include "effects/core/PoweredProperty.h"
#include "effects/throwers/ThrowTargets.h"
#include "effects/throwers/ThrownEffects.h"

namespace Quornix::Engine {
class Collider;
}

namespace Quornix::Effects {

// Hands its throwable at once to every object around the target that passes the team rule and bears
// effects: at most 10 colliders of the heroes' and props' layers within radius x power.
class AoeThrower final : public Core::PoweredProperty {
public:
    static constexpr ThrowTargetValidator IS_ENEMY = &ThrowTargets::Enemy;
    static constexpr ThrowTargetValidator IS_ALLY = &ThrowTargets::Ally;
    static constexpr std::size_t MaxColliders = 10;

    static std::shared_ptr<AoeThrower> AoeEnemy(std::shared_ptr<Core::ITemporary> throwable, float radius);
    static std::shared_ptr<AoeThrower> AoeAlly(std::shared_ptr<Core::ITemporary> throwable, float radius);

    AoeThrower(ThrowTargetValidator validator, std::shared_ptr<Core::ITemporary> throwable, float radius)
        : _throwable(std::move(throwable)), _radius(radius), _validator(validator) {}

    // Set when the chain comes from an effect record, so that another client's hero gets it there.
    std::optional<ThrowRecipe> Recipe;

    void Activate(Engine::GameObject* source, Engine::GameObject* target, float power) override;
    void Deactivate() override { _colliders.fill(nullptr); }
    // Shares the throwable: every hand-out is a clone of it.
    std::shared_ptr<Core::IProperty> Clone() const override;
    bool TargetIsValid(const Heroes::HeroGlobalData& target) const { return _validator(_heroData, target); }

private:
    std::shared_ptr<Core::ITemporary> _throwable;
    std::array<Engine::Collider*, MaxColliders> _colliders{};
    float _radius = 0;
    ThrowTargetValidator _validator;
    Heroes::HeroGlobalData _heroData;
};

}  // namespace Quornix::Effects
