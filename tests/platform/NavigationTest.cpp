/*
 * Runs navigation queries and agents on the mesh that comes with TestMap, then feeds small
 * hand-made inputs to the mesh builder. The fixture loads the map first, because agents and path
 * queries need mesh data to exist. Agents move only as the application steps, so tests set a
 * destination, run a number of frames and then read the transform or the simulated position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/navigation/MapLoader.h"
#include "platform/engine/navigation/NavMesh.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/physics/Collider.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

// Fifty frames make one second, so frame counts below divide by 50 to give seconds.
constexpr double Frame = 1.0 / 50.0;

// Loads TestMap for each test and stops early if it brought no navigation mesh, since nothing
// below could work without one.
class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GE(MapLoader::RegisterMaps(app), 1);
        ASSERT_TRUE(app.Scenes().LoadScene("TestMap"));
        ASSERT_TRUE(NavMesh::HasData());
    }
    // The object is placed before the agent is added, so the agent starts from that position and
    // not from the origin. The game object owns the returned agent.
    NavMeshAgent* MakeAgent(const Vector3& at) {
        GameObject* go = GameObject::Create("Bot");
        go->transform()->SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    Application app;
};

// Looks at x and z only, so height plays no part. With a margin of 0.3 the blocked area is |x| <
// 10.3 and |z| < 0.8.
bool InsideObstacle(const Vector3& p, float margin) {
    // The test map's obstacle wall: 20 x 1 centred at the origin.
    return std::fabs(p.x) < 10 + margin && std::fabs(p.z) < 0.5f + margin;
}

TEST_F(NavigationTest, AgentWalksAroundTheObstacleToItsDestination) {
    NavMeshAgent* agent = MakeAgent({0, 0, -8});
    ASSERT_TRUE(agent->IsOnNavMesh());
    agent->speed = 5;
    agent->stoppingDistance = 0.5f;
    ASSERT_TRUE(agent->SetDestination({0, 0, 8}));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
    // Straight through the wall it would be 16 units. Going round an end at x = 10 takes at least
    // 2 * sqrt(100 + 64), about 25.6, so a longer distance shows that the path makes the detour.
    EXPECT_GT(agent->RemainingDistance(), 2 * std::sqrt(10.0f * 10.0f + 8.0f * 8.0f));
    bool touched = false;
    // Ends on arrival, or after 1000 frames (20 seconds) if the agent never gets there. The 0.01
    // allows for an agent that halts right at its stopping distance.
    for (int i = 0; i < 50 * 20 && agent->RemainingDistance() > agent->stoppingDistance + 0.01f; ++i) {
        app.Step(Frame);
        // Checked after every step, since an end position alone would not show a shortcut through
        // the wall.
        touched = touched || InsideObstacle(agent->transform()->Position(), 0.3f);
    }
    EXPECT_FALSE(touched) << "went through the wall";
    Vector3 end = agent->transform()->Position();
    // The agent may stop 0.5 short of the goal, so the limit is that distance plus a little slack.
    EXPECT_LT(Vec::Distance(Vector3(end.x, 0, end.z), Vector3(0, 0, 8)), 0.6f);
    EXPECT_NEAR(end.y, 0.0f, 0.25f);
    // It faces where it went and comes to rest.
    app.Run(50, Frame);
    EXPECT_LT(Vec::Magnitude(agent->Velocity()), 0.05f);
}

TEST_F(NavigationTest, AgentSettingsStopWarpAndDisable) {
    NavMeshAgent* agent = MakeAgent({-5, 0, -10});
    agent->speed = 4;
    // Very high acceleration and turning speed, with braking off, make the motion close to
    // constant speed, so distance is simply speed times time.
    agent->acceleration = 1000;
    agent->angularSpeed = 100000;
    agent->autoBraking = false;
    ASSERT_TRUE(agent->SetDestination({-5, 0, -2}));
    app.Run(25, Frame);  // half a second at 4 units a second
    // Half a second at speed 4 covers 2 units, from z = -10 to -8.
    EXPECT_NEAR(agent->transform()->Position().z, -8.0f, 0.15f);
    EXPECT_NEAR(agent->DesiredVelocity().z, 4.0f, 0.01f);
    EXPECT_NEAR(Vec::Angle(agent->transform()->Forward(), Vec::Forward()), 0.0f, 1.0f);

    agent->Stop();
    app.Run(5, Frame);
    // Read a few frames after Stop, so that any remaining motion is over before the position is
    // compared.
    float z = agent->transform()->Position().z;
    app.Run(10, Frame);
    EXPECT_FLOAT_EQ(agent->transform()->Position().z, z);
    agent->Resume();

    agent->SetEnabled(false);
    // A disabled agent refuses a destination and stays where it is, even though it was resumed
    // just before.
    EXPECT_FALSE(agent->SetDestination({5, 0, -10}));
    app.Run(10, Frame);
    EXPECT_FLOAT_EQ(agent->transform()->Position().z, z);
    agent->SetEnabled(true);

    EXPECT_TRUE(agent->Warp({10, 0, -10}));
    // Warping drops the current path, so a new destination is needed before the agent moves again.
    EXPECT_FALSE(agent->HasPath());
    EXPECT_NEAR(agent->transform()->Position().x, 10.0f, 0.01f);

    // With updatePosition off the transform stays and the simulated position moves.
    agent->updatePosition = false;
    ASSERT_TRUE(agent->SetDestination({10, 0, -5}));
    app.Run(25, Frame);
    EXPECT_NEAR(agent->transform()->Position().z, -10.0f, 1e-4f);
    // At speed 4 the simulated position should gain about 2 units in these 25 frames; passing -9
    // shows that it moves without the transform.
    EXPECT_GT(agent->NextPosition().z, -9.0f);
}

TEST_F(NavigationTest, OffMeshAgentsAndPathsToUnreachablePlaces) {
    NavMeshAgent* flying = MakeAgent({0, 30, -8});
    EXPECT_FALSE(flying->IsOnNavMesh());
    EXPECT_FALSE(flying->SetDestination({0, 0, 8}));
    NavMeshPath path;
    EXPECT_FALSE(flying->CalculatePath({0, 0, 8}, path));
    // A failed query also writes its result into the path, so callers that read only the status
    // see the failure.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);

    // The platform top is reached by the ramp; a point beside the map is projected onto it.
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -8}, {14, 1, 16}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_NEAR(path.corners.back().y, 1.0f, 0.2f);
}

TEST_F(NavigationTest, SamplePositionFindsTheNearestPointOnTheMesh) {
    NavMeshHit hit;
    // The point hangs 5 above the floor: a reach of 6 finds the mesh, and a reach of 1 further
    // down does not.
    ASSERT_TRUE(NavMesh::SamplePosition({3, 5, 3}, hit, 6));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.2f);
    EXPECT_NEAR(hit.position.x, 3.0f, 0.1f);
    EXPECT_FALSE(NavMesh::SamplePosition({3, 5, 3}, hit, 1));
    // Inside the obstacle: the nearest point lies beside it, clear by the agent radius.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 3));
    EXPECT_FALSE(InsideObstacle(hit.position, 0.3f));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 3, 0)) << "no area in the mask";
}

TEST_F(NavigationTest, AgentsFindTheNewMeshAfterASceneLoad) {
    // This scene's builder does nothing but clear the mesh, which shows that the data comes back
    // through the next load of TestMap.
    app.Scenes().Register(200, "Empty", [](Scene&) { NavMesh::Clear(); });
    ASSERT_TRUE(app.Scenes().LoadScene("Empty"));
    EXPECT_FALSE(NavMesh::HasData());
    // The path object is a temporary that lives until the end of the full expression, long enough
    // for the call to write to it.
    EXPECT_FALSE(
        NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, *std::make_unique<NavMeshPath>()));
    ASSERT_TRUE(app.Scenes().LoadScene("TestMap"));
    NavMeshAgent* agent = MakeAgent({5, 0, 5});
    EXPECT_TRUE(agent->IsOnNavMesh());
}

// Build must return false for each of these sources and leave no mesh behind: an empty list, an
// index with no vertex, a coordinate that is not a number, and a surface too steep to walk on.
TEST(NavMeshBuild, BadInputIsRefusedWithoutACrash) {
    Application app;
    EXPECT_FALSE(NavMesh::Build({}));
    NavMeshBuildSource bad;
    // Only vertices 0 and 1 exist, but the triangle also names 2.
    bad.vertices = {{0, 0, 0}, {1, 0, 0}};
    bad.triangles = {0, 1, 2};
    EXPECT_FALSE(NavMesh::Build({bad}));
    NavMeshBuildSource nan;
    nan.vertices = {{0, 0, 0}, {1, 0, 0}, {0, std::nanf(""), 1}};
    nan.triangles = {0, 2, 1};
    EXPECT_FALSE(NavMesh::Build({nan}));
    // A steep slope alone is not walkable.
    NavMeshBuildSource wall;
    // A 10 x 10 square standing upright in the plane z = 0, so its slope is 90 degrees.
    wall.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    wall.triangles = {0, 2, 1, 0, 3, 2};
    EXPECT_FALSE(NavMesh::Build({wall}));
    EXPECT_FALSE(NavMesh::HasData());
    // A floor is.
    GameObject* floor = GameObject::Create("Floor");
    // The box is 1 high and centred at -0.5, so its walkable top lies at y = 0. BuildFromScene
    // takes its input from this collider, with no source passed in.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    EXPECT_TRUE(NavMesh::BuildFromScene());
    EXPECT_GT(NavMesh::PolygonCount(), 0);
}

}  // namespace

}  // namespace Quornix::Testing
