/*
 * Checks the two start-up steps that run before the game data is loaded: one points the client at
 * the backend, the other compares the app's version with the lowest one the backend allows. The
 * version check ends in SUCCESS, in FAILED when the request is refused, or stays in IN_PROGRESS
 * behind a confirm window when the client is too old. Since that last state does not end by
 * itself, Check() steps a limited number of frames and returns whatever state it finds.
 */
#include "data/GameDataSettings.h"
#include "data/GameVersionCheck.h"
#include "data/ServerConnectStep.h"
#include "data/ServerData.h"
#include "foundation/start/StartupSettings.h"
#include "foundation/windows/ConfirmWindow.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Panel.h"
#include "tests/fixtures/data/DataFixture.h"

namespace Quornix::Testing {

using State = Foundation::GameStartStep::State;

class StartUpChecksTest : public DataFixture {
protected:
    // Also called from ApplicationVersion(), because the template and the WindowManager have to be
    // set up again for the app that Start() brings up.
    void SetUp() override {
        app->GetResources().RegisterTemplate("Windows/Confirm", [](Engine::GameObject& go) {
            go.AddComponent<UI::Panel>();
            auto* w = go.AddComponent<Foundation::ConfirmWindow>();
            auto child = [&](const char* name) {
                Engine::GameObject* c = Engine::GameObject::Create(name);
                c->transform()->SetParent(go.transform(), false);
                return c;
            };
            // The window's fields are wired by hand, and the Yes object carries both the button
            // and its text.
            w->_header = child("Header")->AddComponent<UI::Label>();
            Engine::GameObject* yes = child("Yes");
            w->yesButton = yes->AddComponent<UI::Button>();
            w->_yesButtonText = yes->AddComponent<UI::Label>();
            w->noButton = child("No")->AddComponent<UI::Button>();
        });
        Engine::GameObject::Build("WindowManager", [&](Engine::GameObject& go) {
            go.AddComponent<Foundation::WindowManager>()->windowTemplates = {"Windows/Confirm"};
        });
        UI::Localization::Set("English", "Msg_WrongVersion", "Please update");
        UI::Localization::Set("English", "ui.openstorewindow.download", "Download");
    }
    Foundation::ConfirmWindow* Confirm() {
        auto* w = Foundation::WindowManager::Instance()->GetWindowByType<Foundation::ConfirmWindow>();
        // A window that exists but is inactive counts as absent, so null means that the player is
        // asked nothing.
        return w && w->gameObject()->ActiveSelf() ? w : nullptr;
    }
    State Check(const std::string& appVersion, const std::string& allowed) {
        // The app version is a setting of the application.
        ApplicationVersion(appVersion);
        // For "1.2" the body becomes {"AllowClientVersion":"1.2"}.
        backend->On("PermissionsPlayer/GetSettings", R"({"AllowClientVersion":")" + allowed + R"("})");
        auto* step = Add<Data::GameVersionCheck>("Version");
        step->ProcessStep();
        // Ten frames are the limit, as a step that holds an old client would not leave IN_PROGRESS
        // however long the wait.
        StepUntil([&] { return step->state != State::IN_PROGRESS; }, 10);
        return step->state;
    }
    void ApplicationVersion(const std::string& version) {
        Start(version);
        SetUp();
    }
};

TEST_F(StartUpChecksTest, ServerConnectPointsTheClientAtTheBackendAndSucceedsAtOnce) {
    Foundation::StartupSettings::Current().backendAddress = "http://127.0.0.1:5999";
    auto* step = Add<Data::ServerConnectStep>("Connect");
    EXPECT_EQ(step->state, State::READY_TO_START);
    step->ProcessStep();
    // No frame is stepped in between, so the step has to finish inside ProcessStep().
    EXPECT_EQ(step->state, State::SUCCESS);
    EXPECT_EQ(Nv::Client::ServerSettings::ServerURL().Port(), 5999);
    EXPECT_STREQ(step->DisplayName(), "Server Connect");
}

TEST_F(StartUpChecksTest, VersionTable) {
    struct Case {
        const char* app;
        const char* allowed;
        State expected;
    };
    // A part that is left out ranks below a zero: 1.2.0 passes a limit of 1.2, while 1.2 is held
    // by a limit of 1.2.0. An unreadable limit lets the client through, whereas an unreadable app
    // version is held.
    const Case cases[] = {{"1.2.0", "1.2", State::SUCCESS},       {"1.2", "1.2.0", State::IN_PROGRESS},
                          {"1.2.3", "1.2.3", State::SUCCESS},     {"2.0", "1.9.9.9", State::SUCCESS},
                          {"1.0", "1.0.0.1", State::IN_PROGRESS}, {"1.0", "not a version", State::SUCCESS},
                          {"garbage", "1.0", State::IN_PROGRESS}};
    for (const auto& c : cases) {
        EXPECT_EQ(Check(c.app, c.allowed), c.expected) << c.app << " vs " << c.allowed;
        EXPECT_EQ(Confirm() != nullptr, c.expected == State::IN_PROGRESS) << c.app << " vs " << c.allowed;
        ASSERT_TRUE(Data::ServerData::Permissions());
    }
}

TEST_F(StartUpChecksTest, OldClientGetsTheConfirmWindowAndStartUpHalts) {
    EXPECT_EQ(Check("1.0.0", "1.1"), State::IN_PROGRESS);
    auto* confirm = Confirm();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->_header->text, "Please update");
    EXPECT_EQ(confirm->_yesButtonText->text, "Download");
    confirm->YesClick();
    // The condition is never true, so all 20 frames pass, and a step that moved on late or a store
    // page opened twice would show below.
    StepUntil([] { return false; }, 20);
    EXPECT_EQ(Engine::AppServices::Current().OpenedUrls(),
              std::vector<std::string>{std::string(Data::GameDataSettings::DefaultStoreURL)});
    auto* step = Engine::GameObject::FindObjectOfType<Data::GameVersionCheck>();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->state, State::IN_PROGRESS);
}

TEST_F(StartUpChecksTest, FailedPermissionsRequestFailsAndIsRetried) {
    backend->Refuse("PermissionsPlayer/GetSettings");
    auto* step = Add<Data::GameVersionCheck>("Version");
    EXPECT_TRUE(step->RepeatAfterFail());
    step->ProcessStep();
    // The refusal arrives inside ProcessStep(), so the state can be read without stepping a frame.
    EXPECT_EQ(step->state, State::FAILED);
    backend->MendAll();
    step->ResetState();
    step->ProcessStep();
    EXPECT_EQ(step->state, State::SUCCESS);
    EXPECT_EQ(backend->Count("PermissionsPlayer/GetSettings"), 2);
}

}  // namespace Quornix::Testing
