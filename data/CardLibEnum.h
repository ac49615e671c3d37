/*
 * Turns the id of a hero or weapon into the name of its card picture. The ids are given twice, as
 * an enum for code that names a card and as a table inside the lookup function, which works from a
 * plain number. There is no state to set up, so the lookup can be called at any time.
 */
#pragma once
#include <string>
#include <string_view>
#include <utility>

namespace Quornix::Data {

// Card picture names, with the item id as value; the card views build texture paths from the names.
class CardLibEnum {
public:
    // The numbers have gaps (there is no 2, 4 or 1007), so code must not count through them. As a
    // scoped enum, a value needs a cast to int before it can go to Name.
    enum class AllCardsIcon {
        Fatcop = 0,
        Vader = 1,
        Mario = 3,
        // The spelling is separate from the hero skin table, which writes this hero as
        // "Character/Batcula"; correcting one to match the other would change a path.
        Bacula = 5,
        Cat = 6,
        Predator = 7,
        Dowakin = 9,
        Terminator = 10,
        Mouse = 11,
        Deadpool = 12,
        Fin = 15,
        Cthulhu = 17,
        // Weapons start here, at 1001, well clear of the hero ids, which end at 17.
        grenade = 1001,
        tnt = 1002,
        chickenbazooka = 1003,
        iron_hammer = 1004,
        uzi = 1005,
        plasma_gun = 1006,
        grenade_gas = 1008,
        canister = 1009,
        flamethrower = 1010,
        staff_flamethrower = 1011,
        staff_triton = 1012,
        cosmo_electro_gun = 1013,
        electro_piranha_gun = 1014,
        hand_electro_weapon = 1015,
        magnetic_gun = 1016,
        tennis_gun = 1017,
        nails_gun = 1018,
        audio_gun = 1019,
        big_gun = 1020,
        meat_minigun = 1021,
        gold_shotgun = 1022,
        building_hammer_weapon = 1023,
        cat_hammer_weapon = 1024,
        electro_plug = 1025,
        guitare_weapon = 1026,
        orc_sword_weapon = 1027,
        saw_weapon = 1028,
        unicorn_weapon = 1029,
        super_rocketlauncher = 1030,
        ice_rocketlauncher = 1032,
        rocketlauncher = 1033,
        skunky_rocketlauncher = 1034,
        microbe_grenade = 1037,
        fish_grenade = 1038,
        epic_sword_weapon = 1039,
        trophy_gun_weapon = 1040,
        scythe = 1041,
        double_barrel_gun = 1042,
        super_blaster = 1043,
        jimmy_gun = 1044
    };

    // The picture name of an item id; an id without a picture has its number as its name.
    static std::string Name(int id) {
        // Repeats the enum by hand, since the language gives no text for an enumerator. A new card
        // needs a line in both places; with the enum line alone, Name returns its number. Upper
        // and lower case count, as the text is returned exactly as written here.
        static constexpr std::pair<int, std::string_view> kNames[] = {
            {0, "Fatcop"},
            {1, "Vader"},
            {3, "Mario"},
            {5, "Bacula"},
            {6, "Cat"},
            {7, "Predator"},
            {9, "Dowakin"},
            {10, "Terminator"},
            {11, "Mouse"},
            {12, "Deadpool"},
            {15, "Fin"},
            {17, "Cthulhu"},
            {1001, "grenade"},
            {1002, "tnt"},
            {1003, "chickenbazooka"},
            {1004, "iron_hammer"},
            {1005, "uzi"},
            {1006, "plasma_gun"},
            {1008, "grenade_gas"},
            {1009, "canister"},
            {1010, "flamethrower"},
            {1011, "staff_flamethrower"},
            {1012, "staff_triton"},
            {1013, "cosmo_electro_gun"},
            {1014, "electro_piranha_gun"},
            {1015, "hand_electro_weapon"},
            {1016, "magnetic_gun"},
            {1017, "tennis_gun"},
            {1018, "nails_gun"},
            {1019, "audio_gun"},
            {1020, "big_gun"},
            {1021, "meat_minigun"},
            {1022, "gold_shotgun"},
            {1023, "building_hammer_weapon"},
            {1024, "cat_hammer_weapon"},
            {1025, "electro_plug"},
            {1026, "guitare_weapon"},
            {1027, "orc_sword_weapon"},
            {1028, "saw_weapon"},
            {1029, "unicorn_weapon"},
            {1030, "super_rocketlauncher"},
            {1032, "ice_rocketlauncher"},
            {1033, "rocketlauncher"},
            {1034, "skunky_rocketlauncher"},
            {1037, "microbe_grenade"},
            {1038, "fish_grenade"},
            {1039, "epic_sword_weapon"},
            {1040, "trophy_gun_weapon"},
            {1041, "scythe"},
            {1042, "double_barrel_gun"},
            {1043, "super_blaster"},
            {1044, "jimmy_gun"},
        };
        // A plain search from the top, so the order of the rows does not matter; if an id stood
        // twice, the first row would win. Name(1005) gives "uzi".
        for (const auto& [value, name] : kNames)
            if (value == id) return std::string(name);
        // The result is therefore never empty: Name(4) gives "4" and Name(1007) gives "1007".
        return std::to_string(id);
    }
};

}  // namespace Quornix::Data
