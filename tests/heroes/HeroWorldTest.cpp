/*
 * Plays one client's own hero and checks what its player would notice: running, falling, damage,
 * healing, fear, the camera, blood, graves and the end of a round. The fixture spawns the hero and
 * waits until it has landed, since movement is ruled by ground contact. Tests then drive it
 * through the stick or through Hit, advance the room, and read its components. Timing matters
 * throughout, because Hit itself runs ten frames and these count towards the delays being tested.
 */
#include "battle/props/GraveController.h"
#include "effects/ultas/UltaController.h"
#include "heroes/AbstractAnimationController.h"
#include "heroes/CameraTPS.h"
#include "heroes/DeathController.h"
#include "heroes/HealthRegeneration.h"
#include "heroes/RandomMovement.h"
#include "heroes/SkinController.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "tests/fixtures/battle/HeroRig.h"

namespace Quornix::Testing {

using namespace Heroes;

namespace {

// One client with its own hero standing on the ground.
class OwnHero : public ::testing::Test {
protected:
    void SetUp() override { Spawn(); }
    // Level 10 lies past the newbie range, so by default a hit of 50 costs the full 50. The level
    // is installed before the spawn. Calling this again points id at a new hero with full health.
    void Spawn(std::optional<int> accountLevel = 10) {
        room.rig.On(0, [&] { HeroDataSource::Get().accountLevel = [accountLevel] { return accountLevel; }; });
        id = room.Spawn(0, {0, 0, 0});
        room.Seconds(1.5);  // the spawn hop lands
    }
    template <class T>
    T* Get() {
        // The hero is looked up afresh on each call. The result is null once the hero has been
        // removed, and it follows id after another Spawn, whereas a pointer kept from before still
        // means the old hero.
        return room.Find<T>(0, id);
    }
    template <class F>
    auto On(F&& f) {
        return room.rig.On(0, std::forward<F>(f));
    }
    JoystickController& Stick() { return *room.scenes[0].input->joystick; }
    // Drops the vertical part, so falling or hopping does not count as running speed.
    Engine::Vector3 Flat(Engine::Vector3 v) { return {v.x, 0, v.z}; }
    // The source is an enemy from the other team whose view id 0 belongs to no spawned hero. The
    // ten frames afterwards let the damage and its effects arrive before a test reads them.
    void Hit(float damage, int weapon = 5) {
        On([&] {
            Get<PlayerDamageHandler>()->Damage(damage, weapon, HeroGlobalData{Team::TeamTwo, 0, 9, 7});
        });
        room.Step(10);
    }

    HeroRoom room{1};
    std::int32_t id = 0;
};

TEST_F(OwnHero, RunSpeedByJoystick) {
    // Running is possible only on the ground, so a hero still in its hop would fail each moving
    // row for the wrong reason.
    ASSERT_TRUE(On([&] { return Get<PlayerLogicRoot>()->IsGrounded(); }));
    struct Case {
        float x, y, speedFactor, speed;
    };
    // Direction and factor set the speed, not the tilt: half a tilt still gives 4.2. Backwards is
    // 0.8 of that, 3.36, and a factor of 1.5 gives 6.3.
    for (const Case c : {Case{0, 1, 1, 4.2f}, Case{0, -1, 1, 4.2f * 0.8f}, Case{1, 0, 1, 4.2f},
                         Case{0.5f, 0, 1, 4.2f}, Case{0, 1, 1.5f, 4.2f * 1.5f}, Case{0, 0, 1, 0}}) {
        On([&] { Get<PlayerLogicRoot>()->SetSpeedFactor(c.speedFactor); });
        Stick().AxisX = c.x;
        Stick().AxisY = c.y;
        // A single frame is enough, so the speed is set at once and not built up.
        room.Step(1);
        const float speed = Engine::Vec::Magnitude(Flat(Get<Engine::Rigidbody>()->Velocity()));
        EXPECT_NEAR(speed, c.speed, 1e-3) << c.x << "," << c.y << " x" << c.speedFactor;
        // State is streamed only while the stick is away from the centre, so a hero at rest causes
        // no movement traffic.
        EXPECT_EQ(Get<PlayerLogicRoot>()->NetworkSyncRunning(), c.x != 0 || c.y != 0);
    }
}

TEST_F(OwnHero, InTheAirNeitherMovesNorTurns) {
    // Clears any speed left over, so that whatever is measured in the air could only come from the
    // stick.
    On([&] { Get<Engine::Rigidbody>()->SetVelocity({0, 0, 0}); });
    Get<PlayerLogicRoot>()->transform()->SetPosition({0, 5, 0});
    Stick().AxisY = 1;
    room.scenes[0].input->touchpad->RotateX = 10;
    room.Step(1);
    EXPECT_NEAR(Engine::Vec::Magnitude(Flat(Get<Engine::Rigidbody>()->Velocity())), 0, 1e-4);
    room.Seconds(1.5);
    Stick().AxisY = 1;
    room.Step(1);
    EXPECT_NEAR(Engine::Vec::Magnitude(Flat(Get<Engine::Rigidbody>()->Velocity())), 4.2f, 1e-3) << "landed";
}

TEST_F(OwnHero, NewbieDamageReductionOfTheOwnAccount) {
    struct Case {
        std::optional<int> level;
        float left;
    };
    // A hit of 50 loses 80, 50, 30 or 20 percent: level 0 takes 10 and keeps 90, level 1 takes 25,
    // level 2 takes 35 and level 3 takes 40. From level 4, or with no known level, the full 50
    // goes through.
    for (const Case c :
         {Case{0, 90}, Case{1, 75}, Case{2, 65}, Case{3, 60}, Case{4, 50}, Case{std::nullopt, 50}}) {
        // Each case needs a fresh hero, both for full health and because the level is installed
        // before the spawn.
        Spawn(c.level);
        Hit(50);
        EXPECT_FLOAT_EQ(Get<PlayerDamageHandler>()->HealthCurrent(), c.left) << (c.level ? *c.level : -1);
    }
}

TEST_F(OwnHero, DamagePipelineEdges) {
    int damaged = 0;
    On([&] { Get<PlayerDamageHandler>()->OnDamage.Add([&] { ++damaged; }); });
    Hit(0.2f);
    EXPECT_FLOAT_EQ(Get<PlayerDamageHandler>()->HealthCurrent(), 99) << "rounded up";
    // Zero stays zero: rounding up must not turn an empty hit into one point, and listeners are
    // not called.
    Hit(0);
    EXPECT_EQ(damaged, 1) << "a zero hit raises nothing";
    On([&] { Get<PlayerDamageHandler>()->EnableInvulnerable(); });
    Hit(40);
    EXPECT_FLOAT_EQ(Get<PlayerDamageHandler>()->HealthCurrent(), 99);
    On([&] { Get<PlayerDamageHandler>()->DisableInvulnerable(); });
    Hit(500, DamageHandler::EFFECT_DAMAGE);
    EXPECT_FLOAT_EQ(Get<PlayerDamageHandler>()->HealthCurrent(), 0) << "never below zero";
    EXPECT_TRUE(Get<PlayerDamageHandler>()->IsDead());
    // The count is taken after the fatal hit, so it does not matter here how often that one was
    // announced.
    const int before = damaged;
    Hit(10);
    EXPECT_EQ(damaged, before) << "a dead hero ignores hits";
}

TEST_F(OwnHero, SkinLookFollowsHealth) {
    auto visibleLook = [&] {
        // The first three children of the skin are its looks for full, middle and small health.
        // The result is the first active one, or -1 if none is shown.
        auto* skin = Get<SkinController>()->DefaultSkin();
        for (int i = 0; i < 3; ++i)
            if (skin->transform()->GetChild(i)->gameObject()->ActiveSelf()) return i;
        return -1;
    };
    EXPECT_EQ(visibleLook(), 0);
    Hit(90);  // 10 %
    EXPECT_EQ(visibleLook(), 0) << "without blood (the default) the full look stays";

    On([] { Foundation::RuntimeValues::Settings().NoBloodMode = false; });
    // The first hero is down to 10 health, so a new one is needed to pass through the levels from
    // the top.
    Spawn();
    struct Case {
        float hit;
        int look;
    };
    // 100 -> 90 (full), 50 (middle), 25 (small).
    for (const Case c : {Case{10, 0}, Case{40, 1}, Case{25, 2}}) {
        Hit(c.hit);
        EXPECT_EQ(visibleLook(), c.look) << "health " << Get<PlayerDamageHandler>()->HealthCurrent();
    }
}

TEST_F(OwnHero, RegenerationTiming) {
    Hit(50);
    auto health = [&] { return Get<PlayerDamageHandler>()->HealthCurrent(); };
    room.Seconds(3.7);  // the hit was 10 frames ago
    EXPECT_FLOAT_EQ(health(), 50) << "still quiet";
    // Healing is due 4 s after the hit. The 3.7 s plus the ten frames inside Hit fall just short
    // of that, and another 0.3 s goes past it.
    room.Seconds(0.3);
    EXPECT_FLOAT_EQ(health(), 58) << "the first heal comes at once";
    room.Seconds(1);
    // Each further second adds 8: 58 becomes 66, and the next hit of 6 leaves 60.
    EXPECT_FLOAT_EQ(health(), 66);
    Hit(6);  // 60
    room.Seconds(2);
    EXPECT_FLOAT_EQ(health(), 60) << "a hit stops the healing";
    room.Seconds(2);
    EXPECT_FLOAT_EQ(health(), 68) << "resumes 4 s after the hit";
    room.Seconds(6);
    // Six more heals of 8 would take 68 to 116, so the cap at 100 is really reached.
    EXPECT_FLOAT_EQ(health(), 100) << "clamped at the maximum";

    // While the ulta runs nothing heals.
    Hit(20);
    room.RunUlta(0, id, 30);
    room.Seconds(6);
    // Six seconds would be enough to start healing outside an ulta, so an unchanged 80 shows that
    // the ulta holds it back.
    EXPECT_FLOAT_EQ(health(), 80);
    EXPECT_FALSE(Get<HealthRegeneration>()->IsRegenerating());
}

TEST_F(OwnHero, FearWandersAndSteeringResumesFromThere) {
    auto* root = Get<PlayerLogicRoot>();
    // The stick is pushed forward on purpose, to show that fear overrides it.
    Stick().AxisY = 1;
    On([&] { root->SetIsFear(true); });
    EXPECT_FALSE(room.scenes[0].ui->ultaButtonController->IsEnable()) << "no ulta while afraid";
    const auto startFacing = root->transform()->Forward();
    room.Seconds(1);
    auto* wander = Get<RandomMovement>();
    EXPECT_TRUE(wander->IsRunning());
    EXPECT_GT(Engine::Vec::Angle(startFacing, root->transform()->Forward()), 1.0f) << "the facing swings";
    // A frightened player's hero runs along its facing at full speed, whatever the stick says.
    const auto v = Flat(Get<Engine::Rigidbody>()->Velocity());
    EXPECT_NEAR(Engine::Vec::Magnitude(v), 4.2f, 0.05f);
    room.Seconds(2.5);
    // The timer counts down from 3 s. After 3.5 s in all it has restarted once and has about 2.5 s
    // left; without the restart it could not be above 2.
    EXPECT_GT(wander->TimeToReposition(), 2.0f) << "restarted after 3 s";
    On([&] { root->SetIsFear(false); });
    EXPECT_FALSE(wander->IsRunning());
    EXPECT_TRUE(room.scenes[0].ui->ultaButtonController->IsEnable());
    // The steering base has to take over the rotation the wander ended with. Otherwise the hero
    // would snap back to its old facing as soon as the player steers again.
    const float left = Engine::Quat::Angle(root->SteeringBase(), root->transform()->Rotation());
    EXPECT_LT(left, 1.0f) << "steering continues from the wander's rotation";
}

TEST(FearWander, RestartsFromForwardEveryThreeSeconds) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    auto* object = Engine::GameObject::Create("Wanderer");
    auto* wander = object->AddComponent<RandomMovement>();
    wander->SetParams({0, 0, 0}, 4.2f, 10, true);
    float lastAngle = 0;
    int restarts = 0;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        const float before = wander->TimeToReposition();
        wander->Step(1.0f / 60);
        // The timer only falls between restarts, so a rise from one frame to the next marks a
        // restart.
        if (wander->TimeToReposition() > before) {
            ++restarts;
            // The angle begins again at 0 and has turned for at most one frame by now, hence the
            // bound of 360 / 60 = 6 degrees plus a small tolerance.
            EXPECT_LT(std::fabs(wander->WanderAngle()), 360.0f / 60 + 1e-3) << "angle restarted from 0";
            EXPECT_TRUE(wander->TurningSign() == 1 || wander->TurningSign() == -1);
        }
        lastAngle = wander->WanderAngle();
        const auto d = wander->WanderDirection();
        ASSERT_TRUE(std::isfinite(d.x) && std::isfinite(d.z));
    }
    (void)lastAngle;
    // The loop covers 10 s, and restarts fall at 3, 6 and 9 s.
    EXPECT_EQ(restarts, 3);
}

// A wall behind the pivot pulls the camera in front of it.
TEST_F(OwnHero, CameraStopsShortOfWalls) {
    auto* rig = Get<CameraTPS>();
    ASSERT_NE(rig, nullptr);
    // Kinematic keeps the hero in place, so the slider position read once below stays valid for
    // all three cases.
    On([&] { Get<Engine::Rigidbody>()->SetIsKinematic(true); });
    room.Seconds(0.5);
    auto* camera = room.scenes[0].camera->transform();
    const auto slider = rig->slider->Position();
    const auto back = rig->slider->Forward();
    struct Case {
        std::optional<float> wall;
        const char* spot;
    };
    for (const Case c : {Case{std::nullopt, "far"}, Case{2.0f, "2 behind"}, Case{0.4f, "shoulder"}}) {
        Engine::GameObject* wall = nullptr;
        On([&] {
            if (!c.wall) return;
            wall = Engine::GameObject::Create("Wall");
            wall->SetLayer(Engine::LayerMask::NameToLayer("VecticalObject"));
            // The wall is 0.1 thick and is placed by its centre, so adding half of that puts its
            // near face exactly at the distance in the table.
            wall->transform()->SetPositionAndRotation(slider + back * (*c.wall + 0.05f),
                                                      Engine::Quat::LookRotation(back));
            wall->AddComponent<Engine::BoxCollider>()->SetSize({6, 6, 0.1f});
        });
        room.Seconds(2);
        const auto at = camera->Position();
        // With no wall the camera goes to its far position. With a wall 2 away it stops at the
        // face, and with one at 0.4 there is too little room, so it moves to the weapon position
        // instead.
        if (!c.wall)
            EXPECT_LT(Engine::Vec::Distance(at, rig->farPosition->Position()), 0.05f) << c.spot;
        else if (*c.wall > 0.5f)
            EXPECT_LT(Engine::Vec::Distance(at, slider + back * *c.wall), 0.05f) << c.spot;
        else
            EXPECT_LT(Engine::Vec::Distance(at, rig->weapon->Position()), 0.05f) << c.spot;
        // Removed at once rather than at the end of a frame, so the next case starts without this
        // wall.
        if (wall) On([&] { Engine::Object::DestroyImmediate(wall); });
    }
}

TEST_F(OwnHero, CameraJumpsWhenFarAway) {
    auto* rig = Get<CameraTPS>();
    On([&] { Get<Engine::Rigidbody>()->SetIsKinematic(true); });
    auto* camera = room.scenes[0].camera->transform();
    camera->SetPosition({50, 50, 50});
    On([&] { rig->SetNextPosition(rig->farPosition->Position(), CameraTPSStateEnum::Reset, 1); });
    // No frame has run since the call, so a gliding camera would still be near (50, 50, 50).
    EXPECT_LT(Engine::Vec::Distance(camera->Position(), rig->farPosition->Position()), 1e-4)
        << "jumped, not glided";
}

}  // namespace
}  // namespace Quornix::Testing

namespace Quornix::Testing {

using namespace Heroes;

namespace {

class OwnHeroEffects : public OwnHero {
protected:
    int Active(const std::string& name) {
        return On([&] {
            int n = 0;
            // Matches by object name and counts only effects active in the hierarchy, so pooled or
            // hidden ones are left out.
            for (auto* ps : Engine::GameObject::FindObjectsOfType<Engine::ParticleSystem>())
                if (ps->gameObject()->Name() == name && ps->gameObject()->ActiveInHierarchy()) ++n;
            return n;
        });
    }
    std::size_t Numbers() { return room.scenes[0].ui->HitControl->Shown().size(); }
    // The graves standing on the map, of every grave template.
    int Graves() {
        return On([&] {
            int n = 0;
            for (auto* grave : Engine::GameObject::FindObjectsOfType<Battle::GraveController>())
                for (const char* name : DeathController::GraveNames)
                    if (grave->gameObject()->Name() == std::string("Gravestones/") + name) ++n;
            return n;
        });
    }
};

TEST_F(OwnHeroEffects, BloodAndNumbersByWeapon) {
    const std::string blood = "ParticleSystems/Blood/Blood_damage_Green";
    Hit(5);
    EXPECT_EQ(Active(blood), 0) << "blood is off by default";
    EXPECT_EQ(Numbers(), 1u);
    On([] { Foundation::RuntimeValues::Settings().NoBloodMode = false; });
    Hit(5);
    EXPECT_EQ(Active(blood), 1);
    Hit(5, DamageHandler::EFFECT_DAMAGE);
    EXPECT_EQ(Active(blood), 1) << "effect damage shows no blood";
    // Earlier numbers are still on screen, so the counts add up: two weapon hits and one effect
    // hit make 3, and the water hit below adds none.
    EXPECT_EQ(Numbers(), 3u) << "but its number";
    Hit(5, DamageHandler::WATER_DAMAGE);
    EXPECT_EQ(Active(blood), 1);
    EXPECT_EQ(Numbers(), 3u) << "water shows nothing";
    // All four hits of 5 cost health, 20 in total. Weapon kind and blood setting change what is
    // shown, not what is taken.
    EXPECT_FLOAT_EQ(Get<PlayerDamageHandler>()->HealthCurrent(), 80);
}

TEST_F(OwnHeroEffects, WaterDeathRemovesTheHeroWithoutAGrave) {
    Hit(500, DamageHandler::WATER_DAMAGE);
    EXPECT_TRUE(Get<PlayerDamageHandler>()->IsDead());
    room.Seconds(2.5);
    EXPECT_NE(Get<PlayerLogicRoot>(), nullptr) << "still swimming";
    // Together with the ten frames in Hit, the first wait ends just before 2.8 s and this one goes
    // past it.
    room.Seconds(0.5);
    EXPECT_EQ(Get<PlayerLogicRoot>(), nullptr) << "removed 2.8 s after the death";
    EXPECT_EQ(Graves(), 0);
}

TEST_F(OwnHeroEffects, ExplodingDeathPlacesItsGraveAtOnce) {
    On([] {
        // Going to pieces needs both blood allowed and a weapon of the explode kind. The lookup
        // answers Explode for any weapon id, so the id passed below does not matter.
        Foundation::RuntimeValues::Settings().NoBloodMode = false;
        HeroDataSource::Get().weapon = [](int) {
            HeroDataSource::WeaponRow row;
            row.damageType = HeroDataSource::DamageKind::Explode;
            return std::optional<HeroDataSource::WeaponRow>(row);
        };
    });
    auto* death = Get<DeathController>();
    On([&] { death->DeathByWeapon(1, true, {0, 0, -1}); });
    ASSERT_EQ(death->LastPlayed(), DeathController::DeathType::ExplodeToPieces);
    // Twelve frames are enough for the 0.1 s of an instant death but far short of the usual 3 s,
    // so a grave on the slow path would not be standing yet.
    room.Step(12);
    EXPECT_EQ(Graves(), 1) << "0.1 s for an instant death";
}

TEST_F(OwnHero, EndOfRoundAnimationOnlyShowsVictoryForTheWinners) {
    auto* animator = On([&] { return Get<SkinController>()->AnimationController()->animator.Get(); });
    // The fixture spawns its hero on the default team, TeamOne, so this is a win for it and the
    // TeamTwo result further down is a loss.
    On([&] { room.scenes[0].mode->EndRound(static_cast<int>(Team::TeamOne)); });
    room.Seconds(2.1);
    EXPECT_EQ(animator->CurrentStateName(), "Victory");
    EXPECT_FALSE(room.scenes[0].input->IsShown()) << "the controls are hidden";
    Spawn();
    // The second hero has its own animator, so the pointer has to be fetched again after Spawn.
    animator = On([&] { return Get<SkinController>()->AnimationController()->animator.Get(); });
    On([&] { room.scenes[0].mode->EndRound(static_cast<int>(Team::TeamTwo)); });
    room.Seconds(2.1);
    EXPECT_EQ(animator->CurrentStateName(), "Defeat");
}

TEST_F(OwnHero, TheWinnerIsToldBeforeTheRoundEndCleansUp) {
    std::vector<std::string> heard;
    On([&] {
        auto& mode = room.scenes[0].mode;
        mode->OnEndRound.Add([&] { heard.push_back("end"); });
        mode->OnEndRoundTeamWin.Add([&](int team) { heard.push_back("win " + std::to_string(team)); });
        // The plain end listener was added first, yet it is heard last. The order therefore comes
        // from EndRound itself, and listeners of the team win can still use state that the end of
        // the round clears.
        mode->EndRound(2);
    });
    EXPECT_EQ(heard, (std::vector<std::string>{"win 2", "end"}));
}

}  // namespace
}  // namespace Quornix::Testing
