/*
 * Drives a speaker window through its whole life by stepping frames: shown, idling, moved on by a
 * tap or a direct call, then leaving. The fixture assembles the window from bare objects, so the
 * tests themselves send the signals that end appearing and leaving. Taps go through a UI camera,
 * which lets a test see them blocked for a short while after the window has gone.
 */
#include <gtest/gtest.h>

#include "app/game/SceneSetup.h"
#include "foundation/windows/SpeakerWindow.h"
#include "menu/TutorUiBlockHelper.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UICamera.h"
#include "tests/fixtures/windows/WindowFixture.h"

namespace Quornix::Testing {

using namespace Engine;

class SpeakerWindowTest : public ::testing::Test, protected WindowScene {
protected:
    void SetUp() override {
        // Registered first because CreateManager below names the same path. The callback fills in
        // by hand the window fields that the tests read.
        RegisterWindow<SpeakerWindow>("Windows/Speaker", {0}, [](GameObject& go, SpeakerWindow& w) {
            auto part = [&](const char* name) {
                GameObject* child = GameObject::Create(name);
                child->transform()->SetParent(go.transform(), false);
                return child;
            };
            w._background = part("Background");
            w._speachText = part("Text")->AddComponent<UI::Label>();
            GameObject* button = part("Tap");
            button->SetLayer(LayerMask::NameToLayer("UI"));
            w._button = button->AddComponent<UI::Button>();
        });
        CreateManager({"Windows/Speaker"});
        camera = GameObject::Create("UICamera")->AddComponent<UI::UICamera>();
        // Tap blocking needs this object in the scene: without a helper, TryBlock() leaves the
        // camera's mask unchanged.
        GameObject::Create("Block")->AddComponent<Menu::TutorUiBlockHelper>();
        Quornix::Game::SceneSetup::Compose();
    }
    UI::UICamera* camera = nullptr;
};

TEST_F(SpeakerWindowTest, SpeaksOneTextPerTapAfterASecondAndBlocksTapsBrieflyAfterLeaving) {
    SpeakerWindow* w = SpeakerWindow::ShowWindow("Hello");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->State(), WindowState::Appearing);
    app.Step(Frame);
    EXPECT_EQ(w->State(), WindowState::Idling);
    w->Appeared();  // the appear animation's end
    app.Step(Frame);
    EXPECT_EQ(w->_speachText->text, "Hello");
    // Finishing the appearance and showing the text still leave the button disabled;
    // ActivateProceed() enables it.
    EXPECT_FALSE(w->_button->IsEnabled());
    w->ActivateProceed();
    EXPECT_TRUE(w->_button->IsEnabled());

    camera->Click(w->_button->gameObject());
    EXPECT_EQ(w->State(), WindowState::Idling) << "a tap within the first second is ignored";
    // 50 frames of 0.02 s add a full second, which takes the next tap out of the ignored period.
    app.Run(50, Frame);
    camera->Click(w->_button->gameObject());
    EXPECT_EQ(w->State(), WindowState::Leaving);
    // One frame turns State() from Leaving to Inactive, but IsInactive() stays false until the
    // message below arrives, so the two are not interchangeable.
    app.Step(Frame);
    EXPECT_EQ(w->State(), WindowState::Inactive);
    EXPECT_FALSE(w->IsInactive()) << "until the leave animation ends";

    w->gameObject()->SendMessage("Dissaper");  // the leave animation's event
    EXPECT_TRUE(w->IsInactive());
    EXPECT_FALSE(w->isShown);
    GameObject* other = GameObject::Create("Other");
    other->SetLayer(LayerMask::NameToLayer("UI"));
    EXPECT_FALSE(camera->Click(other)) << "taps do nothing right after the guide left";
    app.Run(30, Frame);  // 0.6 s
    EXPECT_TRUE(camera->Click(other));
    EXPECT_FALSE(w->_background->ActiveSelf());
}

TEST_F(SpeakerWindowTest, SeveralTextsAreSpokenInOrder) {
    SpeakerWindow* w = SpeakerWindow::ShowWindow(std::vector<std::string>{"One", "Two"});
    w->Appeared();
    app.Step(Frame);
    EXPECT_EQ(w->_speachText->text, "One");
    // 60 frames are 1.2 s, longer than the second in which taps are ignored. The index checked
    // below counts from zero, so 1 means "Two".
    app.Run(60, Frame);
    w->Proceed();
    app.Step(Frame);
    EXPECT_EQ(w->_speachText->text, "Two");
    EXPECT_EQ(w->CurrentTextIndex(), 1);
}

// A plain TEST, since the fixture would put a helper into the scene.
TEST(TutorUiBlockHelperTest, DoesNothingWithoutAHelperInTheScene) {
    Application app;
    auto* camera = GameObject::Create("UICamera")->AddComponent<UI::UICamera>();
    Menu::TutorUiBlockHelper::TryBlock();
    EXPECT_EQ(camera->eventReceiverMask, LayerMask::Everything());
}

}  // namespace Quornix::Testing
