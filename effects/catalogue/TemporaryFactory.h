#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "effects/catalogue/DalExtinsions.h"
#include "effects/catalogue/TemporariesHolder.h"
#include "effects/core/IProperty.h"
#include "effects/core/ITemporary.h"
#include "effects/throwers/CoverSphere.h"
#include "effects/throwers/ThrownEffects.h"

namespace Quornix::Effects {

// Turns one backend effect record at one level into a chain template. The record's Target shapes it:
// on the bearer itself, or an outer effect on the bearer whose thrower carries an inner effect to others.
// Every level is handed in: `level` picks the rows of the effect and its properties, `dotLevel` (the
// weapon's level by rarity) the damage-over-time rows of a thrown effect.
// A record outside the tables (target, end, call) makes no chain: the error is logged and none returned.
class TemporaryFactory {
public:
    using Chain = std::shared_ptr<Core::ITemporary>;
    using Properties = std::vector<std::shared_ptr<Core::IProperty>>;

    static constexpr const char* BLOCK_INPUT_NAME = "block input";
    static constexpr const char* THROWABLE_SUFFIX = " throwable";
    // The tick of a damage over time acts at this level strength.
    static constexpr float DOT_TICK_POWER = 1.01f;

    // A weapon effect's holder: its chain at `level`, its thrown damage over time at `weaponLevelByRarity`.
    // None for a record that makes no chain.
    static std::unique_ptr<TemporariesHolder> CreateHolder(const EffectRecord& effectItemModel, int level,
                                                           int weaponLevelByRarity);
    static Chain CreateTemporary(const EffectRecord& model, int level, int dotLevel);
    // An effect not levelled with a weapon (an ulta's): every row at the same level.
    static Chain CreateTemporary(const EffectRecord& model, int level) {
        return CreateTemporary(model, level, level);
    }
    // The chain that a thrown record hands to others; what another client makes again from a recipe.
    static Chain CreateThrown(const EffectRecord& model, int level, int dotLevel);
    static Chain CreateThrown(const ThrowRecipe& recipe);
    static std::shared_ptr<CoverSphere::Factory> CreateCoverSphereFactory(Nv::TargetZone zone);
    // The property of one kind at level strength `power` (value / 100 + 1); at most one.
    static Properties CreateProperty(Nv::TemporaryEffectProperty propertyType, float power);

    // A record of the catalogues (weapons' and heroes' effects, and the effects nested in them).
    static std::shared_ptr<const EffectRecord> FindRecord(const Core::EffectGuid& id);
};

}  // namespace Quornix::Effects
