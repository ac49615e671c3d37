/*
 * Loads JSON maps through MapLoader into a new Application per test and checks the scene that
 * comes out. Registration comes first and only then can a map be loaded by name or build index;
 * after loading, the tests read the result back through GameObject lookups, physics queries and
 * the navigation mesh. Two tests use maps that RegisterMaps provides, the other two build small
 * maps from inline JSON to cover bad entries and prop templates.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Spline.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/navigation/MapLoader.h"
#include "platform/engine/navigation/NavMesh.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

// Registers the provided maps before each test. At least two are needed because TestMap and
// Training_Scene are both loaded below; with fewer, the fatal assertion in SetUp keeps the test
// body from running.
class MapLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GE(MapLoader::RegisterMaps(app), 2); }
    Application app;
};

TEST_F(MapLoaderTest, TestMapLoadsAsASceneWithGeometryPointsSplineAndZones) {
    ASSERT_TRUE(app.Scenes().IsRegistered("TestMap"));
    // Loaded by build index here; the name check on the next line shows that index 100 and
    // "TestMap" are the same map.
    ASSERT_TRUE(app.Scenes().LoadScene(100));
    EXPECT_EQ(app.Scenes().ActiveScene().Name(), "TestMap");

    GameObject* ground = GameObject::Find("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->Layer(), LayerMask::NameToLayer("Terrain"));
    EXPECT_TRUE(ground->GetComponent<BoxCollider>()->IsStatic());
    EXPECT_EQ(GameObject::Find("Barrel")->Tag(), "Beatable");

    // The ground is hit from above on the Terrain mask, the ramp with its texture coordinates.
    RaycastHit hit;
    // The ray starts at y = 10 and is 20 long, so it ends at y = -10 and has room to pass the
    // ground's top at 0.
    ASSERT_TRUE(Physics::Raycast({5, 10, 5}, Vec::Down(), hit, 20, LayerMask::GetMask({"Terrain"})));
    EXPECT_EQ(hit.collider->Name(), "Ground");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({14, 10, 12}, Vec::Down(), hit, 20, LayerMask::GetMask({"Terrain"})));
    EXPECT_EQ(hit.collider->Name(), "Ramp");
    // Height 0.5 and texture coordinates of 0.5 both ways place this hit halfway along the ramp,
    // so a wrong slope, offset or uv mapping shows in one of the three checks.
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(hit.textureCoord.x, 0.5f, 1e-3f);
    EXPECT_NEAR(hit.textureCoord.y, 0.5f, 1e-3f);

    std::set<std::string> teamOne, teamTwo;
    // Names go into sets, so the order in which FindObjectsOfType returns the points does not
    // matter.
    for (auto* p : GameObject::FindObjectsOfType<MapPoint>()) {
        if (p->team == 1) teamOne.insert(p->Name());
        if (p->team == 2) teamTwo.insert(p->Name());
    }
    EXPECT_EQ(teamOne, (std::set<std::string>{"TeamOne_0", "TeamOne_1", "TeamOne_2"}));
    EXPECT_EQ(teamTwo.size(), 3u);
    EXPECT_NEAR(GameObject::Find("TeamTwo_0")->transform()->EulerAngles().y, 180.0f, 0.01f);

    Spline* track = GameObject::Find("Track")->GetComponent<Spline>();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->kind, "KrabInGameMove");
    EXPECT_NEAR(track->Length(), 60.0f, 1e-3f);
    EXPECT_EQ(track->ControlPointCount(), 3);

    // The zone is a trigger, and an overlap query given no trigger argument still has to return
    // it. Exactly one result means no other Water collider reaches this spot.
    auto zones = Physics::OverlapSphere({-14, 0.5f, -10}, 0.5f, LayerMask::GetMask({"Water"}));
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_TRUE(zones[0]->IsTrigger());
    EXPECT_EQ(zones[0]->GetComponent<MapZone>()->kind, "water");
    EXPECT_TRUE(NavMesh::HasData());
}

TEST_F(MapLoaderTest, EscortMapHasTheCrabSplinesAndBothTeamsPointSets) {
    ASSERT_TRUE(app.Scenes().LoadScene("Training_Scene"));
    std::set<std::string> kinds;
    for (auto* s : GameObject::FindObjectsOfType<Spline>()) kinds.insert(s->kind);
    EXPECT_EQ(kinds,
              (std::set<std::string>{"PrepareKrabMove", "KrabInGameMove", "KrabFinalMove", "CatapultaFly"}));
    int replaced = 0;
    // Each comparison adds 0 or 1, which counts the points of team 2 whose group is "replaced".
    for (auto* p : GameObject::FindObjectsOfType<MapPoint>())
        replaced += p->team == 2 && p->group == "replaced";
    EXPECT_EQ(replaced, 3);
    EXPECT_EQ(GameObject::Find("WoodGate")->Tag(), "Beatable");
    EXPECT_FALSE(GameObject::Find("WoodGate")->GetComponent<BoxCollider>()->IsStatic());
    // The attackers can walk from their start to the defenders' side.
    NavMeshPath path;
    // PathComplete matters beside the true result: it says that the path gets all the way to z =
    // 50.
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -60}, {0, 0, 50}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

// Bad input is handled at two levels. A map without a build index, one that is not an object or a
// file that cannot be read is refused by RegisterMap; a map with a valid head registers and loads,
// and only its bad entries are left out.
TEST_F(MapLoaderTest, BadMapsAndEntriesAreLoggedAndSkipped) {
    using nlohmann::json;
    EXPECT_FALSE(MapLoader::RegisterMap(app, json{{"name", "NoIndex"}}));
    EXPECT_FALSE(MapLoader::RegisterMap(app, json::array()));
    EXPECT_FALSE(MapLoader::RegisterMap(app, std::filesystem::path("/nonexistent/map.json")));
    json map = json::parse(R"({
        "name": "Broken", "buildIndex": 300, "navigation": false,
        "objects": [
            {"name": "Good", "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
            {"name": "UnknownType", "components": [{"type": "Teleporter"}]},
            {"name": "BadLayer", "layer": "NoSuchLayer"},
            {"name": "BadMesh", "components": [{"type": "MeshCollider", "mesh": "missing"}]},
            {"name": "BadVector", "position": [1, 2]}
        ],
        "spawnPoints": [{"name": "NoTeam", "position": [0, 0, 0]}],
        "splines": [{"name": "Short", "points": [[0, 0, 0]]}],
        "zones": "not a list",
        "props": [{"template": "Props/Missing"}]
    })");
    ASSERT_TRUE(MapLoader::RegisterMap(app, map));
    ASSERT_TRUE(app.Scenes().LoadScene("Broken"));
    EXPECT_NE(GameObject::Find("Good"), nullptr);
    // An object with a bad part must be missing altogether, not present without that part.
    for (const char* name : {"UnknownType", "BadLayer", "BadMesh", "BadVector", "NoTeam", "Short"})
        EXPECT_EQ(GameObject::Find(name), nullptr) << name;
    EXPECT_FALSE(NavMesh::HasData());
    // Good has no position and its box is 2 units wide, so a hit at the origin shows that its
    // collider was built there.
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.5f));
}

TEST_F(MapLoaderTest, PropsAreTemplatesWithPhysicsComponents) {
    // The template is registered before the scene loads, since the map's prop names it by its key.
    ASSERT_TRUE(app.GetResources().RegisterTemplateFromJson(
        "Props/Crate", nlohmann::json::parse(R"({"layer": "Bittable", "tag": "Beatable",
            "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Rigidbody", "mass": 3}]})")));
    nlohmann::json map = nlohmann::json::parse(R"({
        "name": "Props", "buildIndex": 301, "navigation": false,
        "objects": [{"name": "Floor", "layer": "Terrain", "position": [0, -0.5, 0],
                     "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}],
        "props": [{"template": "Props/Crate", "name": "Crate", "position": [0, 3, 0]}]
    })");
    ASSERT_TRUE(MapLoader::RegisterMap(app, map));
    ASSERT_TRUE(app.Scenes().LoadScene("Props"));
    GameObject* crate = GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    // This is 100 frames of 0.02, or 2 seconds. The crate's underside drops 2.5 units, about 0.7
    // seconds at a gravity near 9.8, which leaves time to settle.
    app.Run(100, 0.02);
    // The floor's top is at -0.5 + 0.5 = 0, so a resting crate of size 1 has its centre at 0.5.
    EXPECT_NEAR(crate->transform()->Position().y, 0.5f, 0.05f) << "fell and rests on the floor";
}

}  // namespace

}  // namespace Quornix::Testing
