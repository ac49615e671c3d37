#include <gtest/gtest.h>

#include <string>

#include "battle/HitPanelController.h"
#include "battle/UIRootGame.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/rendering/Camera.h"

namespace Quornix::Testing {

using namespace Battle;

namespace {

// The HUD with a battle camera looking down at the origin.
HitPanelController* BuildHud() {
    auto* root = Engine::GameObject::Create("UIRootGame");
    auto* hits = root->AddComponent<HitPanelController>();
    auto* camera = Engine::GameObject::Create("BattleCamera");
    camera->transform()->SetPositionAndRotation({0, 40, 0}, Engine::Quat::Euler(90, 0, 0));
    camera->AddComponent<Engine::Camera>();
    auto* ui = root->AddComponent<UIRootGame>();
    ui->HitControl.Reset(hits);
    ui->MapCameraTPS.Reset(camera);
    return hits;
}

TEST(HitPanelController, NumbersLeaveWhenTheyHaveFaded) {
    Engine::Application app;
    auto* hits = BuildHud();
    hits->ShowDamage({0, 0, 0}, 12);
    app.Run(30);  // half a second
    hits->ShowDamage({1, 0, 0}, 7.9f);
    ASSERT_EQ(hits->Shown().size(), 2u);
    app.Run(32);
    ASSERT_EQ(hits->Shown().size(), 1u) << "the first has had its second";
    EXPECT_EQ(hits->Shown().front().text, "-7");
    app.Run(30);
    EXPECT_TRUE(hits->Shown().empty());
}

TEST(HitPanelController, AFloodOfHitsIsBoundedAndLoggedOnce) {
    Engine::Application app;
    app.GetLog().StartCapture();
    auto* hits = BuildHud();
    constexpr int Flood = 500;
    for (int i = 0; i < Flood; ++i) hits->ShowDamage({0, 0, 0}, static_cast<float>(i));
    ASSERT_EQ(hits->Shown().size(), HitPanelController::MaxDamageLabels);
    EXPECT_EQ(hits->Shown().front().text, "-" + std::to_string(Flood - HitPanelController::MaxDamageLabels))
        << "the oldest went first";
    EXPECT_EQ(hits->Shown().back().text, "-" + std::to_string(Flood - 1));
    int warnings = 0;
    for (const auto& line : app.GetLog().Captured())
        warnings += line.text.find("damage numbers") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // A damage beyond any whole number is shown clamped, not converted out of range.
    hits->ShowDamage({0, 0, 0}, 1e30f);
    EXPECT_EQ(hits->Shown().back().text, "-1000000000000000");
    app.Run(70);
    EXPECT_TRUE(hits->Shown().empty());
}

}  // namespace
}  // namespace Quornix::Testing
