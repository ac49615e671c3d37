/*
 * Holds the tuning numbers of one arena mob and lists them for a visitor. The numbers are plain
 * floats that start at zero, and nothing here checks their range, so a value left unset stays 0.
 */
#pragma once
#include <string_view>

#include "backend/records/Json.h"

namespace VantrelLab::Nivorn::Mobs {

// The parameters of one kind of arena mob or boss, found by Name.
struct MobItemModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Mobs.MobItemModel";

    Guid Id;
    Text Name;
    float Hp = 0;
    float Speed = 0;
    float StunTime = 0;
    float DistanceForLogic1 = 0;
    float DistanceForLogic2 = 0;
    // From here the fields run in three groups of four, damage, distance, reload time and radius,
    // with the digit telling which skill they belong to.
    float DamageSkill1 = 0;
    float Distance1 = 0;
    float ReloadTime1 = 0;
    float Radius1 = 0;
    float DamageSkill2 = 0;
    float Distance2 = 0;
    float ReloadTime2 = 0;
    float Radius2 = 0;
    float DamageSkill3 = 0;
    float Distance3 = 0;
    float ReloadTime3 = 0;
    float Radius3 = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        // A field added above must be listed here as well, or visitors will never see it.
        NIVORN_FIELD(Id);
        NIVORN_FIELD(Name);
        NIVORN_FIELD(Hp);
        NIVORN_FIELD(Speed);
        NIVORN_FIELD(StunTime);
        NIVORN_FIELD(DistanceForLogic1);
        NIVORN_FIELD(DistanceForLogic2);
        NIVORN_FIELD(DamageSkill1);
        NIVORN_FIELD(Distance1);
        NIVORN_FIELD(ReloadTime1);
        NIVORN_FIELD(Radius1);
        NIVORN_FIELD(DamageSkill2);
        NIVORN_FIELD(Distance2);
        NIVORN_FIELD(ReloadTime2);
        NIVORN_FIELD(Radius2);
        NIVORN_FIELD(DamageSkill3);
        NIVORN_FIELD(Distance3);
        NIVORN_FIELD(ReloadTime3);
        NIVORN_FIELD(Radius3);
    }
};

}  // namespace VantrelLab::Nivorn::Mobs
