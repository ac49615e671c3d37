/*
 * Declares an effect that ties a weapon's damage events to a throwable: FirstApply subscribes,
 * each damaged object is offered the throwable, and Deactivate with the weapon unsubscribes. The
 * recipe, if given, goes along so that the chain can be rebuilt on another client.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "effects/WeaponDamageSubscription.h"
#include "effects/core/ComponentBoundProperty.h"
#include "effects/throwers/ThrownEffects.h"
#include "heroes/weapons/WeaponSystem.h"

namespace Quornix::Effects {

// Hands its throwable to every object the bearer's weapon damages while it lasts, one at a time: an
// object already carrying it gets nothing.
class WeaponThrower final : public Core::SpecificInitProperty<Heroes::WeaponSystem> {
public:
    explicit WeaponThrower(std::shared_ptr<Core::ITemporary> throwable,
                           std::optional<ThrowRecipe> recipe = std::nullopt)
        : _throwableProperty(std::move(throwable)), recipe(recipe) {}

    std::shared_ptr<Core::IProperty> Clone() const override;
    std::string ToString() const override;
    const std::shared_ptr<Core::ITemporary>& Throwable() const { return _throwableProperty; }
    const std::optional<ThrowRecipe>& Recipe() const { return recipe; }

    using SpecificInitProperty::Activate;
    using SpecificInitProperty::Deactivate;

protected:
    void FirstApply(Heroes::WeaponSystem& weapons, Engine::GameObject*, Engine::GameObject*, float) override;
    // Empty because the subscription made in FirstApply is still in place.
    void Reapply(Heroes::WeaponSystem&, Engine::GameObject*, Engine::GameObject*, float) override {}
    void Deactivate(Heroes::WeaponSystem&) override { damage.Unsubscribe(); }

private:
    void WeaponAbstractActionOnDamageApplied(Heroes::DamageHandler* damaged);

    // May be null: hits then hand out nothing, and Clone and ToString allow for it.
    std::shared_ptr<Core::ITemporary> _throwableProperty;
    // When empty, the throwable runs on this client, even for a hero that another client owns.
    std::optional<ThrowRecipe> recipe;
    WeaponDamageSubscription damage;
};

}  // namespace Quornix::Effects
