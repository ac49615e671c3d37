#pragma once

namespace Quornix::Data {

// Card picture names, with the item id as value; the card views build texture paths from the names.
class CardLibEnum {
public:
    enum class AllCardsIcon {
        Fatcop = 0,
        Vader = 1,
        Mario = 3,
        Bacula = 5,
        Cat = 6,
        Predator = 7,
        Dowakin = 9,
        Terminator = 10,
        Mouse = 11,
        Deadpool = 12,
        Fin = 15,
        Cthulhu = 17,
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
};

}  // namespace Quornix::Data
