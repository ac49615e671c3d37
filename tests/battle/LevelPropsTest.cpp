#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "battle/InteractiveObjectRuler.h"
#include "battle/UIRootGame.h"
#include "battle/escort/EscortTemplateTypes.h"
#include "battle/props/BittableExplosionModule.h"
#include "battle/props/LevelPropTypes.h"
#include "battle/ui/CameraResurrection.h"
#include "effects/core/TemporaryEffectHandler.h"
#include "foundation/decals/SetUpTexture.h"
#include "heroes/DamageHandler.h"
#include "heroes/HeroDataSource.h"
#include "heroes/weapons/Interim.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/engine/rendering/RenderingTypes.h"
#include "platform/engine/rendering/Texture2D.h"
#include "tests/fixtures/battle/HeroRig.h"

using namespace Quornix;
using Battle::BittableExplosionModule;
using Battle::InteractiveObjectRuler;
using Kind = Heroes::HeroDataSource::DamageKind;

namespace Quornix::Testing {

namespace {

// Weapon id i is of damage type i (0 to 5); other ids have no row.
void WeaponsOfEveryType() {
    Heroes::HeroDataSource::Get().weapon = [](int id) -> std::optional<Heroes::HeroDataSource::WeaponRow> {
        if (id < 0 || id > 5) return std::nullopt;
        Heroes::HeroDataSource::WeaponRow row;
        row.damageType = static_cast<Kind>(id);
        return row;
    };
}

// The escort map's level props as the map file places them, their views numbered as the battle scene does.
void BuildLevelProps() {
    std::ifstream in(Engine::Application::Require().Settings().assetsFolder / "maps" / "Escort_Oil.json");
    const nlohmann::json map = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(map.is_object() && map.contains("propsLevel"));
    // The room's clients are made without the rendering module the templates' looks need.
    Engine::AddRenderingTypes(Engine::Application::Require());
    Battle::Escort::EscortTemplateTypes::Register(Engine::Application::Require().GetResources());
    Engine::MapLoader::Build(
        {{"name", "LevelProps"}, {"navigation", false}, {"propsLevel", map["propsLevel"]}});
    Battle::LevelPropTypes::NumberPropViews(200);
}

// One client's prop with its named parts, its weapons of every type.
struct PropWorld {
    Engine::Application app;
    Engine::Application::Scope scope{app};
    Engine::GameObject* prop = nullptr;

    PropWorld() {
        WeaponsOfEveryType();
        prop = Engine::GameObject::Create("Prop");
    }
    Engine::GameObject* Part(const char* name) {
        auto* part = Engine::GameObject::Create(name);
        part->transform()->SetParent(prop->transform(), false);
        return part;
    }
};

}  // namespace

// The masks pick the damage types: 4 breaks on explosions only, 10 sways on melee and bullets; the source
// of the breaking hit is kept unless it is the level's.
TEST(LevelProps, TheMasksPickTheDamageTypesThatBreakOrSwayAProp) {
    PropWorld w;
    auto* whole = w.Part("Whole");
    auto* sway = whole->AddComponent<Engine::Animator>();
    sway->AddState("Idle", {});
    sway->AddState(InteractiveObjectRuler::SwayState, {});
    auto* broken = w.Part("Broken");
    broken->SetActive(false);
    auto* ruler = w.prop->AddComponent<InteractiveObjectRuler>();
    ruler->destroying = 4;
    ruler->justSway = 10;
    ruler->firstState.Reset(whole);
    ruler->secondState.Reset(broken);
    w.app.Step(0.02);
    struct Case {
        int weapon;
        bool sways;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{3, true}, Case{4, false}, Case{5, false},
                         Case{-100, false}, Case{40, false}}) {
        sway->Play("Idle");
        ruler->TryApplyImpact(c.weapon, Heroes::HeroGlobalData{});
        EXPECT_EQ(sway->CurrentStateName(), c.sways ? "Sway" : "Idle") << c.weapon;
        EXPECT_TRUE(whole->ActiveSelf()) << c.weapon << " does not break it";
    }
    Heroes::HeroGlobalData source;
    source.PlayerID = 12;
    ruler->TryApplyImpact(2, source);
    EXPECT_FALSE(whole->ActiveSelf());
    EXPECT_TRUE(broken->ActiveSelf());
    EXPECT_EQ(ruler->teamData.PlayerID, 12);
    ruler->TryApplyImpact(2, Heroes::HeroGlobalData{});
    EXPECT_EQ(ruler->teamData.PlayerID, 12) << "a level hit keeps the last source";
}

// Timed part changes run once, each after its own delay.
TEST(LevelProps, ABreakingHitStartsTheTimedPartsOnce) {
    PropWorld w;
    auto* part = w.Part("Part");
    part->SetActive(false);
    auto* ruler = w.prop->AddComponent<InteractiveObjectRuler>();
    ruler->destroying = 1 << 2;
    ruler->timedItems.push_back({0.5f, {Engine::Ref<Engine::GameObject>(part)}, {}, {}, {}});
    ruler->timedItems.push_back({1.0f, {}, {Engine::Ref<Engine::GameObject>(part)}, {}, {}});
    ruler->TryApplyImpact(2, Heroes::HeroGlobalData{});
    for (int f = 0; f < 30; ++f) w.app.Step(0.02);
    EXPECT_TRUE(part->ActiveSelf());
    ruler->TryApplyImpact(2, Heroes::HeroGlobalData{});
    for (int f = 0; f < 30; ++f) w.app.Step(0.02);
    EXPECT_FALSE(part->ActiveSelf());
    for (int f = 0; f < 30; ++f) w.app.Step(0.02);
    EXPECT_FALSE(part->ActiveSelf()) << "the second hit did not start the parts again";
    EXPECT_TRUE(ruler->TimedItemsStarted());
}

// A barrel broken by an explosion hurts the heroes around it once, whatever the number of clients: the
// master sends the hits and the burns, and every client sees the same health.
TEST(LevelProps, ABarrelsBlastIsSentByOneClientAndHurtsByDistance) {
    HeroRoom room{2};
    for (int client : {0, 1})
        room.rig.On(client, [] {
            WeaponsOfEveryType();
            BuildLevelProps();
        });
    const std::int32_t near = room.Spawn(0, {-14, 0, -20});
    const std::int32_t far = room.Spawn(1, {-12, 0, -23}, Heroes::Team::TeamTwo);
    room.Seconds(1.5);
    auto health = [&](int client, std::int32_t hero) {
        return room.rig.On(client,
                           [&] { return room.Find<Heroes::DamageHandler>(client, hero)->HealthCurrent(); });
    };
    const float nearBefore = health(0, near), farBefore = health(1, far);
    const float maximum =
        room.rig.On(0, [&] { return room.Find<Heroes::DamageHandler>(0, near)->HealthMaximal(); });
    auto where = [&](std::int32_t hero) {
        return room.rig.On(0, [&] { return room.Find<Engine::Transform>(0, hero)->Position(); });
    };
    const Engine::Vector3 nearAt = where(near), farAt = where(far);

    // The second client's hero shoots the barrel with an explosive weapon.
    room.rig.On(1, [&] {
        auto* barrel = Engine::GameObject::Find("BarrelFire")->GetComponent<Heroes::ObjectDamageHandler>();
        // The shooter's own identity, as its weapon names it.
        const Heroes::HeroGlobalData shooter = room.Find<Heroes::HeroGlobalDataComponent>(1, far)->Data();
        barrel->Damage(5, 2, shooter);
    });
    room.Seconds(0.3);
    const Engine::Vector3 blast{-12, 0.5f, -20};
    auto expected = [&](Engine::Vector3 at) {
        const float k = (6 - glm::distance(blast, at)) / 6;
        return std::ceil(k * maximum * BittableExplosionModule::MAX_HEALTH_PERCENT / 100);
    };
    for (int client : {0, 1}) {
        EXPECT_FLOAT_EQ(nearBefore - health(client, near), expected(nearAt)) << client;
        EXPECT_FLOAT_EQ(farBefore - health(client, far), expected(farAt)) << client;
        room.rig.On(client, [&] {
            auto* ruler = Engine::GameObject::Find("BarrelFire")->GetComponent<InteractiveObjectRuler>();
            EXPECT_FALSE(ruler->firstState->ActiveSelf()) << "every client's barrel breaks";
            EXPECT_EQ(ruler->teamData.PlayerID, 2);
        });
    }
    // The burn sits on the master's copies only; its ticks reach everybody through the damage calls.
    auto burning = [&](int client, std::int32_t hero) {
        return room.rig.On(client, [&] {
            auto* module = Engine::GameObject::FindObjectOfType<BittableExplosionModule>(true);
            return room.Find<Effects::Core::TemporaryEffectHandler>(client, hero)
                ->ContainsInEffects(*module->FireEffect());
        });
    };
    EXPECT_TRUE(burning(0, near));
    EXPECT_TRUE(burning(0, far));
    EXPECT_FALSE(burning(1, far));
    const float afterBlast = health(1, far);
    room.Seconds(1.2);
    EXPECT_FLOAT_EQ(health(0, far), health(1, far)) << "one tick, seen alike";
    EXPECT_LT(health(1, far), afterBlast);
}

// A blast without its barrel's ruler says so and hurts nobody.
TEST(LevelProps, ABlastWithoutItsRulerIsReportedAndDoesNothing) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    app.GetLog().StartCapture();
    auto* blast = Engine::GameObject::Create("Blast");
    blast->SetActive(false);
    blast->AddComponent<BittableExplosionModule>();
    blast->SetActive(true);
    EXPECT_TRUE(app.GetLog().Contains(Engine::LogLevel::Error, "Dispatcher не задан"));
}

// A player's hero that falls into the river drowns on its owner's client, which tells the interface
// that the water took it; every client sees the death.
TEST(LevelProps, TheRiverDrownsAHeroOnItsOwnersClient) {
    HeroRoom room{2};
    for (int client : {0, 1})
        room.rig.On(client, [&] {
            BuildLevelProps();
            Engine::GameObject* camera = room.scenes[static_cast<std::size_t>(client)].camera->gameObject();
            camera->SetTag("MainCamera");
            camera->AddComponent<Battle::CameraResurrection>();
        });
    const std::int32_t swimmer = room.Spawn(1, {8, 0, -30});
    room.Seconds(1.5);
    room.rig.On(1, [&] { room.Find<Engine::Transform>(1, swimmer)->SetPosition({12, 0.5f, -38}); });
    room.Seconds(1);
    for (int client : {0, 1})
        EXPECT_TRUE(room.rig.On(client, [&] {
            auto* hero = room.Find<Heroes::DamageHandler>(client, swimmer);
            return !hero || hero->IsDead();
        })) << client;
    EXPECT_TRUE(room.rig.On(1, [] { return Battle::UIRootGame::Instance()->isDeadFromWater; }));
    EXPECT_FALSE(room.rig.On(0, [] { return Battle::UIRootGame::Instance()->isDeadFromWater; }))
        << "only the drowned player's own interface";
}

// The blast stamps the stampable ground under it once for every collider it finds, tagged or not, and not
// at all when nothing is in range.
TEST(LevelProps, ABlastStampsTheGroundUnderItOncePerColliderFound) {
    for (int targets : {0, 1, 3}) {
        Engine::Application app;
        Engine::Application::Scope scope(app);
        Foundation::SetUpTexture* ground = nullptr;
        Engine::GameObject::Build("Stampable", [&](Engine::GameObject& g) {
            g.SetLayer(Engine::LayerMask::NameToLayer("GroundStamp"));
            g.transform()->SetPosition({0, -0.5f, 0});
            g.AddComponent<Engine::BoxCollider>()->SetSize({20, 1, 20});
            ground = g.AddComponent<Foundation::SetUpTexture>();
            ground->Stamp = std::make_shared<Engine::Texture2D>(32, 32, Engine::TextureFormat::RGBA32, false);
            ground->Stamp->Fill({0, 0, 0, 0.2f});
        });
        for (int t = 0; t < targets; ++t) {
            auto* box = Engine::GameObject::Create("Crate");
            box->SetLayer(Engine::LayerMask::NameToLayer("Bittable"));
            box->transform()->SetPosition({static_cast<float>(t) * 1.5f - 1.5f, 0.5f, 2});
            box->AddComponent<Engine::BoxCollider>();
        }
        auto* barrel = Engine::GameObject::Create("Barrel");
        auto* ruler = barrel->AddComponent<InteractiveObjectRuler>();
        auto* blast = Engine::GameObject::Create("Blast");
        blast->transform()->SetParent(barrel->transform(), false);
        blast->transform()->SetPosition({0, 0.5f, 0});
        blast->SetActive(false);
        blast->AddComponent<BittableExplosionModule>()->LocalDispatcher.Reset(ruler);
        app.Step(0.02);
        const int applied = ground->FilterTex->ApplyCount();
        blast->SetActive(true);
        EXPECT_EQ(ground->FilterTex->ApplyCount(), applied + targets) << targets;
        EXPECT_NEAR(ground->FilterTex->GetPixel(0, 0).a, 0.2f * static_cast<float>(targets), 0.01f)
            << targets;
    }
}

}  // namespace Quornix::Testing
