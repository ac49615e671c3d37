// The developers' desk tools on one application of the engine's own modules.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "battle/escort/SavePointController.h"
#include "devtools/desktools/Camera4Movie.h"
#include "devtools/desktools/FPSDisplay.h"
#include "devtools/desktools/Instancer.h"
#include "devtools/desktools/PhysicsTesters.h"
#include "devtools/desktools/SaveTexture.h"
#include "devtools/desktools/SplineMoverEditor.h"
#include "devtools/desktools/TestAnimatorSystem.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/FileStore.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Spline.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/engine/rendering/SkinnedMeshRenderer.h"
#include "platform/engine/rendering/Texture2D.h"
#include "platform/ui/ImmediateGui.h"
#include "tests/fixtures/engine/EngineModules.h"

namespace Quornix::Testing {
namespace {

// Runs the desk tools inside a headless engine application and checks what they leave behind.
// GoogleTest builds a new fixture, and so a new application, for each test. A test creates a game
// object, adds the tool to it, sets its fields or injects input, and then lets time pass with Step
// or Seconds; the tools with a tick box are also driven by calling OnValidate by hand. The results
// are read from component fields, transforms, drawn lines, the log or the data folder. Injected
// input and most field changes show only after a further step.
constexpr double kFrame = 0.02;

class DeskTools : public ::testing::Test {
protected:
    Engine::Application app{WithEngineModules()};
    // Declared after the application, so it is destroyed before it: members are destroyed in
    // reverse order, and the scope must not outlive the application it refers to.
    Engine::Application::Scope scope{app};

    void Seconds(double s) {
        // Adding 0.5 before the cast rounds to the nearest whole frame, as a quotient just under a
        // whole number would otherwise lose one. For 0.5 s it is 25 + 0.5, cut to 25 frames.
        for (int f = 0; f < static_cast<int>(s / kFrame + 0.5); ++f) app.Step(kFrame);
    }
    Engine::Input& In() { return Engine::Input::Current(); }
    std::set<std::string> Screenshots() {
        std::set<std::string> names;
        // The folder must exist already, since this iterator throws when it can't open it. The set
        // makes the result independent of the order in which the directory lists its entries.
        for (const auto& entry : std::filesystem::directory_iterator(app.Files().PersistentDataPath()))
            if (entry.path().extension() == ".png") names.insert(entry.path().filename().string());
        return names;
    }
};

TEST_F(DeskTools, TheFreeCameraStopsClimbingAtOnceAndSinksAtMostAtTheFullFactor) {
    auto* camera = Engine::GameObject::Create("Camera")->AddComponent<DevTools::Camera4Movie>();
    app.Step(kFrame);
    EXPECT_FALSE(In().CursorVisible());
    In().InjectKeyDown(Engine::KeyCode::E);
    Seconds(0.5);
    // The factor grows with the time the key is held and is full at 2 s, so 0.5 s gives 0.5 / 2 =
    // 0.25. One frame is worth 0.01, so the tolerance allows two frames either way.
    EXPECT_NEAR(camera->up, 0.25f, 0.02f);
    const float heightClimbing = camera->transform()->Position().y;
    EXPECT_GT(heightClimbing, 0) << "moved per frame by up x speed";
    In().InjectKeyUp(Engine::KeyCode::E);
    app.Step(kFrame);
    EXPECT_EQ(camera->up, 0) << "neither key held: no vertical flight at once";
    In().InjectKeyDown(Engine::KeyCode::Q);
    // 110 frames, deliberately past the 2 s mark: without the limit the factor would be near -1.1,
    // so the exact comparison with -1 checks the clamp.
    Seconds(2.2);
    EXPECT_EQ(camera->up, -1) << "held 2 s or more: the full downward factor";
    In().InjectKeyUp(Engine::KeyCode::Q);
    In().SetAxis("Mouse X", 1);
    app.Step(kFrame);
    EXPECT_NEAR(camera->transform()->EulerAngles().y, 10, 1e-3) << "turned by the sensitivity";
}

// Big-endian 32-bit at `at` of the bytes.
std::uint32_t ReadU32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    // The shift binds tighter than the or, so each byte enters below the earlier ones: 00 00 01 02
    // gives 0, 0, 1, then 258. The cast stops bytes from 0x80 up being sign-extended over the
    // higher bits. Indexing is unchecked, so the caller must make sure that four bytes exist from
    // the offset.
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

TEST_F(DeskTools, EachScreenshotPressWritesOneRgbPngIntoTheDataFolder) {
    auto* saver = Engine::GameObject::Create("Screens")->AddComponent<DevTools::SaveTexture>();
    // Width and height differ so that a swap of the two would show in the header checks below.
    saver->rt = std::make_shared<Engine::Texture2D>(4, 3);
    saver->rt->Fill({0, 0.5f, 1, 1});
    Seconds(0.5);
    EXPECT_TRUE(Screenshots().empty()) << "nothing until P";
    for (int press = 0; press < 2; ++press) {
        In().InjectKeyDown(Engine::KeyCode::P);
        app.Step(kFrame);
        // The release gets a frame of its own, so that the next round counts as a new press and
        // not as a key still held.
        In().InjectKeyUp(Engine::KeyCode::P);
        app.Step(kFrame);
    }
    const std::set<std::string> shots = Screenshots();
    ASSERT_EQ(shots.size(), 2u) << "one file per press, each under a new number";
    ASSERT_TRUE(saver->LastSaved());
    EXPECT_TRUE(shots.contains(*saver->LastSaved()));
    EXPECT_EQ(saver->LastSaved()->rfind("SavedScreen ", 0), 0u);
    const auto bytes = Engine::ReadWholeFile(app.Files().PersistentDataPath() / *saver->LastSaved());
    ASSERT_TRUE(bytes);
    // The PNG signature and header chunk take 33 bytes together, with the width at 16, the height
    // at 20 and the colour type at 25. This check keeps the reads below inside the data.
    ASSERT_GT(bytes->size(), 33u);
    EXPECT_EQ(bytes->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(ReadU32(*bytes, 16), 4u);
    EXPECT_EQ(ReadU32(*bytes, 20), 3u);
    EXPECT_EQ(static_cast<int>((*bytes)[25]), 2) << "RGB without alpha";
}

TEST_F(DeskTools, TheFrameRateLabelStaysHiddenUntilSwitchedOnAndThenCountsHalfSeconds) {
    auto* fps = Engine::GameObject::Create("Fps")->AddComponent<DevTools::FPSDisplay>();
    app.Step(kFrame);
    // The tool switches its own object off in its first frame, so the second that follows leaves
    // no text until the test activates it.
    EXPECT_FALSE(fps->gameObject()->ActiveSelf());
    Seconds(1);
    EXPECT_EQ(UI::ImmediateGui::Current().Find(fps->format), nullptr);
    EXPECT_TRUE(fps->format.empty());
    fps->gameObject()->SetActive(true);
    // 30 frames, enough to complete one half-second count; frames of 0.02 s make 1 / 0.02 = 50 per
    // second.
    Seconds(0.6);
    EXPECT_EQ(fps->format, "50.00 FPS");
    const UI::ImmediateGui::Control* label = UI::ImmediateGui::Current().Find(fps->format);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->color.r, 1);
    EXPECT_EQ(label->color.g, 0);
    // Integer division on a screen height of 1080: 2160 / 50 gives 43 here, and 2160 / 100 gives
    // 21 for the label's height.
    EXPECT_EQ(label->fontSize, 1080 * 2 / 50);
    EXPECT_EQ(label->area.height, 1080 * 2 / 100);
}

TEST_F(DeskTools, TheExplosionTesterActsOncePerTickAndTheBoxTesterLogsWhatItFinds) {
    auto* crate = Engine::GameObject::Create("Crate");
    crate->transform()->SetPosition({2, 0, 0});
    crate->AddComponent<Engine::BoxCollider>();
    auto* body = crate->AddComponent<Engine::Rigidbody>();
    // With gravity off, the blast is the only thing in this scene meant to change the crate's
    // velocity.
    body->SetUseGravity(false);
    auto* blast = Engine::GameObject::Create("Blast")->AddComponent<DevTools::testExplosion>();
    blast->forceMode = Engine::ForceMode::VelocityChange;
    app.Step(kFrame);
    blast->OnValidate();
    app.Step(kFrame);
    EXPECT_FLOAT_EQ(body->Velocity().x, 0) << "no tick, no blast";
    blast->DOIT = true;
    blast->OnValidate();
    EXPECT_FALSE(blast->DOIT);
    // OnValidate has already cleared the tick, but the push is read only after this step. The
    // crate lies on the positive x side, so an outward push gives a positive x velocity.
    app.Step(kFrame);
    const float pushed = body->Velocity().x;
    EXPECT_GT(pushed, 0);
    blast->OnValidate();
    app.Step(kFrame);
    EXPECT_FLOAT_EQ(body->Velocity().x, pushed) << "the tick was used up";

    app.GetLog().StartCapture();
    auto* box = Engine::GameObject::Create("Box")->AddComponent<DevTools::testOverlapBox>();
    box->transform()->SetRotation(Engine::Quat::Euler(0, 90, 0));
    // Equal extents make a cube, which covers the same space after the quarter turn, so the
    // rotation doesn't decide whether the crate is hit.
    box->Extents = {2, 2, 2};
    app.Step(kFrame);
    EXPECT_TRUE(app.GetLog().Contains("Hit : Crate0"));
    EXPECT_EQ(box->DebugLines().size(), 3u);
    // One line for each of a box's twelve edges.
    EXPECT_EQ(box->OnDrawGizmos().size(), 12u);
}

// The resource spawner copies its template once per tick at (1, 1, 1); a missing path makes nothing and still
// uses the tick up.
TEST_F(DeskTools, TheResourceSpawnerCopiesItsTemplateOncePerTick) {
    app.GetResources().RegisterTemplate("Props/Barrel", [](Engine::GameObject& go) {
        // The template's pose differs from both the expected position and no rotation, so the
        // checks below prove that the spawner replaces it.
        go.transform()->SetPosition({5, 5, 5});
        go.transform()->SetRotation(Engine::Quat::Euler(0, 45, 0));
    });
    auto* spawner = Engine::GameObject::Create("Spawner")->AddComponent<DevTools::instancer>();
    spawner->templateName = "Props/Barrel";
    spawner->OnValidate();
    EXPECT_EQ(spawner->LastCopy(), nullptr) << "no tick, no copy";
    spawner->DOIT = true;
    spawner->OnValidate();
    EXPECT_FALSE(spawner->DOIT);
    Engine::GameObject* copy = spawner->LastCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Barrel");
    EXPECT_EQ(copy->transform()->Position(), Engine::Vector3(1, 1, 1));
    // A quaternion and its negative are the same rotation, so w may be 1 or -1. The template's 45
    // degrees would give about 0.924 and fail.
    EXPECT_NEAR(std::abs(copy->transform()->Rotation().w), 1, 1e-6) << "no rotation";
    spawner->OnValidate();
    EXPECT_EQ(spawner->LastCopy(), copy) << "the tick was used up";

    app.GetLog().StartCapture();
    spawner->templateName = "Props/Nothing";
    spawner->DOIT = true;
    spawner->OnValidate();
    // A failed spawn clears the last copy instead of leaving the earlier barrel there.
    EXPECT_EQ(spawner->LastCopy(), nullptr);
    EXPECT_FALSE(spawner->DOIT);
}

TEST_F(DeskTools, TheSplinePreviewClampsItsFactorAndDrawsTheCrabDistances) {
    auto* path = Engine::GameObject::Create("Path")->AddComponent<Engine::Spline>();
    path->mode = Engine::SplineMode::Linear;
    for (float z : {0.0f, 10.0f}) {
        auto* point = Engine::GameObject::Create("P");
        point->transform()->SetParent(path->transform(), false);
        point->transform()->SetPosition({0, 0, z});
    }
    auto* mover = Engine::GameObject::Create("Mover")->AddComponent<DevTools::SplineMoverEditor>();
    mover->spline.Reset(path);
    // Factors are percentages of the way. 150 is cut to 100 and written back to the field, which
    // puts the mover at the far end, z = 10; 25 later gives 2.5.
    mover->splineFactor = 150;
    app.Step(kFrame);
    EXPECT_EQ(mover->splineFactor, 100);
    EXPECT_NEAR(mover->transform()->Position().z, 10, 1e-3);
    mover->splineFactor = 25;
    app.Step(kFrame);
    EXPECT_NEAR(mover->transform()->Position().z, 2.5f, 1e-3);
    EXPECT_TRUE(mover->OnDrawGizmos().empty()) << "no save points, no circles";

    Engine::GameObject::Create("SavePoints")->AddComponent<Battle::Escort::SavePointController>();
    app.Step(kFrame);
    const auto lines = mover->OnDrawGizmos();
    ASSERT_EQ(lines.size(), 80u);
    const Engine::Vector3 centre = mover->transform()->Position();
    EXPECT_NEAR(Engine::Vec::Magnitude(lines[0].from - centre), 9, 1e-3);
    EXPECT_EQ(lines[0].color.g, 1);
    EXPECT_NEAR(Engine::Vec::Magnitude(lines[40].from - centre), 5, 1e-3);
    EXPECT_EQ(lines[40].color.r, 1);
}

TEST_F(DeskTools, TheAnimatorTesterPlaysItsKeysAndSwapsTheDamageShader) {
    auto* hero = Engine::GameObject::Create("Hero");
    auto* animator = hero->AddComponent<Engine::Animator>();
    animator->AddState("Idle", Engine::AnimationClip(1, true));
    animator->SetDefaultState("Idle");
    auto* body = Engine::GameObject::Create("Body");
    body->transform()->SetParent(hero->transform(), false);
    auto* mesh = body->AddComponent<Engine::SkinnedMeshRenderer>();
    mesh->SetSharedMaterial(std::make_shared<Engine::Material>());
    auto* skeleton = Engine::GameObject::Create("Skeleton");
    skeleton->transform()->SetParent(hero->transform(), false);
    // Starts hidden, so that seeing it active after E proves the key showed it.
    skeleton->SetActive(false);
    hero->AddComponent<DevTools::TestAnimatorSystem>();
    app.Step(kFrame);

    In().InjectKeyDown(Engine::KeyCode::E);
    app.Step(kFrame);
    EXPECT_EQ(mesh->GetMaterial()->shaderName, DevTools::TestAnimatorSystem::ElectroShader);
    EXPECT_TRUE(skeleton->ActiveSelf());
    In().InjectKeyUp(Engine::KeyCode::E);
    app.Step(kFrame);
    EXPECT_EQ(mesh->GetMaterial()->shaderName, DevTools::TestAnimatorSystem::OutlineShader);
    EXPECT_FALSE(skeleton->ActiveSelf());

    In().InjectKeyDown(Engine::KeyCode::Q);
    app.Step(kFrame);
    const float death = animator->GetFloat("deathType");
    EXPECT_GE(death, 1);
    EXPECT_LE(death, 5);
    // The death type may be any in the range, so the expectation follows the one drawn: only type
    // 5 sets the first blend shape to 100.
    EXPECT_EQ(mesh->GetBlendShapeWeight(0), death == 5 ? 100 : 0);

    In().SetAxis("Vertical", 1);
    Seconds(1);
    EXPECT_TRUE(animator->GetBool("run"));
    // 50 frames at 4 units a second; one frame moves 0.08, so the tolerance covers one frame more
    // or less.
    EXPECT_NEAR(hero->transform()->Position().z, 4, 0.1f) << "run_speed forward a second";
    In().SetAxis("Vertical", 0);
    app.Step(kFrame);
    EXPECT_FALSE(animator->GetBool("run"));
}

}  // namespace
}  // namespace Quornix::Testing
