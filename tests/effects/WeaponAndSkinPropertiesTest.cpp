/*
 * Exercises timed effect properties on one hero, the bearer, in a simulated room with clients 0
 * and 1, and checks the health, particles, attack speed, colours, animation flag and skin that
 * result. A test wraps a property with a duration through Lasting, gives it to the bearer with
 * Bear, then moves the room on by steps, seconds or a sync before it reads anything. Reads and
 * changes of a client's components run inside On for that client. Waits run slightly past a
 * duration, so that the end of an effect is checked as well as its start.
 */
#include <gtest/gtest.h>

#include "effects/core/TemporaryBuilder.h"
#include "effects/properties/ParticleProperty.h"
#include "effects/properties/SkinProperties.h"
#include "effects/properties/VampiricProperty.h"
#include "effects/properties/WeaponStatelessAggregationProperty.h"
#include "effects/properties/ZarnPropertiesCreator.h"
#include "heroes/AbstractAnimationController.h"
#include "heroes/PlayerParticleHandler.h"
#include "heroes/SkinController.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "tests/effects/EffectRoom.h"

using namespace Quornix;
using namespace Quornix::Effects;
using Heroes::HeroGlobalData;

namespace Quornix::Testing {

namespace {

constexpr int IronHammer = 4;

class PropertyRoom : public ::testing::Test {
protected:
    // The other hero takes every hit of the tests.
    void SetUp() override {
        // Health is set on both clients, and 5000 keeps the target far above zero through hits of
        // 50.
        for (int client : {0, 1})
            w.On(client, [&] { w.Get<Heroes::DamageHandler>(client, w.other)->SetHealth(5000); });
    }
    // The bearer, hurt by `points` from the other hero.
    void Hurt(float points) {
        // The source data is read on client 1 because the damage below is applied there too.
        // Callers then read health on client 0, so the sync must come before this returns.
        const HeroGlobalData from =
            w.On(1, [&] { return w.Get<Heroes::HeroGlobalDataComponent>(1, w.other)->Data(); });
        w.On(1, [&] { w.Get<Heroes::DamageHandler>(1, w.bearer)->Damage(points, 5, from); });
        w.Sync();
    }
    // Call this inside On for the same client, as the tests do.
    Heroes::PlayerParticleHandler* Particles(int client) {
        return w.Get<Heroes::PlayerParticleHandler>(client, w.bearer);
    }

    // GoogleTest builds a new fixture for each test, so every test starts with its own room.
    EffectRoom w;
};

}  // namespace

TEST_F(PropertyRoom, VampirismOfTwentyHealsTenOfFiftyDealtOnEveryClient) {
    struct Case {
        float recordValue, healed;
    };
    // A record value of 20 becomes 20 / 100 + 1 = 1.2, and the 0.2 above one is the share
    // returned: 50 dealt gives 10 back. A value of 0 becomes 1 and must heal nothing.
    for (const Case c : {Case{20, 10}, Case{0, 0}}) {
        // The bearer must be missing health, or the heal could not show; 40 lost leaves room for
        // the 10 expected.
        Hurt(40);
        const float hurt = w.Health(0, w.bearer);
        w.Bear(Lasting(ZarnPropertiesCreator::Vampirism(c.recordValue / 100 + 1), 5));
        w.room.Step(2);
        w.Hit({w.other}, 50);
        w.Sync();
        for (int client : {0, 1})
            EXPECT_FLOAT_EQ(w.Health(client, w.bearer), hurt + c.healed) << c.recordValue << " on " << client;
        // Together with the two steps above this outlasts the 5 second chain, so the first case's
        // drain cannot heal in the second, which expects no change.
        w.room.Seconds(5);
        w.On(0, [&] { w.Get<Heroes::DamageHandler>(0, w.bearer)->Heal(1000); });
        w.Sync();
    }
    // After a weapon change the drain no longer hears the bearer's damage.
    Hurt(40);
    const float hurt = w.Health(0, w.bearer);
    w.Bear(Lasting(ZarnPropertiesCreator::Vampirism(1.2f), 5));
    w.room.Step(2);
    // The change falls well within the 5 seconds, so a missing heal comes from the new weapon and
    // not from the chain running out.
    w.On(0, [&] { w.Get<Heroes::WeaponSystem>(0, w.bearer)->ChangeWeapon(IronHammer, 0); });
    w.room.Step(2);
    w.Hit({w.other}, 50);
    w.Sync();
    EXPECT_FLOAT_EQ(w.Health(0, w.bearer), hurt);
}

TEST_F(PropertyRoom, TheVampiricLookShowsOnEveryHitForFourSeconds) {
    w.Bear(Lasting(ZarnPropertiesCreator::MakeVampiricParticle(), 10));
    w.room.Step(2);
    w.Hit({w.other});
    w.Sync();
    for (int client : {0, 1})
        EXPECT_EQ(w.On(client, [&] { return Particles(client)->TimedCount(); }), 1u) << client;
}

TEST_F(PropertyRoom, ABodyEffectLastsAsLongAsItsChainOnEveryClient) {
    w.Bear(Lasting(ZarnPropertiesCreator::FireParticle(), 1));
    w.Sync();
    auto shown = [&](int client) {
        return w.On(client, [&] {
            int live = 0;
            // Entries can be null or inactive, so the size of the list would not tell whether an
            // effect is still showing.
            for (const auto& effect : Particles(client)->Created())
                if (effect && effect->ActiveInHierarchy()) ++live;
            return live;
        });
    };
    for (int client : {0, 1}) EXPECT_EQ(shown(client), 1) << client;
    w.room.Seconds(1.2);
    for (int client : {0, 1}) EXPECT_EQ(shown(client), 0) << client;
}

TEST_F(PropertyRoom, AWeaponMultiplierStopsCountingAtAWeaponChange) {
    auto speed = [&] {
        return w.On(0, [&] { return w.Get<Heroes::WeaponSystem>(0, w.bearer)->AttackSpeedMultiplier(); });
    };
    // Each call builds a new property, so the second half does not reuse one that has already run
    // and ended.
    auto attackSpeed = [] {
        return std::make_shared<WeaponStatelessAggregationProperty>(
            Core::Strategy::Increase,
            [](Heroes::WeaponSystem& weapons, float value) { weapons.SetAttackSpeedMultiplier(value); },
            [](Heroes::WeaponSystem& weapons) { return weapons.AttackSpeedMultiplier(); });
    };
    auto property = attackSpeed();
    property->SetPower(1.5f);
    w.Bear(Lasting(property, 2));
    w.room.Step(2);
    EXPECT_FLOAT_EQ(speed(), 1.5f);
    w.room.Seconds(2);
    EXPECT_FLOAT_EQ(speed(), 1) << "undone at its end";

    property = attackSpeed();
    property->SetPower(1.5f);
    w.Bear(Lasting(property, 2));
    w.room.Step(2);
    w.On(0, [&] { w.Get<Heroes::WeaponSystem>(0, w.bearer)->ChangeWeapon(IronHammer, 0); });
    w.room.Step(2);
    EXPECT_FLOAT_EQ(speed(), 1) << "the new weapon keeps its own speed";
    // This passes the end of the chain. An undo that still divided by 1.5 would leave the new
    // weapon at about 0.67 instead of 1.
    w.room.Seconds(2);
    EXPECT_FLOAT_EQ(speed(), 1) << "and the end leaves it alone";
}

TEST_F(PropertyRoom, SkinPropertiesLastTheirTimeAndGiveTheLookBack) {
    // A weapon effect node of two particle systems in the bearer's right hand.
    Engine::ParticleSystem* glow[2] = {};
    w.On(0, [&] {
        auto* hand = w.Get<Heroes::SkinController>(0, w.bearer)->FixedBodyPoints()->rightHandBone.Get();
        auto* model = Engine::GameObject::Create("Model")->transform();
        model->SetParent(hand, false);
        // Puts the model ahead of anything the hand already holds.
        model->SetAsFirstSibling();
        auto* node = Engine::GameObject::Create("Effect")->transform();
        node->SetParent(model, false);
        // The reference to the pointer lets the loop fill the outer array, which the checks below
        // read.
        for (auto*& ps : glow) {
            auto* part = Engine::GameObject::Create("Glow");
            part->transform()->SetParent(node, false);
            ps = part->AddComponent<Engine::ParticleSystem>();
            ps->startColor = Engine::Color::Blue();
        }
    });
    w.Bear(Lasting(ZarnPropertiesCreator::MakeDemonSword(), 1));
    w.Bear(Lasting(std::make_shared<AnimationStarterProperty>("dance", 1), 1));
    w.room.Step(2);
    auto dancing = [&] {
        return w.On(0, [&] {
            return w.Get<Heroes::SkinController>(0, w.bearer)
                ->AnimationController()
                ->animator->GetBool("dance");
        });
    };
    for (auto* ps : glow) EXPECT_EQ(ps->startColor, Engine::Color::Red());
    EXPECT_TRUE(dancing());
    w.room.Seconds(1.2);
    for (auto* ps : glow)
        EXPECT_EQ(ps->startColor, Engine::Color::Blue()) << "the glow's own colour comes back";
    EXPECT_FALSE(dancing());

    const std::string skin = "Character/Mario";
    // The skin gets 1 second inside a 5 second chain, so its return after 1.2 seconds shows that
    // the shorter time decides.
    w.Bear(Lasting(ZarnPropertiesCreator::MakeSkinChange(skin, 1), 5));
    w.Sync();
    auto shown = [&](int client) {
        return w.On(client, [&] {
            auto* look = w.Get<Heroes::SkinController>(client, w.bearer)->ShownSkin();
            // A null skin reads as "none", so a skin that never appeared fails the comparison
            // instead of crashing the test.
            return look ? look->Name() : std::string("none");
        });
    };
    for (int client : {0, 1}) EXPECT_EQ(shown(client), skin) << client;
    w.room.Seconds(1.2);
    for (int client : {0, 1}) EXPECT_NE(shown(client), skin) << "the own skin is back on " << client;
}

}  // namespace Quornix::Testing
