/*
 * Checks the damage numbers and the name panels that the battle interface draws over fighters.
 * Most tests build the interface alone, use bare transforms as heroes in front of or behind the
 * camera, and run frames before they read positions, fading or the dead flag. The last test spawns
 * real heroes in a one-client room instead and reads the panels they registered. Panels are keyed
 * by hero id, while damage numbers form a list from oldest to newest.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/HitPanelController.h"
#include "battle/UIRootGame.h"
#include "battle/ui/BattleModeLink.h"
#include "battle/ui/BattleUiTemplates.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/rendering/Camera.h"
#include "tests/fixtures/battle/HeroRig.h"

namespace Quornix::Testing {

using namespace Battle;

namespace {

// The battle interface from its template; its map camera stands at the origin looking along +z.
struct Hud {
    Engine::Application app;
    // Declared after app, so the scope opens on a finished application and closes before that
    // application is destroyed.
    Engine::Application::Scope scope{app};
    UIRootGame* ui = nullptr;
    HitPanelController* hits = nullptr;
    Hud() {
        BattleUiTemplates::Register(app.GetResources());
        ui = app.GetResources().Instantiate(BattleUiTemplates::Root)->GetComponent<UIRootGame>();
        hits = ui->HitControl.Get();
        app.Run(1);
    }
    Engine::Transform* Hero(const Engine::Vector3& at) {
        auto* hero = Engine::GameObject::Create("Hero")->transform();
        hero->SetPosition(at);
        return hero;
    }
};

TEST(HitPanelController, ADamageNumberShowsTheWholeDamageAndFliesUntilItHasFaded) {
    Hud hud;
    // The number belongs one unit above the hit, here at {0, 0, 10}, straight ahead of the camera.
    // The fraction is cut off, so 37.9 reads 37 and not 38.
    hud.hits->ShowDamage({0, -1, 10}, 37.9f);
    ASSERT_EQ(hud.hits->Shown().size(), 1u);
    HitLableController* label = hud.hits->Shown().front();
    EXPECT_EQ(label->Label->text, "-37");
    // One unit above a hit behind the camera is off screen: no number.
    hud.hits->ShowDamage({0, -1, -10}, 12);
    EXPECT_EQ(hud.hits->Shown().size(), 1u);
    hud.app.Run(2);
    const Engine::Vector3 start = label->transform()->Position();
    EXPECT_EQ(start.z, 0);
    hud.app.Run(10);
    EXPECT_NE(label->transform()->Position().x, start.x) << "it drifts sideways";
    EXPECT_LT(label->Label->Alpha(), 1);
    // With the earlier 2 and 10 frames this makes 72, enough for the opacity to run out and the
    // label to leave the list.
    hud.app.Run(60);
    EXPECT_TRUE(hud.hits->Shown().empty()) << "gone once its opacity reached 0";
}

TEST(HitPanelController, AFloodOfHitsIsBoundedAndLoggedOnce) {
    Hud hud;
    hud.app.GetLog().StartCapture();
    constexpr int Flood = 500;
    // Each damage doubles as a serial number, so the texts tell which hits survived. With a bound
    // of M, hits 0 to 499 - M are dropped, the front reads 500 - M and the back reads 499.
    for (int i = 0; i < Flood; ++i) hud.hits->ShowDamage({0, 0, 10}, static_cast<float>(i));
    ASSERT_EQ(hud.hits->Shown().size(), HitPanelController::MaxDamageLabels);
    EXPECT_EQ(hud.hits->Shown().front()->Label->text,
              "-" + std::to_string(Flood - HitPanelController::MaxDamageLabels))
        << "the oldest went first";
    EXPECT_EQ(hud.hits->Shown().back()->Label->text, "-" + std::to_string(Flood - 1));
    int warnings = 0;
    for (const auto& line : hud.app.GetLog().Captured())
        warnings += line.text.find("damage numbers") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // A damage beyond any whole number is shown clamped, not converted out of range.
    hud.hits->ShowDamage({0, 0, 10}, 1e30f);
    // 1e30 does not fit a 64-bit integer, and C++ leaves such a conversion undefined, so the value
    // is held at 10^15 first. The list was already full, which also shows that a new number still
    // gets in.
    EXPECT_EQ(hud.hits->Shown().back()->Label->text, "-1000000000000000");
    hud.app.Run(100);
    EXPECT_TRUE(hud.hits->Shown().empty());
}

TEST(HitPanelController, PanelsAreColouredBySideAndAnIdKeepsItsFirstPanel) {
    Hud hud;
    hud.app.GetLog().StartCapture();
    struct Case {
        bool teammate, enemy;
        Engine::Color color;
    };
    const std::vector<Case> cases{{false, false, HitPanelController::HEALTH_BAR_SELF},
                                  {true, false, HitPanelController::HEALTH_BAR_TEAMMATE},
                                  {false, true, HitPanelController::HEALTH_BAR_ENEMY}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        HudHelper* panel = hud.hits->RegisterNick(static_cast<int>(i) + 1, "hero" + std::to_string(i),
                                                  hud.Hero({0, 0, 5}), cases[i].teammate, cases[i].enemy);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetHealthBarController()->BarColor(), cases[i].color) << i;
        EXPECT_EQ(panel->GetHealthBarController()->_healthBarSprite->color, cases[i].color);
        EXPECT_EQ(panel->NickLabel()->text, "hero" + std::to_string(i));
        EXPECT_EQ(panel->gameObject()->Name(), "HUD hero" + std::to_string(i));
    }
    HudHelper* first = hud.hits->GetHudPanelById(1);
    // Id 1 is already taken, so the new name and the teammate flag are both ignored and the caller
    // gets the existing panel back.
    EXPECT_EQ(hud.hits->RegisterNick(1, "again", hud.Hero({0, 0, 5}), true, false), first);
    EXPECT_EQ(first->NickLabel()->text, "hero0");
    bool logged = false;
    for (const auto& line : hud.app.GetLog().Captured())
        logged |= line.text.find("появнеие героя с таким же ником") != std::string::npos;
    EXPECT_TRUE(logged);
    // No panel has id 42, and deleting it must change nothing; only the removal of id 2 brings the
    // count from three to two.
    hud.hits->DeleteNick(42);
    hud.hits->DeleteNick(2);
    EXPECT_EQ(hud.hits->GetHudPanelById(2), nullptr);
    EXPECT_EQ(hud.hits->PanelCount(), 2u);
}

TEST(HitPanelController, APanelFollowsItsHeroOnScreenAndStaysHiddenOnceDead) {
    Hud hud;
    Engine::Transform* ahead = hud.Hero({0, 0, 10});
    Engine::Transform* behind = hud.Hero({0, 0, -10});
    HudHelper* seen = hud.hits->RegisterNick(1, "a", ahead, false, true);
    HudHelper* unseen = hud.hits->RegisterNick(2, "b", behind, false, true);
    hud.app.Run(2);
    EXPECT_TRUE(seen->gameObject()->ActiveSelf());
    EXPECT_EQ(seen->transform()->Position().z, 0);
    EXPECT_FALSE(unseen->gameObject()->ActiveSelf());
    // The bar's fill is expected to follow at once, while the dead flag and the hiding are read
    // only after two more frames.
    seen->GetHealthBarController()->SetHealthFactor(0);
    EXPECT_EQ(seen->GetHealthBarController()->_healthBarSprite->fillAmount, 0);
    hud.app.Run(2);
    EXPECT_TRUE(seen->isDead);
    EXPECT_FALSE(seen->gameObject()->ActiveSelf()) << "dead, though on screen";
}

TEST(HitPanelController, APanelShrinksAndFadesWithTheCamerasDistance) {
    Hud hud;
    struct Case {
        float metres, scale, opacity;
    };
    // Squared distance less 25: 24 is near, 375 blends by 311 / 836, 936 is beyond the far bound.
    const std::vector<Case> cases{{7, 1, 1}, {20, 1 - 0.75f * 311 / 836, 1 - 0.5f * 311 / 836}, {31, -1, 0}};
    // The blend runs on the squared distance less 25, from 64 to 900. At 20 units that is 400 - 25
    // = 375, and (375 - 64) / (900 - 64) = 311 / 836, about 0.372. The scale loses 0.75 of that
    // and becomes 0.721; the opacity loses half of it and becomes 0.814.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        HudHelper* panel = hud.hits->RegisterNick(static_cast<int>(i) + 1, "h",
                                                  hud.Hero({0, 0, cases[i].metres}), false, true);
        hud.app.Run(3);
        // A scale of -1 marks the row whose panel is fully faded, where only the opacity is
        // checked.
        if (cases[i].scale > 0) {
            EXPECT_NEAR(panel->transform()->LocalScale().x, cases[i].scale, 1e-4) << i;
        }
        EXPECT_NEAR(panel->Opacity(), cases[i].opacity, 1e-4) << i;
    }
    // 0.72 is worked out by hand, so it also checks the formula in the table.
    EXPECT_NEAR(hud.hits->GetHudPanelById(2)->transform()->LocalScale().x, 0.72f, 0.005f);
}

// On the real hero: the own hero gets the self colour, a bot of the own team the teammate colour and a
// hero of the other team the enemy colour.
TEST(HitPanelController, HeroesRegisterTheirPanelsWithTheirSidesColours) {
    HeroRoom room(1);
    // The local team is answered before any hero is spawned, so it is in place when the panels
    // choose their colours.
    room.rig.On(0, [] { BattleModeLink::Current().localPlayerTeam = [] { return 1; }; });
    const auto own = room.Spawn(0, {0, 0, 5}, Heroes::Team::TeamOne);
    const auto bot = room.Spawn(0, {2, 0, 5}, Heroes::Team::TeamOne, true);
    const auto enemy = room.Spawn(0, {4, 0, 5}, PlayerData(Heroes::Team::TeamTwo, 7, true));
    room.Step(2);
    room.rig.On(0, [&] {
        HitPanelController& hits = *room.scenes[0].ui->HitControl;
        const auto color = [&](std::int32_t id) {
            return hits.GetHudPanelById(id)->GetHealthBarController()->BarColor();
        };
        EXPECT_EQ(color(own), HitPanelController::HEALTH_BAR_SELF);
        EXPECT_EQ(color(bot), HitPanelController::HEALTH_BAR_TEAMMATE);
        EXPECT_EQ(color(enemy), HitPanelController::HEALTH_BAR_ENEMY);
        EXPECT_EQ(hits.GetHudPanelById(own)->NickLabel()->text, "hero1");
    });
}

}  // namespace
}  // namespace Quornix::Testing
