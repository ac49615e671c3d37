#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/game/SceneSetup.h"
#include "backend/client/ServerSettings.h"
#include "data/UserData.h"
#include "devtools/localbackend/LocalBackend.h"
#include "devtools/localbackend/ProfileStore.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/start/CoroutineTicker.h"
#include "foundation/start/StartupSettings.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Task.h"
#include "platform/services/Analytics.h"
#include "platform/services/InAppPurchasing.h"
#include "platform/services/ServiceConfig.h"
#include "platform/ui/UICamera.h"
#include "store/BankRewardGoldGemController.h"
#include "store/ChestRewardCardController.h"
#include "store/ChestRewardGoldController.h"
#include "store/ChestsController.h"
#include "store/CurrencyWidget.h"
#include "store/LevelUpRewardController.h"
#include "store/OfferWindow.h"
#include "store/Purchaser.h"
#include "store/RewardWindow.h"
#include "tests/fixtures/backend/Replies.h"
#include "tests/fixtures/client/ClientLaunchFixture.h"

namespace Quornix::Testing {
namespace N = VantrelLab::Nivorn;

// The client started against the local backend on loopback, up to its main menu: one data folder for
// the client and one for the backend's store, both kept across launches. The backend's clock can be moved
// on; the backend's store can be read and set up behind it.
class StoreFixture : public ClientLaunchFixture {
protected:
    // The key the store stand-in signs purchases with and the backend checks them with.
    static constexpr const char* kStoreSigningKey = "store-fixture-signing-key";

    StoreFixture() : ClientLaunchFixture("quornix-store") {
        launch.captureLog = true;
        launch.storeSigningKey = kStoreSigningKey;
        // The menu tutorials have their own suite; here they do not lead the player.
        launch.menuTutorials = false;
        backendSeed = 11;
        StartBackend();
    }
    ~StoreFixture() override {
        client.reset();
        serverStore.reset();
    }

    void Launch() {
        NewClient();
        seenShowings = 0;
        shown.clear();
        ASSERT_TRUE(StepUntil([] {
            if (Engine::Application::Require().Scenes().ActiveScene().BuildIndex() !=
                Game::SceneSetup::kMainMenuScene)
                return false;
            auto* windows = Foundation::WindowManager::Instance();
            return Data::UserData::IsReady() && windows && windows->GetWindowByType<Store::RewardWindow>();
        })) << "the client did not reach its main menu";
        OpenServerStore();
    }

    void Seconds(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) Frame();
    }
    // Runs a routine on the routine host to its end.
    bool Run(Engine::Routine routine) {
        auto done = std::make_shared<bool>(false);
        auto wrapper = [](Engine::Routine inner, std::shared_ptr<bool> flag) -> Engine::Routine {
            co_await std::move(inner);
            *flag = true;
        };
        Foundation::CoroutineTicker::Ensure().StartCoroutine(wrapper(std::move(routine), done));
        return StepUntil([done] { return *done; });
    }
    // Runs a task on the routine host to its end; its value, or none when it did not end.
    std::optional<bool> Run(Engine::Task<bool> task) {
        auto value = std::make_shared<std::optional<bool>>();
        auto wrapper = [](Engine::Task<bool> inner,
                          std::shared_ptr<std::optional<bool>> into) -> Engine::Routine {
            const bool result = co_await std::move(inner);
            *into = result;
        };
        Foundation::CoroutineTicker::Ensure().StartCoroutine(wrapper(std::move(task), value));
        StepUntil([value] { return value->has_value(); });
        return *value;
    }

    // The player's taps on the reward window: each reward is dismissed when it is there; the kinds shown
    // are kept in order.
    void PlayRewards() {
        auto* windows = Foundation::WindowManager::Instance();
        auto* window = windows ? windows->GetWindowByType<Store::RewardWindow>() : nullptr;
        if (!window || !window->isShown) return;
        if (window->Showings() != seenShowings) {
            seenShowings = window->Showings();
            shown.push_back(window->Shown().rewardType);
            onRewardShown(window->Shown());
        }
        Engine::GameObject* reward = window->CurrentReward();
        if (!reward) return;
        if (auto* card = reward->GetComponent<Store::BankRewardGoldGemController>())
            card->OnClick();
        else if (auto* amount = reward->GetComponent<Store::ChestRewardGoldController>())
            amount->HideThisReward();
        else if (auto* item = reward->GetComponent<Store::ChestRewardCardController>())
            item->HideThisReward();
        else if (auto* map = reward->GetComponent<Store::LevelUpRewardController>())
            map->Hidereward();
    }
    // A touch through the interface camera on the named button below `root` (anywhere without one).
    static bool Tap(std::string_view name, const Engine::GameObject* root = nullptr) {
        UI::UICamera* camera = UI::UICamera::Main();
        return camera && camera->ClickButton(name, root);
    }
    // Touches the button once it is there, closing an offer that pops up over it; false when it never comes.
    bool TapWhenThere(std::string_view name, const std::function<Engine::GameObject*()>& root) {
        return StepUntil([&] {
            Engine::GameObject* under = root();
            if (under && Tap(name, under)) return true;
            if (Engine::GameObject* offer = Within<Store::OfferWindow>()) Tap("CloseButton", offer);
            return false;
        });
    }
    template <class W>
    static W* ShownWindow() {
        auto* windows = Foundation::WindowManager::Instance();
        auto* window = windows ? windows->GetWindowByType<W>() : nullptr;
        return window && window->isShown ? window : nullptr;
    }
    template <class W>
    static Engine::GameObject* Within() {
        W* window = ShownWindow<W>();
        return window ? window->gameObject() : nullptr;
    }
    // The player's touch on whatever the reward window shows; the kinds shown are kept in order.
    void TapRewards() {
        auto* window = ShownWindow<Store::RewardWindow>();
        if (!window) return;
        if (window->Showings() != seenShowings) {
            seenShowings = window->Showings();
            shown.push_back(window->Shown().rewardType);
            onRewardShown(window->Shown());
        }
        if (Engine::GameObject* reward = window->CurrentReward()) Tap(reward->Name(), window->gameObject());
    }
    // Touches rewards until nothing has been shown nor counted up for a while.
    bool FinishRewards() {
        int quiet = 0;
        return StepUntil([&] {
            TapRewards();
            const Store::CurrencyWidget* bar = Store::CurrencyWidget::Instance();
            const bool busy = ShownWindow<Store::RewardWindow>() || (bar && bar->IsCountingUp());
            quiet = busy ? 0 : quiet + 1;
            return quiet > 100;
        });
    }
    // Frames with the player tapping until `done`.
    bool PlayUntil(const std::function<bool()>& done, int maxFrames = 30000) {
        return StepUntil(
            [&] {
                PlayRewards();
                return done();
            },
            maxFrames);
    }

    void OpenServerStore() {
        if (!serverStore)
            serverStore = Quornix::LocalBackend::ProfileStore::Open(
                root / "backend" / Quornix::LocalBackend::LocalBackend::StoreFileName,
                [](std::string_view) {});
        ASSERT_TRUE(serverStore);
    }
    N::Guid ProfileId() {
        auto* profiles = Data::UserData::profileController();
        return profiles && profiles->CurrentProfile() ? profiles->CurrentProfile()->Id : N::Guid{};
    }
    N::Profile ServerProfile() { return serverStore->GetProfile(ProfileId()).value_or(N::Profile{}); }
    // Changes the stored profile behind the backend, then reloads the client's copy.
    void EditServerProfile(const std::function<void(N::Profile&)>& change) {
        auto profile = serverStore->GetProfile(ProfileId());
        ASSERT_TRUE(profile);
        change(*profile);
        ASSERT_TRUE(serverStore->SaveProfile(*profile));
        ReloadProfile();
    }
    void ReloadProfile() {
        auto* profiles = Data::UserData::profileController();
        const auto before = profiles->CurrentProfile();
        profiles->UpdateData();
        ASSERT_TRUE(StepUntil([&] { return profiles->CurrentProfile() != before; }));
    }
    // Reloads the player's inventory after the backend's store was changed behind it.
    void ReloadPlayerData() {
        Data::UserData::UpdateAllUserData();
        Frame();
        ASSERT_TRUE(StepUntil([] { return Data::UserData::IsReady(); }));
    }
    // Sets an owned item's level and cards behind the backend.
    void SetLevelAndCards(Quornix::LocalBackend::ItemKind kind, const N::Guid& item, int level, int cards) {
        ASSERT_TRUE(serverStore->SetItemLevel(ProfileId(), kind, item, level));
        int held = 0;
        for (const auto& card : serverStore->Cards(ProfileId(), kind))
            if (card.itemId == item) held = card.count;
        ASSERT_TRUE(serverStore->AddCards(ProfileId(), kind, item, cards - held));
    }
    int ServerCards() {
        int total = 0;
        for (auto kind : {Quornix::LocalBackend::ItemKind::Hero, Quornix::LocalBackend::ItemKind::Weapon})
            for (const auto& card : serverStore->Cards(ProfileId(), kind)) total += card.count;
        return total;
    }
    static int LocalCards() {
        int total = 0;
        if (auto* heroes = Data::UserData::characterTickets())
            for (const auto& t : heroes->GetData()) total += t ? t->Count : 0;
        if (auto* weapons = Data::UserData::weaponTickets())
            for (const auto& t : weapons->GetData()) total += t ? t->Count : 0;
        return total;
    }
    std::vector<Services::AnalyticsEvent> Events(const std::string& name) {
        return Services::Analytics::Current().EventsNamed(name);
    }

    std::unique_ptr<Quornix::LocalBackend::ProfileStore> serverStore;
    std::vector<Store::RewardType> shown;
    std::function<void(const Store::RewardWindow::RewardWindowSettings&)> onRewardShown = [](const auto&) {};
    int seenShowings = 0;
};

}  // namespace Quornix::Testing
