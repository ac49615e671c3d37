#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/game/SceneSetup.h"
#include "backend/client/ServerSettings.h"
#include "backend/client/transport/NivornClient.h"
#include "data/UserData.h"
#include "foundation/start/CoroutineTicker.h"
#include "foundation/windows/ConfirmWindow.h"
#include "foundation/windows/WindowManager.h"
#include "menu/AccountWindow.h"
#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/services/GameServices.h"
#include "tests/fixtures/backend/Replies.h"
#include "tests/game/FakeAccounts.h"

namespace Quornix::Testing {

// One client with a routine host, a window manager holding the account and waiting windows, and the
// fake account backend. Replies come from the server's threads, so frames are stepped until a condition
// holds; the client's clock moves only with the frames.
class SignInFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.01;
    static constexpr const char* kGooglePlayer = "g-player-1";

    SignInFixture() : scope(app) {
        app.GetLog().StartCapture();
        VantrelLab::Nivorn::Client::ServerSettings::SetServerURL(
            *VantrelLab::Nivorn::Client::Transport::AbsoluteUri::Parse(backend.Base()));
        VantrelLab::Nivorn::Client::ServerSettings::SetCustomClient(transport);
        Game::SceneSetup::Register(app);
        Game::SceneSetup::Compose();
        host = &Foundation::CoroutineTicker::Ensure();
        Engine::GameObject::Build("WindowManager", [](Engine::GameObject& go) {
            go.AddComponent<Foundation::WindowManager>()->windowTemplates = {
                std::string(Game::SceneSetup::kAccountWindow), std::string(Game::SceneSetup::kWaitingWindow),
                std::string(Game::SceneSetup::kConfirmWindow)};
        });
        app.Step(kFrame);
        device = Engine::AppServices::Current().DeviceUniqueIdentifier();
    }

    void SignInGameServices() {
        auto& services = Services::GameServices::Current();
        services.SetAccount({true, kGooglePlayer, "Player"});
        services.SignInNow();
    }

    // Steps frames until done() holds or the frame budget is used up.
    bool Pump(const std::function<bool()>& done, int maxFrames = 30000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            app.Step(kFrame);
            AwaitReplies();
        }
        return done();
    }
    // The client's clock stands still while a reply is under way, so no wait runs out before it.
    void AwaitReplies() { Testing::AwaitReplies(*transport); }
    // Steps for a stretch of client time, letting replies arrive.
    void PumpFor(double seconds) {
        const double end = app.Time().unscaledTime + seconds;
        Pump([&] { return app.Time().unscaledTime >= end; }, 1000000);
    }

    Menu::AccountWindow* ShownAccountWindow() {
        auto* window = Foundation::WindowManager::Instance()->GetWindowByType<Menu::AccountWindow>();
        return window && window->isShown ? window : nullptr;
    }
    // The overwrite button, and yes to its question.
    void ConfirmOverwrite() {
        ShownAccountWindow()->OnOverwriteButtonClick();
        auto* question = Foundation::WindowManager::Instance()->GetWindowByType<Foundation::ConfirmWindow>();
        ASSERT_TRUE(question && question->isShown);
        question->YesClick();
    }
    bool LogHas(std::string_view fragment) { return app.GetLog().Contains(fragment); }

    std::shared_ptr<CountingTransport> transport = std::make_shared<CountingTransport>();
    FakeAccounts backend;
    Engine::Application app{Game::SceneSetup::Settings()};
    Engine::Application::Scope scope;
    Engine::Component* host = nullptr;
    std::string device;
};

}  // namespace Quornix::Testing
