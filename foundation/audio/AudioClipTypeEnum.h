/*
 * Defines the keys by which clip groups are looked up and the settings applied to a source when a
 * clip plays.
 */
#pragma once

namespace Quornix::AudioSystem {

// The sound kinds. Sounds are asked for by kind, never by file.
enum class AudioClipTypeEnum {
    // Also the kind a ClipsInGroup has until another is assigned.
    GunShoot = 0,
    GunEndShoot = 1,
    Explosion = 2,
    DuringLife = 3,
    DeathSimple = 4,
    DeathExplosion = 5,
    DeathHead = 6,
    Damage = 7,
    Yelp = 8,
    Swim = 9,
    MoveStep = 10,
    MoveStep_GiantUlta = 11,
    SwordHit = 12,
    CastleExplosion = 13,
    UltaStart = 14,
    UltaDuration = 15,
    ButtToEarth = 16,
    KrabMove = 17,
    KrabEnd = 18,
    KrabStart = 19,
    LadderOpen = 20,
    GateBreak = 21,
    CatapultAction = 22,
    Win = 23,
    Lose = 24,
    ArenaEnd = 25,
    PoisonHurt = 26,
    ChestOpen = 27,
    Click = 28,
    BuyClick = 29,
    LootGet = 30,
    SlotLocked = 31,
    SlotOpen = 32,
    AddCurrency = 33,
    HorseGuideAppear = 34,
    HorseGuideTalk = 35,
    // Has a path in both the battle and the interface set, so the play method called decides which
    // is heard.
    CloudTrans = 36,
    KrabRoll = 37,
    SharkSwimEnd = 38,
    GraveDestroy = 39,
    MinigunEndSound = 40,
};

// The play parameters that travel with each request.
struct ACParams {
    bool IsLoop = false;
    float Volume = 1;
    float MaxDistance = 30;
    int Priority = 128;

    constexpr ACParams() = default;
    // Explicit, so that a bare number is not silently taken for a full set of parameters.
    constexpr explicit ACParams(float volume) : Volume(volume) {}
    constexpr ACParams(bool isLoop, float volume, float maxDistance, int priority)
        : IsLoop(isLoop), Volume(volume), MaxDistance(maxDistance), Priority(priority) {}
};

}  // namespace Quornix::AudioSystem
