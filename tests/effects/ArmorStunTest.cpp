/*
 * Checks how armour scales damage and how a stun freezes a hero. The first test calls one
 * component directly; the others run two clients in an EffectRoom, where client 0 owns the bearer
 * and client 1 the other hero. Each action and each reading goes through the client whose copy of
 * the hero is meant. Work done by one client is followed by a sync before the other's copy is
 * checked, and a timed effect ends when the room's time is moved on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "effects/Armor.h"
#include "effects/Stun.h"
#include "effects/actions/BlackBox.h"
#include "effects/actions/StunAction.h"
#include "effects/core/TemporaryBuilder.h"
#include "effects/properties/ZarnPropertiesCreator.h"
#include "heroes/AbstractAnimationController.h"
#include "heroes/PlayerLogicRoot.h"
#include "heroes/SkinController.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/net/Network.h"
#include "tests/effects/EffectRoom.h"
#include "tests/fixtures/engine/LogLines.h"

using namespace Quornix;
using namespace Quornix::Effects;
using Heroes::HeroGlobalData;
using Heroes::Team;

namespace Quornix::Testing {

TEST(Armor, ScalesDamageAndNeverTurnsAHitIntoAHeal) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    auto* armor = Engine::GameObject::Create("Hero")->AddComponent<Armor>();
    struct Case {
        float armorFactor, multiplier, damage, reduced;
    };
    // The rows fit damage x armorFactor x (2 - multiplier) with 0 as the floor: 100 x (2 - 1.2) is
    // 80, 100 x (2 - 0.8333) is 116.67, and 100 x (2 - 3) would be -100, a heal, but comes out as
    // 0.
    for (const Case c : {Case{1, 1, 37, 37}, Case{1, 1.2f, 100, 80}, Case{1, 1 / 1.2f, 100, 116.666664f},
                         Case{0.5f, 1, 100, 50}, Case{1, 2, 100, 0}, Case{1, 3, 100, 0}}) {
        armor->SetArmorFactor(c.armorFactor);
        armor->SetDamageReduceMultiplier(c.multiplier);
        EXPECT_FLOAT_EQ(armor->ReduceDamage(c.damage), c.reduced) << c.multiplier;
    }
    armor->SetDamageReduceMultiplier(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(armor->DamageReduceMultiplier(), 3) << "a value that is not a number is not stored";
}

namespace {

class HeroArmor : public ::testing::Test {
protected:
    // A record value is a percentage: 20 becomes the factor 20 / 100 + 1 = 1.2. Increase takes a
    // multiplier of 1 to 1.2, Decrease takes it to 1 / 1.2 = 0.8333.
    std::shared_ptr<Core::ITemporary> Armour(Core::Strategy strategy, float recordValue, float seconds) {
        Core::TemporaryBuilder<> b;
        b.InitByLifetime("armour", seconds)
            .SetPropertyOnActivate(ZarnPropertiesCreator::ArmorProperty(strategy, recordValue / 100 + 1));
        return b.Build();
    }
    float Multiplier(int client) {
        return w.On(client, [&] { return w.Get<Armor>(client, w.bearer)->DamageReduceMultiplier(); });
    }
    void SetUp() override {
        for (int client : {0, 1})
            w.On(client, [&] { w.Get<Heroes::DamageHandler>(client, w.bearer)->SetHealth(500); });
    }
    // What 100 points from the other hero take of the bearer's health on its owner (the multiplier lives
    // there only).
    float HundredTakes() {
        // Read before the hit, which client 1 makes on its own copy of the bearer; the owner's
        // health is read again after the sync.
        const float before = w.Health(0, w.bearer);
        const HeroGlobalData from =
            w.On(1, [&] { return w.Get<Heroes::HeroGlobalDataComponent>(1, w.other)->Data(); });
        w.On(1, [&] { w.Get<Heroes::DamageHandler>(1, w.bearer)->Damage(100, 5, from); });
        w.Sync();
        return before - w.Health(0, w.bearer);
    }
    void Heal() {
        w.On(0, [&] { w.Get<Heroes::DamageHandler>(0, w.bearer)->Heal(1000); });
        w.Sync();
    }

    EffectRoom w;
};

}  // namespace

TEST_F(HeroArmor, ResistanceAndFragilityOfTwentyTurnAHundredInto80And117) {
    w.Bear(Armour(Core::Strategy::Increase, 20, 2));
    w.Sync();
    EXPECT_FLOAT_EQ(HundredTakes(), 80);
    Heal();
    w.room.Seconds(2);
    EXPECT_FLOAT_EQ(Multiplier(0), 1) << "its end undoes its share";
    w.Bear(Armour(Core::Strategy::Decrease, 20, 2));
    w.Sync();
    // The multiplier is now 0.8333, so 100 x (2 - 0.8333) = 116.67, and the health falls by the
    // whole number 117.
    EXPECT_FLOAT_EQ(HundredTakes(), 117);
    w.room.Seconds(2);
    EXPECT_NEAR(Multiplier(0), 1, 1e-6f);
}

TEST_F(HeroArmor, AWriteFromTheMasterReachesTheOwnerAsItIsAndOneFromAnotherPlayerIsRefused) {
    // Client 0 holds the room and owns the bearer; client 1 owns the other hero.
    ASSERT_TRUE(w.On(0, [] { return Net::Network::Client().IsMasterClient(); }));
    w.room.rig.App(0).GetLog().StartCapture();
    w.On(1, [&] { w.Get<Armor>(1, w.bearer)->SetDamageReduceMultiplier(2); });
    w.Sync();
    w.On(1, [&] { w.Get<Armor>(1, w.bearer)->SetDamageReduceMultiplier(2); });
    w.Sync();
    EXPECT_FLOAT_EQ(Multiplier(1), 1) << "not stored where the hero is not owned";
    EXPECT_FLOAT_EQ(Multiplier(0), 1) << "another player cannot make the bearer immune";
    // Two writes were refused but one line is expected: the repeat is not logged again.
    EXPECT_EQ(LogCount(w.room.rig.App(0), "ignored SetDamageReduceMultiplierRPC from actor"), 1);

    auto otherMultiplier = [&](int client) {
        return w.On(client, [&] { return w.Get<Armor>(client, w.other)->DamageReduceMultiplier(); });
    };
    // Client 0 is the master but does not own the other hero, so the setter passes the value on to
    // the owner and leaves the local copy at 1.
    auto masterWrites = [&](float value) {
        w.On(0, [&] { w.Get<Armor>(0, w.other)->SetDamageReduceMultiplier(value); });
        w.Sync();
    };
    // The master's values are the effects' own, unbounded.
    for (float value : {1.5f, 2.0f, -5.0f}) {
        masterWrites(value);
        EXPECT_FLOAT_EQ(otherMultiplier(1), value);
        EXPECT_FLOAT_EQ(otherMultiplier(0), 1) << "not stored where the hero is not owned";
    }
    // Sends the RPC itself instead of calling the setter, so that the check on the receiving side
    // is what is tested. The -5 from the loop's last round is still stored and must stay.
    w.On(0, [&] {
        w.Get<Net::NetworkView>(0, w.other)
            ->RPC("SetDamageReduceMultiplierRPC", Net::RpcTarget::Others,
                  {Net::Value(std::numeric_limits<float>::infinity())});
    });
    w.Sync();
    EXPECT_FLOAT_EQ(otherMultiplier(1), -5) << "a value that is not finite is refused";
    // The owner's own effects: its full resistance makes it immune.
    w.On(0, [&] { w.Get<Armor>(0, w.bearer)->SetDamageReduceMultiplier(2); });
    // With the multiplier at 2 nothing is left of the hit: 100 x (2 - 2) = 0.
    EXPECT_FLOAT_EQ(HundredTakes(), 0);
}

namespace {

class HeroStun : public ::testing::Test {
protected:
    // The duration goes in twice, as the lifetime of the temporary and as the value of its stun
    // property.
    std::shared_ptr<Core::ITemporary> Stunned(float seconds) {
        Core::TemporaryBuilder<> b;
        b.InitByLifetime("stun", seconds).SetPropertyOnActivate(ZarnPropertiesCreator::Stun(seconds));
        return b.Build();
    }
    bool Stunned() {
        return w.On(0, [&] { return w.Get<Stun>(0, w.bearer)->IsStunned(); });
    }
    bool CanRun() {
        return w.On(0, [&] { return w.Get<Heroes::PlayerLogicRoot>(0, w.bearer)->IsCanRun(); });
    }
    float AnimatorSpeed() {
        return w.On(0, [&] {
            return w.Get<Heroes::SkinController>(0, w.bearer)->AnimationController()->animator->speed;
        });
    }

    EffectRoom w;
};

}  // namespace

TEST_F(HeroStun, FreezesTheHeroForItsTimeAndDeathFreesItAtOnce) {
    w.Bear(Stunned(1));
    w.Sync();
    EXPECT_TRUE(Stunned());
    EXPECT_FALSE(CanRun());
    EXPECT_EQ(AnimatorSpeed(), 0);
    w.room.Seconds(1.1);
    EXPECT_FALSE(Stunned());
    EXPECT_TRUE(CanRun());
    EXPECT_EQ(AnimatorSpeed(), 1);

    // Thirty seconds, with no time step after it, leave the death as the only thing that can end
    // this stun.
    w.Bear(Stunned(30));
    w.Sync();
    ASSERT_TRUE(Stunned());
    const HeroGlobalData from =
        w.On(1, [&] { return w.Get<Heroes::HeroGlobalDataComponent>(1, w.other)->Data(); });
    // The other's uzi hits until the hero falls.
    for (int hit = 0; hit < 20; ++hit)
        w.On(1, [&] { w.Get<Heroes::DamageHandler>(1, w.bearer)->Damage(6, 5, from); });
    // Twenty hits of 6 add up to 120 damage; the assertion below makes sure that this killed the
    // hero before the stun is looked at.
    w.Sync();
    ASSERT_TRUE(w.On(0, [&] { return w.Get<Heroes::DamageHandler>(0, w.bearer)->IsDead(); }));
    EXPECT_FALSE(Stunned()) << "freed at the death";
    EXPECT_EQ(AnimatorSpeed(), 1);
    // The stun is gone and the animator runs again, so it is the death that still keeps the hero
    // from running.
    EXPECT_FALSE(CanRun()) << "a dead hero does not run";
}

}  // namespace Quornix::Testing
