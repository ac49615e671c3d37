/*
 * Puts failures in the way of the client's start and checks what the player gets: a dialog, a
 * pause and another try, or no delay at all. Most tests script the fake server or a service first,
 * start the client, then step frames until a condition holds; counts of requests and log lines
 * tell one attempt from two. The sign-in test instead drives a single step by hand. Step indexes
 * count from zero, so index 2 is step 3.
 */
#include <gtest/gtest.h>

#include "foundation/start/GoogleAuthStep.h"
#include "foundation/start/PrivacyPolicyStep.h"
#include "foundation/windows/ConfirmWindow.h"
#include "foundation/windows/WindowManager.h"
#include "menu/TermsWindow.h"
#include "platform/engine/core/GameObject.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "tests/fixtures/client/StartupRig.h"

namespace Quornix::Testing {
namespace {

using State = Foundation::GameStartStep::State;

class FoundationStepsTest : public StartupRig {
protected:
    // Null covers a missing manager, a missing window and a hidden one, so this can be polled from
    // the first frame on.
    Foundation::ConfirmWindow* ShownConfirm() {
        auto* manager = Foundation::WindowManager::Instance();
        auto* window = manager ? manager->GetWindowByType<Foundation::ConfirmWindow>() : nullptr;
        return window && window->isShown ? window : nullptr;
    }
    int ShownWindowCount() {
        return static_cast<int>(Foundation::WindowManager::Instance()->ShownWindows().size());
    }

    void ExpectOneServerDialogThatQuits() {
        ASSERT_TRUE(StepUntil([&] { return ShownConfirm() != nullptr; }));
        // Gives a repeated check or a second dialog time to turn up; either would break the counts
        // of one below.
        Seconds(3);
        Foundation::ConfirmWindow* dialog = ShownConfirm();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(ShownWindowCount(), 1);
        EXPECT_EQ(LogCount("The backend is not reachable"), 1);
        EXPECT_EQ(Runner()->CurrentStepIndex(), 2);
        EXPECT_EQ(StepAt(2)->state, State::IN_PROGRESS);
        EXPECT_EQ(dialog->_header->text, UI::Localization::Get("ui.ServiceInfo"));
        EXPECT_EQ(dialog->_yesButtonText->text, UI::Localization::Get("BattleExit"));
        // If Get returned the key for a missing text, the header comparison above would still
        // hold; this rules that out.
        EXPECT_NE(dialog->_header->text, "ui.ServiceInfo");
        // Checked just before the click, so that the quit is known to come from the button.
        EXPECT_FALSE(app.QuitRequested());
        dialog->yesButton->OnClick();
        EXPECT_TRUE(app.QuitRequested());
        EXPECT_TRUE(app.Services().QuitCalled());
    }
};

TEST_F(FoundationStepsTest, BackendAnsweringFiveHundredShowsOneDialogWhoseYesButtonQuits) {
    server.On("/TimePlayer/GetServerTime", FakeBackend::Answer(500, "Internal error"));
    StartClient();
    ExpectOneServerDialogThatQuits();
    EXPECT_EQ(RequestCount("/TimePlayer/GetServerTime"), 1);
}

TEST_F(FoundationStepsTest, BackendWhereNothingListensShowsOneDialogWhoseYesButtonQuits) {
    int port = 0;
    {
        // The inner block ends this backend's life before the client starts, leaving a port number
        // on which it no longer listens.
        FakeBackend closed;
        port = closed.Port();
    }
    Foundation::StartupSettings::Current().backendAddress = "http://127.0.0.1:" + std::to_string(port);
    StartClient();
    ExpectOneServerDialogThatQuits();
}

TEST_F(FoundationStepsTest, ConnectionLossWhileTheServerDialogIsUpAsksAgainAndKeepsOneDialog) {
    server.On("/TimePlayer/GetServerTime", FakeBackend::Answer(500, "Internal error"));
    StartClient();
    ASSERT_TRUE(StepUntil([&] { return ShownConfirm() != nullptr; }));
    app.Services().SetHostLookupOverride(Engine::HostLookup::Failed);
    // Must be long enough for a connection check to fail; without a noticed loss no second request
    // would follow.
    Seconds(1.1);
    app.Services().SetHostLookupOverride(Engine::HostLookup::Resolved);
    ASSERT_TRUE(StepUntil([&] {
        return RequestCount("/TimePlayer/GetServerTime") == 2 &&
               LogCount("The backend is not reachable") == 2;
    }));
    EXPECT_EQ(ShownWindowCount(), 1);
    EXPECT_NE(ShownConfirm(), nullptr);
}

TEST_F(FoundationStepsTest, RefusedSignInGoesOnAndARerunStartsNoSecondSignIn) {
    Engine::GameObject* go = Engine::GameObject::Create("GoogleAuthStep");
    auto* step = go->AddComponent<Foundation::GoogleAuthStep>();
    step->ProcessStep();
    EXPECT_EQ(step->state, State::IN_PROGRESS);
    step->Fail();
    // Fail and Rearm make the step ready to be processed again before a frame has passed since its
    // first sign-in; the count of 1 below shows that the second ProcessStep starts no other.
    step->Rearm();
    step->ProcessStep();
    app.Step(kFrame);
    app.Step(kFrame);
    EXPECT_EQ(step->state, State::SUCCESS);
    EXPECT_EQ(Services::GameServices::Current().AuthenticateCount(), 1);
    EXPECT_FALSE(Services::GameServices::Current().IsAuthenticated());
}

TEST_F(FoundationStepsTest, StoredTermsAcceptancePassesStepThirteenAtOnceWithoutTheWindow) {
    AcceptTerms();
    StartClient();
    // The emptiness check comes before StepAt(12), which needs a filled step list. The wait ends
    // in the first frame seen with step 13 current, so SUCCESS there means it did not wait for the
    // player.
    ASSERT_TRUE(StepUntil(
        [&] { return Runner() && !Runner()->Steps().empty() && Runner()->CurrentStep() == StepAt(12); }));
    EXPECT_EQ(StepAt(12)->state, State::SUCCESS);
    EXPECT_FALSE(Foundation::WindowManager::Instance()->GetWindowByType<Menu::TermsWindow>()->isShown);
}

TEST_F(FoundationStepsTest, FailedAdvertisingSettingsAreRetriedAfterAPause) {
    server.On("/AdvertisingPlayer/GetSettings", FakeBackend::Answer(500, "Internal error"));
    AcceptTerms();
    StartClient();
    ASSERT_TRUE(StepUntil([&] {
        return LogCount("Error on load advertising settings: '") == 2 && LogCount("starts again in 2 s") == 1;
    }));
    // The second failure has begun a 2 s pause, so a third request is not due yet.
    EXPECT_EQ(RequestCount("/AdvertisingPlayer/GetSettings"), 2);
    EXPECT_EQ(LogCount("Error on load advertising settings: '"), 2);
    EXPECT_EQ(LogCount("(LoadAdvertisingSettingsStep) failed; it starts again in 1 s"), 1);
    EXPECT_EQ(LogCount("(LoadAdvertisingSettingsStep) failed; it starts again in 2 s"), 1);
    server.On("/AdvertisingPlayer/GetSettings", FakeBackend::Answer(200, "{}"));
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == Game::SceneSetup::kMainMenuScene; }));
}

TEST_F(FoundationStepsTest, AStoreThatCannotInitialiseFailsThePurchaseStepUntilItCan) {
    Services::InAppPurchasing::Current().FailNextInitializations(
        Services::InitializationFailureReason::PurchasingUnavailable, 2);
    AcceptTerms();
    StartClient();
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == Game::SceneSetup::kMainMenuScene; }));
    // Two scripted failures and the success that follows make three.
    EXPECT_EQ(Services::InAppPurchasing::Current().InitializeCount(), 3);
    EXPECT_EQ(LogCount("IAPStep (IAP_Step) failed; it starts again in"), 2);
}

}  // namespace
}  // namespace Quornix::Testing
