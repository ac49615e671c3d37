/*
 * Runs the small visual components in a stepped application and checks materials, transforms and
 * tweens after known numbers of frames. Where GameObject::Build is used, its callback adds the
 * component and fills in its fields, so the set-up is complete before the next frame. The expected
 * values follow from the frame time of 0.02 s, so changing kFrame would shift the frame counts
 * that the tests spell out. Random parts are narrowed to equal limits, checked as a range, or run
 * over many seeds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "foundation/props/RandomObject.h"
#include "foundation/visuals/CombineStaticMeshes.h"
#include "foundation/visuals/FollowTransform.h"
#include "foundation/visuals/LittleStarMover.h"
#include "foundation/visuals/RandomRotation.h"
#include "foundation/visuals/RotateOnDrag.h"
#include "foundation/visuals/ShaderControll.h"
#include "foundation/visuals/ShaderFadeOut.h"
#include "foundation/visuals/TextureOffset.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/rendering/MeshRenderer.h"
#include "platform/ui/UICamera.h"

namespace Quornix::Testing {

using namespace Foundation;

namespace {

using Engine::GameObject;
using Engine::Vector3;

class Visuals : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.02;
    Engine::Application app;
    Engine::Application::Scope scope{app};
};

TEST_F(Visuals, AFadeInterruptedDuringItsWaitLeavesFullAlphaAndStartsOverOnTheNextActivation) {
    auto mat = std::make_shared<Engine::Material>();
    ShaderFadeOut* fade = nullptr;
    GameObject* go = GameObject::Build("Smoke", [&](GameObject& g) {
        fade = g.AddComponent<ShaderFadeOut>();
        fade->mat = mat;
    });
    app.Run(50, kFrame);  // 1 s of the 2 s wait
    go->SetActive(false);
    // The fade had not begun, so hiding the object must leave alpha and power at their starting
    // values, ready for the next showing.
    EXPECT_FLOAT_EQ(mat->GetFloat("_Alpha"), 1);
    EXPECT_FLOAT_EQ(mat->GetFloat("_Power"), 0.7f);
    go->SetActive(true);
    app.Run(75, kFrame);  // 1.5 s: the old wait would have ended by now
    EXPECT_FLOAT_EQ(mat->GetFloat("_Alpha"), 1) << "the wait started over";
    // 75 and 60 frames make 2.7 s since the object came back, so the 2 s wait is over and the fade
    // is under way.
    app.Run(60, kFrame);
    EXPECT_LT(mat->GetFloat("_Alpha"), 1);
    // Power starts 0.3 below alpha, 0.7 against 1, and that gap has to stay the same all the way
    // down.
    EXPECT_NEAR(mat->GetFloat("_Power") - mat->GetFloat("_Alpha"), -0.3f, 1e-4) << "both fall alike";
    app.Run(100, kFrame);
    // Now 4.7 s after the second activation; ten more frames must not change the value.
    const float settled = mat->GetFloat("_Alpha");
    app.Run(10, kFrame);
    EXPECT_FLOAT_EQ(mat->GetFloat("_Alpha"), settled) << "the fade ends once its timer runs out";
    EXPECT_NEAR(settled, 0, 0.05);
}

TEST_F(Visuals, ShaderControllColoursTheRenderersOwnMaterialEachFrame) {
    auto shared = std::make_shared<Engine::Material>();
    ShaderControll* control = nullptr;
    Engine::MeshRenderer* renderer = nullptr;
    GameObject::Build("Hero", [&](GameObject& g) {
        renderer = g.AddComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(shared);
        control = g.AddComponent<ShaderControll>();
    });
    app.Step(kFrame);
    // The component sets the colour from its first frame, and an untouched _color makes the
    // material opaque black.
    EXPECT_EQ(renderer->GetSharedMaterial()->MainColor(), (Engine::Color{0, 0, 0, 1}));
    control->_color = Engine::Color::Red();
    app.Step(kFrame);
    // The renderer now holds a material of its own in place of the one assigned, so other objects
    // that use the shared one keep their colour.
    EXPECT_EQ(renderer->GetSharedMaterial()->MainColor(), Engine::Color::Red());
    EXPECT_NE(shared->MainColor(), Engine::Color::Red()) << "the shared material stays as it was";
}

TEST_F(Visuals, TextureOffsetJumpsOnTheFrameAfterItsTimePassesTheOffsetTime) {
    Engine::LineRenderer* line = nullptr;
    TextureOffset* offset = nullptr;
    GameObject::Build("Beam", [&](GameObject& g) {
        line = g.AddComponent<Engine::LineRenderer>();
        line->SetSharedMaterial(std::make_shared<Engine::Material>());
        offset = g.AddComponent<TextureOffset>();
        offset->lineRenderer = line;
    });
    // 0.02 s frames: time 0.02, 0.04, 0.06, then the jump (0.06 > 0.05) and back to 0.
    struct Frame {
        float time;
        bool jumped;
    };
    std::vector<float> seen;
    // Eight frames cover two full rounds, which shows that the return to 0 starts the count
    // afresh.
    for (const Frame f : {Frame{0.02f, false}, Frame{0.04f, false}, Frame{0.06f, false}, Frame{0, true},
                          Frame{0.02f, false}, Frame{0.04f, false}, Frame{0.06f, false}, Frame{0, true}}) {
        // The offset is read only when the line already has a material of its own, and counts as
        // zero before that. The first jump is therefore seen as both a new material and a changed
        // offset.
        const bool hadMaterial = line->HasInstancedMaterial();
        const Engine::Vector2 before =
            hadMaterial ? line->GetMaterial()->MainTextureOffset() : Engine::Vector2{0};
        app.Step(kFrame);
        EXPECT_NEAR(offset->time, f.time, 1e-5);
        EXPECT_EQ(line->HasInstancedMaterial() && line->GetMaterial()->MainTextureOffset() != before,
                  f.jumped)
            << f.time;
        if (f.jumped) {
            const auto o = line->GetMaterial()->MainTextureOffset();
            // The jump moves the texture along x, by at most one full width either way, and leaves
            // y at zero.
            EXPECT_TRUE(o.x >= -1 && o.x <= 1 && o.y == 0) << o.x << "," << o.y;
        }
    }
}

TEST_F(Visuals, DraggingTurnsTheTargetAndTheDragEndPlaysTheResetFromWhereItIs) {
    auto* camera = GameObject::Create("UICamera")->AddComponent<UI::UICamera>();
    GameObject* model = GameObject::Create("Model");
    UI::TweenRotation* reset = model->AddComponent<UI::TweenRotation>();
    reset->to = {0, 30, 0};
    reset->duration = 0.5f;
    RotateOnDrag* drag = nullptr;
    // Sits on the same pad to show that a press which turned into a drag is not also reported as a
    // click on release.
    struct Clicks : Engine::Component, UI::UIEventHandler {
        int count = 0;
        void OnClick() override { ++count; }
    };
    Clicks* clicks = nullptr;
    GameObject* pad = GameObject::Build("DragPad", [&](GameObject& g) {
        drag = g.AddComponent<RotateOnDrag>();
        drag->target = model->transform();
        drag->reseter = reset;
        drag->speed = 2;
        clicks = g.AddComponent<Clicks>();
    });
    camera->Press(pad);
    camera->Drag({12, 0});  // past the drag threshold: a turn of 12 x -0.5 x 2 degrees
    // The tween and the drag write the same rotation, so the tween has to stay off while the drag
    // lasts.
    EXPECT_FALSE(reset->Enabled());
    // Euler angles read back between 0 and 360, so a turn of -12 degrees shows as 348.
    EXPECT_NEAR(model->transform()->LocalEulerAngles().y, 360 - 12, 1e-3);
    camera->Drag({-4, 0});
    // Drags add up: -4 turns the model by +4, from -12 to -8 degrees.
    EXPECT_NEAR(model->transform()->LocalEulerAngles().y, 360 - 8, 1e-3);
    EXPECT_NEAR(pad->transform()->LocalEulerAngles().y, 0, 1e-3) << "the target turns, not the pad";
    camera->Release();
    EXPECT_EQ(clicks->count, 0);
    EXPECT_TRUE(reset->Enabled());
    // The test leaves this field unset. The end of the drag fills it with the model's present
    // angle, so the way back to 30 degrees begins without a jump.
    EXPECT_NEAR(reset->from.y, 360 - 8, 1e-3);
    EXPECT_NEAR(model->transform()->LocalEulerAngles().y, 360 - 8, 1e-3)
        << "it starts where the drag left it";
    // 30 frames are 0.6 s, past the tween's 0.5 s, so it has reached its end and switched itself
    // off.
    app.Run(30, kFrame);
    EXPECT_NEAR(model->transform()->LocalEulerAngles().y, 30, 1e-3);
    EXPECT_FALSE(reset->Enabled());

    // Without a target the pad turns itself.
    drag->target = nullptr;
    // Calls the handler directly, without the camera: 10 x -0.5 x 2 gives a turn of -10 degrees.
    drag->OnDrag({10, 0});
    EXPECT_NEAR(pad->transform()->LocalEulerAngles().y, 360 - 10, 1e-3);
}

TEST_F(Visuals, AStarFadesAtItsFinishAndTheIconPopsHoweverTheStarGoes) {
    GameObject* icon = GameObject::Create("Icon");
    icon->transform()->SetPosition({10, 0, 0});
    auto* pop = icon->AddComponent<UI::TweenScale>();
    pop->from = Vector3(2);
    pop->to = Vector3(1);
    auto* fade = GameObject::Create("Glow")->AddComponent<UI::TweenAlpha>();
    auto makeStar = [&] {
        LittleStarMover* star = nullptr;
        GameObject::Build("Star", [&](GameObject& g) {
            star = g.AddComponent<LittleStarMover>();
            star->finish = icon->transform();
            // Equal limits take the chance out of the speed, and at 50 units a second the star
            // travels 1 unit per frame.
            star->minSpeed = star->maxSpeed = 25;  // 50 units a second
            star->alpha = fade;
            star->targetIconTweeenScale = pop;
            star->offset = {0, 1, 0};
        });
        // The reference turns false once the star is destroyed, which the checks below rely on; a
        // plain pointer would dangle.
        return Engine::Ref<LittleStarMover>(star);
    };
    auto star = makeStar();
    app.Step(kFrame);
    // The offset lifts the start to (0, 1, 0), and from there to (10, 0, 0) is the square root of
    // 101, about 10.05.
    EXPECT_NEAR(Engine::Vec::Distance(star->transform()->Position(), icon->transform()->Position()),
                std::sqrt(101.0f) - 1, 1e-3)
        << "raised by its offset, then one frame's travel";
    EXPECT_FALSE(pop->Enabled());
    // About 9 units are left at 1 unit a frame, so 20 frames leave room for the arrival and the
    // removal.
    app.Run(20, kFrame);
    EXPECT_FALSE(star) << "gone at its finish";
    EXPECT_TRUE(fade->Enabled()) << "its fade was switched on";
    EXPECT_TRUE(pop->Enabled()) << "the icon pops";

    // Both are switched off again, so what is seen next comes from the second star alone.
    pop->SetEnabled(false);
    fade->SetEnabled(false);
    auto early = makeStar();
    app.Step(kFrame);
    // The fade belongs to arriving and the pop to going away, whatever the cause. The star is
    // about 9 units short of the icon here, so just the pop may follow.
    Engine::Object::Destroy(early->gameObject());
    app.Step(kFrame);
    EXPECT_FALSE(early);
    EXPECT_FALSE(fade->Enabled()) << "it never arrived";
    EXPECT_TRUE(pop->Enabled()) << "removed before it arrives, the icon still pops";
    makeStar();  // still flying when the client closes
}

TEST_F(Visuals, StaticBatchingJoinsTheChildMeshesBeforeTheFirstFrame) {
    auto quad = Engine::Mesh::CreateQuad();
    std::vector<Engine::MeshRenderer*> parts;
    GameObject::Build("Props", [&](GameObject& g) {
        for (float x : {-3.0f, 3.0f}) {
            GameObject* child = GameObject::Create("Rock");
            child->transform()->SetParent(g.transform(), false);
            child->transform()->SetLocalPosition({x, 0, 0});
            child->AddComponent<Engine::MeshFilter>()->SetSharedMesh(quad);
            parts.push_back(child->AddComponent<Engine::MeshRenderer>());
        }
        // Added after the children, which therefore exist when it looks for meshes. Adding it
        // joins nothing yet: the check before the step still finds the parts separate.
        g.AddComponent<CombineStaticMeshes>();
    });
    EXPECT_FALSE(parts[0]->IsPartOfStaticBatch());
    app.Step(kFrame);
    ASSERT_TRUE(parts[0]->IsPartOfStaticBatch());
    const auto& batch = *parts[0]->staticBatch.batch;
    // Both renderers have to point at one and the same batch object, not at two equal ones.
    EXPECT_EQ(parts[1]->staticBatch.batch.get(), &batch);
    EXPECT_EQ(batch.VertexCount(), 2 * quad->VertexCount());
    // The meshes lie one after the other in the batch: the second quad starts at vertex 4 and
    // keeps its texture coordinates unchanged.
    EXPECT_EQ(batch.Uv()[4], quad->Uv()[0]);
    // The quads are one unit wide and centred at -3 and 3, so together they reach from -3.5 to
    // 3.5; the child positions are thus part of the joined vertices.
    EXPECT_NEAR(batch.GetBounds().Min().x, -3.5f, 1e-5);
    EXPECT_NEAR(batch.GetBounds().Max().x, 3.5f, 1e-5);
}

TEST_F(Visuals, RandomTurnsAreWholeDegreesFromMinusAngleToAngleLessOne) {
    std::set<int> seen;
    // Four results are possible, so 200 seeds leave practically no chance of missing one, and
    // comparing whole sets also rules out a +2.
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        app.GetRandom().Seed(seed);
        RandomRotation* turn = nullptr;
        GameObject::Build("Tree", [&](GameObject& g) {
            turn = g.AddComponent<RandomRotation>();
            turn->angle = 2;
        });
        app.Step(kFrame);
        const float y = turn->transform()->LocalEulerAngles().y;  // in [0, 360)
        // Readings above 180 stand for negative turns, 358 for -2. Rounding removes the float
        // error before the value goes into the set.
        seen.insert(static_cast<int>(std::lround(y > 180 ? y - 360 : y)));
        Engine::Object::DestroyImmediate(turn->gameObject());
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1})) << "never +angle";
    GameObject* place = GameObject::Create("Place");
    // A parent whose RandomObject has rotate switched off overrules the child: its RandomRotation
    // leaves the angle at 0.
    place->AddComponent<RandomObject>()->rotate = false;
    GameObject* fixed = GameObject::Build(
        "Fixed", [&](GameObject& g) { g.AddComponent<RandomRotation>(); }, place->transform());
    app.Step(kFrame);
    EXPECT_NEAR(fixed->transform()->LocalEulerAngles().y, 0, 1e-4);
}

TEST_F(Visuals, AFollowerStartsAfterItsDelayAndWithNoneOnTheFirstFrame) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({4, 0, 0});
    struct Case {
        float delay;
        int firstFollowingFrame;
    };
    // Counted from frame 1, frame 3 comes 0.04 s later and frame 4 comes 0.06 s later, so a delay
    // of 0.05 is over on frame 4. Without a delay the first frame already follows.
    for (const Case c : {Case{0, 1}, Case{0.05f, 4}}) {
        FollowTransform* follow = nullptr;
        GameObject::Build("Follower", [&](GameObject& g) {
            follow = g.AddComponent<FollowTransform>();
            follow->Target = target->transform();
            follow->Offset = {0, 2, 0};
            follow->TimeDelay = c.delay;
        });
        for (int frame = 1; frame <= 5; ++frame) {
            app.Step(kFrame);
            // (4, 2, 0) is the target's place plus the offset. The comparison runs both ways, so
            // following too early fails just as following too late does.
            EXPECT_EQ(follow->transform()->Position() == Vector3(4, 2, 0), frame >= c.firstFollowingFrame)
                << c.delay << " frame " << frame;
        }
    }
}

}  // namespace
}  // namespace Quornix::Testing
