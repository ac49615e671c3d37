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
};

}  // namespace Quornix::Data
