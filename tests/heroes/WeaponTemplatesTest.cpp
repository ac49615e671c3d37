#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "heroes/WeaponsStaticLib.h"
#include "heroes/explosions/Explosion.h"
#include "heroes/projectiles/BaseProjectile.h"
#include "heroes/projectiles/ProjectileTransformView.h"
#include "heroes/weapons/ElectricArc.h"
#include "heroes/weapons/ElectroActions.h"
#include "heroes/weapons/WeaponTemplateTypes.h"
#include "heroes/weapons/WeaponVisualData.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/navigation/MapLoader.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/rendering/LineRenderer.h"
#include "platform/net/NetworkView.h"
#include "tests/fixtures/paths/CheckoutPaths.h"

namespace Quornix::Testing {

using namespace Heroes;

namespace {

// With no weapon catalogue (or one answered with null) a weapon has no record and keeps its client numbers.
TEST(WeaponTemplatesTest, AnEmptyCatalogueLeavesTheClientNumbers) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    EXPECT_FALSE(WeaponsStaticLib::GetWeaponItem(5));
    EXPECT_FLOAT_EQ(WeaponsStaticLib::GetWeapon(5, 0).WeaponDamage(), 10.0f);
}

// Every fixture weapon with a model path has a model template with its visual record; thrown and
// launched weapons name a networked grenade or projectile template that exists.
TEST(WeaponTemplatesTest, EveryFixtureWeaponHasItsModelAndProjectile) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    app.GetLog().StartCapture();  // payload-less shots log that they stay inert
    Engine::Resources& resources = app.GetResources();
    Engine::MapLoader::RegisterComponentTypes(resources);
    WeaponTemplateTypes::Register(resources);
    ASSERT_GT(resources.LoadTemplateFolder(), 0);

    std::ifstream file(SourceDir() / "assets/gamedata/weapons.json");
    const auto fixture = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(fixture.is_array());
    int models = 0;
    for (const auto& record : fixture) {
        const int id =
            std::stoi(record.at("ClientScriptId").get<std::string>()) - WeaponsStaticLib::ScriptIdOffset;
        SCOPED_TRACE(id);
        const auto row = WeaponsStaticLib::GetWeaponClientPart(id);
        ASSERT_TRUE(row.has_value());
        if (row->WeaponTemplate.empty()) continue;  // ulta attacks without a model
        ASSERT_TRUE(resources.HasTemplate(row->WeaponTemplate)) << row->WeaponTemplate;
        Engine::GameObject* model = resources.Instantiate(row->WeaponTemplate);
        auto* visual = model->GetComponent<WeaponVisualData>();
        ASSERT_NE(visual, nullptr);
        ++models;
        const WeaponAttackLogic logic = row->AttackLogic;
        const bool fires =
            WeaponsStaticLib::IsWeaponExplode(logic) || WeaponsStaticLib::IsWeaponProjectile(logic);
        EXPECT_EQ(!visual->ProjectileName().empty(), fires);
        if (!fires) continue;
        ASSERT_TRUE(resources.HasTemplate(visual->ProjectileName())) << visual->ProjectileName();
        Engine::GameObject* shot = resources.Instantiate(visual->ProjectileName());
        EXPECT_NE(shot->GetComponent<Net::NetworkView>(), nullptr);
        if (WeaponsStaticLib::IsWeaponExplode(logic)) {
            EXPECT_NE(shot->GetComponent<Explosion>(), nullptr);
        } else {
            EXPECT_NE(shot->GetComponent<BaseProjectile>(), nullptr);
            // Only the shooter's copy moves; the others follow it to show its explosion in place.
            EXPECT_NE(shot->GetComponent<ProjectileTransformView>(), nullptr);
            // A trigger meets the heroes; an exploding shot also needs a solid core on a body that is not
            // kinematic, or walls and the ground would never stop it.
            bool trigger = false, solid = false;
            for (auto* c : shot->GetComponents<Engine::Collider>()) (c->IsTrigger() ? trigger : solid) = true;
            EXPECT_TRUE(trigger);
            if (shot->GetComponent<ExplosionProjectile>()) {
                EXPECT_TRUE(solid);
                EXPECT_FALSE(shot->GetComponent<Engine::Rigidbody>()->IsKinematic());
            }
        }
        EXPECT_TRUE(resources.HasTemplate(visual->weaponClient.explosionTemplate));
    }
    EXPECT_EQ(models, 44);
}

// The electric weapons take their arc, jump line and beam end from the pool by these paths; the arc and the
// line draw with a line renderer of their own.
TEST(WeaponTemplatesTest, ElectricEffectsExistWithTheirLines) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    Engine::Resources& resources = app.GetResources();
    Engine::MapLoader::RegisterComponentTypes(resources);
    WeaponTemplateTypes::Register(resources);
    resources.LoadTemplateFolder();
    Engine::GameObject* arc = resources.Instantiate(ElectroArcAction::ELECTRO_ARC_VFX);
    ASSERT_NE(arc, nullptr);
    ASSERT_NE(arc->GetComponent<ElectricArc>(), nullptr);
    EXPECT_EQ(arc->GetComponent<ElectricArc>()->_lineRenderer.Get(),
              arc->GetComponent<Engine::LineRenderer>());
    for (const char* path :
         {ElectroChainAction::ELECTRO_LINE_FOR_SUB_VFX, BallLightingProjectile::SUB_TARGET_LINE_VFX}) {
        Engine::GameObject* line = resources.Instantiate(path);
        ASSERT_NE(line, nullptr) << path;
        EXPECT_NE(line->GetComponent<ElectricRailGunLine>(), nullptr) << path;
        EXPECT_NE(line->GetComponent<Engine::LineRenderer>(), nullptr) << path;
    }
    EXPECT_TRUE(resources.HasTemplate(ElectroRailGunAction::ELECTRO_COLLISION_POINT_VFX));
}

}  // namespace
}  // namespace Quornix::Testing
