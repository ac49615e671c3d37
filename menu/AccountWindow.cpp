#include "menu/AccountWindow.h"

#include "data/UserData.h"
#include "foundation/windows/WaitingWindow.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Quornix::Menu {

AccountWindow* AccountWindow::ShowWindow() {
    auto* manager = Foundation::WindowManager::Instance();
    Data::ProfileController* profiles = Data::UserData::profileController();
    if (!manager || !profiles) return nullptr;
    Foundation::WindowShowSettings settings;
    settings.windowData = AccountWindowData{profiles->NativeProfile(), profiles->RemoteProfile()};
    return manager->ShowWindow<AccountWindow>(&settings);
}

void AccountWindow::OnShow(const std::any& windowData) {
    BaseWindow::OnShow(windowData);
    AccountWindowData data;
    if (const auto* given = std::any_cast<AccountWindowData>(&windowData)) data = *given;
    const Data::LoginProvider logedWith = Data::UserData::LogedWith();
    Engine::Log::Info("UserData.LogedWith = " + std::string(Data::LoginProviderName(logedWith)));
    Fill(nativeCard, data.nativeProfile, logedWith == Data::LoginProvider::Native);
    Fill(remoteCard, data.remoteProfile, logedWith == Data::LoginProvider::Google);
    mode =
        data.nativeProfile && (!data.remoteProfile || data.remoteProfile->Level < data.nativeProfile->Level)
            ? Mode::Overwrite
            : Mode::Select;
    if (UI::Button* b = overwriteButton.Get()) b->SetIsEnabled(mode == Mode::Overwrite);
    Subscribe(googleButton, googleHandler, &AccountWindow::SelectGoogle);
    Subscribe(nativeButton, nativeHandler, &AccountWindow::SelectNative);
    Subscribe(overwriteButton, overwriteHandler, &AccountWindow::Overwrite);
    Subscribe(backButton, backHandler, &AccountWindow::Back);
}

void AccountWindow::OnHide() {
    Unsubscribe(googleButton, googleHandler);
    Unsubscribe(nativeButton, nativeHandler);
    Unsubscribe(overwriteButton, overwriteHandler);
    Unsubscribe(backButton, backHandler);
    BaseWindow::OnHide();
}

void AccountWindow::Subscribe(const Engine::Ref<UI::Button>& button, int& handler,
                              void (AccountWindow::*action)()) {
    if (UI::Button* b = button.Get()) {
        b->onClick.Remove(handler);
        handler = b->onClick.Add([this, action] { (this->*action)(); });
    }
}

void AccountWindow::Unsubscribe(const Engine::Ref<UI::Button>& button, int& handler) {
    if (UI::Button* b = button.Get()) b->onClick.Remove(handler);
    handler = 0;
}

void AccountWindow::Fill(ProfileCard& card, const ProfilePtr& profile, bool marked) {
    const auto set = [](const Engine::Ref<UI::Label>& label, std::string text) {
        if (UI::Label* l = label.Get()) l->text = std::move(text);
    };
    set(card.name, profile ? profile->Name.value_or("") : "");
    set(card.gold, profile ? std::to_string(profile->SoftCurrencyCount) : "");
    set(card.gems, profile ? std::to_string(profile->HardCurrencyCount) : "");
    set(card.rank, profile ? std::to_string(profile->Rank) : "");
    card.marked = marked;
}

void AccountWindow::SelectGoogle() {
    Data::ProfileController* profiles = Data::UserData::profileController();
    if (!profiles) return;
    Hide();
    Foundation::WaitingWindow::ShowWindow(profiles->EnterWithGoogle(), true);
}

void AccountWindow::SelectNative() {
    Data::ProfileController* profiles = Data::UserData::profileController();
    if (!profiles) return;
    Hide();
    Foundation::WaitingWindow::ShowWindow(profiles->EnterWithNative(), true);
}

Engine::Routine AccountWindow::OverwriteAndWait() {
    Data::ProfileController* profiles = Data::UserData::profileController();
    if (!profiles) co_return;
    profiles->OverwriteNativeToGoogle();
    while (!profiles->IsReady()) co_await Engine::NextFrame{};
}

void AccountWindow::Overwrite() {
    auto& onEnd = Foundation::WaitingWindow::OnEndWaiting();
    auto handler = std::make_shared<int>(0);
    Engine::Ref<AccountWindow> self(this);
    *handler = onEnd.Add([handler, self] {
        Foundation::WaitingWindow::OnEndWaiting().Remove(*handler);
        if (AccountWindow* window = self.Get()) window->Hide();
        ShowWindow();
    });
    Foundation::WaitingWindow::ShowWindow(OverwriteAndWait(), true);
}

void AccountWindow::Back() {
    if (Data::ProfileController* profiles = Data::UserData::profileController())
        profiles->EnterWithCurrentProfile();
    Hide();
}

}  // namespace Quornix::Menu
