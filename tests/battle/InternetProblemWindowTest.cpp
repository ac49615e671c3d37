/*
 * Drives the connection notice in a small window scene and compares its static shown flag with the
 * direction of its fade. Each show, hide or destruction is followed by one frame before the
 * results are read.
 */
#include <gtest/gtest.h>

#include "foundation/windows/InternetProblemWindow.h"
#include "platform/ui/TweenAlpha.h"
#include "tests/fixtures/windows/WindowFixture.h"

namespace Quornix::Testing {
namespace {

using Foundation::InternetProblemWindow;

// The notice fades in when shown and out when hidden; "was shown" follows it, and a window destroyed with
// its scene counts as hidden.
TEST(InternetProblemWindow, FadesWithItsShowsAndHidesAndForgetsBeingShownWhenDestroyed) {
    WindowScene scene;
    Engine::Application::Scope scope(scene.app);
    scene.RegisterWindow<InternetProblemWindow>(
        "UI/Windows/InternetProblemWindow", {10}, [](Engine::GameObject& go, InternetProblemWindow& window) {
            // The window's fade runs on this tween, so the builder adds one and links it; its
            // direction is what the test reads later.
            window.internetProblemShower.Reset(go.AddComponent<UI::TweenAlpha>());
        });
    scene.CreateManager({"UI/Windows/InternetProblemWindow"});
    scene.app.Step(Frame);
    auto* window = Engine::GameObject::FindObjectOfType<InternetProblemWindow>(true);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(InternetProblemWindow::WasShown());

    InternetProblemWindow::ShowWindow();
    scene.app.Step(Frame);
    EXPECT_TRUE(InternetProblemWindow::WasShown());
    EXPECT_TRUE(window->internetProblemShower->Direction()) << "fading in";
    InternetProblemWindow::HideWindow();
    scene.app.Step(Frame);
    EXPECT_FALSE(InternetProblemWindow::WasShown());
    EXPECT_FALSE(window->internetProblemShower->Direction()) << "fading out";

    InternetProblemWindow::ShowWindow();
    // Nothing hides the window between the show and this call, so the flag can return to false
    // only through the destruction.
    Engine::Object::Destroy(window->gameObject());
    scene.app.Step(Frame);
    EXPECT_FALSE(InternetProblemWindow::WasShown());
}

}  // namespace
}  // namespace Quornix::Testing
