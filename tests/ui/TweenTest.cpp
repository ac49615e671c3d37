/*
 * Drives tweens by stepping the application a fixed number of frames and reading the value they
 * write to a panel, sprite or transform. PlayForward and PlayReverse enable a tween, Run advances
 * it, and a tween that plays once disables itself and fires onFinished at either end. A group
 * starts its collected tweens together and reports once, after the last has ended.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/TweenGroup.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/TweenScale.h"

namespace Quornix::Testing {
using namespace Quornix::Engine;

// Members initialise in declaration order, so the application exists before the object is created
// and the object before its components. With alpha going from 0 to 1 in one second, the panel's
// alpha equals the seconds played.
struct TweenScene {
    Application app;
    GameObject* go = GameObject::Create("Faded");
    UI::Panel* panel = go->AddComponent<UI::Panel>();
    UI::TweenAlpha* alpha = go->AddComponent<UI::TweenAlpha>();
    TweenScene() {
        alpha->from = 0;
        alpha->to = 1;
        alpha->duration = 1;
    }
};

TEST(TweenTest, IsIdleUntilPlayedAndAOnceTweenEndsWithItsCallback) {
    TweenScene s;
    // Ten frames of 0.1 s cover the whole duration, so a tween that started by itself would show
    // here.
    s.app.Run(10, 0.1);
    EXPECT_FALSE(s.alpha->Enabled());
    int finished = 0;
    s.alpha->onFinished.Add([&] { ++finished; });
    s.alpha->PlayForward();
    s.app.Run(5, 0.1);
    EXPECT_NEAR(s.panel->alpha, 0.5f, 1e-4);
    s.app.Run(5, 0.1);
    EXPECT_FLOAT_EQ(s.panel->alpha, 1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(s.alpha->Enabled());
    s.alpha->PlayReverse();
    // The callback is still subscribed, so the reverse run raises the same counter to 2.
    s.app.Run(11, 0.1);
    EXPECT_FLOAT_EQ(s.panel->alpha, 0.0f);
    EXPECT_EQ(finished, 2);
}

TEST(TweenTest, ResetGoesToTheBeginningOfTheCurrentDirection) {
    TweenScene s;
    s.alpha->PlayForward();
    s.app.Run(3, 0.1);
    s.alpha->ResetToBeginning();
    EXPECT_FLOAT_EQ(s.panel->alpha, 0.0f);
    s.alpha->PlayReverse();
    // Reset follows the direction last played: in reverse the beginning is the to value, 1, not
    // from.
    s.alpha->ResetToBeginning();
    EXPECT_FLOAT_EQ(s.panel->alpha, 1.0f);
}

TEST(TweenTest, PingPongBouncesUntilDisabled) {
    TweenScene s;
    s.alpha->style = UI::TweenStyle::PingPong;
    int finished = 0;
    s.alpha->onFinished.Add([&] { ++finished; });
    s.alpha->PlayForward();
    // After 1.5 s the factor has climbed to 1 in the first second and dropped by 0.5 since.
    s.app.Run(15, 0.1);
    EXPECT_NEAR(s.panel->alpha, 0.5f, 1e-4) << "on its way back";
    s.app.Run(100, 0.1);
    EXPECT_TRUE(s.alpha->Enabled());
    EXPECT_EQ(finished, 0);
}

TEST(TweenTest, RunsOnUnscaledTimeByDefault) {
    TweenScene s;
    // At scale 0 scaled time stands still, so alpha could reach 1 only by unscaled time.
    Time::SetTimeScale(0);
    s.alpha->PlayForward();
    s.app.Run(11, 0.1);
    EXPECT_FLOAT_EQ(s.panel->alpha, 1.0f);
}

TEST(TweenTest, TransformAndColourTweensAndGroups) {
    Application app;
    GameObject* go = GameObject::Create("Moving");
    auto* sprite = go->AddComponent<UI::Sprite>();
    auto* move = go->AddComponent<UI::TweenPosition>();
    move->to = {10, 0, 0};
    auto* scale = go->AddComponent<UI::TweenScale>();
    scale->from = Vector3(0);
    scale->to = Vector3(2);
    scale->duration = 0.5f;
    auto* colour = go->AddComponent<UI::TweenColor>();
    colour->from = Color::Black();
    colour->to = Color::White();
    colour->tweenGroup = 2;
    auto* group = go->AddComponent<UI::TweenGroup>();
    // Group 0 matches the position and scale tweens, whose tweenGroup is left at its default; the
    // colour tween, in group 2, is skipped.
    group->Collect(*go, 0);
    EXPECT_EQ(group->tweens.size(), 2u);
    int finished = 0;
    group->onFinished.Add([&] { ++finished; });
    group->PlayForward();
    // At 0.6 s the 0.5 s scale tween is done while the position tween, on its default duration,
    // still runs; five more frames finish it.
    app.Run(6, 0.1);
    EXPECT_EQ(go->transform()->LocalScale(), Vector3(2));
    EXPECT_EQ(finished, 0) << "waits for the longest";
    app.Run(5, 0.1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(go->transform()->LocalPosition(), Vector3(10, 0, 0));
    EXPECT_EQ(sprite->color, Color::White()) << "the colour tween is of another group";
    colour->PlayForward();
    // Setting the factor writes the colour at once, with no Run between: halfway from black to
    // white gives 0.5 in red.
    colour->SetTweenFactor(0.5f);
    EXPECT_FLOAT_EQ(sprite->color.r, 0.5f);
}

}  // namespace Quornix::Testing
