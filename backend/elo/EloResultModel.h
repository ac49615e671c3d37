/*
 * Defines the stored battle result that EloManager::RatingCalibrate sorts by Time and counts by
 * Type.
 */
#pragma once
#include <string_view>

#include "backend/records/BattleRecords.h"
#include "backend/records/DateTime.h"
#include "backend/records/Guid.h"
#include "backend/records/Json.h"
#include "backend/records/Repository.h"

namespace VantrelLab::Nivorn::Elo {

using Battles::BattleResultType;

// One past battle result of a player.
struct EloResultModel : ProfileProperty {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Elo.EloResultModel";

    Guid Id;
    // A result whose Type is left unset counts as a loss, so it cannot raise a calibrated rating.
    BattleResultType Type = BattleResultType::Lose;
    DateTime Time;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        ProfileProperty::Fields(self, v);
        NIVORN_FIELD(Id);
        NIVORN_FIELD(Type);
        NIVORN_FIELD(Time);
    }
};

}  // namespace VantrelLab::Nivorn::Elo
