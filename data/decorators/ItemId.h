#pragma once
#include <optional>
#include <string>

#include "backend/records/Json.h"

namespace Quornix::Data {

// The two ways a catalogue item's game id (its ClientScriptId text) is matched against an int id.
struct ItemId {
    // The text equals the id's decimal text ("007" does not match 7).
    static bool MatchesText(const VantrelLab::Nivorn::Text& clientScriptId, int id) {
        return clientScriptId && *clientScriptId == std::to_string(id);
    }
    // The text as a whole number: no text is 0; a text that is not a number is none (logged).
    static std::optional<int> ToNumber(const VantrelLab::Nivorn::Text& clientScriptId);
    static bool MatchesNumber(const VantrelLab::Nivorn::Text& clientScriptId, int id) {
        const auto number = ToNumber(clientScriptId);
        return number && *number == id;
    }

    // A weapon's backend script id is its game id plus this offset.
    static constexpr int WeaponScriptIdOffset = 1000;
    // Weapon ids arrive as the game's id or as the script id: the script id of either (an id above the
    // offset is taken as a script id already).
    static constexpr int WeaponScriptId(int weaponID) {
        return weaponID > WeaponScriptIdOffset ? weaponID : weaponID + WeaponScriptIdOffset;
    }
};

}  // namespace Quornix::Data
