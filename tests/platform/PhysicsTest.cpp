/*
 * Tests the physics layer from queries to simulation: rays, sphere casts and overlaps with layer
 * masks and trigger rules, then bodies, forces and contact callbacks. Queries must reflect changes
 * to transforms and colliders at once, with no step in between, while motion, MovePosition and
 * contact calls happen only when the application steps. Objects are built with MakeBox and
 * MakeSphere, and a ContactCounter on an object records which calls it received. Expected values
 * are mostly worked out from box faces, sphere radii and steps of 0.02 seconds.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Mesh.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

constexpr double Frame = 0.02;  // one fixed step per frame

// Shortens the lookup of a layer number, so the tests name layers and do not depend on their
// numbers.
int Layer(const char* name) {
    return LayerMask::NameToLayer(name);
}

// Layer and position are set before the collider is added. No Rigidbody is given, so the box stays
// put unless a test adds one or moves its transform. Size is the full edge length, not the half
// extent.
GameObject* MakeBox(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

// Like MakeBox, with a sphere; tests that want it to fall or fly add a Rigidbody themselves.
GameObject* MakeSphere(const std::string& name, const Vector3& position, float radius, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    return go;
}

// Counts the contact calls its object receives.
class ContactCounter : public Component {
public:
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    // Names of the objects entered, triggers and collisions together, in call order. They are
    // copied as text and stay readable after the other object is destroyed.
    std::vector<std::string> others;
    Collision firstCollision;
    Vector3 positionAtFirstCollision{0};

    void OnTriggerEnter(Collider* other) override {
        ++triggerEnter;
        others.push_back(other->Name());
    }
    void OnTriggerStay(Collider*) override { ++triggerStay; }
    void OnTriggerExit(Collider*) override { ++triggerExit; }
    void OnCollisionEnter(const Collision& c) override {
        // The increment comes after the comparison, so only the first contact is stored and later
        // bounces do not overwrite it.
        if (collisionEnter++ == 0) {
            firstCollision = c;
            // Taken inside the callback, because the object moves on in the following steps.
            positionAtFirstCollision = transform()->Position();
        }
        others.push_back(c.collider->Name());
    }
    void OnCollisionStay(const Collision&) override { ++collisionStay; }
    void OnCollisionExit(const Collision&) override { ++collisionExit; }

protected:
    // Opts out of per-frame calls; the trigger and collision calls above arrive all the same.
    bool WantsFrameCalls() const override { return false; }
};

// Each test gets a new Application and with it an empty physics world, so colliders do not leak
// from one test into the next.
class PhysicsTest : public ::testing::Test {
protected:
    Application app;
};

// A ray or sphere cast that starts inside a collider does not report that collider, so a character
// can cast from its own middle without hitting itself.
TEST_F(PhysicsTest, RayFromInsideHeroCapsuleReportsTheWallBehindIt) {
    GameObject* hero = GameObject::Create("Hero");
    hero->SetLayer(Layer("Player"));
    hero->SetTag("Player");
    auto* capsule = hero->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});
    hero->AddComponent<Rigidbody>()->SetFreezeRotation(true);
    MakeBox("Wall", {0, 1, 5}, {10, 4, 1}, Layer("VecticalObject"));

    RaycastHit hit;
    // The wall is centred at z = 5 and 1 thick, so its near face is at 4.5, with a normal pointing
    // back along -Z.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vec::Forward(), hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.collider->Name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
    EXPECT_NEAR(hit.point.z, 4.5f, 0.01f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);

    // The same capsule is hit from outside.
    ASSERT_TRUE(Physics::Raycast({0, 1, -5}, Vec::Forward(), hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.collider, capsule);
    // From z = -5 the capsule's near side is 4.5 away, which puts it at z = -0.5.
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
    EXPECT_EQ(hit.rigidbody(), hero->GetComponent<Rigidbody>());

    // A sphere cast from inside the capsule also passes it.
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.2f, Vec::Forward(), hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.collider->Name(), "Wall");
    // The distance is how far the sphere's centre travels: it stops 0.2 before the face at 4.5.
    EXPECT_NEAR(hit.distance, 4.3f, 0.02f);
}

TEST_F(PhysicsTest, LayerMasksIncludeAndExcludeLayers) {
    // One box per layer at increasing distance along +X.
    const std::vector<std::string> layers = {"Player",         "Bittable", "Terrain",
                                             "VecticalObject", "Water",    "GroundDecal",
                                             "GroundStamp",    "Ragdoll",  "Default"};
    // Boxes stand at x = 2, 4 and so on up to 18. The ray of length 100 and the overlap sphere
    // around x = 10 with radius 20 both reach all of them, so only the mask decides what is seen.
    for (std::size_t i = 0; i < layers.size(); ++i)
        MakeBox(layers[i], {2.0f + 2.0f * static_cast<float>(i), 0, 0}, {1, 1, 1}, Layer(layers[i].c_str()));

    struct Case {
        const char* name;
        LayerMask mask;
        std::set<std::string> seen;
    };
    // Each case gives a mask and the layers it should see. Two of them use raw numbers instead of
    // layer names, so they also fail if a layer they cover is given another number.
    const std::vector<Case> cases = {
        {"Player", LayerMask::GetMask({"Player"}), {"Player"}},
        {"Bittable", LayerMask::GetMask({"Bittable"}), {"Bittable"}},
        {"BittablePlayer", LayerMask::GetMask({"Bittable", "Player"}), {"Bittable", "Player"}},
        {"Terrain", LayerMask::GetMask({"Terrain"}), {"Terrain"}},
        {"TerrainBittable", LayerMask::GetMask({"Bittable", "Terrain"}), {"Bittable", "Terrain"}},
        {"TerrainBittableVerticalPlayer",
         LayerMask::GetMask({"Bittable", "Terrain", "VecticalObject", "Player"}),
         {"Bittable", "Terrain", "VecticalObject", "Player"}},
        {"BittableVerticalPlayer",
         LayerMask::GetMask({"Bittable", "VecticalObject", "Player"}),
         {"Bittable", "VecticalObject", "Player"}},
        {"duck landing 1083392", LayerMask(1083392u), {"GroundDecal", "GroundStamp", "Ragdoll"}},
        {"puke segments 34832", LayerMask(34832u), {"Water", "GroundDecal", "GroundStamp"}},
        {"none", LayerMask::None(), {}},
        {"everything but Player",
         ~LayerMask::GetMask({"Player"}),
         {"Bittable", "Terrain", "VecticalObject", "Water", "GroundDecal", "GroundStamp", "Ragdoll",
          "Default"}},
    };
    for (const auto& c : cases) {
        std::set<std::string> seen;
        for (const auto& hit : Physics::RaycastAll({0, 0, 0}, Vec::Right(), 100, c.mask))
            seen.insert(hit.collider->Name());
        EXPECT_EQ(seen, c.seen) << c.name;
        // The overlap query has to apply the mask in the same way as the ray.
        std::set<std::string> overlapped;
        for (Collider* col : Physics::OverlapSphere({10, 0, 0}, 20, c.mask)) overlapped.insert(col->Name());
        EXPECT_EQ(overlapped, c.seen) << c.name << " (overlap)";
        RaycastHit first;
        // A single ray must hit exactly when the expected set is not empty; a mask with no layers
        // hits nothing.
        bool any = Physics::Raycast({0, 0, 0}, Vec::Right(), first, 100, c.mask);
        EXPECT_EQ(any, !c.seen.empty()) << c.name;
    }
    // The default ray mask leaves out "Ignore Raycast".
    MakeBox("Hidden", {1, 0, 0}, {0.5f, 0.5f, 0.5f}, Layer("Ignore Raycast"));
    RaycastHit hit;
    // The hidden box at x = 1 stands in front of the player's box at x = 2, so getting the player
    // shows that it was skipped.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec::Right(), hit));
    EXPECT_EQ(hit.collider->Name(), "Player");
}

TEST_F(PhysicsTest, RaycastAllIsOrderedByDistanceAndRespectsLength) {
    // Boxes are created from the farthest to the nearest, so results in creation order would fail
    // the checks below.
    for (int i = 4; i >= 0; --i)
        MakeBox("B" + std::to_string(i), {0, 0, 3.0f + 3.0f * static_cast<float>(i)}, {1, 1, 1});
    auto hits = Physics::RaycastAll({0, 0, 0}, Vec::Forward(), 10);
    // Near faces are at 2.5, 5.5, 8.5, 11.5 and 14.5; a length of 10 reaches the first three.
    ASSERT_EQ(hits.size(), 3u);
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].collider->Name(), "B" + std::to_string(i));
        EXPECT_NEAR(hits[i].distance, 2.5f + 3.0f * static_cast<float>(i), 0.01f);
    }
    // Into a buffer: the same hits nearest first, as many as it holds.
    std::array<RaycastHit, 2> two{};
    ASSERT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, Vec::Forward(), two, 10), 2);
    EXPECT_EQ(two[0].collider->Name(), "B0");
    EXPECT_EQ(two[1].collider->Name(), "B1");
    std::array<RaycastHit, 8> all{};
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, Vec::Forward(), all, 10), 3);
    EXPECT_EQ(all[2].collider->Name(), "B2");
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, Vec::Back(), all, 10), 0);
    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 3}));
    // The line ends at 2.4, just short of the first face at 2.5.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 2.4f}));
    // A direction of zero length counts as a miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec::Zero(), 10));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec::Back(), Physics::Infinity));
}

TEST_F(PhysicsTest, OverlapSphereIntoTenSlotBufferCapsAtTen) {
    // Fifteen spheres one unit apart all lie within the query radius of 20, five more than the
    // buffer can hold.
    for (int i = 0; i < 15; ++i)
        MakeSphere("S" + std::to_string(i), {static_cast<float>(i), 0, 0}, 0.3f, Layer("Bittable"));
    std::array<Collider*, 10> buffer{};
    // The return value is the number of slots filled, not the number of colliders in reach. When
    // the buffer is too small, the nearest ones are kept.
    int n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 20, buffer, LayerMask::GetMask({"Bittable", "Player"}));
    EXPECT_EQ(n, 10);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(buffer[static_cast<std::size_t>(i)]->Name(), "S" + std::to_string(i)) << "nearest first";
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 20, Physics::AllLayers).size(), 15u);
    // Only what the sphere reaches: centres 0..2 with radius 0.3 reach 2.3.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, buffer), 3);
    // The limit comes from the span's length, so a two-slot view of the larger buffer gets only
    // two.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, std::span<Collider*>(buffer.data(), 2)), 2);
    // The point lies midway between S5 and S6, whose surfaces are at 5.3 and 5.7. A radius of 0.25
    // bridges the gap of 0.2, while 0.15 does not.
    EXPECT_TRUE(Physics::CheckSphere({5.5f, 0, 0}, 0.25f));
    EXPECT_FALSE(Physics::CheckSphere({5.5f, 0, 0}, 0.15f));
    EXPECT_FALSE(Physics::CheckSphere({5.5f, 0, 0}, 1.0f, LayerMask::GetMask({"Player"})));
}

// A body's colliders each answer for their own layer: a query sees the ones it takes and only those.
TEST_F(PhysicsTest, OverlapQueriesSeeEachColliderOfABodyByItsOwnLayer) {
    GameObject* hero = GameObject::Create("Hero");
    hero->SetLayer(Layer("Player"));
    hero->AddComponent<CapsuleCollider>();
    // Makes a child of the hero at a local offset and on its own layer; the caller adds the
    // collider.
    auto part = [&](const char* name, const Vector3& at, int layer) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetParent(hero->transform(), false);
        go->transform()->SetLocalPosition(at);
        return go;
    };
    part("Foot", {2, 0, 0}, Layer("Terrain"))->AddComponent<BoxCollider>();
    part("Ball", {-2.5f, 0, 0}, Layer("Bittable"))->AddComponent<SphereCollider>()->SetRadius(0.5f);
    // The body sits on the hero alone, and the colliders on the children belong to it as well.
    // Kinematic keeps it from falling.
    hero->AddComponent<Rigidbody>()->SetIsKinematic(true);
    MakeBox("Rock", {0, 0, 4}, {1, 1, 1}, Layer("Terrain"));

    const LayerMask terrain = LayerMask::GetMask({"Terrain"});
    const LayerMask ground = LayerMask::GetMask({"Terrain", "Bittable"});
    struct Case {
        Vector3 at;
        float radius;
        LayerMask mask;
        std::vector<std::string> found;  // nearest first
    };
    // The ball's near side is 2.5 - 0.5 = 2.0 from the origin and the rock's is 4 - 0.5 = 3.5. A
    // radius of 2.2 therefore takes in the ball but not the rock, and 3.6 takes in both.
    const std::vector<Case> cases = {
        {{0, 0, 0}, 0.6f, terrain, {}},  // inside the hero's capsule, which is not terrain
        {{0, 0, 0}, 0.6f, LayerMask::GetMask({"Player"}), {"Hero"}},
        {{2, 0, 0}, 0.1f, terrain, {"Foot"}},
        {{1.2f, 0, 0}, 0.25f, terrain, {}},  // between the capsule and the foot, touching neither
        {{0, 0, 0}, 2.2f, ground, {"Foot", "Ball"}},
        {{0, 0, 0}, 3.6f, ground, {"Foot", "Ball", "Rock"}},
        {{0, 0, 0}, 3.6f, Physics::AllLayers, {"Hero", "Foot", "Ball", "Rock"}},
    };
    std::array<Collider*, 8> buffer{};
    for (const Case& c : cases) {
        // A vector and not a set, because the order, nearest first, is part of what is compared.
        std::vector<std::string> names;
        for (Collider* col : Physics::OverlapSphere(c.at, c.radius, c.mask)) names.push_back(col->Name());
        EXPECT_EQ(names, c.found) << "at x " << c.at.x << " radius " << c.radius;
        // The buffer version and the yes-or-no version must agree with the list for every case.
        EXPECT_EQ(Physics::OverlapSphereNonAlloc(c.at, c.radius, buffer, c.mask),
                  static_cast<int>(c.found.size()));
        EXPECT_EQ(Physics::CheckSphere(c.at, c.radius, c.mask), !c.found.empty());
    }
    // Moved with its body, the foot answers where it is now.
    hero->transform()->SetPosition({0, 0, -3});
    // The foot moved from z = 0 to z = -3 with its parent, so the old place must be empty and the
    // new one taken, without a step in between.
    EXPECT_FALSE(Physics::CheckSphere({2, 0, 0}, 0.1f, terrain));
    EXPECT_TRUE(Physics::CheckSphere({2, 0, -3}, 0.1f, terrain));
    EXPECT_EQ(
        Physics::OverlapBoxNonAlloc({2, 0, -3}, {0.2f, 0.2f, 0.2f}, buffer, Quat::Euler(0, 30, 0), terrain),
        1);
}

TEST_F(PhysicsTest, OverlapBoxHonoursRotation) {
    // The sphere covers x from 1.2 to 1.4. An unrotated box with half extent 1 ends at 1.0 and
    // misses it.
    MakeSphere("Corner", {1.3f, 0, 0}, 0.1f);
    const Vector3 half(1, 1, 1);
    EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, half).empty());
    // Turned 45 degrees about Y, the box reaches sqrt(2) along X.
    EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, half, Quat::Euler(0, 45, 0)).size(), 1u);
    std::array<Collider*, 4> buffer{};
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, half, buffer, Quat::Euler(0, 45, 0)), 1);
}

TEST_F(PhysicsTest, TriggersAreSeenByQueriesUnlessAskedOtherwise) {
    auto* zone = MakeBox("Zone", {0, 0, 5}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    MakeBox("Wall", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec::Forward(), hit));
    EXPECT_EQ(hit.collider->Name(), "Zone");
    // With Ignore the ray goes through the trigger zone and reaches the wall behind it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec::Forward(), hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->Name(), "Wall");
    // This setting decides for queries that say nothing about triggers; the explicit Collide below
    // overrides it.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 1).size(), 0u);
    EXPECT_EQ(
        Physics::OverlapSphere({0, 0, 5}, 1, Physics::AllLayers, QueryTriggerInteraction::Collide).size(),
        1u);
}

// No step runs in this test: every query has to see the collider's enabled state, position, size
// and existence as they are at that moment.
TEST_F(PhysicsTest, DisabledMovedAndResizedCollidersAreSeenAsTheyAreNow) {
    auto* ball = MakeSphere("Ball", {0, 0, 5}, 0.5f);
    auto* sphere = ball->GetComponent<SphereCollider>();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vec::Forward(), 10));
    sphere->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec::Forward(), 10));
    sphere->SetEnabled(true);
    ball->transform()->SetPosition({3, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec::Forward(), 10));
    // The centre is 3 units to the side of the ray, so a radius of 3.5 reaches back across it.
    sphere->SetRadius(3.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec::Forward(), hit, 10));
    EXPECT_EQ(hit.collider, sphere);
    ball->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec::Forward(), 10));
    ball->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vec::Forward(), 10));
    Object::DestroyImmediate(ball);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec::Forward(), 10));
    // The destroyed ball's collider must also be gone from the world's count, not just missed by
    // the ray.
    EXPECT_EQ(PhysicsWorld::Current().ColliderCount(), 0);
}

TEST_F(PhysicsTest, CollidersFollowAParentsMoveAndStaticOnesStayWhereTheyWerePut) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* ball = MakeSphere("Ball", {0, 0, 5}, 0.5f);
    // Parenting keeps the ball at its world position, since the ray along the Z axis still finds
    // it.
    ball->transform()->SetParent(holder->transform());
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vec::Forward(), 10));
    holder->transform()->SetPosition({3, 0, 0});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec::Forward(), 10));
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, Vec::Forward(), 10)) << "moved with its parent";
    auto* sphere = ball->GetComponent<SphereCollider>();
    // From here the collider keeps the place it has, x = 3, even when the holder moves back to 0.
    sphere->SetStatic(true);
    holder->transform()->SetPosition({0, 0, 0});
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, Vec::Forward(), 10)) << "a static collider is not followed";
    sphere->SetStatic(false);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vec::Forward(), 10)) << "followed again once it is not static";
    EXPECT_FALSE(Physics::Raycast({3, 0, 0}, Vec::Forward(), 10));
}

// Each change made between two queries is seen by the next one, and a query made when nothing changed
// still finds everything where it was.
TEST_F(PhysicsTest, QueriesSeeEveryChangeMadeSinceTheLastQuery) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* crate = MakeBox("Crate", {0, 0, 5}, {1, 1, 1});
    crate->transform()->SetParent(holder->transform());
    GameObject* arm = MakeSphere("Arm", {2, 0, 5}, 0.5f);
    // The arm hangs 2 units to the side of the crate, so it moves with the crate and its offset
    // grows with the crate's scale.
    arm->transform()->SetParent(crate->transform());
    auto* body = crate->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    GameObject* stand = GameObject::Create("Stand");
    GameObject* ball = MakeSphere("Ball", {0, 0, -5}, 0.5f);
    ball->transform()->SetParent(stand->transform());
    GameObject* rock = MakeSphere("Rock", {10, 0, 0}, 0.5f);
    // Without gravity the rock stays where it is put while steps run.
    rock->AddComponent<Rigidbody>()->SetUseGravity(false);

    // A point, and whether a small sphere there should touch something.
    struct Probe {
        Vector3 at;
        bool hit;
    };
    // One change to the scene and the probes that must hold right after it.
    struct Change {
        const char* what;
        std::function<void()> make;
        std::vector<Probe> probes;
    };
    // The changes are made in this order and each builds on the ones before, so entries cannot be
    // moved or removed without working out the later probe positions again.
    const std::vector<Change> changes = {
        {"as built", [] {}, {{{0, 0, 5}, true}, {{2, 0, 5}, true}, {{0, 0, -5}, true}, {{10, 0, 0}, true}}},
        {"nothing", [] {}, {{{0, 0, 5}, true}, {{2, 0, 5}, true}, {{0, 0, -5}, true}, {{10, 0, 0}, true}}},
        {"the kinematic body's transform",
         [&] {
             // Moving the crate from z = 5 to 7 takes the arm along, so both old places must be
             // empty.
             crate->transform()->SetPosition({0, 0, 7});
         },
         {{{0, 0, 5}, false}, {{0, 0, 7}, true}, {{2, 0, 5}, false}, {{2, 0, 7}, true}}},
        {"its parent's transform",
         [&] {
             // The holder's shift of 1 along X carries through two levels: the crate goes to x = 1
             // and the arm to x = 3.
             holder->transform()->SetPosition({1, 0, 0});
         },
         {{{0, 0, 7}, false}, {{1, 0, 7}, true}, {{3, 0, 7}, true}}},
        {"a step without a move", [&] { app.Step(Frame); }, {{{1, 0, 7}, true}, {{3, 0, 7}, true}}},
        {"a move over a step",
         [&] {
             // MovePosition only sets a target; the step that follows carries it out.
             body->MovePosition({1, 0, 9});
             app.Step(Frame);
         },
         {{{1, 0, 7}, false}, {{1, 0, 9}, true}, {{3, 0, 9}, true}}},
        {"its scale, which reaches its child",
         [&] {
             // At scale 3 the crate's half size is 1.5, so from x = 1 it reaches 2.5 and covers
             // 2.4. The arm's offset becomes 6, placing it at x = 7 with radius 1.5, and x = 4
             // lies free between them.
             crate->transform()->SetLocalScale({3, 3, 3});
         },
         {{{2.4f, 0, 9}, true}, {{4, 0, 9}, false}, {{7, 0, 9}, true}}},
        {"a centre",
         [&] {
             // A centre offset of 2 along Z moves the shape from z = -5 to -3 while the transform
             // stays in place.
             ball->GetComponent<SphereCollider>()->SetCenter({0, 0, 2});
         },
         {{{0, 0, -5}, false}, {{0, 0, -3}, true}}},
        {"the parent of a collider without a body",
         [&] {
             // The ball has no Rigidbody, so its collider must follow a moved parent without help
             // from a body.
             stand->transform()->SetPosition({0, 5, 0});
         },
         {{{0, 0, -3}, false}, {{0, 5, -3}, true}}},
        {"a dynamic body's transform",
         [&] {
             // The new place must also survive the step in the next entry; the body must not pull
             // the transform back to x = 10, z = 0.
             rock->transform()->SetPosition({10, 0, 4});
         },
         {{{10, 0, 0}, false}, {{10, 0, 4}, true}}},
        {"a step", [&] { app.Step(Frame); }, {{{10, 0, 0}, false}, {{10, 0, 4}, true}}},
    };
    for (const Change& change : changes) {
        change.make();
        // Twice: the second query finds nothing changed since the first.
        for (int round = 0; round < 2; ++round)
            for (const Probe& probe : change.probes)
                EXPECT_EQ(Physics::CheckSphere(probe.at, 0.1f), probe.hit)
                    << change.what << " at " << probe.at.x << " " << probe.at.y << " " << probe.at.z;
    }
}

// A body's layer changed after it was placed takes effect for its contacts.
TEST_F(PhysicsTest, ALayerChangedAfterPlacementRulesTheBodysContacts) {
    MakeBox("Ground", {0, -0.5f, 0}, {50, 1, 50}, Layer("Terrain"));
    // Set before the ball takes on the Ragdoll layer, so it has no effect on the first fall.
    Physics::IgnoreLayerCollision(Layer("Ragdoll"), Layer("Terrain"));
    GameObject* ball = MakeSphere("Ball", {0, 2, 0}, 0.5f);
    ball->AddComponent<Rigidbody>();
    // These 60 frames make 1.2 seconds, enough for the drop of 1.5 units and for coming to rest.
    app.Run(60, Frame);
    EXPECT_NEAR(ball->transform()->Position().y, 0.5f, 0.05f) << "rests on the ground";
    // The ball is lying on the ground when its layer changes, so a contact that already exists has
    // to give way too.
    ball->SetLayer(Layer("Ragdoll"));
    app.Run(60, Frame);
    EXPECT_LT(ball->transform()->Position().y, -2.0f) << "falls through it once its layer ignores it";
}

TEST_F(PhysicsTest, RuntimeCapsuleAlongEachAxis) {
    GameObject* go = GameObject::Create("Log");
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4);
    // Direction 0 lays the capsule along X and 2 along Z. The height of 4 includes the round ends,
    // so it reaches 2 units each way: from x = -10 the hit comes after 8.
    capsule->SetDirection(0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, Vec::Right(), hit, 20));
    EXPECT_NEAR(hit.distance, 8.0f, 0.02f);
    capsule->SetDirection(2);
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, Vec::Right(), hit, 20));
    // Seen from the side only the radius counts: 10 - 0.5 = 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 0.02f);
    go->transform()->SetLocalScale({1, 1, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, Vec::Forward(), hit, 20));
    // Scale 2 along its axis doubles the half length from 2 to 4, so the hit comes after 10 - 4 =
    // 6.
    EXPECT_NEAR(hit.distance, 6.0f, 0.02f);
}

TEST_F(PhysicsTest, MeshColliderRayHitCarriesTextureCoordinates) {
    auto mesh = std::make_shared<TriangleMesh>();
    // A 10 x 10 quad at y = 0 whose uv runs 0..1 over x and z; uv2 is the same halved.
    mesh->vertices = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    mesh->triangles = {0, 2, 1, 0, 3, 2};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->uv2 = {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}};
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(Layer("GroundDecal"));
    // Centres the quad on the origin. The hit at world (-2.5, 2.5) is then (2.5, 7.5) in the mesh,
    // which gives uv (0.25, 0.75) and, halved, uv2 (0.125, 0.375).
    ground->transform()->SetPosition({-5, 0, -5});
    ground->AddComponent<MeshCollider>()->SetMesh(mesh);

    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast({-2.5f, 5, 2.5f}, Vec::Down(), hit, 10, LayerMask::GetMask({"GroundDecal"})));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.textureCoord.x, 0.25f, 1e-3f);
    EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-3f);
    EXPECT_NEAR(hit.textureCoord2.x, 0.125f, 1e-3f);
    EXPECT_NEAR(hit.textureCoord2.y, 0.375f, 1e-3f);
    EXPECT_GE(hit.triangleIndex, 0);
    // Only the normal's axis is checked; either sign passes.
    EXPECT_NEAR(std::fabs(hit.normal.y), 1.0f, 1e-3f);

    // A malformed mesh is refused with an error, leaving the collider without shape.
    auto bad = std::make_shared<TriangleMesh>();
    // A single vertex, while the triangle names three.
    bad->vertices = {{0, 0, 0}};
    bad->triangles = {0, 1, 2};
    ground->GetComponent<MeshCollider>()->SetMesh(bad);
    // The quad set earlier must be gone as well; the collider does not fall back to its old shape.
    EXPECT_FALSE(Physics::Raycast({-2.5f, 5, 2.5f}, Vec::Down(), hit, 10));
}

TEST_F(PhysicsTest, GrenadeThrownAtFortyFiveDegreesLandsWhereBallisticsSay) {
    MakeBox("Ground", {0, -0.5f, 0}, {200, 1, 200}, Layer("Terrain"));
    const float radius = 0.1f, speed = 12.0f;
    // Starting with its centre one radius above the ground, the grenade lands at the height it
    // left from, which the simple range formula requires.
    GameObject* grenade = MakeSphere("Grenade", {0, radius, 0}, radius, Layer("Projectile"));
    auto* counter = grenade->AddComponent<ContactCounter>();
    auto* rb = grenade->AddComponent<Rigidbody>();
    rb->SetMass(0.5f);
    const float c = std::sqrt(0.5f);
    // Each component is 12 * 0.707, about 8.5. VelocityChange sets the speed without regard to the
    // mass of 0.5.
    rb->AddForce(Vector3(c, c, 0) * speed, ForceMode::VelocityChange);
    // Stops at the first contact, or after 4 seconds; with gravity near 9.8 the flight takes about
    // 1.7.
    for (int i = 0; i < 200 && counter->collisionEnter == 0; ++i) app.Step(Frame);
    ASSERT_EQ(counter->collisionEnter, 1);
    const float g = -Physics::Gravity().y;
    // The range is v * v * sin(2 * angle) / g, and the sine is 1 at 45 degrees. With gravity near
    // 9.8 that is 144 / 9.8, about 14.7 units.
    const float expected = speed * speed / g;  // flat ground, launched at its landing height
    // One step covers about 0.17 units along X, so the tolerance is a little under two steps of
    // flight.
    EXPECT_NEAR(counter->positionAtFirstCollision.x, expected, 0.3f);
    EXPECT_EQ(counter->firstCollision.collider->Name(), "Ground");
    ASSERT_GT(counter->firstCollision.ContactCount(), 0);
    EXPECT_GT(counter->firstCollision.GetContact(0).normal.y, 0.9f)
        << "points from the ground to the grenade";
    // Seen from the grenade's side the velocity points down, at roughly the vertical speed it was
    // thrown with.
    EXPECT_LT(counter->firstCollision.relativeVelocity.y, -5.0f);
}

TEST_F(PhysicsTest, TriggerEnterAndExitFireOnceEachAsABodyPassesThrough) {
    // The zone covers z from 4 to 6. With its radius of 0.5 the runner touches it from 3.5 to 6.5,
    // which takes 0.6 seconds or about 30 steps at speed 5.
    GameObject* zone = MakeBox("Zone", {0, 0, 5}, {4, 4, 2}, Layer("Trigger"));
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneCounter = zone->AddComponent<ContactCounter>();
    GameObject* runner = MakeSphere("Runner", {0, 0, 0}, 0.5f, Layer("Player"));
    auto* runnerCounter = runner->AddComponent<ContactCounter>();
    auto* rb = runner->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 5});
    // Two seconds at speed 5 bring the runner to about z = 10, well past the zone.
    for (int i = 0; i < 100; ++i) app.Step(Frame);
    EXPECT_GT(runner->transform()->Position().z, 9.0f);
    EXPECT_EQ(zoneCounter->triggerEnter, 1);
    EXPECT_EQ(zoneCounter->triggerExit, 1);
    EXPECT_GT(zoneCounter->triggerStay, 3);
    // Both sides of the pair get the calls, the zone as well as the body that runs through it.
    EXPECT_EQ(runnerCounter->triggerEnter, 1);
    EXPECT_EQ(runnerCounter->triggerExit, 1);
    EXPECT_EQ(zoneCounter->others, std::vector<std::string>{"Runner"});
    EXPECT_EQ(zoneCounter->collisionEnter, 0);
    EXPECT_NEAR(rb->Velocity().z, 5.0f, 1e-3f) << "a trigger does not push";
}

// Pairs nobody hears are still kept: a listener added while its object touches hears the pair stay and
// leave, never enter.
TEST_F(PhysicsTest, AListenerAddedWhileTouchingHearsThePairStayAndLeave) {
    GameObject* zone = MakeBox("Zone", {0, 0, 5}, {4, 4, 2}, Layer("Trigger"));
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* runner = MakeSphere("Runner", {0, 0, 0}, 0.5f, Layer("Player"));
    auto* rb = runner->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 5});
    ContactCounter* counter = nullptr;
    for (int i = 0; i < 100; ++i) {
        app.Step(Frame);
        // The runner touches the zone from z = 3.5 on, so at 4.5 the pair has existed for several
        // steps before anyone listens.
        if (!counter && runner->transform()->Position().z > 4.5f)
            counter = zone->AddComponent<ContactCounter>();
    }
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->triggerEnter, 0);
    EXPECT_GT(counter->triggerStay, 0);
    EXPECT_EQ(counter->triggerExit, 1);
}

// A body's own trigger against a static collider, which nothing hears, is passed by untested after its
// first step. A listener that comes while it touches hears it stay and leave; one that comes while it is
// only near hears nothing until it touches, and then an enter; one that comes after the trigger rose off
// the ground unheard hears nothing.
TEST_F(PhysicsTest, AnUnheardBodysTriggerOnTheGroundIsHeardAsItStandsWhenAListenerComes) {
    MakeBox("Ground", {0, -0.5f, 0}, {50, 1, 50}, Layer("Terrain"));
    GameObject* runner = GameObject::Create("Runner");
    runner->transform()->SetPosition({0, 3, 0});
    auto* rb = runner->AddComponent<Rigidbody>();
    // Kinematic, so gravity does not act and each height is exactly the one the test asks for.
    rb->SetIsKinematic(true);
    GameObject* sensor = GameObject::Create("Sensor");
    sensor->SetLayer(Layer("Player"));
    // The sensor is a child without a body of its own; its trigger belongs to the runner's body
    // and moves with it.
    sensor->transform()->SetParent(runner->transform(), false);
    auto* sphere = sensor->AddComponent<SphereCollider>();
    sphere->SetRadius(1.0f);
    sphere->SetIsTrigger(true);
    // The first step carries out the move; the others give contacts time to be found or dropped.
    const auto moveTo = [&](const Vector3& at, int steps) {
        rb->MovePosition(at);
        app.Run(steps, Frame);
    };
    // Unheard (the last listener gone), it goes to `at`; then a listener comes and hears `steps` steps.
    ContactCounter* counter = nullptr;
    // The old counter is destroyed before the move, so nobody listens on the way. The result is
    // the number of calls of every kind that the new counter heard, and `counter` keeps pointing
    // to it for closer checks.
    const auto listenAt = [&](const Vector3& at, int steps) {
        if (counter) Object::DestroyImmediate(counter);
        moveTo(at, 10);
        counter = sensor->AddComponent<ContactCounter>();
        app.Run(steps, Frame);
        return counter->triggerEnter + counter->triggerStay + counter->triggerExit;
    };

    // At y = 0.5 a sphere of radius 1 reaches 0.5 below the ground's top, so it is already
    // touching when the counter is added.
    listenAt({0, 0.5f, 0}, 5);  // into the ground
    EXPECT_EQ(counter->triggerEnter, 0);
    // One stay for each of the five steps, and no enter, because the touch began before anyone
    // listened.
    EXPECT_EQ(counter->triggerStay, 5);
    moveTo({0, 3, 0}, 2);
    EXPECT_EQ(counter->triggerExit, 1);

    // Just over the ground: the bounds overlap, the sphere is 0.02 above it.
    EXPECT_EQ(listenAt({0, 1.02f, 0}, 5), 0);
    moveTo({0, 0.5f, 0}, 3);  // a move is tested from the next step on
    // Of the three steps the first makes the move, the second reports the enter and the third a
    // stay.
    EXPECT_EQ(counter->triggerEnter, 1);
    EXPECT_EQ(counter->triggerStay, 1);

    // Unheard, it rises off the ground within the bounds: what it touched before is not kept.
    EXPECT_EQ(listenAt({0, 1.02f, 0}, 3), 0);
}

TEST_F(PhysicsTest, KinematicBodyMovedByMovePositionTriggersAndStaticTriggersAloneDoNot) {
    GameObject* zone = MakeBox("Zone", {0, 0, 3}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneCounter = zone->AddComponent<ContactCounter>();
    // A static collider moved through the zone by its transform reports nothing.
    GameObject* crate = MakeBox("Crate", {5, 0, 3}, {1, 1, 1});
    // Moving the transform puts the crate's collider inside the zone, but neither object has a
    // Rigidbody, so no trigger call is made.
    crate->transform()->SetPosition({0, 0, 3});
    app.Run(3, Frame);
    EXPECT_EQ(zoneCounter->triggerEnter, 0);
    // A kinematic body does.
    GameObject* mover = MakeSphere("Mover", {0, 0, 0}, 0.5f);
    auto* rb = mover->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    // Thirty moves of 0.25 go from z = 0 to 7.5. The zone covers 2 to 4, so the sphere touches it
    // between 1.5 and 4.5 and has left it by the end.
    for (int i = 1; i <= 30; ++i) {
        rb->MovePosition({0, 0, 0.25f * static_cast<float>(i)});
        app.Step(Frame);
    }
    EXPECT_NEAR(mover->transform()->Position().z, 7.5f, 1e-4f);
    EXPECT_EQ(zoneCounter->triggerEnter, 1);
    EXPECT_EQ(zoneCounter->triggerExit, 1);
}

TEST_F(PhysicsTest, LayerMatrixAndPairwiseIgnoreStopContacts) {
    MakeBox("Ground", {0, -0.5f, 0}, {50, 1, 50}, Layer("Terrain"));
    // Drops a sphere from y = 2 at the given x, far enough from the others not to touch them, and
    // returns its counter.
    auto drop = [&](const std::string& name, float x, int layer) {
        GameObject* go = MakeSphere(name, {x, 2, 0}, 0.5f, layer);
        go->AddComponent<Rigidbody>();
        return go->AddComponent<ContactCounter>();
    };
    Physics::IgnoreLayerCollision(Layer("Ragdoll"), Layer("Terrain"));
    // Asked with the layers the other way round, since the rule holds for the pair and not for an
    // order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layer("Terrain"), Layer("Ragdoll")));
    auto* ragdoll = drop("Ragdoll", 0, Layer("Ragdoll"));
    auto* ball = drop("Ball", 3, Layer("Default"));
    auto* ghost = drop("Ghost", 6, Layer("Default"));
    // Ghost is on the same layer as Ball, so only this rule for two single colliders can account
    // for its falling through.
    Physics::IgnoreCollision(ghost->GetComponent<SphereCollider>(),
                             GameObject::Find("Ground")->GetComponent<BoxCollider>());
    app.Run(60, Frame);
    EXPECT_EQ(ball->collisionEnter, 1);
    EXPECT_GT(ball->collisionStay, 10);
    // The ball is the control: it rests on the same ground at its radius of 0.5.
    EXPECT_NEAR(ball->transform()->Position().y, 0.5f, 0.05f);
    EXPECT_EQ(ragdoll->collisionEnter, 0);
    EXPECT_LT(ragdoll->transform()->Position().y, -2.0f);
    EXPECT_EQ(ghost->collisionEnter, 0);
    EXPECT_LT(ghost->transform()->Position().y, -2.0f);
}

TEST_F(PhysicsTest, ForceModesAndExplosionFallOff) {
    struct Case {
        ForceMode mode;
        float expectedVelocity;  // after one step for a push of 10 on a body of mass 2
    };
    const float dt = static_cast<float>(Frame);
    // Force is divided by mass and spread over the step, 10 / 2 * 0.02 = 0.1; Acceleration leaves
    // out the mass, 0.2; Impulse leaves out the time, 5; VelocityChange leaves out both, 10.
    const std::vector<Case> cases = {{ForceMode::Force, 10 / 2.0f * dt},
                                     {ForceMode::Acceleration, 10 * dt},
                                     {ForceMode::Impulse, 10 / 2.0f},
                                     {ForceMode::VelocityChange, 10}};
    for (const auto& c : cases) {
        GameObject* go = MakeSphere("Body", {0, 50, 0}, 0.5f);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(2);
        // Gravity is off so that the push is the only thing acting on the body.
        rb->SetUseGravity(false);
        rb->AddForce({10, 0, 0}, c.mode);
        app.Step(Frame);
        EXPECT_NEAR(rb->Velocity().x, c.expectedVelocity, 1e-3f) << static_cast<int>(c.mode);
        // Removed before the next case puts a body at the same place, where the two would collide.
        Object::DestroyImmediate(go);
    }
    // Explosion: linear fall-off with distance, none beyond the radius.
    struct Blast {
        float distance;
        float expectedSpeed;
    };
    // The speed is 10 * (1 - distance / 10): 8 at distance 2, 5 at distance 5, and 0 at the radius
    // and beyond it.
    for (const auto& b :
         std::vector<Blast>{{0.0f, 0.0f}, {2.0f, 8.0f}, {5.0f, 5.0f}, {10.0f, 0.0f}, {12.0f, 0.0f}}) {
        GameObject* go = MakeSphere("Body", {b.distance, 50, 0}, 0.5f);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->AddExplosionForce(10, {0, 50, 0}, 10, 0, ForceMode::VelocityChange);
        // A body right at the centre has no direction to be pushed away in, so it goes up at full
        // strength; the check therefore looks at y and not x.
        if (b.distance == 0.0f)
            EXPECT_NEAR(rb->Velocity().y, 10.0f, 1e-3f) << "straight up at the centre";
        else
            EXPECT_NEAR(rb->Velocity().x, b.expectedSpeed, 1e-3f) << b.distance;
        Object::DestroyImmediate(go);
    }
    // The upward modifier lowers the centre, so the push tilts up.
    GameObject* go = MakeSphere("Body", {3, 50, 0}, 0.5f);
    auto* rb = go->AddComponent<Rigidbody>();
    // Lowered by 2, the centre lies at y = 48, so the body at (3, 50) is pushed up as well as
    // outwards. The new velocity can be read without a step.
    rb->AddExplosionForce(10, {0, 50, 0}, 10, 2, ForceMode::Impulse);
    EXPECT_GT(rb->Velocity().y, 0.5f);
    EXPECT_GT(rb->Velocity().x, 0.5f);
}

TEST_F(PhysicsTest, KinematicAndGravityToggles) {
    GameObject* go = MakeSphere("Body", {0, 10, 0}, 0.5f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    // Gravity is left on; a kinematic body does not respond to it.
    app.Run(10, Frame);
    EXPECT_FLOAT_EQ(go->transform()->Position().y, 10.0f);
    rb->SetIsKinematic(false);
    app.Run(10, Frame);
    EXPECT_LT(go->transform()->Position().y, 10.0f);
    rb->SetUseGravity(false);
    // Turning gravity off does not stop a body that is already falling, so its velocity is cleared
    // as well.
    rb->SetVelocity({0, 0, 0});
    float y = go->transform()->Position().y;
    app.Run(10, Frame);
    EXPECT_FLOAT_EQ(go->transform()->Position().y, y);
    // Moving the transform of a dynamic body puts the body there.
    go->transform()->SetPosition({4, 4, 4});
    app.Step(Frame);
    EXPECT_NEAR(rb->Position().x, 4.0f, 1e-4f);
    rb->MoveRotation(Quat::Euler(0, 90, 0));
    app.Step(Frame);
    // Like MovePosition, MoveRotation reaches the transform with the next step.
    EXPECT_NEAR(Quat::Angle(go->transform()->Rotation(), Quat::Euler(0, 90, 0)), 0.0f, 0.1f);
}

TEST_F(PhysicsTest, ChildCollidersBelongToTheBodyAndFollowIt) {
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetPosition({0, 5, 0});
    GameObject* child = GameObject::Create("Arm");
    child->transform()->SetParent(root->transform(), false);
    child->transform()->SetLocalPosition({2, 0, 0});
    auto* armBox = child->AddComponent<BoxCollider>();
    // The child's collider was there first; adding a body to its parent attaches the collider to
    // that body.
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    EXPECT_EQ(armBox->AttachedRigidbody(), rb);
    rb->SetVelocity({0, 0, 10});
    app.Run(10, Frame);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 5, 10}, Vec::Back(), hit, 20));
    EXPECT_EQ(hit.collider, armBox);
    // Ten frames at speed 10 move the body 2 units along Z. The ray comes from z = 10 and meets
    // the arm's far face half a unit further, at 2.5.
    EXPECT_NEAR(hit.point.z, 2.5f, 0.05f);
    // Destroying the body leaves the child's collider in the world, attached to nothing.
    Object::DestroyImmediate(rb);
    EXPECT_EQ(armBox->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics::Raycast({2, 5, 10}, Vec::Back(), hit, 20)) << "stays as a static collider";
}

TEST_F(PhysicsTest, EachApplicationHasItsOwnWorld) {
    MakeBox("Mine", {0, 0, 5}, {1, 1, 1});
    Application other;
    {
        // Makes the second application the current one until the block ends, so the query and the
        // new box go to its world.
        Application::Scope scope(other);
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec::Forward(), 10));
        MakeBox("Theirs", {0, 0, 3}, {1, 1, 1});
    }
    Application::Scope scope(app);
    RaycastHit hit;
    // Theirs is nearer, at z = 3, so hitting Mine shows that the two worlds are separate.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec::Forward(), hit, 10));
    EXPECT_EQ(hit.collider->Name(), "Mine");
}

TEST_F(PhysicsTest, ContactCallbacksThatDestroyObjectsAreSafe) {
    // Destroys whatever enters it from inside the callback, while the physics step is still
    // handing out contact calls.
    class Breaker : public Component {
    public:
        void OnTriggerEnter(Collider* other) override { Object::DestroyImmediate(other->gameObject()); }

    protected:
        bool WantsFrameCalls() const override { return false; }
    };
    GameObject* zone = MakeBox("Zone", {0, 0, 0}, {4, 4, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone->AddComponent<Breaker>();
    // Three small spheres lie inside the zone from the start, 0.5 apart with radius 0.2, so they
    // touch the zone but not one another. Each one has a listener that is destroyed along with it.
    for (int i = 0; i < 3; ++i) {
        GameObject* b = MakeSphere("B" + std::to_string(i), {static_cast<float>(i) * 0.5f, 0, 0}, 0.2f);
        b->AddComponent<ContactCounter>();
        b->AddComponent<Rigidbody>()->SetUseGravity(false);
    }
    app.Run(3, Frame);
    EXPECT_EQ(GameObject::Find("B0"), nullptr);
    EXPECT_EQ(GameObject::Find("B2"), nullptr);
    // The zone has no Rigidbody, so once the spheres are gone no body may be left in the world.
    EXPECT_EQ(PhysicsWorld::Current().BodyCount(), 0);
}

}  // namespace

// Converts a render mesh into collider form and checks that its texture coordinates come through
// to a ray hit.
TEST(PhysicsMeshCollider, TakesARenderMeshWithItsTextureCoordinates) {
    Quornix::Engine::Application app;
    using namespace Quornix::Engine;
    auto quad = Mesh::CreateQuad();
    ASSERT_TRUE(quad);
    auto tri = std::make_shared<const TriangleMesh>(TriangleMesh::FromMesh(*quad));
    EXPECT_TRUE(tri->IsValid());
    // One uv per vertex must survive the conversion, as a hit's coordinates are worked out from
    // them.
    EXPECT_EQ(tri->uv.size(), tri->vertices.size());
    GameObject* ground = GameObject::Create("Ground");
    // The quad faces -Z; a quarter turn about X lays it flat with that side up, towards the ray
    // coming down.
    ground->transform()->SetRotation(Quat::Euler(90, 0, 0));
    ground->AddComponent<MeshCollider>()->SetMesh(tri);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.1f, 5, 0.1f), Vec::Down(), hit, 10));
    EXPECT_GE(hit.textureCoord.x, 0.0f);
    EXPECT_LE(hit.textureCoord.x, 1.0f);
}

}  // namespace Quornix::Testing
