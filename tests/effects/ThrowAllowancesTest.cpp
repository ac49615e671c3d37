// What a throw allows back from another client, on the game's own weapons and records: a thrower's zone
// takes its effect back from a hero owned elsewhere, and the end of a bot's damage over time still comes
// home, once, after the master that threw it has left.
#include <gtest/gtest.h>

#include <string>

#include "effects/ZarnTemporaryEffectHandler.h"
#include "effects/catalogue/DalExtinsions.h"
#include "effects/catalogue/StacksInput.h"
#include "heroes/PlayerLogicRoot.h"
#include "heroes/WeaponsStaticLib.h"
#include "tests/effects/EffectRoom.h"
#include "tests/fixtures/engine/LogLines.h"

namespace Quornix::Testing {

using namespace Effects;

namespace {

// The record of that name a weapon carries, with the levels its throws name at weapon level 0.
struct WeaponRecord {
    ThrowRecipe recipe;
    std::shared_ptr<const EffectRecord> record;
};

WeaponRecord RecordOf(int weaponId, const std::string& name) {
    const Heroes::Weapon weapon = Heroes::WeaponsStaticLib::GetWeapon(weaponId, 0);
    const auto records = weapon.TemporaryEffectItemModels();
    for (const auto& record : DalExtinsions::Rows(records))
        if (record && record->Name == name)
            return {{DalExtinsions::ToEffectGuid(record->Id), 0, weapon.WeaponLevelByRarity().value_or(0)},
                    record};
    ADD_FAILURE() << "no " << name << " on weapon " << weaponId;
    return {};
}

Core::EffectGuid DotOf(const EffectRecord& record) {
    for (const auto& property : DalExtinsions::Rows(record.Properties))
        if (property && property->PropertyDoT) return DalExtinsions::ToEffectGuid(property->PropertyDoT->Id);
    ADD_FAILURE() << "no damage over time";
    return {};
}

constexpr int MicrobeGrenade = 37;  // "Sand storm": a zone that slows by 30 those inside, for 3 s at most
constexpr int Scythe = 41;          // "Bleeding": 4 s of bleeding; its end feeds "Blood frenzy"

}  // namespace

TEST(ThrowAllowances, AZoneOnOneClientTakesItsSlowBackFromAHeroOwnedOnAnother) {
    EffectRoom w({0, 0, 0}, {0, 0, 6}, MicrobeGrenade);
    auto speed = [&] {
        return w.On(1, [&] { return w.Get<Heroes::PlayerLogicRoot>(1, w.other)->SpeedFactor(); });
    };
    const float before = speed();
    w.Hit({w.other});
    w.room.Step(3);  // the holder fills; the storm starts on the bearer
    w.Hit({w.other});
    w.Sync();
    ASSERT_NEAR(speed(), before / 1.3f, 1e-5f) << "slowed where the hero is owned";
    w.Place(1, w.other, {0, 0, 14});
    w.room.Seconds(0.5);
    EXPECT_NEAR(speed(), before, 1e-5f) << "out of the zone, the bearer's client took it back";
    EXPECT_EQ(w.On(1, [&] { return w.Get<ZarnTemporaryEffectHandler>(1, w.other)->ActiveEffectsCount(); }),
              0);
}

TEST(ThrowAllowances, TheEndOfABotsDamageOverTimeComesHomeToTheNewMasterOnce) {
    HeroRoom room(3);
    room.LoadGameData();
    for (int client = 0; client < 3; ++client)
        Heroes::HeroTemplates::RegisterSkins(room.rig.App(client).GetResources());
    // Client 0 holds the room and its bot; client 2 plays the hero the bot bleeds.
    Heroes::PlayerInstantData botData;
    botData.team = Heroes::Team::TeamTwo;
    botData.nickname = "bot";
    botData.PlayerID = 100;
    botData.WeaponID = Scythe;
    botData.botCommanderIndex = 0;
    const std::int32_t bot = room.rig.On(0, [&] {
        auto* object =
            Net::Network::Get().InstantiateSceneObject(std::string(Heroes::HeroTemplates::Hero), {0, 0, 0},
                                                       Engine::Quat::Identity(), 0, botData.ToArray());
        return object ? object->GetComponent<Net::NetworkView>()->ViewId() : 0;
    });
    const std::int32_t victim = room.Spawn(2, {0, 0, 6}, Heroes::Team::TeamOne);
    ASSERT_NE(bot, 0);
    room.Step(1);
    auto disarm = [&] {
        room.rig.On(0, [&] { room.Find<Heroes::WeaponSystem>(0, bot)->HideWeapon(); });
        room.rig.On(2, [&] { room.Find<Heroes::WeaponSystem>(2, victim)->HideWeapon(); });
    };
    disarm();
    room.Seconds(1.5);
    disarm();
    room.Step(2);

    auto hit = [&] {
        room.rig.On(0, [&] {
            room.Find<Heroes::WeaponSystem>(0, bot)->Action()->ApplyDamage(
                room.Find<Heroes::DamageHandler>(0, victim), 1);
        });
    };
    hit();
    room.Step(3);  // "Bleeding" fills and starts on the bot
    hit();
    room.Step(6);  // the bleeding runs on the victim's own client
    ASSERT_GT(room.rig.On(
                  2, [&] { return room.Find<ZarnTemporaryEffectHandler>(2, victim)->ActiveEffectsCount(); }),
              0);

    // The master leaves with the bleeding under way; client 1 takes the room and the bot.
    room.rig.On(0, [] { Net::Network::Client().LeaveRoom(); });
    room.Step(10);
    ASSERT_TRUE(room.rig.On(1, [] { return Net::Network::Client().IsMasterClient(); }));
    ASSERT_TRUE(room.rig.On(1, [&] { return room.Find<Net::NetworkView>(1, bot)->IsMine(); }));
    int ends = 0;
    room.rig.On(1, [&] {
        room.Find<StacksInput>(1, bot)->Stack.Add([&ends](const StacksInput::Kind& kind, int) {
            if (dynamic_cast<const StacksInput::DotKind*>(kind.get())) ++ends;
        });
    });
    for (int client : {1, 2}) room.rig.App(client).GetLog().StartCapture();
    room.Seconds(4.5);
    EXPECT_EQ(ends, 1) << "the victim's client ended it; the new master took the end for its bot";
    EXPECT_EQ(LogCount(room.rig.App(1), "ignored StackDotRPC"), 0);

    // One throw, one end: the victim's client cannot end it a second time.
    const Core::EffectGuid dot = room.rig.On(1, [] { return DotOf(*RecordOf(Scythe, "Bleeding").record); });
    room.rig.On(2, [&] {
        room.Find<Net::NetworkView>(2, bot)->Send(StacksInput::DotEndCall, Net::RpcTarget::All, dot.High(),
                                                  dot.Low());
    });
    room.Step(6);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(LogCount(room.rig.App(1), "ignored StackDotRPC"), 1);
}

}  // namespace Quornix::Testing
