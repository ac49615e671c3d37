#pragma once
#include <optional>
#include <set>
#include <tuple>

#include "effects/throwers/ThrownEffects.h"
#include "heroes/HeroSeams.h"
#include "heroes/PlayerInstantData.h"
#include "platform/engine/core/Component.h"

namespace Quornix::Effects {

// What a hero can give by the catalogue, read from its instantiation data: the effect records of its
// weapon (at the weapon's level, their damage over time at its level by rarity), of the weapon its ulta
// takes up and of its ulta (at the hero's level), with the records nested in them; and the largest single
// hit of those weapons and the ulta, with the largest damage multiplier the catalogue's effects give.
// A call that claims more from this hero is no call of the game.
class HeroReach : public Engine::Component, public Heroes::HitReach {
public:
    using Throw = std::tuple<Core::EffectGuid, int, int>;

    struct Kit {
        std::set<Throw> throws;
        // None when the catalogues know neither the hero's weapon nor the hero.
        std::optional<float> largestHit;
        bool Gives(const ThrowRecipe& recipe) const {
            return throws.contains({recipe.recordId, recipe.level, recipe.dotLevel});
        }
    };

    // The kit of a hero with these data, from the catalogues loaded now.
    static Kit Of(const Heroes::PlayerInstantData& hero);
    // The factor by which effects of the catalogue can raise a weapon's damage at most: every damage
    // raise at its strongest level, as many times as copies of it may run.
    static float LargestDamageMultiplier();

    // None while the hero's data are not known here.
    std::optional<bool> Gives(const ThrowRecipe& recipe) const;
    std::optional<float> LargestHit() const override;

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    const Kit* Known() const;

    // Made on first use: the instantiation data and the catalogues do not change in a battle.
    mutable std::optional<Kit> kit;
};

}  // namespace Quornix::Effects
