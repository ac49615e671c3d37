/*
 * Checks hero rules that need no network session: the byte form of a hero's identity, the parsing
 * of spawn data, and the choices made for allies, health, damage, deaths and camera shake. These
 * tests feed small tables of inputs to static functions and compare the answers, so a changed
 * threshold shows up as a failed row. Tests that build game objects or an InputController first
 * enter an Application scope. The input tests follow a finger from press to release, first
 * straight on the controls and then through the engine's touch queue.
 */
#include "heroes/CameraTPS.h"
#include "heroes/CharacterAnimatorController.h"
#include "heroes/DeathController.h"
#include "heroes/InputController.h"
#include "heroes/PlayerDamageHandler.h"
#include "heroes/SkinController.h"
#include "platform/engine/input/Input.h"
#include "tests/fixtures/battle/HeroRig.h"

namespace Quornix::Testing {

using namespace Heroes;

namespace {

// The wire order differs from the field order. The last field goes first in two bytes (5), then
// four bytes each for the team (2), 1001 as 0x03E9, and 3, so 2 + 3 * 4 = 14 bytes. Changing the
// order or a width breaks peers that still read this layout.
TEST(HeroGlobalDataWire, FourteenBigEndianBytes) {
    const HeroGlobalData d{Team::TeamTwo, 1001, 3, 5};
    const Net::Bytes expected{0x00, 0x05, 0x00, 0x00, 0x00, 0x02, 0x00,
                              0x00, 0x03, 0xE9, 0x00, 0x00, 0x00, 0x03};
    EXPECT_EQ(HeroGlobalData::Write(d), expected);
    EXPECT_EQ(HeroGlobalData::Read(expected), d);
    // The length must match exactly: 13 or 15 bytes give no value, rather than a half-filled or
    // truncated identity.
    Net::Bytes shorter(expected.begin(), expected.end() - 1), longer = expected;
    longer.push_back(0);
    EXPECT_FALSE(HeroGlobalData::Read(shorter));
    EXPECT_FALSE(HeroGlobalData::Read(longer));
    EXPECT_TRUE(HeroGlobalData::Empty().IsEmpty());
}

TEST(PlayerInstantDataParse, LengthAndTypesDecide) {
    EXPECT_FALSE(PlayerData(Team::TeamOne, 1).size() > 7);
    auto player = Heroes::PlayerInstantData::Parse(PlayerData(Team::TeamOne, 1));
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->IsBot());
    auto bot = Heroes::PlayerInstantData::Parse(PlayerData(Team::TeamTwo, 9, true));
    ASSERT_TRUE(bot);
    EXPECT_TRUE(bot->IsBot());
    EXPECT_EQ(bot->PlayerID, 9);

    // Each array breaks one thing and leaves the rest valid: the type of entry 2, the team number,
    // or the entry count. Parse has to return nothing and also fill in the reason.
    auto wrongId = PlayerData(Team::TeamOne, 1);
    wrongId[2] = Net::Value(std::int32_t{1});  // must be int16
    auto badTeam = PlayerData(Team::TeamOne, 1);
    badTeam[0] = Net::Value(std::int32_t{9});
    auto shortData = PlayerData(Team::TeamOne, 1);
    shortData.pop_back();
    for (const auto& bad : {wrongId, badTeam, shortData}) {
        std::string why;
        EXPECT_FALSE(Heroes::PlayerInstantData::Parse(bad, &why));
        EXPECT_FALSE(why.empty());
    }
}

TEST(HeroRules, AllyOnlyWithinTheTwoTeams) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    auto make = [](Team t) {
        auto* g = Engine::GameObject::Create();
        g->AddComponent<HeroGlobalDataComponent>()->SetData(1, t, 1, 1);
        return g;
    };
    struct Case {
        Team a, b;
        bool ally;
    };
    // Equal teams are not enough. Two Standalone or two Mob heroes share a team value and still
    // count as enemies, so a plain a == b comparison would fail the last two rows.
    for (const Case c : {Case{Team::TeamOne, Team::TeamOne, true}, Case{Team::TeamTwo, Team::TeamTwo, true},
                         Case{Team::TeamOne, Team::TeamTwo, false},
                         Case{Team::Standalone, Team::Standalone, false}, Case{Team::Mob, Team::Mob, false}})
        EXPECT_EQ(HeroGlobalDataComponent::IsAlly(make(c.a), make(c.b)), c.ally)
            << static_cast<int>(c.a) << "/" << static_cast<int>(c.b);
    // An object without the identity component has no team, and the answer is false.
    EXPECT_FALSE(HeroGlobalDataComponent::IsAlly(make(Team::TeamOne), Engine::GameObject::Create()));
}

TEST(HeroRules, TheEmptyParticipantIsInvulnerable) {
    EXPECT_TRUE(Heroes::PlayerInBattle::Empty().IsInvulnerable());
    // Here a participant carrying an ID can be hurt, while the Empty() placeholder cannot.
    Heroes::PlayerInBattle someone;
    someone.ID = 3;
    EXPECT_FALSE(someone.IsInvulnerable());
}

TEST(HeroRules, HealthLevelsAndAttackSpeed) {
    struct Case {
        float current, maximum;
        HealthLevel level;
    };
    // The level comes from the share of the maximum, so 67 of 100 is still Full and 1 of 100 is
    // Small, not Dead. A maximum of 0 has no share to compute and reads as Dead even with 50
    // health left.
    for (const Case c :
         {Case{90, 100, HealthLevel::Full}, Case{67, 100, HealthLevel::Full},
          Case{50, 100, HealthLevel::Middle}, Case{25, 100, HealthLevel::Small},
          Case{1, 100, HealthLevel::Small}, Case{0, 100, HealthLevel::Dead}, Case{50, 0, HealthLevel::Dead}})
        EXPECT_EQ(PlayerDamageHandler::LevelOf(c.current, c.maximum), c.level)
            << c.current << "/" << c.maximum;
    // A smaller rate plays the attack faster: 0.25 gives twice the speed and 1 leaves it alone. A
    // rate of 0 falls back to normal speed, so the animator never receives an infinite value.
    EXPECT_FLOAT_EQ(CharacterAnimatorController::AttackSpeedFor(0.25f), 2);
    EXPECT_FLOAT_EQ(CharacterAnimatorController::AttackSpeedFor(1), 1);
    EXPECT_FLOAT_EQ(CharacterAnimatorController::AttackSpeedFor(0), 1) << "a missing rate divides by nothing";
    EXPECT_EQ(CharacterAnimatorController::HelloIdOf(17), 11);
    EXPECT_EQ(CharacterAnimatorController::HelloIdOf(2), -1);
}

TEST(HeroRules, NewbieReductionByAccountLevel) {
    struct Case {
        std::optional<int> level;
        DamageMultiply reduction;
    };
    // The reduction shrinks with the level and is gone at 4. An unknown level (nullopt) gets None
    // too, so an account that has not reported its level is not treated as a newbie.
    for (const Case c : {Case{0, DamageMultiply::Eighty}, Case{1, DamageMultiply::Fifty},
                         Case{2, DamageMultiply::Thirty}, Case{3, DamageMultiply::Twenty},
                         Case{4, DamageMultiply::None}, Case{std::nullopt, DamageMultiply::None}})
        EXPECT_EQ(PlayerDamageHandler::NewbieReductionForLevel(c.level), c.reduction);
}

TEST(HeroRules, DeathTypesByWeaponAndBlood) {
    using DC = DeathController;
    using Kind = HeroDataSource::DamageKind;
    using DT = DC::DeathType;
    auto contains = [](std::span<const DT> list, DT t) {
        return std::find(list.begin(), list.end(), t) != list.end();
    };
    // Overkill counts only with blood on; the caller passes the combined flag.
    for (Kind k : {Kind::Melee, Kind::Explode, Kind::Bullet, Kind::Electro, Kind::Flame, Kind::None}) {
        const auto list = DC::Available(DC::LastDamageTypeOf(k, false));
        EXPECT_FALSE(contains(list, DT::RunHeadless) || contains(list, DT::FellHeadless) ||
                     contains(list, DT::ExplodeToPieces))
            << static_cast<int>(k);
    }
    EXPECT_EQ(DC::Available(DC::LastDamageTypeOf(Kind::Flame, true)).size(), 1u);
    EXPECT_EQ(DC::Available(DC::LastDamageTypeOf(Kind::Flame, true))[0], DT::SecondWithFire);
    const auto electric = DC::Available(DC::LastDamageTypeOf(Kind::Electro, false));
    // The whole list is compared, so the order of the electric deaths counts as well as their
    // presence.
    EXPECT_EQ(std::vector<DT>(electric.begin(), electric.end()), (std::vector<DT>{DT::Second, DT::Fourth}));
    EXPECT_EQ(DC::Available(DC::LastDamageTypeOf(Kind::None, true))[0], DT::First);
    EXPECT_TRUE(DC::EffectOf(DT::ExplodeToPieces).instant);
    EXPECT_FALSE(DC::EffectOf(DT::First).instant);
    // The push keeps an upward 0.4 and stays finite with the source at the hero.
    EXPECT_FLOAT_EQ(DC::PushDirection({0, 0, 5}, {0, 0, 0}).y, 0.4f);
    // The horizontal part points from the second argument to the first. With 5 and 0 on the z axis
    // it is scaled to length 1, and the upward 0.4 is added without shrinking it.
    EXPECT_FLOAT_EQ(DC::PushDirection({0, 0, 5}, {0, 0, 0}).z, 1);
    const auto same = DC::PushDirection({1, 2, 3}, {1, 2, 3});
    // Equal positions give a horizontal vector of length zero, and normalising that plainly would
    // produce NaN.
    EXPECT_TRUE(std::isfinite(same.x) && std::isfinite(same.z));
    EXPECT_FLOAT_EQ(same.y, 0.4f);
}

TEST(HeroRules, ShakePowerByDistance) {
    struct Case {
        float distance, radius;
        std::optional<float> power;
    };
    // With radius 10 the power falls from 3 at distance 5 to 1.5 at 10, and at 16 there is no
    // shake. Radius 2 gives nothing even at distance 0, and radius 0 gives nothing either.
    for (const Case c : {Case{5, 10, 3.0f}, Case{16, 10, std::nullopt}, Case{0, 2, std::nullopt},
                         Case{10, 10, 1.5f}, Case{5, 0, std::nullopt}}) {
        const auto p = CameraShaker::ShakePower(c.distance, c.radius);
        // This must be an ASSERT: it guarantees that c.power holds a value whenever p does, so
        // reading both below is valid.
        ASSERT_EQ(p.has_value(), c.power.has_value()) << c.distance << " r " << c.radius;
        if (p) {
            EXPECT_FLOAT_EQ(*p, *c.power);
        }
    }
}

TEST(HeroInput, JoystickAndTouchpadNumbers) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    auto* input = InputController::Create();
    auto& stick = *input->joystick;
    struct Case {
        Engine::Vector2 drag;
        float x, y;
        bool drag_;
    };
    // The stick reaches full tilt at 41 pixels: 20 pixels give 20/41, and 100 are clamped to 1. A
    // drag of (3, 1) already moves the axes but is too short to set IsDrag, so the two must not be
    // treated as one condition.
    for (const Case c :
         {Case{{100, 0}, 1, 0, true}, Case{{20, 0}, 20.0f / 41, 0, true}, Case{{0, -41}, 0, -1, true},
          Case{{3, 1}, 3.0f / 41, 1.0f / 41, false}, Case{{0, 0}, 0, 0, false}}) {
        stick.OnTouchPress(true, {300, 300});
        stick.OnTouchDrag(Engine::Vector2{300, 300} + c.drag);
        EXPECT_NEAR(stick.AxisX, c.x, 1e-5) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(stick.AxisY, c.y, 1e-5);
        EXPECT_EQ(stick.IsDrag, c.drag_);
        stick.OnTouchPress(false, {0, 0});
        EXPECT_EQ(stick.AxisX, 0);
    }
    auto& pad = *input->touchpad;
    Foundation::RuntimeValues::Settings().ControlSensitivity = 0.5f;
    pad.OnTouchPress(true, {1000, 500});
    pad.OnTouchDrag({1003, 500});
    EXPECT_FALSE(pad.IsRotate) << "3 pixels do not rotate";
    pad.OnTouchDrag({1007, 500});
    EXPECT_TRUE(pad.IsRotate);
    // The pad had last seen x = 1003, so this drag adds 4 pixels, and 4 * 0.5 sensitivity = 2.
    // Counting from the press at 1000 would give 3.5.
    EXPECT_FLOAT_EQ(pad.RotateX, 2);
    // Turning control off mid-drag zeroes everything at once.
    stick.OnTouchPress(true, {300, 300});
    stick.OnTouchDrag({400, 300});
    input->SetControl(false);
    EXPECT_EQ(stick.AxisX, 0);
    // The pad was never released and still held RotateX 2, so this shows that SetControl clears
    // both controls, not just the one dragged last.
    EXPECT_EQ(pad.RotateX, 0);
    EXPECT_FALSE(pad.IsRotate);
}

TEST(HeroInput, EngineTouchesReachTheControls) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    auto* input = InputController::Create();
    Engine::Input::Of(app).InjectTouch({1, {200, 300}, {0, 0}, Engine::TouchPhase::Began});
    // Injected touches are picked up during a frame, so a step follows each phase before the axes
    // are read. The move from 200 to 241 is exactly the 41 pixels of full tilt.
    app.Step(1.0 / 60);
    Engine::Input::Of(app).InjectTouch({1, {241, 300}, {41, 0}, Engine::TouchPhase::Moved});
    app.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(input->AxisX(), 1);
    Engine::Input::Of(app).InjectTouch({1, {241, 300}, {0, 0}, Engine::TouchPhase::Ended});
    app.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(input->AxisX(), 0);
}

}  // namespace
}  // namespace Quornix::Testing
