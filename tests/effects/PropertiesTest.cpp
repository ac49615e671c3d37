/*
 * Checks how effect properties change a component and undo the change, both when called directly
 * and when run by a chain that TemporaryBuilder builds and the world's handler carries. The
 * helpers wrap a mover's speed and a glow's switch in small functions, and the glow counts its
 * calls, so a test can see an extra or missing call as well as a wrong end state. The hero's mover
 * starts at speed 10, from which the expected speeds follow. Tests that depend on time step the
 * application in quarters of a second, and nearly every test or table row builds its own world.
 */
#include <gtest/gtest.h>

#include "effects/core/EmptyProperty.h"
#include "effects/core/Property.h"
#include "effects/core/SimpleStatelessProperty.h"
#include "effects/core/StatelessAggregationProperty.h"
#include "effects/core/StatelessBlinkProperty.h"
#include "effects/core/TemporaryBuilder.h"
#include "tests/effects/EffectFakes.h"

using namespace Quornix;
using namespace Quornix::Effects::Core;

namespace Quornix::Testing {

namespace {

// The property reaches the speed through these two functions alone: the last one reads the current
// number and the one before it stores the new one.
std::shared_ptr<StatelessAggregationProperty<Mover>> SpeedAggregation(Strategy strategy, float power) {
    return StatelessAggregationProperty<Mover>::CreateProperty(
        strategy, power,
        [](Mover& m, float v) {
            m.speed = v;
            ++m.writes;
        },
        [](Mover& m) { return m.speed; });
}

// The switch-off function comes first and the switch-on function second. Both have the same
// signature, so swapping them would still compile and invert the blink. The power is the time in
// seconds the glow stays on, before the power of the activation multiplies it.
std::shared_ptr<StatelessBlinkProperty<Glow>> GlowBlink(float power) {
    auto p = std::make_shared<StatelessBlinkProperty<Glow>>(
        [](Glow& g) {
            g.on = false;
            ++g.disables;
        },
        [](Glow& g) {
            g.on = true;
            ++g.enables;
        });
    p->SetPower(power);
    return p;
}

// A two-component property that adds the attacker's bonus to the target's speed.
class BonusProperty : public Property<Attacker, Mover> {
public:
    using Property<Attacker, Mover>::Activate;
    // The using line above keeps the base overload that takes game objects visible. Without it
    // this override would hide that overload, and the calls with a source and a target object in
    // the tests below would not compile.
    void Activate(Attacker& source, Mover& target, float power) override {
        target.speed += source.bonus * power;
    }
    // Nothing is remembered, so the speed added by Activate stays. A clone can be a fresh object
    // for the same reason.
    void Deactivate() override {}
    std::shared_ptr<IProperty> Clone() const override { return std::make_shared<BonusProperty>(); }
};

}  // namespace

TEST(AggregationProperty, AppliesByProductAndRestoresTheNumber) {
    struct Case {
        const char* what;
        Strategy strategy;
        float power;
        // Runs parallel to speeds: each activation needs its expected speed at the same index, or
        // the loop reads past the end.
        std::vector<float> activationPowers;
        std::vector<float> speeds;  // after each activation
    };
    // Each factor is the property's power times the activation's. In the third row 2 × 1.5 takes
    // 10 to 30, then 2 × 0.5 is 1 and leaves it there. In the last row the largest float times 2
    // overflows to infinity; dividing by that would give 0, which no factor could bring back to
    // 10.
    const Case cases[] = {
        {"increase 1.2, re-applied once", Strategy::Increase, 1.2f, {1, 1}, {12, 14.4f}},
        {"decrease 1.2, re-applied once", Strategy::Decrease, 1.2f, {1, 1}, {8.333333f, 6.944444f}},
        {"the chain's power multiplies", Strategy::Increase, 2, {1.5f, 0.5f}, {30, 30}},
        {"a power of 0 is skipped: it could not be undone", Strategy::Increase, 0, {1, 1}, {10, 10}},
        {"an infinite factor is skipped", Strategy::Decrease, std::numeric_limits<float>::max(), {2}, {10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EffectWorld w;
        auto* mover = w.hero->GetComponent<Mover>();
        auto property = SpeedAggregation(c.strategy, c.power);
        for (std::size_t i = 0; i < c.activationPowers.size(); ++i) {
            property->Activate(nullptr, w.hero, c.activationPowers[i]);
            EXPECT_NEAR(mover->speed, c.speeds[i], 1e-4);
        }
        // One call undoes all activations together: after two steps of 1.2 the aggregated factor
        // is 1.44, and 14.4 / 1.44 is 10 again. The aggregation then returns to 1, the neutral
        // factor.
        property->Deactivate();
        EXPECT_NEAR(mover->speed, 10, 1e-4);
        EXPECT_EQ(property->Aggregation(), 1);
    }
}

TEST(AggregationProperty, TwoAggregationsOnOneNumberUndoIndependently) {
    EffectWorld w;
    auto* mover = w.hero->GetComponent<Mover>();
    auto slow = SpeedAggregation(Strategy::Decrease, 2);
    auto haste = SpeedAggregation(Strategy::Increase, 1.5f);
    slow->Activate(nullptr, w.hero, 1);
    haste->Activate(nullptr, w.hero, 1);
    // 10 / 2 × 1.5 is 7.5. Undoing the slow multiplies by 2 and gives 15, and undoing the haste
    // divides by 1.5 and gives 10. A property that put back the speed it first saw would set 10 at
    // the first undo and wipe out the haste.
    EXPECT_FLOAT_EQ(mover->speed, 7.5f);
    slow->Deactivate();
    EXPECT_FLOAT_EQ(mover->speed, 15);
    haste->Deactivate();
    EXPECT_FLOAT_EQ(mover->speed, 10);
}

TEST(AggregationProperty, InAChainItRestoresAtTheEnd) {
    EffectWorld w;
    auto* mover = w.hero->GetComponent<Mover>();
    TemporaryBuilder<> b;
    b.InitByLifetime("Slow", 1).SetPropertyOnActivate(SpeedAggregation(Strategy::Decrease, 1.25f));
    w.handler->Handle(b.Build());
    // The first step applies the effect, 10 / 1.25 being 8. Four more bring the time to 1.25 s,
    // past the lifetime of 1 s, so the chain has ended and undone it.
    w.app.Step(0.25);
    EXPECT_FLOAT_EQ(mover->speed, 8);
    w.app.Run(4, 0.25);
    EXPECT_FLOAT_EQ(mover->speed, 10);
}

TEST(AggregationProperty, ClonesShareTheFunctionsButNotTheAggregation) {
    EffectWorld w;
    auto original = SpeedAggregation(Strategy::Increase, 2);
    // Activated before cloning, so the original holds a component and a factor of 2. The clone
    // must start with neither, or its Deactivate would undo a change it never made.
    original->Activate(nullptr, w.hero, 1);
    auto clone = std::dynamic_pointer_cast<StatelessAggregationProperty<Mover>>(original->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Aggregation(), 1);
    EXPECT_EQ(clone->Power(), 2);
    EXPECT_EQ(clone->ApplyStrategy(), Strategy::Increase);
    EXPECT_FALSE(clone->HaveComponent());
}

TEST(AggregationProperty, AnUnknownStrategyIsRefusedWithAnError) {
    Engine::Application app;
    // Capture has to start before the refused call, or its error would not be found in the log.
    app.GetLog().StartCapture();
    auto p = SpeedAggregation(Strategy::Decrease, 1);
    // The value 2 is neither Increase nor Decrease. A refusal must leave the old strategy and its
    // function in place, which the division 6 / 2 = 3 shows.
    EXPECT_FALSE(p->SetApplyStrategy(static_cast<Strategy>(2)));
    EXPECT_TRUE(app.GetLog().Contains(Engine::LogLevel::Error, "'value'"));
    EXPECT_EQ(p->ApplyStrategy(), Strategy::Decrease);
    EXPECT_EQ(p->ApplyFunction()(6, 2), 3);
}

TEST(SpecificInitProperty, SwitchingTargetsUndoesOnTheOldOneFirst) {
    EffectWorld w;
    GameObject* other = GameObject::Build("Other", [](GameObject& o) { o.AddComponent<Mover>()->speed = 4; });
    auto p = SpeedAggregation(Strategy::Increase, 2);
    p->Activate(w.hero, w.hero, 1);
    // The property holds one component at a time. Moving on to the other object first takes the
    // hero from 20 back to 10, then doubles 4 to 8; without that undo the hero would stay at 20
    // for good.
    p->Activate(w.hero, other, 1);
    EXPECT_FLOAT_EQ(w.hero->GetComponent<Mover>()->speed, 10);
    EXPECT_FLOAT_EQ(other->GetComponent<Mover>()->speed, 8);
    EXPECT_EQ(p->HeldComponent(), other->GetComponent<Mover>());
    p->Deactivate();
    EXPECT_FLOAT_EQ(other->GetComponent<Mover>()->speed, 4);
}

TEST(SpecificInitProperty, ATargetWithoutTheComponentHoldsNothing) {
    EffectWorld w;
    GameObject* rock = GameObject::Create("Rock");
    auto p = SpeedAggregation(Strategy::Increase, 2);
    p->Activate(w.hero, rock, 1);
    EXPECT_FALSE(p->HaveComponent());
    p->Activate(w.hero, nullptr, 1);
    EXPECT_FALSE(p->HaveComponent());
    // Deactivate with nothing held must simply return; this is the state after a target that had
    // no mover.
    p->Deactivate();
}

TEST(SpecificInitProperty, ADestroyedComponentIsForgottenNotTouched) {
    EffectWorld w;
    GameObject* other = GameObject::Build("Other", [](GameObject& o) { o.AddComponent<Mover>(); });
    auto p = SpeedAggregation(Strategy::Increase, 2);
    p->Activate(w.hero, other, 1);
    Engine::Object::DestroyImmediate(other);
    p->Deactivate();  // would write to freed memory if it touched the component
    EXPECT_FALSE(p->HaveComponent());
    // The factor gathered on the lost target must not carry over: the hero goes from 10 to 20 as
    // on a first activation.
    p->Activate(w.hero, w.hero, 1);
    EXPECT_FLOAT_EQ(w.hero->GetComponent<Mover>()->speed, 20)
        << "a new first application, no undo in between";
}

TEST(BlinkProperty, StaysOnForPowerTimesTheApplicationPower) {
    struct Case {
        const char* what;
        float power, activationPower;
        double reapplyAt;  // < 0: none
        double offAt;
        int enables;
    };
    // The time on is power times activation power, so 2 × 3 is 6 s. Applying again at 4 s starts
    // the time anew and ends it at 4 + 6 = 10 s; the remaining 2 s are not added.
    const Case cases[] = {
        {"power 2 applied with 3: 6 s", 2, 3, -1, 6, 1},
        {"re-applied after 4 s: on until 10 s", 2, 3, 4, 10, 2},
        {"power 0.5 applied with 1", 0.5f, 1, -1, 0.5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EffectWorld w;
        auto* glow = w.hero->AddComponent<Glow>();
        auto blink = GlowBlink(c.power);
        blink->Activate(nullptr, w.hero, c.activationPower);
        EXPECT_TRUE(glow->on) << "switched on at once";
        double offAt = -1;
        // Sixty frames are 15 s, well past the latest expected end. A glow that never goes off
        // leaves offAt at -1 and fails the check below.
        for (int frame = 1; frame <= 60 && offAt < 0; ++frame) {
            w.app.Step(0.25);
            const double now = Engine::Time::SinceStart();
            if (c.reapplyAt >= 0 && std::abs(now - c.reapplyAt) < 1e-9)
                blink->Activate(nullptr, w.hero, c.activationPower);
            if (!glow->on) offAt = now;
        }
        EXPECT_NEAR(offAt, c.offAt, 1e-6);
        EXPECT_EQ(glow->enables, c.enables);
        EXPECT_EQ(glow->disables, 1) << "a re-application enables again without disabling in between";
    }
}

TEST(BlinkProperty, TheEndOfTheChainSwitchesOffAtOnce) {
    EffectWorld w;
    auto* glow = w.hero->AddComponent<Glow>();
    TemporaryBuilder<> b;
    // Power 100 puts the blink's own end far beyond the chain's single second, so only the end of
    // the chain can switch the glow off here.
    b.InitByLifetime("Shine", 1).SetPropertyOnActivate(GlowBlink(100));
    w.handler->Handle(b.Build());
    w.app.Step(0.25);
    EXPECT_TRUE(glow->on);
    w.app.Run(4, 0.25);
    EXPECT_FALSE(glow->on);
    EXPECT_EQ(glow->disables, 1);
    w.app.Run(4, 0.25);
    EXPECT_EQ(glow->disables, 1) << "the stopped timer switches off nothing later";
}

TEST(BlinkProperty, DiscardSwitchesOffWhatItFindsOnItsTarget) {
    EffectWorld w;
    auto* glow = w.hero->AddComponent<Glow>();
    auto blink = GlowBlink(100);
    auto discard = blink->Discard();
    blink.reset();  // the discard does not depend on the property it came from
    // Set by hand, not by a blink, so the discard must act on the component it finds and not on
    // something the blink remembered.
    glow->on = true;
    discard->Activate(nullptr, w.hero, 7);
    EXPECT_FALSE(glow->on);
    EXPECT_EQ(glow->disables, 1);

    TemporaryBuilder<> b;
    // The count goes on from the one disable above, and this chain adds two when it finishes,
    // hence 3.
    b.InitByLifetime("Flash", 0.5f).SetPropertyOnActivateAndDiscardOnFinish(GlowBlink(100));
    w.handler->Handle(b.Build());
    w.app.Step(0.25);
    EXPECT_TRUE(glow->on);
    w.app.Run(2, 0.25);
    EXPECT_FALSE(glow->on);
    EXPECT_EQ(glow->disables, 3) << "the discard link and the blink's own undo both switch off";
}

TEST(BlinkProperty, NothingIsTouchedAfterThePropertyOrTheComponentIsGone) {
    EffectWorld w;
    auto* glow = w.hero->AddComponent<Glow>();
    auto blink = GlowBlink(1);
    blink->Activate(nullptr, w.hero, 1);
    // Dropping the property is not a Deactivate: the glow stays on, and the timer due after 1 s
    // must not reach it.
    blink.reset();
    w.app.Run(8, 0.25);
    EXPECT_EQ(glow->disables, 0);

    GameObject* lamp = GameObject::Build("Lamp", [](GameObject& o) { o.AddComponent<Glow>(); });
    auto second = GlowBlink(1);
    second->Activate(nullptr, lamp, 1);
    Engine::Object::DestroyImmediate(lamp);
    w.app.Run(8, 0.25);  // the timer ends on a destroyed component
    second->Deactivate();
    EXPECT_FALSE(second->HaveComponent());
}

TEST(StatelessProperty, ActsWithItsPowerTimesTheChainsOnTheComponentItFinds) {
    EffectWorld w;
    GameObject* rock = GameObject::Create("Rock");
    std::vector<std::string> calls;
    SimpleStatelessProperty<Mover> push([&](Mover& m, GameObject* source, float power) {
        m.speed += power;
        calls.push_back(source ? source->Name() : "none");
    });
    // The callback gets the product of both powers: 3 × 2 and then 3 × 1 raise the speed from 10
    // to 19. A null source is passed on as it is, while a target without a mover means no call at
    // all.
    push.SetPower(3);
    push.Activate(rock, w.hero, 2);
    push.Activate(nullptr, w.hero, 1);
    push.Activate(w.hero, rock, 1);  // no mover there
    EXPECT_FLOAT_EQ(w.hero->GetComponent<Mover>()->speed, 19);
    EXPECT_EQ(calls, (std::vector<std::string>{"Rock", "none"}));
    auto clone = std::dynamic_pointer_cast<SimpleStatelessProperty<Mover>>(push.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Power(), 3);
}

TEST(StatelessProperty, TheTwoComponentFormsNeedBothComponents) {
    EffectWorld w;
    GameObject* attacker =
        GameObject::Build("Attacker", [](GameObject& o) { o.AddComponent<Attacker>()->bonus = 2; });
    SimpleStatelessProperty<Attacker, Mover> stateless(
        [](Attacker& a, Mover& m, float power) { m.speed += a.bonus * power; });
    BonusProperty bonus;
    struct Case {
        const char* what;
        GameObject* source;
        GameObject* target;
        float speed;
    };
    const Case cases[] = {
        {"both present", attacker, w.hero, 14},
        {"no attacker on the source", w.hero, w.hero, 14},
        {"no source", nullptr, w.hero, 14},
        {"no mover on the target", attacker, attacker, 14},
    };
    // The rows share one world, so their order counts. The first adds 2 × 1 through each of the
    // two properties and takes 10 to 14; the others must leave it there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stateless.Activate(c.source, c.target, 1);
        bonus.Activate(c.source, c.target, 1);
        EXPECT_FLOAT_EQ(w.hero->GetComponent<Mover>()->speed, c.speed);
    }
    EmptyProperty empty;
    empty.Activate(attacker, w.hero, 1);
    EXPECT_NE(empty.Clone(), nullptr);
}

TEST(StatelessProperty, AChainHandedWithASourceActsBetweenSourceAndBearer) {
    EffectWorld w;
    GameObject* attacker =
        GameObject::Build("Attacker", [](GameObject& o) { o.AddComponent<Attacker>()->bonus = 3; });
    TemporaryBuilder<> b;
    b.InitByLifetime("Bonus", 0)
        .SetPropertyOnActivate(std::make_shared<SimpleStatelessProperty<Attacker, Mover>>(
            [](Attacker& a, Mover& m, float power) { m.speed += a.bonus * power; }));
    // Only this chain has an attacker as its source and adds 3 × 1, making 13. A lifetime of 0
    // still lets the activation happen.
    w.handler->Handle(attacker, b.Build());
    w.handler->Handle(b.Build());  // the bearer is its own source and has no attacker component
    w.app.Step(0.25);
    EXPECT_FLOAT_EQ(w.hero->GetComponent<Mover>()->speed, 13);
}

}  // namespace Quornix::Testing
