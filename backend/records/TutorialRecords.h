/*
 * Names the menu tutorials, records which ones are complete, and defines the request that sets the
 * state of one. The request picks a tutorial by enum value, while the player's record keeps a
 * separate flag for each.
 */
#pragma once
#include <cstdint>
#include <string_view>

#include "backend/records/Json.h"

namespace VantrelLab::Nivorn::Tutorial {

enum class TutorialVariants : std::int32_t {
    BattleAndChest = 0,
    SecondCharacter = 1,
    SecondWeapon = 2,
    CharacterUpgrade = 3
};
constexpr auto DescribeEnum(TutorialVariants) {
    return MakeEnumTable(
        "VantrelLab.Nivorn.Tutorial.TutorialVariants",
        {{"BattleAndChest", 0}, {"SecondCharacter", 1}, {"SecondWeapon", 2}, {"CharacterUpgrade", 3}});
}

// Which menu tutorials the player has completed.
struct ProfileTutorialItemModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Tutorial.ProfileTutorialItemModel";

    // The flags match the enumerators one for one, but by name alone. A new variant needs a flag
    // here, an entry in Fields and a row in the enum table.
    bool BattleAndChestTutorialComplete = false;
    bool SecondCharacterTutorialComplete = false;
    bool SecondWeaponTutorialComplete = false;
    bool CharacterUpgradeTutorialComplete = false;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(BattleAndChestTutorialComplete);
        NIVORN_FIELD(SecondCharacterTutorialComplete);
        NIVORN_FIELD(SecondWeaponTutorialComplete);
        NIVORN_FIELD(CharacterUpgradeTutorialComplete);
    }
};

// Body of the request that marks one tutorial.
struct TutorialState {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Tutorial.TutorialState";

    TutorialVariants Tutorial = TutorialVariants::BattleAndChest;
    bool State = false;

    TutorialState(TutorialVariants tutorial, bool state) : Tutorial(tutorial), State(state) {}

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Tutorial);
        NIVORN_FIELD(State);
    }

private:
    // Lets the record factory build an empty object to be filled afterwards, while other code has
    // to supply both values through the public constructor.
    friend struct JsonDetail::RecordFactory;
    TutorialState() = default;
};

}  // namespace VantrelLab::Nivorn::Tutorial
