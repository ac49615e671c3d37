/*
 * Holds the record for a player's hero slot and the bodies of two requests that pair a hero id or
 * a weapon id with a class category. Each type lists its members in a static Fields template that
 * passes them to the visitor it is given. Category defaults to None, so a default-built object
 * names no class until it is filled.
 */
#pragma once
#include <optional>
#include <string_view>

#include "backend/records/Json.h"
#include "backend/records/Repository.h"

namespace VantrelLab::Nivorn::Slots {

// One of the player's hero slots, keyed by class. Without CharacterId the slot is empty; a hero may be
// placed without a weapon.
struct SlotProfileRelation : ProfileProperty {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Slots.SlotProfileRelation";

    ClassCategory Category = ClassCategory::None;
    std::optional<Guid> CharacterId;
    std::optional<Guid> WeaponId;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        // Visits the base members first; without this call a visitor would see just the three
        // members declared here.
        ProfileProperty::Fields(self, v);
        NIVORN_FIELD(Category);
        NIVORN_FIELD(CharacterId);
        NIVORN_FIELD(WeaponId);
    }
};

struct SetCharacterInSlotRequest {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Slots.SetCharacterInSlotRequest";

    Guid CharacterId;
    ClassCategory Category = ClassCategory::None;

    // Declared because the two-argument constructor below suppresses the implicit default one.
    SetCharacterInSlotRequest() = default;
    SetCharacterInSlotRequest(const Guid& characterId, ClassCategory category)
        : CharacterId(characterId), Category(category) {}

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(CharacterId);
        NIVORN_FIELD(Category);
    }
};

struct SetWeaponInSlotRequest {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Slots.SetWeaponInSlotRequest";

    Guid WeaponId;
    ClassCategory Category = ClassCategory::None;

    SetWeaponInSlotRequest() = default;
    SetWeaponInSlotRequest(const Guid& weaponId, ClassCategory category)
        : WeaponId(weaponId), Category(category) {}

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(WeaponId);
        NIVORN_FIELD(Category);
    }
};

}  // namespace VantrelLab::Nivorn::Slots
