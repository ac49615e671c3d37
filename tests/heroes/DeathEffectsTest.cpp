/*
 * Tests what is seen when a hero dies: body parts thrown and put back, dust clouds, blood that
 * follows the head or paints the ground, and the kind of death chosen from the killing weapon. The
 * first tests build these pieces by hand in a bare application and advance it by frames. The later
 * ones spawn a whole hero in a one-client room and kill it through its DeathController, so the
 * same pieces are checked as a death wires them together. Pooling runs through both halves:
 * whatever a death shows must end hidden and detached from its target, ready for reuse. Pointers
 * into the skin are taken before the kill, because a death pulls the parts off the skin and soon
 * removes the hero.
 */
#include <algorithm>
#include <set>

#include "foundation/decals/MapDecals.h"
#include "foundation/pools/LocalObjectPool.h"
#include "heroes/BloodVFX.h"
#include "heroes/BodyBreaker.h"
#include "heroes/CrashCloudsFollow.h"
#include "heroes/DeathController.h"
#include "heroes/FollowPosandRot.h"
#include "heroes/SkinController.h"
#include "heroes/bloodSystem.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/core/TriangleMesh.h"
#include "tests/fixtures/battle/HeroRig.h"

namespace Quornix::Testing {

using namespace Heroes;

namespace {

using Engine::GameObject;
using Engine::Vector3;

// Compares by the angle between the rotations rather than by components, so rounding does not fail
// a match, nor do two quaternions of opposite sign that mean the same rotation.
bool SameRotation(const Engine::Quaternion& a, const Engine::Quaternion& b) {
    return Engine::Quat::Angle(a, b) < 0.05f;
}

// A skin stand-in at `at` with a breaker of three parts (head first) under it.
struct Breakable {
    // Both pointers are plain and own nothing. A test that destroys the skin has to watch the
    // holder through an Engine::Ref instead.
    GameObject* skin = nullptr;
    BodyBreaker* breaker = nullptr;

    // Builds the hierarchy skin, holder, parts. The breaker sits on the holder, not on the skin,
    // because a break detaches the holder as a whole.
    explicit Breakable(const Vector3& at) {
        skin = GameObject::Create("Skin");
        skin->transform()->SetPosition(at);
        auto* holder = GameObject::Create("BodyParts");
        holder->transform()->SetParent(skin->transform(), false);
        breaker = holder->AddComponent<BodyBreaker>();
        // The order matters: index 0 is the part that BreakAwayHead throws. The offsets differ
        // from one another so that a part put back in another's place would show.
        for (const Vector3 local : {Vector3{0, 1.6f, 0}, Vector3{0, 1, 0}, Vector3{0.4f, 1, 0}}) {
            auto* part = GameObject::Create("Part");
            part->transform()->SetParent(holder->transform(), false);
            part->transform()->SetLocalPosition(local);
            part->AddComponent<Engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
            breaker->parts.emplace_back(part->AddComponent<Engine::Rigidbody>());
            // Parts start hidden, the state they have on a living hero and must return to after a
            // break.
            part->SetActive(false);
        }
    }
    GameObject* Part(int i) const { return breaker->parts[static_cast<std::size_t>(i)]->gameObject(); }
    // Counts by each part's own active flag, so the state of its parents does not change the
    // result.
    int Shown() const {
        int n = 0;
        for (const auto& p : breaker->parts) n += p->gameObject()->ActiveSelf() ? 1 : 0;
        return n;
    }
};

// The box is 1 high and centred at -0.5, which puts its top at exactly y = 0, the height at which
// the skins stand.
void Ground() {
    auto* ground = GameObject::Create("Ground");
    ground->SetLayer(Engine::LayerMask::NameToLayer("Terrain"));
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<Engine::BoxCollider>()->SetSize({100, 1, 100});
}

TEST(BodyBreaker, ABurstThrowsEveryPartAndPutsThemBackUnderTheSkin) {
    Engine::Application app;
    Ground();
    Breakable b({5, 0, 0});
    // A turned skin tells local from world rotation: the holder must come back with an identity
    // rotation relative to the skin, which is not identity in the world.
    b.skin->transform()->SetRotation(Engine::Quat::Euler(0, 30, 0));
    app.Run(2);
    ASSERT_EQ(b.Shown(), 0) << "hidden while alive";

    b.breaker->BreakBody();
    EXPECT_TRUE(b.breaker->IsBroken());
    EXPECT_EQ(b.breaker->transform()->Parent(), nullptr) << "left the skin";
    EXPECT_EQ(b.Shown(), 3);
    // The parts started at rest and no frame has run since the break, so velocity times mass gives
    // back the impulse itself, before gravity or contacts alter it.
    for (const auto& part : b.breaker->parts) {
        const Vector3 v = part->Velocity() * part->Mass();
        EXPECT_FLOAT_EQ(v.y, b.breaker->UPWARD_FACTOR);
        for (const float side : {v.x, v.z}) {
            // The sideways parts of the impulse may point either way but have a magnitude of at
            // least 1, so no part just drops straight down.
            EXPECT_GE(std::abs(side), 1);
            EXPECT_LE(std::abs(side), b.breaker->FORCE_MAX);
        }
    }
    // The skin walks on; the parts do not go with it.
    b.skin->transform()->SetPosition({20, 0, 0});
    // After one second the head, thrown from x = 5, has 7 units of room before the limit of 12.
    // Had it still hung under the skin, the move from 5 to 20 would have carried it 15 units
    // along.
    app.Run(60);
    const Vector3 flying = b.Part(0)->transform()->Position();
    EXPECT_LT(flying.x, 12) << "the head stays where it was thrown, not with the skin";
    EXPECT_TRUE(b.breaker->IsBroken());

    // 60 + 125 = 185 frames, about 3.08 s at 60 frames a second, just over the time after which
    // the parts are collected.
    app.Run(125);  // past three seconds from the break
    EXPECT_FALSE(b.breaker->IsBroken());
    EXPECT_EQ(b.Shown(), 0);
    EXPECT_EQ(b.breaker->transform()->Parent(), b.skin->transform());
    // The holder must be back with a neutral local pose, otherwise the parts would sit askew on
    // the skin at the next break even with their own local positions restored.
    EXPECT_EQ(b.breaker->transform()->LocalPosition(), Engine::Vec::Zero());
    EXPECT_EQ(b.breaker->transform()->LocalScale(), Engine::Vec::One());
    EXPECT_TRUE(SameRotation(b.breaker->transform()->LocalRotation(), Engine::Quat::Identity()));
    EXPECT_NEAR(Engine::Vec::Distance(b.Part(0)->transform()->LocalPosition(), {0, 1.6f, 0}), 0, 1e-5);
    EXPECT_NEAR(Engine::Vec::Distance(b.Part(2)->transform()->LocalPosition(), {0.4f, 1, 0}), 0, 1e-5);
    EXPECT_EQ(b.breaker->parts[1]->Velocity(), Engine::Vec::Zero()) << "the next break starts from rest";
}

// Two breaks overlap here. By the second one the holder has no parent and the head is in mid-air,
// so saving the places anew would record both wrongly and the head would not return to 1.6 above
// the skin.
TEST(BodyBreaker, AHeadBreakThrowsOnlyTheHeadAndALaterBurstKeepsItsPlace) {
    Engine::Application app;
    Ground();
    Breakable b({0, 0, 0});
    app.Run(2);
    b.breaker->BreakAwayHead();
    EXPECT_EQ(b.Shown(), 1);
    EXPECT_TRUE(b.Part(0)->ActiveSelf());
    app.Run(30);
    // The rest follows while the head flies: the first parent and the head's own place are kept.
    b.breaker->BreakBody();
    EXPECT_EQ(b.Shown(), 3);
    // 200 frames are about 3.3 s counted from the second break, so the parts are due back
    // whichever of the two breaks the time runs from.
    app.Run(200);
    EXPECT_EQ(b.Shown(), 0);
    EXPECT_EQ(b.breaker->transform()->Parent(), b.skin->transform());
    EXPECT_NEAR(Engine::Vec::Distance(b.Part(0)->transform()->LocalPosition(), {0, 1.6f, 0}), 0, 1e-5);
}

TEST(BodyBreaker, PartsWhoseSkinIsGoneAreRemovedRatherThanLeftBehind) {
    Engine::Application app;
    Ground();
    Breakable b({0, 0, 0});
    // Taken while the holder exists. The reference reads as empty once its object is destroyed,
    // which a plain pointer could not tell.
    Engine::Ref<GameObject> holder(b.breaker->gameObject());
    app.Run(2);
    b.breaker->BreakBody();
    // The break has already moved the holder out of the skin, so destroying the skin does not take
    // the parts with it. The breaker has to notice that its parent is gone and remove them itself.
    Engine::Object::Destroy(b.skin);
    app.Run(200);
    EXPECT_FALSE(holder) << "no orphaned parts at the scene root";
}

TEST(BodyBreaker, ImpulsesTakeBothSidesWithinTheirRange) {
    Engine::Application app;
    std::set<std::pair<bool, bool>> signs;
    // With four equally likely sign pairs, 200 draws miss one of them with a chance of about 4 *
    // 0.75^200, far below anything that would make the test flaky.
    for (int i = 0; i < 200; ++i) {
        const Vector3 f = BodyBreaker::RandomImpulse(4, 4);
        EXPECT_FLOAT_EQ(f.y, 4);
        EXPECT_GE(std::abs(f.x), 1);
        EXPECT_LE(std::abs(f.x), 4);
        EXPECT_GE(std::abs(f.z), 1);
        EXPECT_LE(std::abs(f.z), 4);
        // The checks above keep x and z at least 1 away from zero, so "greater than zero" splits
        // the draws cleanly into two signs.
        signs.insert({f.x > 0, f.z > 0});
    }
    EXPECT_EQ(signs.size(), 4u) << "each sign by its own toss";
}

// Dust clouds of `delay` seconds, built as the pooled template is: follower on the root, hidden clouds below.
CrashCloudsFollow* MakeClouds(float delay) {
    // The root stays active so that the follower keeps counting its delay; only the child with the
    // particles is hidden.
    auto* root = GameObject::Create("Clouds");
    root->transform()->SetPosition(CrashCloudsFollow::HiddenPosition);
    auto* follow = root->AddComponent<CrashCloudsFollow>();
    follow->offset = {0, 0.5f, 0};
    follow->TimeDelay = delay;
    auto* child = GameObject::Create("Particles");
    child->transform()->SetParent(root->transform(), false);
    auto* ps = child->AddComponent<Engine::ParticleSystem>();
    // With this off, a playing system later on proves that the follower started it, not that it
    // was merely activated.
    ps->playOnAwake = false;
    follow->clouds.Reset(ps);
    child->SetActive(false);
    return follow;
}

// The target's fate during the delay decides where the clouds rise. A living target gives its
// current position plus the offset, a destroyed one the place where it last stood without the
// offset, and with no target they still fire, but stay far below at y = -1000.
TEST(CrashCloudsFollow, RiseOnceAfterTheDelayAtTheTargetOrWhereItStood) {
    enum class Target { Moves, Destroyed, None };
    struct Case {
        float delay;
        Target target;
        Vector3 expected;
    };
    // First case traced: the target starts at x = 1, moves to x = 3 during the delay, and the
    // offset adds 0.5 in y, so the clouds rise at (3, 0.5, 0).
    for (const Case c : {Case{0.5f, Target::Moves, {3, 0.5f, 0}}, Case{0.5f, Target::Destroyed, {1, 0, 0}},
                         Case{0, Target::Moves, {1, 0.5f, 0}}, Case{0, Target::None, {0, -1000, 0}}}) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " target " << static_cast<int>(c.target));
        Engine::Application app;
        auto* clouds = MakeClouds(c.delay);
        auto* target = GameObject::Create("Hero");
        target->transform()->SetPosition({1, 0, 0});
        clouds->SetTarget(c.target == Target::None ? nullptr : target->transform());
        auto* ps = clouds->clouds.Get();
        if (c.delay > 0) {
            // 15 frames are 0.25 s, half of the 0.5 s delay. The 30 frames run further down bring
            // it to 0.75 s, past the delay. With a delay of 0 this block is skipped, as there is
            // no waiting state to look at.
            app.Run(15);
            EXPECT_FALSE(clouds->Fired());
            EXPECT_FALSE(ps->gameObject()->ActiveSelf()) << "hidden until they rise";
            EXPECT_EQ(clouds->transform()->Position(), CrashCloudsFollow::HiddenPosition);
            if (c.target == Target::Moves) target->transform()->SetPosition({3, 0, 0});
            if (c.target == Target::Destroyed) Engine::Object::Destroy(target);
        }
        app.Run(30);
        ASSERT_TRUE(clouds->Fired());
        EXPECT_NEAR(Engine::Vec::Distance(clouds->transform()->Position(), c.expected), 0, 1e-5);
        EXPECT_TRUE(ps->gameObject()->ActiveSelf());
        EXPECT_TRUE(ps->IsPlaying());
        // Once in the object's life: a later move of the target leaves the clouds where they rose.
        if (auto* t = clouds->Target()) t->SetPosition({9, 0, 9});
        app.Run(30);
        // A follower that kept tracking would now be near (9, 0.5, 9) in the cases whose target
        // still exists.
        EXPECT_NEAR(Engine::Vec::Distance(clouds->transform()->Position(), c.expected), 0, 1e-5);
        // Back to the pool: stopped, hidden and rid of the target.
        clouds->gameObject()->SetActive(false);
        // No frame runs after the deactivation, so the cleanup has to happen in the disabling
        // itself and not in a later update.
        EXPECT_FALSE(ps->IsPlaying());
        EXPECT_FALSE(ps->gameObject()->ActiveSelf());
        EXPECT_EQ(clouds->Target(), nullptr);
    }
}

TEST(FollowPosandRot, FollowsPositionAndTheChosenRotation) {
    struct Case {
        bool yaw, full;
        Engine::Quaternion expected;
    };
    // The pitch of 20 is there to tell the modes apart: yaw mode takes only the 90 and sets its
    // own pitch of -35, while full mode copies both angles.
    const auto targetRotation = Engine::Quat::Euler(20, 90, 0);
    // With both flags set the full rotation wins. With neither, the follower keeps its own
    // rotation and takes over only the position.
    for (const Case c :
         {Case{true, false, Engine::Quat::Euler(-35, 90, 0)}, Case{false, true, targetRotation},
          Case{true, true, targetRotation}, Case{false, false, Engine::Quat::Identity()}}) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " full " << c.full);
        Engine::Application app;
        auto* target = GameObject::Create("Head");
        target->transform()->SetPositionAndRotation({1, 2, 3}, targetRotation);
        auto* follow = GameObject::Create("Fountain")->AddComponent<FollowPosandRot>();
        follow->Target.Reset(target->transform());
        follow->FolowRotete = c.yaw;
        follow->FolowFullRotete = c.full;
        app.Run(1);
        EXPECT_EQ(follow->transform()->Position(), Vector3(1, 2, 3));
        EXPECT_TRUE(SameRotation(follow->transform()->Rotation(), c.expected));
    }
}

// Three ways to lose a target: it is deactivated, it is destroyed, or the follower itself is
// deactivated. In the first two the follower stays at the last position it copied.
TEST(FollowPosandRot, StopsWhenItsTargetIsPutAwayOrDestroyed) {
    Engine::Application app;
    auto* target = GameObject::Create("Head");
    auto* follow = GameObject::Create("Fountain")->AddComponent<FollowPosandRot>();
    follow->Target.Reset(target->transform());
    target->transform()->SetPosition({1, 0, 0});
    app.Run(1);
    EXPECT_EQ(follow->transform()->Position(), Vector3(1, 0, 0)) << "the same frame as the target moved";
    // The target still exists here, so testing the reference alone would not be enough; the
    // follower must also look at whether the target is active.
    target->SetActive(false);  // a pooled skin's head
    target->transform()->SetPosition({2, 0, 0});
    app.Run(1);
    EXPECT_EQ(follow->transform()->Position(), Vector3(1, 0, 0));
    Engine::Object::Destroy(target);
    app.Run(2);
    EXPECT_EQ(follow->transform()->Position(), Vector3(1, 0, 0));
    EXPECT_FALSE(follow->Target);
    // Handed back to the pool, the follower forgets its target.
    auto* other = GameObject::Create("Other");
    follow->Target.Reset(other->transform());
    follow->gameObject()->SetActive(false);
    // Checked without running a frame: the target is dropped as the follower is disabled, so a
    // reused one cannot jump to the previous owner's head.
    EXPECT_FALSE(follow->Target);
}

TEST(BloodVFX, PathsByKindAndColour) {
    Engine::Application app;
    using T = BloodVFX::BloodEffectType;
    struct Case {
        BloodColor color;
        T type;
        const char* path;
    };
    // The kind picks the file's stem and the colour its suffix. The three rows cover each kind and
    // each colour once.
    for (const Case c : {Case{BloodColor::Red, T::Small, "ParticleSystems/Blood/Blood_damage_Red"},
                         Case{BloodColor::Black, T::Fountain, "ParticleSystems/Blood/BloodFountain_Black"},
                         Case{BloodColor::Green, T::Explode, "ParticleSystems/Blood/DeathExplosion_Green"}})
        EXPECT_EQ(BloodVFX::GetBloodTemplateByColor(c.color, c.type), c.path);
    // Only character 3 has a row, so one lookup takes the colour from the data and the other, for
    // 42, falls back to green.
    HeroDataSource::Get().characterLevel = [](int id, int) {
        return id == 3 ? std::optional<HeroDataSource::CharacterLevel>({100, 0, BloodColor::Black})
                       : std::nullopt;
    };
    EXPECT_EQ(BloodVFX::GetBloodColor(3), BloodColor::Black);
    EXPECT_EQ(BloodVFX::GetBloodTemplateBySkinID(3, T::Fountain),
              "ParticleSystems/Blood/BloodFountain_Black");
    EXPECT_EQ(BloodVFX::GetBloodColor(42), BloodColor::Green) << "an unknown character bleeds the default";
}

TEST(DeathTemplates, BloodEffectsPaintInTheirOwnColourAndTheFountainFollows) {
    Engine::Application app;
    // Registration has to come first, since Instantiate looks the templates up by their paths.
    HeroTemplates::Register(app.GetResources());
    using T = BloodVFX::BloodEffectType;
    using D = bloodSystem::DrawType;
    struct Case {
        BloodColor color;
        D draw;
    };
    // Goes through all nine pairs of colour and kind. A template whose path says one colour and
    // whose drawType says another would leave marks that do not match its particles.
    for (const Case c : {Case{BloodColor::Red, D::blood_red}, Case{BloodColor::Green, D::blood_green},
                         Case{BloodColor::Black, D::blood_black}})
        for (const T type : {T::Small, T::Fountain, T::Explode}) {
            const std::string path = BloodVFX::GetBloodTemplateByColor(c.color, type);
            SCOPED_TRACE(path);
            GameObject* effect = app.GetResources().Instantiate(path);
            ASSERT_NE(effect, nullptr);
            ASSERT_NE(effect->GetComponent<bloodSystem>(), nullptr);
            EXPECT_EQ(effect->GetComponent<bloodSystem>()->drawType, c.draw);
            // Marks are made where drops land, so without collisions the effect would be seen but
            // would paint nothing.
            EXPECT_TRUE(effect->GetComponent<Engine::ParticleSystem>()->collisionEnabled);
            EXPECT_EQ(effect->GetComponent<FollowPosandRot>() != nullptr, type == T::Fountain);
        }
    GameObject* clouds = app.GetResources().Instantiate(DeathController::CrashClouds);
    ASSERT_NE(clouds->GetComponent<CrashCloudsFollow>(), nullptr);
    // Same layout as MakeClouds: the particles under the follower must come out of the template
    // hidden, or dust would show before the delay is over.
    EXPECT_FALSE(clouds->GetComponent<CrashCloudsFollow>()->clouds->gameObject()->ActiveSelf());
}

// A flat square of terrain 20 x 20 around the origin and, as a map joins it, the decal ground on it: a
// mesh on the decal layer whose texture coordinates run 0..1 over the square, carrying the map's decals.
Foundation::MapDecals* DecalGround() {
    auto* terrain = GameObject::Create("Terrain");
    terrain->SetLayer(Engine::LayerMask::NameToLayer("Terrain"));
    // The top of the box lies at y = 0, level with the decal mesh below, so a drop reaches the
    // terrain and the decal ground at the same height.
    terrain->transform()->SetPosition({0, -0.5f, 0});
    terrain->AddComponent<Engine::BoxCollider>()->SetSize({20, 1, 20});
    auto* ground = GameObject::Create("Decals");
    ground->SetLayer(Engine::LayerMask::NameToLayer("GroundDecal"));
    auto mesh = std::make_shared<Engine::TriangleMesh>();
    mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // Both triangles are wound to face up. For 0, 2, 1 the edges (20, 0, 20) and (20, 0, 0) have
    // the cross product (0, 400, 0), which points to the side the drops come from.
    mesh->triangles = {0, 2, 1, 0, 3, 2};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ground->AddComponent<Engine::MeshCollider>()->SetMesh(mesh);
    auto* decals = ground->AddComponent<Foundation::MapDecals>();
    decals->BloodTex = Foundation::MapDecals::MakeDecalTexture();
    // Plain white stamps have no shape or tint of their own, so whichever of the four is used, the
    // painted pixel shows the paint colour alone.
    for (auto* stamp : {&decals->blood, &decals->blood1, &decals->blood2, &decals->blood3}) {
        *stamp = std::make_shared<Engine::Texture2D>(16, 16, Engine::TextureFormat::RGBA32, false);
        (*stamp)->Fill(Engine::Color::White());
    }
    return decals;
}

TEST(BloodSystem, DropsMarkTheGroundWhereTheyLandInTheirColour) {
    using D = bloodSystem::DrawType;
    struct Case {
        D type;
        std::optional<Engine::Color> paint;
    };
    // The value 7 lies outside the named draw types and stands for a wrongly set effect: it has no
    // paint, is reported in the log and leaves the ground untouched.
    for (const Case c :
         {Case{D::blood_red, Engine::Color{0.421f, 0.021f, 0.021f, 1}},
          Case{D::blood_green, Engine::Color{0.333f, 0.87f, 0.262f, 1}},
          Case{D::blood_black, Engine::Color{0.1f, 0.1f, 0.1f, 1}}, Case{static_cast<D>(7), std::nullopt}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Engine::Application app;
        app.GetLog().StartCapture();
        Foundation::RuntimeValues::Layers().Init();
        auto* decals = DecalGround();
        auto* drops = GameObject::Create("Blood");
        // A pitch of 90 degrees turns the emitter's forward axis straight down, so the drops land
        // right below it, at x = 2 and z = -4.
        drops->transform()->SetPositionAndRotation({2, 3, -4}, Engine::Quat::Euler(90, 0, 0));  // downwards
        auto* ps = drops->AddComponent<Engine::ParticleSystem>();
        // One short burst: 0.1 s at 50 a second gives about five drops.
        ps->loop = false;
        ps->duration = 0.1;
        ps->rateOverTime = 50;
        ps->collisionEnabled = true;
        ps->gravityModifier = 1;
        drops->AddComponent<bloodSystem>()->drawType = c.type;
        // 90 frames are 1.5 s. Even from rest, a fall of 3 m under ordinary gravity takes about
        // 0.8 s, so the drops have landed by now.
        app.Run(90);

        EXPECT_EQ(drops->GetComponent<bloodSystem>()->PaintColor().has_value(), c.paint.has_value());
        // The error must appear exactly when there is no paint, so a known colour that logs it
        // fails just as an unknown one that stays silent does.
        EXPECT_EQ(app.GetLog().Contains(Engine::LogLevel::Error, "ArgumentOutOfRange"), !c.paint);
        // The landing point's texture coordinate: (2 + 10) / 20, (-4 + 10) / 20.
        const Engine::Color mark = decals->BloodTex->GetPixel(614, 307);
        // The pixel read above follows from that coordinate: 0.6 and 0.3 of 1024 pixels are 614.4
        // and 307.2, cut down to 614 and 307.
        if (c.paint) {
            EXPECT_NEAR(mark.r, c.paint->r, 1e-2);
            EXPECT_NEAR(mark.g, c.paint->g, 1e-2);
            EXPECT_NEAR(mark.b, c.paint->b, 1e-2);
            EXPECT_NEAR(mark.a, 1, 1e-2);
        } else {
            EXPECT_EQ(mark.a, 0) << "an unknown colour paints nothing";
        }
    }
}

}  // namespace
}  // namespace Quornix::Testing

namespace Quornix::Testing {

using namespace Heroes;

namespace {

using Kind = HeroDataSource::DamageKind;
using DT = DeathController::DeathType;

// One client with its own hero; weapon id k (1 .. 5) is of damage kind k, other ids have no row.
class DyingHero : public ::testing::Test {
protected:
    // Runs the call in the context of client 0, where the scene, the settings and the data source
    // of the hero live.
    template <class F>
    auto On(F&& f) {
        return room.rig.On(0, std::forward<F>(f));
    }
    // Looks the component up anew by the current id. It therefore finds the new hero after a
    // respawn and gives null once the hero is removed, which the tests use as the sign of removal.
    template <class T>
    T* Get() {
        return room.Find<T>(0, id);
    }
    // The character row is set before the spawn, so the hero starts with red blood, the colour in
    // the effect names below. The weapon rows are replaced only afterwards, so this first spawn
    // still uses the ones that were there before.
    void SetUp() override {
        On([] {
            HeroDataSource::Get().characterLevel = [](int, int) {
                return std::optional<HeroDataSource::CharacterLevel>({100, 0, BloodColor::Red});
            };
        });
        Spawn();
        On([] {
            HeroDataSource::Get().weapon = [](int id) -> std::optional<HeroDataSource::WeaponRow> {
                if (id < 1 || id > 5) return std::nullopt;
                HeroDataSource::WeaponRow row;
                row.damageType = static_cast<Kind>(id);
                return row;
            };
        });
    }
    // Overwrites id, so pointers taken from an earlier hero do not belong to the new one and must
    // be fetched again.
    void Spawn() {
        id = room.Spawn(0, {0, 0, 0});
        room.Seconds(1.5);  // the spawn hop lands
    }
    // The setting is stored the other way round, as "no blood", hence the negation. It has to be
    // set before the kill, which reads it.
    void Blood(bool on) {
        On([on] { Foundation::RuntimeValues::Settings().NoBloodMode = !on; });
    }
    // Starts the death directly, without going through damage. The result is read at once, before
    // a frame runs, because the controller goes away with the hero. The source at z = -1 lies
    // behind the hero.
    DT Kill(int weapon, bool overkill) {
        auto* death = Get<DeathController>();
        On([&] { death->DeathByWeapon(weapon, overkill, {0, 0, -1}); });
        return *death->LastPlayed();
    }
    // Must be called before the kill: a break detaches the holder from the skin, and a search
    // through the skin's children would then miss it. The flag includes inactive objects.
    BodyBreaker* Breaker() {
        return On(
            [&] { return Get<SkinController>()->DefaultSkin()->GetComponentInChildren<BodyBreaker>(true); });
    }
    // The active objects of a template.
    std::vector<GameObject*> Active(const std::string& name) {
        // Spawned effects are recognised by the template path they carry as their name. Checking
        // the whole hierarchy leaves out those waiting in a pool.
        return On([&] {
            std::vector<GameObject*> out;
            for (auto* t : GameObject::FindObjectsOfType<Engine::Transform>())
                if (t->gameObject()->Name() == name && t->gameObject()->ActiveInHierarchy())
                    out.push_back(t->gameObject());
            return out;
        });
    }

    HeroRoom room{1};
    std::int32_t id = 0;
};

TEST_F(DyingHero, TheKillDecidesTheDeathAndBloodOffKeepsTheBodyWhole) {
    struct Case {
        int weapon;
        bool overkill, blood;
        std::vector<DT> allowed;
    };
    // These kinds draw one of several deaths at random, so the cases list what is allowed and the
    // test checks membership rather than one value.
    const std::vector<DT> simple{DT::First, DT::Second, DT::Third, DT::Fourth, DT::Fifth};
    // With blood off, overkill is ignored: weapon 4 then gives Second or Fourth, the same as its
    // plain kill with blood on. Only with both flags set does it explode. Weapon 77 has no row and
    // falls back to First.
    const std::vector<Case> cases = {
        {1, true, false, simple},  // no blood: overkill does not count
        {2, true, false, simple},
        {3, true, false, simple},
        {4, true, false, {DT::Second, DT::Fourth}},
        {1, true, true, {DT::RunHeadless, DT::FellHeadless}},
        {3, true, true, {DT::RunHeadless, DT::FellHeadless}},
        {4, true, true, {DT::ExplodeToPieces}},
        {4, false, true, {DT::Second, DT::Fourth}},
        {5, true, true, {DT::SecondWithFire}},
        {DamageHandler::EFFECT_DAMAGE, true, true, {DT::First}},
        {77, false, true, {DT::First}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "weapon " << c.weapon << " overkill " << c.overkill << " blood " << c.blood);
        Blood(c.blood);
        BodyBreaker* breaker = Breaker();
        const DT played = Kill(c.weapon, c.overkill);
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), played), c.allowed.end())
            << static_cast<int>(played);
        if (!c.blood) {
            EXPECT_FALSE(breaker->IsBroken());
            EXPECT_TRUE(Active("ParticleSystems/Blood/BloodFountain_Red").empty());
            EXPECT_TRUE(Active("ParticleSystems/Blood/DeathExplosion_Red").empty());
        }
        room.Seconds(3.5);
        ASSERT_EQ(Get<PlayerLogicRoot>(), nullptr) << "removed after the grave";
        // The hero of this case is gone, so the next one needs a fresh spawn.
        Spawn();
    }
}

TEST_F(DyingHero, TheCorpsePushLeansUpward) {
    auto* body = Get<Engine::Rigidbody>();
    // The velocity before the kill is subtracted so that only the push itself is measured; times
    // the mass it becomes the impulse.
    const Vector3 before = On([&] { return body->Velocity(); });
    Kill(3, false);
    const Vector3 push = (On([&] { return body->Velocity(); }) - before) * body->Mass();
    // The flat length of the push is its strength, drawn between 50 and 80, and the upward part is
    // 0.4 of it. A strength of 50 gives 20 upward, one of 80 gives 32.
    const float factor = Engine::Vec::Magnitude({push.x, 0, push.z});
    EXPECT_GE(factor, 50 - 1e-3);
    EXPECT_LE(factor, 80 + 1e-3);
    EXPECT_NEAR(push.y, 0.4f * factor, 1e-3);
    EXPECT_GT(push.z, 0) << "away from the source behind the hero";
}

TEST_F(DyingHero, ABurstBreaksTheBodyUnderTheExplosionOfItsBlood) {
    Blood(true);
    BodyBreaker* breaker = Breaker();
    // Kept from before the kill, since the SkinController disappears with the hero while the skin
    // itself goes back to the pool and is compared with at the end.
    auto* skin = On([&] { return Get<SkinController>()->DefaultSkin()->transform(); });
    ASSERT_EQ(Kill(4, true), DT::ExplodeToPieces);
    EXPECT_EQ(Active("ParticleSystems/Blood/DeathExplosion_Red").size(), 1u);
    EXPECT_TRUE(breaker->IsBroken());
    EXPECT_EQ(breaker->transform()->Parent(), nullptr);
    // 20 frames are about 0.33 s: longer than the 0.1 s that the hero remains, much shorter than
    // the three seconds of flight.
    room.Step(20);
    for (const auto& part : breaker->parts) {
        EXPECT_TRUE(part->gameObject()->ActiveInHierarchy());
        EXPECT_GT(Engine::Vec::Magnitude(part->Velocity()), 0.5f) << "thrown";
    }
    EXPECT_EQ(Get<PlayerLogicRoot>(), nullptr) << "an instant death is gone after 0.1 s, its parts still fly";
    // Together with the 20 frames above this makes about 3.3 s, enough for the parts to be
    // collected although their hero is long gone.
    room.Seconds(3);
    EXPECT_FALSE(breaker->IsBroken());
    EXPECT_EQ(breaker->transform()->Parent(), skin) << "back with the pooled skin for its next wearer";
    for (const auto& part : breaker->parts) EXPECT_FALSE(part->gameObject()->ActiveSelf());
}

TEST_F(DyingHero, AHeadlessDeathThrowsTheHeadUnderAFountainThatFollowsIt) {
    Blood(true);
    BodyBreaker* breaker = Breaker();
    auto* skin = Get<SkinController>();
    // This is the head point of the skin, not the thrown part. The fountain is tied to it, so the
    // blood springs from the body and not from the flying head.
    Engine::Transform* head = On([&] { return skin->FixedBodyPoints()->head.Get(); });
    const DT played = Kill(1, true);
    ASSERT_TRUE(played == DT::RunHeadless || played == DT::FellHeadless);
    // The skin's own head is blended away at the moment its loose copy is thrown, otherwise the
    // hero would be seen with two.
    EXPECT_EQ(skin->FixedBodyPoints()->headBlendWeight, static_cast<float>(HeadSize::NoHead));
    EXPECT_TRUE(breaker->parts[0]->gameObject()->ActiveSelf()) << "the head flies";
    EXPECT_FALSE(breaker->parts[1]->gameObject()->ActiveSelf()) << "the body stays whole";

    const auto fountains = Active("ParticleSystems/Blood/BloodFountain_Red");
    ASSERT_EQ(fountains.size(), 1u);
    auto* follow = fountains[0]->GetComponent<FollowPosandRot>();
    EXPECT_EQ(follow->Target.Get(), head);
    EXPECT_TRUE(follow->FolowRotete);
    EXPECT_FALSE(follow->FolowFullRotete);
    EXPECT_EQ(fountains[0]->transform()->Parent(), nullptr) << "detached";
    // Samples at 0.5, 1 and 1.5 s, within the fountain's 3 s. The head moves with the death
    // animation, so a fountain placed only once would drift away from it.
    for (int i = 0; i < 3; ++i) {
        room.Seconds(0.5);
        EXPECT_NEAR(Engine::Vec::Distance(fountains[0]->transform()->Position(), head->Position()), 0, 1e-4);
        EXPECT_TRUE(SameRotation(fountains[0]->transform()->Rotation(),
                                 Engine::Quat::Euler(-35, head->EulerAngles().y, 0)));
    }
    // The clouds at the head rose at once; the hero's own wait for theirs.
    bool atHead = false, waiting = false;
    // Two clouds are told apart by their delay. 1.5 s after the kill the one with no delay has
    // fired, while the one with 3 s still waits and has the hero as its target.
    On([&] {
        for (auto* c : GameObject::FindObjectsOfType<CrashCloudsFollow>()) {
            atHead |= c->Fired() && c->TimeDelay == 0;
            waiting |= !c->Fired() && c->TimeDelay == 3 && c->Target() == Get<Engine::Transform>();
        }
    });
    EXPECT_TRUE(atHead);
    EXPECT_TRUE(waiting);
    // 1.5 + 2 = 3.5 s since the kill, past the life of both the fountain and the corpse.
    room.Seconds(2);
    EXPECT_TRUE(Active("ParticleSystems/Blood/BloodFountain_Red").empty()) << "the fountain lives 3 s";
    EXPECT_EQ(Get<PlayerLogicRoot>(), nullptr);
}

TEST_F(DyingHero, TheCorpseCloudsRiseAfterTheDelayEvenWithTheHeroGone) {
    Blood(false);
    Kill(3, false);
    auto clouds = [&] {
        return On([&] {
            std::vector<CrashCloudsFollow*> out;
            for (auto* c : GameObject::FindObjectsOfType<CrashCloudsFollow>()) out.push_back(c);
            return out;
        });
    };
    // With blood off there is no headless death and so no cloud at the head, which leaves just the
    // corpse's own.
    ASSERT_EQ(clouds().size(), 1u);
    auto* cloud = clouds()[0];
    EXPECT_EQ(cloud->transform()->Parent(), nullptr);
    // 2.8 s is just short of the 3 s delay; the 0.5 s that follows carries it to 3.3 s, past it.
    room.Seconds(2.8);
    EXPECT_FALSE(cloud->Fired());
    EXPECT_EQ(cloud->transform()->Position(), CrashCloudsFollow::HiddenPosition);
    room.Seconds(0.5);
    // The hero is already removed when the cloud is checked, so the cloud has to live outside the
    // hero's hierarchy and remember where the target stood.
    EXPECT_EQ(Get<PlayerLogicRoot>(), nullptr);
    EXPECT_TRUE(cloud->Fired());
    // The limit is loose because the push moves the corpse by a random amount, yet it clearly
    // rules out the hidden position.
    EXPECT_LT(Engine::Vec::Distance(cloud->transform()->Position(), {0, 0, 0}), 10) << "at the corpse";
    EXPECT_TRUE(cloud->clouds->IsPlaying());
}

}  // namespace
}  // namespace Quornix::Testing
