/*
 * Builds effect records in memory and checks what is made from them. DalExtinsions picks the level
 * row and the stack kind of a record; TemporaryFactory turns a record and its levels into a chain
 * of decorators around a base temporary. Rec::Shape lists such a chain as text, from the outermost
 * link to the base, and Rec::PropertyAt fetches the property at a position counted the same way.
 * The fixture captures the log, so a test can also count the messages about values that the code
 * does not know.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "effects/catalogue/StacksInput.h"
#include "effects/catalogue/TemporaryFactory.h"
#include "effects/properties/StackableDot.h"
#include "effects/properties/ZarnPropertiesCreator.h"
#include "effects/throwers/AoeThrower.h"
#include "effects/throwers/SphereThrower.h"
#include "effects/throwers/WeaponThrower.h"
#include "tests/effects/RecordFixtures.h"
#include "tests/fixtures/engine/LogLines.h"

using namespace Quornix;
using namespace Quornix::Effects;
using Strings = std::vector<std::string>;
using Kind = VantrelLab::Nivorn::TemporaryEffectProperty;
using Call = VantrelLab::Nivorn::PropertyCall;
using Target = VantrelLab::Nivorn::Target;

namespace Quornix::Testing {

namespace {

struct Records : ::testing::Test {
    Engine::Application app;
    // Declared after app because it is made from it and must be destroyed before it.
    Engine::Application::Scope scope{app};
    void SetUp() override { app.GetLog().StartCapture(); }
    int Logged(std::string_view text) { return LogCount(app, text); }
};

// Each lifetime is ten times the level number, so a lifetime of 30 shows that row 3 was read.
std::shared_ptr<EffectRecord> WithLevels(std::vector<int> numbers) {
    std::vector<Rec::Row> rows;
    for (int n : numbers) rows.push_back({n, static_cast<float>(n * 10)});
    return Rec::Effect(1, Target::Myself, {}, rows);
}

}  // namespace

TEST_F(Records, TheLevelRowThatAppliesAndItsFallbacks) {
    struct Case {
        std::vector<int> rows;
        int asked;
        int leveled, findOrFirst;  // -1: none
        int firstOrDefault;
    };
    // Level 7 is not among 1, 2, 3, so the lookups fall back to the first row. In {3, 1, 2} that
    // is 3: first in the list, not the lowest level. The lookup that does not fall back gives -1,
    // and an empty list gives -1 everywhere.
    for (const Case& c : {Case{{1, 2, 3}, 2, 2, 2, 2}, Case{{1, 2, 3}, 7, 1, 1, -1},
                          Case{{3, 1, 2}, 5, 3, 3, -1}, Case{{}, 1, -1, -1, -1}}) {
        auto record = WithLevels(c.rows);
        const auto rows = DalExtinsions::Rows(record->Levels);
        // The lookups on the rows return a pointer to a list element that is itself a pointer, so
        // both are tested before the level number is read.
        auto number = [](const auto* row) { return row && *row ? (*row)->LevelNumber : -1; };
        const auto* leveled = DalExtinsions::GetLeveledData(*record, c.asked);
        EXPECT_EQ(leveled ? leveled->LevelNumber : -1, c.leveled) << c.asked;
        const auto key = &DalExtinsions::LevelOf<EffectLevelRow>;
        EXPECT_EQ(number(DalExtinsions::FindNonAloc(rows, key, c.asked)), c.leveled) << c.asked;
        EXPECT_EQ(number(DalExtinsions::FindOrFirstNonAloc(rows, key, c.asked)), c.findOrFirst) << c.asked;
        EXPECT_EQ(number(DalExtinsions::FirstOrDefaultNonAloc(rows, key, c.asked)), c.firstOrDefault)
            << c.asked;
        EXPECT_EQ(DalExtinsions::GetTemporaryLifetime(*record, c.asked).value_or(-1),
                  c.leveled < 0 ? -1 : c.leveled * 10.0f);
    }
}

TEST_F(Records, ADamageOverTimeLevelAndTheActivationData) {
    auto dot = Rec::Dot(3, Kind::Damage, VantrelLab::Nivorn::DoTAdditionalEffect::None,
                        {Rec::DotRow(1, 3, 1, 5), Rec::DotRow(2, 6, 2, 15, 1)});
    // The third number of a row is a rate and comes back as its inverse: 2 gives a period of 0.5.
    // The last number is the power-up, which is 1 for the first row, where it is left out.
    EXPECT_EQ(DalExtinsions::GetLeveledDatas(*dot, 2), (DotLevelData{6, 0.5f, 15, 1}));
    EXPECT_EQ(DalExtinsions::GetLeveledDatas(*dot, 9), (DotLevelData{3, 1, 5, 1})) << "the first row";
    dot->Levels->clear();
    EXPECT_FALSE(DalExtinsions::GetLeveledDatas(*dot, 1));

    // In the second row the 7 is the stack count, the 4 the lifetime of the stacks and the final 2
    // the copies. The 5 in second place is the lifetime of the effect itself and must not be
    // returned for the stacks.
    auto record = Rec::Effect(2, Target::Enemy, {}, {{1, 5, 3, 2.5f, 1}, {2, 5, 7, 4, 2}});
    record->StackGain = VantrelLab::Nivorn::StackGain::Kill;
    auto data = DalExtinsions::GetLevelDatas(*record, 2);
    ASSERT_TRUE(data);
    std::shared_ptr<const Core::StackType<>> type;
    int copies = 0, count = 0;
    float lifetime = 0;
    data->Deconstruct(type, copies, count, lifetime);
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(lifetime, 4);
    EXPECT_TRUE(Core::StackType<>::Equal(type.get(), StacksInput::KILL().get()));
    EXPECT_FALSE(Core::StackType<>::Equal(type.get(), StacksInput::DEATH().get()));
    EXPECT_FALSE(DalExtinsions::GetLevelDatas(*WithLevels({}), 1)) << "no rows, no data";
}

TEST_F(Records, StackKindsByStackGain) {
    using Gain = VantrelLab::Nivorn::StackGain;
    auto record = Rec::Effect(4, Target::Enemy, {});
    for (auto [gain, kind] : {std::pair{Gain::HitValue, StacksInput::HIT_VALUE()},
                              {Gain::Hit, StacksInput::HIT()},
                              {Gain::Kill, StacksInput::KILL()},
                              {Gain::Death, StacksInput::DEATH()},
                              {Gain::Ultimate, StacksInput::ULTA()}}) {
        record->StackGain = gain;
        EXPECT_TRUE(Core::StackType<>::Equal(DalExtinsions::GetStackType(*record).get(), kind.get()));
    }
    // A value outside the enum still gives a stack kind, with the id -1, and logs one line, so
    // callers get an object and not null.
    record->StackGain = static_cast<Gain>(9);
    auto unknown = DalExtinsions::GetStackType(*record);
    EXPECT_EQ(dynamic_cast<const Core::StackType<int>&>(*unknown).Id(), -1);
    EXPECT_EQ(Logged("Неизвестный тип стаков \nStackGain = 9, (int) = 9 \n"), 1);

    // The end of a damage over time: keyed by the damage-over-time record, as the ended link is.
    auto poison =
        Rec::Dot(7, Kind::Damage, VantrelLab::Nivorn::DoTAdditionalEffect::None, {Rec::DotRow(0, 1, 1, 1)});
    auto other =
        Rec::Dot(8, Kind::Damage, VantrelLab::Nivorn::DoTAdditionalEffect::None, {Rec::DotRow(0, 1, 1, 1)});
    record->StackGain = Gain::DoTEnd;
    record->Properties->push_back(Rec::DotProp(poison));
    // With StackGainDoTEnd unset, the kind follows the damage over time found among the record's
    // properties, here 7. Setting the field to 8 takes precedence although 7 is still in the list.
    auto byOwnDot = DalExtinsions::GetStackType(*record);
    record->StackGainDoTEnd = other;
    auto named = DalExtinsions::GetStackType(*record);
    const StacksInput::DotKind poisonEnd(
        std::make_shared<Core::TemporaryBase>(DalExtinsions::ToEffectGuid(poison->Id)));
    const StacksInput::DotKind otherEnd(
        std::make_shared<Core::TemporaryBase>(DalExtinsions::ToEffectGuid(other->Id)));
    EXPECT_TRUE(Core::StackType<>::Equal(byOwnDot.get(), &poisonEnd));
    EXPECT_TRUE(Core::StackType<>::Equal(named.get(), &otherEnd)) << "the record's own choice first";
    EXPECT_FALSE(Core::StackType<>::Equal(named.get(), &poisonEnd));
}

TEST_F(Records, ChainShapesByTarget) {
    using Z = VantrelLab::Nivorn::TargetZone;
    auto speed = Rec::Prop(Kind::SpeedDown, Call::Start, {{0, 20}});
    struct Case {
        Target target;
        Strings outer;
    };
    // Shape writes ids in hexadecimal: 9 is 0009 here, and further down 12 is 000c and 40 is 0028.
    const std::string id = " #0009";
    // For all targets but Myself the outer chain holds just a thrower, and the speed property
    // travels in the chain that is thrown. For Myself the property sits on the outer chain
    // directly. The one-time spheres throw when the outer effect finishes, the others when it is
    // activated.
    for (const Case& c :
         {Case{Target::Enemy, {"ThrowOnActivate:WeaponThrower", "TemporaryBase effect 9" + id}},
          Case{Target::AreaEnemy, {"ThrowOnActivate:SphereThrower", "TemporaryBase effect 9" + id}},
          Case{Target::AreaAlly, {"ThrowOnActivate:SphereThrower", "TemporaryBase effect 9" + id}},
          Case{Target::SphereEnemyExit, {"ThrowOnActivate:SphereThrowerExit", "TemporaryBase effect 9" + id}},
          Case{Target::SphereAllyExit, {"ThrowOnActivate:SphereThrowerExit", "TemporaryBase effect 9" + id}},
          Case{Target::OneTimeSphereAroundMe_Enemy,
               {"ThrowOnFinished:AoeThrower", "TemporaryBase effect 9" + id}},
          Case{Target::OneTimeSphereAroundMe_Ally,
               {"ThrowOnFinished:AoeThrower", "TemporaryBase effect 9" + id}},
          Case{Target::Myself,
               {"ThrowOnActivate:StatelessAggregationProperty", "TemporaryBase effect 9" + id}}}) {
        auto record = Rec::Effect(9, c.target, {speed});
        record->TargetZone = Z::FireZone;
        auto chain = TemporaryFactory::CreateTemporary(*record, 0, 0);
        ASSERT_TRUE(chain);
        EXPECT_EQ(Rec::Shape(*chain), c.outer) << static_cast<int>(c.target);
        if (c.target == Target::Myself) continue;
        // The inner chain: the plain base named for the record, without id, lasting the active time.
        Core::ITemporary* inner = nullptr;
        // PropertyAt gives null when the link holds another type, so the blocks below serve as a
        // choice by thrower. For an AoeThrower just the recipe is checked and inner stays null.
        if (auto w = Rec::PropertyAt<WeaponThrower>(*chain, 0)) inner = w->Throwable().get();
        if (auto s = Rec::PropertyAt<SphereThrower>(*chain, 0)) {
            inner = s->Throwable.get();
            EXPECT_NE(dynamic_cast<NetworkCoverSphereFactory*>(s->SphereFactory.get()), nullptr);
            EXPECT_EQ(s->Radius, 2);
            ASSERT_TRUE(s->Recipe);
            EXPECT_EQ(s->Recipe->recordId, DalExtinsions::ToEffectGuid(record->Id));
        }
        if (auto a = Rec::PropertyAt<AoeThrower>(*chain, 0)) {
            ASSERT_TRUE(a->Recipe);
        }
        // Built straight from the record and the two levels, this must be equal to the effect that
        // the thrower carries; otherwise the two ways of making it would disagree.
        auto thrown = TemporaryFactory::CreateThrown(*record, 0, 0);
        EXPECT_EQ(Rec::Shape(*thrown), (Strings{"ThrowOnActivate:StatelessAggregationProperty",
                                                "TemporaryBase effect 9 throwable"}));
        if (inner) {
            EXPECT_TRUE(*inner == *thrown);
        }
    }

    auto zoned = Rec::Effect(10, Target::Enemy, {});
    zoned->TargetZone = static_cast<Z>(9);
    EXPECT_TRUE(TemporaryFactory::CreateTemporary(*zoned, 0, 0));
    EXPECT_EQ(Logged("Необрабатываемый тип зоны 9"), 1) << "reported though the record uses no zone";
    // The zone message was counted before this point, since the next creation meets the same
    // unknown zone and could log it again.
    zoned->Target = static_cast<Target>(12);
    EXPECT_FALSE(TemporaryFactory::CreateTemporary(*zoned, 0, 0)) << "an unknown target makes nothing";
}

TEST_F(Records, EndsByTimeOrByHitsAndTheStackInputBlock) {
    using C = VantrelLab::Nivorn::Conditions;
    auto self = Rec::Effect(11, Target::Myself, {}, {{1, 3}, {2, 6}});
    auto chain = TemporaryFactory::CreateTemporary(*self, 3, 3);
    EXPECT_EQ(dynamic_cast<const Core::TemporaryBase&>(chain->Innermost()).Lifetime(), 3)
        << "level 3 reads row 1";

    // The last number, 4, is the hit count and appears as "hits 4". Ending by hits also swaps the
    // base for a HitBaseTemporary.
    auto stun = Rec::Effect(12, Target::Enemy, {}, {{0, 5, 1, 2, 0, 4}});
    stun->Condition = C::Stun;
    stun->EndEffectBy = VantrelLab::Nivorn::EndBy::HitCount;
    EXPECT_EQ(Rec::Shape(*TemporaryFactory::CreateTemporary(*stun, 0, 0)),
              (Strings{"ThrowOnActivate:WeaponThrower", "ThrowOnActivate:SimpleStatelessProperty",
                       "ThrowOnActivate:StatelessBlinkProperty", "HitBaseTemporary effect 12 #000c hits 4"}))
        << "thrower, the block, the weapon's special look";
    stun->EndEffectBy = VantrelLab::Nivorn::EndBy::Time;
    EXPECT_EQ(Rec::Shape(*TemporaryFactory::CreateTemporary(*stun, 0, 0)).size(), 2u)
        << "no block when timed";
    stun->EndEffectBy = VantrelLab::Nivorn::EndBy::HitCount;
    stun->Target = Target::OneTimeSphereAroundMe_Enemy;
    EXPECT_EQ(Rec::Shape(*TemporaryFactory::CreateTemporary(*stun, 0, 0)).front(),
              "ThrowOnFinished:AoeThrower");
    // One link fewer than the four of the weapon case above: thrower, special look and base
    // remain.
    EXPECT_EQ(Rec::Shape(*TemporaryFactory::CreateTemporary(*stun, 0, 0)).size(), 3u) << "never a block";
    stun->EndEffectBy = static_cast<VantrelLab::Nivorn::EndBy>(5);
    EXPECT_FALSE(TemporaryFactory::CreateTemporary(*stun, 0, 0));
}

TEST_F(Records, DamageOverTimeAtTheWeaponLevelByRarityAndSelfAtThePlainLevel) {
    using Extra = VantrelLab::Nivorn::DoTAdditionalEffect;
    // Rows 2 and 9 hold different numbers, so the values read back tell which level was used: row
    // 9 gives a period of 0.5, a value of 12 and 6 seconds, row 2 gives a period of 1 and a value
    // of 5.
    auto poison =
        Rec::Dot(20, Kind::Damage, Extra::Toxin, {Rec::DotRow(2, 3, 1, 5), Rec::DotRow(9, 6, 2, 12, 2)});
    auto fire = Rec::Dot(21, Kind::Damage, Extra::Burn, {Rec::DotRow(2, 1, 1, 1)});
    auto thrown = Rec::Effect(22, Target::Enemy, {Rec::DotProp(poison), Rec::DotProp(fire)}, {{2}, {9}});
    auto holder = TemporaryFactory::CreateHolder(*thrown, 2, 9);
    ASSERT_TRUE(holder);
    auto thrower = Rec::PropertyAt<WeaponThrower>(*holder->ForCreating(), 0);
    ASSERT_TRUE(thrower);
    const auto& inner = *thrower->Throwable();
    EXPECT_EQ(Rec::Shape(inner),
              (Strings{"ThrowOnActivate:ParticleProperty", "StackableDot:SimpleStatelessProperty",
                       "TemporaryBase dot property #0014"}))
        << "the first damage over time only, with its toxin";
    // The outermost link of the thrown chain is the toxin's particle property, so the damage over
    // time is one step further in.
    const auto& dot =
        dynamic_cast<const StackableDot&>(*dynamic_cast<const Core::TemporaryDecorator&>(inner).Decorated());
    EXPECT_EQ(dot.Period(), 0.5f) << "row 9";
    EXPECT_EQ(dot.Value(), 12);
    EXPECT_EQ(dot.PowerUp(), 2);
    EXPECT_EQ(dynamic_cast<const Core::TemporaryBase&>(inner.Innermost()).Lifetime(), 6);
    ASSERT_TRUE(thrower->Recipe());
    // The recipe keeps both levels, because the plain one alone would not lead back to row 9.
    EXPECT_EQ(thrower->Recipe()->level, 2);
    EXPECT_EQ(thrower->Recipe()->dotLevel, 9);

    // On the bearer itself: one nested chain per damage over time that is called, at the plain level.
    auto self = Rec::Effect(
        23, Target::Myself,
        {Rec::DotProp(poison), Rec::DotProp(fire, Call::Finish), Rec::DotProp(poison, Call::None)},
        {{2}, {9}});
    // Later properties wrap earlier ones, so the fire, second in the list, is at position 0 and
    // the poison at position 1. The third entry has the call None and adds no link.
    auto chain = TemporaryFactory::CreateTemporary(*self, 2, 9);
    EXPECT_EQ(Rec::Shape(*chain),
              (Strings{"ThrowOnFinished:ThrowOnActivate", "ThrowOnActivate:ThrowOnActivate",
                       "TemporaryBase effect 23 #0017"}));
    auto nested = Rec::PropertyAt<Core::TemporaryDecorator>(*chain, 1);
    ASSERT_TRUE(nested);
    const auto& selfDot = dynamic_cast<const StackableDot&>(*nested->Decorated());
    EXPECT_EQ(selfDot.Period(), 1) << "row 2";
    EXPECT_EQ(selfDot.Value(), 5);
}

TEST_F(Records, NestedEffectsAndCalls) {
    auto nested = Rec::Effect(30, Target::Myself, {Rec::Prop(Kind::Heal, Call::Start, {{0, 10}})});
    // A condition that the factory does not handle, used as a probe: each time this nested record
    // is built one line is logged, which shows the building even when no link is added.
    nested->Condition = static_cast<VantrelLab::Nivorn::Conditions>(3);
    for (auto [call, links] : {std::pair{Call::None, 0u}, {Call::Start, 1u}, {Call::Finish, 1u}}) {
        // Without this the count would grow from round to round instead of being 1 in each.
        app.GetLog().ClearCaptured();
        auto outer = Rec::Effect(31, Target::Myself, {Rec::Nested(nested, call)});
        auto chain = TemporaryFactory::CreateTemporary(*outer, 0, 0);
        ASSERT_TRUE(chain);
        EXPECT_EQ(Rec::Shape(*chain).size(), links + 1);
        EXPECT_EQ(Logged("Не реализованное состояние \n "), 1)
            << "the nested chain is made whatever the call";
    }
    // An unknown call on a nested effect makes the whole creation fail. On a plain property, in
    // the next test, it costs only that property.
    auto badCall = Rec::Effect(32, Target::Myself, {Rec::Nested(nested, static_cast<Call>(7))});
    EXPECT_FALSE(TemporaryFactory::CreateTemporary(*badCall, 0, 0));
    EXPECT_EQ(Logged("callType, значение: 7"), 1);

    // A record that contains itself is cut off instead of recursing without end.
    auto loop = Rec::Effect(33, Target::Myself, {});
    loop->Properties->push_back(Rec::Nested(loop, Call::Start));
    EXPECT_FALSE(TemporaryFactory::CreateTemporary(*loop, 0, 0));
    // Takes the record out of its own list, so that no shared pointer to itself can keep it alive.
    loop->Properties->clear();
    // A nested record without levels is left out; the rest is made.
    auto levelless = Rec::Effect(34, Target::Myself, {}, {});
    auto withHole = Rec::Effect(35, Target::Myself, {Rec::Nested(levelless, Call::Start)});
    auto chain = TemporaryFactory::CreateTemporary(*withHole, 0, 0);
    ASSERT_TRUE(chain);
    EXPECT_EQ(Rec::Shape(*chain).size(), 1u);
}

TEST_F(Records, PlainPropertiesByLevelAndCall) {
    // Four properties for four outcomes at level 0: a matching row, a row for level 1 only, a call
    // of None, and a call outside the enum, which is logged and left out.
    auto record = Rec::Effect(
        40, Target::Myself,
        {Rec::Prop(Kind::Damage, Call::Start, {{0, 25}}), Rec::Prop(Kind::Heal, Call::Finish, {{1, 5}}),
         Rec::Prop(Kind::Stun, Call::None, {{0, 3}}),
         Rec::Prop(Kind::SpeedUp, static_cast<Call>(4), {{0, 3}})});
    record->Icon = VantrelLab::Nivorn::TemporaryEffectIcon::Fire;
    record->Condition = VantrelLab::Nivorn::Conditions::Fear;
    auto chain = TemporaryFactory::CreateTemporary(*record, 0, 0);
    EXPECT_EQ(Rec::Shape(*chain),
              (Strings{"ThrowOnActivate:SimpleStatelessProperty", "ThrowOnActivate:StatelessBlinkProperty",
                       "ThrowOnFinished:SimpleStatelessProperty", "ThrowOnActivate:SimpleStatelessProperty",
                       "TemporaryBase effect 40 #0028"}))
        << "fear outermost, then the icon, then the properties in order; call None adds nothing";
    EXPECT_EQ(Rec::PropertyAt<Core::PoweredProperty>(*chain, 3)->Power(), 25);
    // A property without a row for the level gets the strength 0. It does not fall back to its
    // first row, as the level rows of a record do.
    EXPECT_EQ(Rec::PropertyAt<Core::PoweredProperty>(*chain, 2)->Power(), 0) << "no row for level 0";
    EXPECT_EQ(Logged("Отсутствует данный тип вызова \n"), 1);
}

TEST_F(Records, CreatePropertyKindsAndStrengths) {
    using S = Core::Strategy;
    struct Case {
        Kind kind;
        std::string type;
        float power;
        std::optional<S> strategy;
    };
    // A record value of 20 arrives as the strength 1.2. Damage, heal and stun turn it back into
    // 20, most other kinds use 1.2 as it is, and both attack speed kinds use 2 - 1.2 = 0.8, with
    // the strategy telling faster from slower. AutoAim has a fixed 100.
    const float p = 1.2f;
    const float d = (p - 1) * 100;
    for (const Case& c :
         {Case{Kind::Damage, "SimpleStatelessProperty", d, {}},
          Case{Kind::Heal, "SimpleStatelessProperty", d, {}},
          Case{Kind::Vampirism, "VampiricProperty", p, {}},
          Case{Kind::Fragility, "StatelessAggregationProperty", p, S::Decrease},
          Case{Kind::Resistance, "StatelessAggregationProperty", p, S::Increase},
          Case{Kind::SpeedUp, "StatelessAggregationProperty", p, S::Increase},
          Case{Kind::SpeedDown, "StatelessAggregationProperty", p, S::Decrease},
          Case{Kind::PowerUp, "WeaponStatelessAggregationProperty", p, S::Increase},
          Case{Kind::PowerDown, "WeaponStatelessAggregationProperty", p, S::Decrease},
          Case{Kind::Stun, "StatelessBlinkProperty", d, {}},
          Case{Kind::AttackSpeedUp, "WeaponStatelessAggregationProperty", 2 - p, S::Increase},
          Case{Kind::AttackSpeedDown, "WeaponStatelessAggregationProperty", 2 - p, S::Decrease},
          Case{Kind::DistanceUp, "WeaponStatelessAggregationProperty", p, S::Increase},
          Case{Kind::DistanceDown, "WeaponStatelessAggregationProperty", p, S::Decrease},
          Case{Kind::TargetingZoneUp, "WeaponStatelessAggregationProperty", p, S::Increase},
          Case{Kind::TargetingZoneDown, "WeaponStatelessAggregationProperty", p, S::Decrease},
          Case{Kind::ExplosionRadiusUp, "WeaponStatelessAggregationProperty", p, S::Increase},
          Case{Kind::ReduceAimTime, "WeaponStatelessAggregationProperty", p, S::Decrease},
          Case{Kind::AutoAim, "StatelessBlinkProperty", 100, {}},
          Case{Kind::DisablePlayerInput, "StatelessBlinkProperty", p, {}}}) {
        auto made = TemporaryFactory::CreateProperty(c.kind, p);
        ASSERT_EQ(made.size(), 1u) << static_cast<int>(c.kind);
        EXPECT_EQ(Rec::Short(typeid(*made[0])), c.type) << static_cast<int>(c.kind);
        auto* powered = dynamic_cast<Core::PoweredProperty*>(made[0].get());
        ASSERT_NE(powered, nullptr);
        EXPECT_FLOAT_EQ(powered->Power(), c.power) << static_cast<int>(c.kind);
        if (!c.strategy) continue;
        // The aggregation base is a template over the component it acts on, so there is one cast
        // for each of the three components. The armour cast is used unchecked when the other two
        // fail; a kind that acts on a further component needs its own cast here.
        auto* aggregation = dynamic_cast<Core::AggregationPropertyBase<Heroes::WeaponSystem>*>(made[0].get());
        auto* onRoot = dynamic_cast<Core::AggregationPropertyBase<Heroes::PlayerLogicRoot>*>(made[0].get());
        auto* onArmor = dynamic_cast<Core::AggregationPropertyBase<Armor>*>(made[0].get());
        const S strategy = aggregation ? aggregation->ApplyStrategy()
                           : onRoot    ? onRoot->ApplyStrategy()
                                       : onArmor->ApplyStrategy();
        EXPECT_EQ(strategy, *c.strategy) << static_cast<int>(c.kind);
    }
    for (Kind none : {Kind::None, Kind::DoT, Kind::Temporary, static_cast<Kind>(40)})
        EXPECT_TRUE(TemporaryFactory::CreateProperty(none, p).empty());
    EXPECT_EQ(Logged("Неизвестный тип свойства. Property = "), 3) << "DoT, Temporary and the unknown kind";
    // Level value 10: 10.000002 in single precision; the tick of a damage over time, 1 - 2^-20.
    EXPECT_EQ(
        dynamic_cast<Core::PoweredProperty&>(*TemporaryFactory::CreateProperty(Kind::Damage, 0.1f + 1)[0])
            .Power(),
        (0.1f + 1 - 1) * 100);
    // In single precision 1.01f is 1 + 83886 / 2^23. Taking off 1 and multiplying by 100 gives
    // 8388600 / 8388608, which is exactly 1 - 2^-20, so the comparison needs no tolerance.
    EXPECT_EQ(dynamic_cast<Core::PoweredProperty&>(*TemporaryFactory::CreateProperty(Kind::Damage, 1.01f)[0])
                  .Power(),
              1 - std::ldexp(1.0f, -20));
    // A strength that would stop the attack or turn it back is held at the least factor.
    for (auto [strength, factor] : {std::pair{1.9f, 2 - 1.9f}, {2.0f, 0.05f}, {3.5f, 0.05f}}) {
        // A strength of 1.9 leaves about 0.1, above the least factor, and is kept. 2.0 would give
        // 0 and 3.5 would give -1.5; both are raised to 0.05, and these two account for the two
        // log lines counted below.
        auto slowest = TemporaryFactory::CreateProperty(Kind::AttackSpeedDown, strength);
        EXPECT_EQ(dynamic_cast<Core::PoweredProperty&>(*slowest[0]).Power(), factor) << strength;
    }
    EXPECT_EQ(Logged("Множитель задержки атаки"), 2);
}

}  // namespace Quornix::Testing
