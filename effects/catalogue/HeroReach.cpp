/*
 * Works out from the catalogues which effects a hero can throw and how large its biggest single
 * hit can be. Of gathers the hero's weapon, the weapon its ulta takes up and the ulta itself into
 * one Kit, walking nested effect records through ForEachRecord. The hit is an upper bound: maxima
 * are taken over rows, and weapon and ulta damage is scaled by LargestDamageMultiplier. Known
 * builds the kit on first successful use, and Gives and LargestHit answer from that stored copy.
 */
#include "effects/catalogue/HeroReach.h"

#include <algorithm>
#include <cmath>

#include "data/CharsStaticLib.h"
#include "data/ServerData.h"
#include "effects/catalogue/DalExtinsions.h"
#include "effects/ultas/UltaAssigner.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Effects {

namespace {

using Kind = Nv::TemporaryEffectProperty;
using Records = Nv::RecordCollection<EffectRecord>;

// As deep as the factory builds nested effects.
constexpr int MaxNesting = 8;

template <class F>
void ForEachRecord(const Records& records, F&& visit, int depth = 0) {
    // Depths 0 to 8 are visited, and the limit also ends the walk if records nest in a cycle.
    if (depth > MaxNesting) return;
    for (const auto& record : DalExtinsions::Rows(records)) {
        if (!record) continue;
        visit(*record);
        for (const auto& property : DalExtinsions::Rows(record->Properties))
            if (property && property->PropertyTemporary)
                ForEachRecord(Records{{property->PropertyTemporary}}, visit, depth + 1);
    }
}

// The strongest one hit of a record's own damage and of a tick of its damage over time, on any row.
float LargestEffectHit(const EffectRecord& record) {
    // Covers this record alone; effects nested in it get their own call, because ForEachRecord
    // visits them separately.
    float largest = 0;
    for (const auto& property : DalExtinsions::Rows(record.Properties)) {
        if (!property) continue;
        if (property->Property == Kind::Damage)
            for (const auto& row : DalExtinsions::Rows(property->Levels))
                if (row) largest = std::max(largest, static_cast<float>(row->PropertyValue));
        const auto& dot = property->PropertyDoT;
        if (!dot || dot->Property != Kind::Damage) continue;
        for (const auto& row : DalExtinsions::Rows(dot->Levels)) {
            if (!row) continue;
            // The tick grows by the power-up at every tick of its lifetime.
            const float ticks = std::ceil(std::max(0.0f, row->LifeTimee) * std::max(0.0f, row->TickRate)) + 1;
            // With a lifetime of 3 s, a rate of 2 and a multiplier of 1.1, ticks is 7 and growth
            // about 1.95, so a DoTValue of 10 counts as 19.5. Clamping the multiplier to at least
            // 1 keeps the bound from falling below the first tick.
            const float growth = std::pow(std::max(1.0f, static_cast<float>(row->Multiplier)), ticks);
            largest = std::max(largest, static_cast<float>(row->DoTValue) * growth);
        }
    }
    return largest;
}

// A weapon at one level: its effects and its largest hit before multipliers. False when the catalogue
// does not know it.
bool AddWeapon(HeroReach::Kit& kit, float& weaponHit, float& effectHit, int weaponId, int level) {
    const Heroes::Weapon& weapon = Heroes::WeaponsStaticLib::GetWeapon(weaponId, level);
    if (!weapon.ServerPart().Item) return false;
    // The bonus is a percentage: 25 gives a factor of 1.25. It applies to the main damage only,
    // while sub-target damage is compared as it is.
    const float bonus = 1 + std::max(0.0f, weapon.BonusDamageMax()) / 100;
    weaponHit = std::max({weaponHit, weapon.WeaponDamage() * bonus, weapon.SubTargetDamage()});
    // The damage-over-time level follows the rarity when there is one, else the weapon level; a
    // throw must match both levels to be found in the kit.
    const int dotLevel = weapon.WeaponLevelByRarity().value_or(weapon.WeaponLevel());
    ForEachRecord(weapon.TemporaryEffectItemModels(), [&](const EffectRecord& record) {
        kit.throws.insert({DalExtinsions::ToEffectGuid(record.Id), weapon.WeaponLevel(), dotLevel});
        effectHit = std::max(effectHit, LargestEffectHit(record));
    });
    return true;
}

}  // namespace

float HeroReach::LargestDamageMultiplier() {
    float factor = 1;
    auto raise = [&](const EffectRecord& record) {
        // Copies and value are maximised separately, so they may come from different rows. A
        // MaxCopyCount of 2 counts as 3 copies, and with a value of 20 the factor is 1.2 to the
        // power 3, about 1.73.
        int copies = 1;
        for (const auto& row : DalExtinsions::Rows(record.Levels))
            if (row) copies = std::max(copies, row->MaxCopyCount + 1);
        for (const auto& property : DalExtinsions::Rows(record.Properties)) {
            if (!property || property->Property != Kind::PowerUp) continue;
            int value = 0;
            for (const auto& row : DalExtinsions::Rows(property->Levels))
                if (row) value = std::max(value, row->PropertyValue);
            factor *= std::pow(1 + static_cast<float>(value) / 100, static_cast<float>(copies));
        }
    };
    // Raises from all loaded weapons and heroes multiply together, whoever carries them; a
    // catalogue that gives no data adds nothing, and with neither the factor stays 1.
    if (auto weapons = Data::ServerData::Weapons().GetData())
        for (const auto& weapon : *weapons)
            if (weapon) ForEachRecord(weapon->TemporaryEffect, raise);
    if (auto heroes = Data::ServerData::Characters().GetData())
        for (const auto& hero : *heroes)
            if (hero) ForEachRecord(hero->TemporaryEffect, raise);
    return factor;
}

HeroReach::Kit HeroReach::Of(const Heroes::PlayerInstantData& hero) {
    Kit kit;
    float weaponHit = 0, effectHit = 0;
    bool known = AddWeapon(kit, weaponHit, effectHit, hero.WeaponID, hero.WeaponLevel);
    // The ulta's weapon is taken up at the hero's level.
    const int ultaWeapon = Ulta::UltaAssigner::GetUltaWeaponByType(hero.CharacterID);
    // A negative id means no ulta weapon. The result is ignored, so finding only this weapon does
    // not make the hero known.
    if (ultaWeapon >= 0) AddWeapon(kit, weaponHit, effectHit, ultaWeapon, hero.CharacterLevel);
    float ultaHit = 0;
    const auto item = Data::CharsStaticLib::FindCharacterItemByID(hero.CharacterID);
    known = known || item;
    // A hero found without a level row still counts as known, but adds no ulta damage and no ulta
    // effects.
    if (item)
        if (const auto row = Data::CharsStaticLib::FindLevelModelInItem(item, hero.CharacterLevel)) {
            ultaHit = static_cast<float>(row->UltimateDamage);
            // The ulta's effects are made at the level of the row found, every row alike.
            ForEachRecord(item->TemporaryEffect, [&](const EffectRecord& record) {
                kit.throws.insert(
                    {DalExtinsions::ToEffectGuid(record.Id), row->LevelNumber, row->LevelNumber});
                effectHit = std::max(effectHit, LargestEffectHit(record));
            });
        }
    // Effects on the hero raise what its weapons and ulta deal, not the effects' own damage.
    if (known) kit.largestHit = std::max(std::max(weaponHit, ultaHit) * LargestDamageMultiplier(), effectHit);
    return kit;
}

const HeroReach::Kit* HeroReach::Known() const {
    // A failed attempt is not stored, so a call made before the network view or its data exist
    // simply tries again next time.
    if (!kit) {
        auto* view = GetComponent<Net::NetworkView>();
        if (!view) return nullptr;
        const auto data = Heroes::PlayerInstantData::Of(*view);
        if (!data) return nullptr;
        kit = Of(*data);
    }
    return &*kit;
}

std::optional<bool> HeroReach::Gives(const ThrowRecipe& recipe) const {
    const Kit* known = Known();
    if (!known) return std::nullopt;
    return known->Gives(recipe);
}

// None has two causes here: the hero's data are not available yet, or the catalogues know neither
// its weapon nor the hero.
std::optional<float> HeroReach::LargestHit() const {
    const Kit* known = Known();
    return known ? known->largestHit : std::nullopt;
}

}  // namespace Quornix::Effects
