/*
 * Describes a map as a weighted entry with a theme and a game mode, and gives both enums a table
 * that pairs names with numbers. A new enumerator needs its own entry in the matching table.
 */
#pragma once
#include <cstdint>
#include <string_view>

#include "backend/records/Json.h"

namespace VantrelLab::Nivorn::MapsSettings {

enum class MapTheme : std::int32_t { Green = 0, Oil = 1 };
// The argument has no name because only its type matters: it picks the overload for the enum.
constexpr auto DescribeEnum(MapTheme) {
    return MakeEnumTable("VantrelLab.Nivorn.MapsSettings.MapTheme", {{"Green", 0}, {"Oil", 1}});
}

enum class GameMode : std::int32_t { Escort = 0, EscortTutorial = 1, BattleTest = 2, BirdFlue = 3 };
constexpr auto DescribeEnum(GameMode) {
    return MakeEnumTable("VantrelLab.Nivorn.MapsSettings.GameMode",
                         {{"Escort", 0}, {"EscortTutorial", 1}, {"BattleTest", 2}, {"BirdFlue", 3}});
}

struct MapSettingsItemModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.MapsSettings.MapSettingsItemModel";

    Guid Id;
    Text Name;
    std::int32_t ProbabilityWeight = 0;
    // The type is written with its namespace because the member of the same name hides it inside
    // the struct.
    MapsSettings::MapTheme MapTheme = MapsSettings::MapTheme::Green;
    MapsSettings::GameMode GameMode = MapsSettings::GameMode::Escort;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(Name);
        NIVORN_FIELD(ProbabilityWeight);
        NIVORN_FIELD(MapTheme);
        NIVORN_FIELD(GameMode);
    }
};

}  // namespace VantrelLab::Nivorn::MapsSettings
