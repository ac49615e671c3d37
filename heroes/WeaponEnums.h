/*
 * Gives the numbers by which weapons and their ways of attacking, hurting and going off are told
 * apart. A WeaponID is the key of the client weapon table, though not every id has a row there;
 * the row supplies the attack logic, from which action, aiming and sight are chosen. The values
 * are spelled out because lookups use the plain ints, so a changed number would point at another
 * row or at none.
 */
#pragma once
#include <cstdint>

namespace Quornix::Heroes {

// The game's weapon ids: 1..44 regular weapons, 139..156 weapons of the ultas, 1000..1003 defaults.
enum class WeaponID : int {
    GeneralGrenade = 1,
    TNT = 2,
    ChickenBazooka = 3,
    IronHammer = 4,
    Uzi = 5,
    PlasmaGun = 6,
    HotDogGrenade = 7,
    GasGrenade = 8,
    CanisterGrenade = 9,
    HandMadeFlameThrower = 10,
    StaffOfFlame = 11,
    ElectroStaffTriton = 12,
    ElectroCosmoGun = 13,
    ElectroPiranhaGun = 14,
    ElectroHand = 15,
    ElectroMagneticGun = 16,
    TennisBulletsGun = 17,
    NailsBulletGun = 18,
    SoundGun = 19,
    RealBigGun = 20,
    MeatMiniGun = 21,
    GoldShotgun = 22,
    HammerBuilding = 23,
    HammerCat = 24,
    ElectroPlug = 25,
    HammerGuitare = 26,
    HammerOrcSword = 27,
    Chainsaw = 28,
    HammerUnicorn = 29,
    LauncherSuperRocket = 30,
    // 31 is skipped, and 141 further down, so the ids can't be walked as unbroken runs.
    LauncherIce = 32,
    LauncherRocket = 33,
    LauncherSkunky = 34,
    AngryBomb = 35,
    SteamThrower = 36,
    GrenadeMicrobe = 37,
    GreandeDeFish = 38,
    EpicSword = 39,
    TrophyGun = 40,
    MeleeScythe = 41,
    DoubleBarrelGun = 42,
    SuperBlaster = 43,
    JimmyBlaster = 44,
    GavGavCurse = 139,
    ScorpFireFear = 140,
    IronCubeFlame = 142,
    MouseTNT = 143,
    CubodatorExplosion = 144,
    NarutoFireFox = 145,
    DovakinShout = 146,
    RobocopGun = 147,
    DeadpulCleaver = 148,
    TerminatorMinigun = 149,
    VaiderFlyDeath = 150,
    BatmanMouses = 151,
    IHasDonut = 152,
    MarioRise = 153,
    FinUltaAttack = 154,
    CatSpinyBall = 155,
    CthulhuShark = 156,
    DefaultMelee = 1000,
    DefaultExplode = 1001,
    DefaultBullet = 1002,
    DefaultElectric = 1003
};

enum class WeaponAttackLogic : int {
    None = -1,
    HandGrenade = 0,
    GrenadeLouncher = 1,
    ShotGun = 2,
    Melee = 3,
    GenericGun = 4,
    // Belongs to none of the explode, shoot and electric groups and has no action case of its own,
    // so it gets the fallbacks.
    Flamethrower = 5,
    ElectroCharge = 6,
    ElectroRailGun = 7,
    ElectroChain = 8,
    SuperGrenadeLouncher = 9,
    ProjectileLauncher = 10
};

// Selects hit effects, death animations and the reaction of interactive props.
enum class DamageType : int { None = 0, Melee = 1, Explode = 2, Bullet = 3, Electro = 4, Flame = 5 };

// One byte wherever it travels (grenade payload item 0).
enum class GrenadeActivateTypes : std::uint8_t {
    Contact = 0,
    Timer = 1,
    ContactToHeroOrTimer = 2,
    // The largest value of the byte, clear of the real activations 0 to 2.
    None = 255
};

}  // namespace Quornix::Heroes
