/*
 * Lets the player continue with the native or the remote profile, or start an overwrite between
 * them. ShowWindow puts both profiles into the window's settings, and OnShow picks a layout from
 * them and fills the two cards. Selecting a card hides the window and runs the profile
 * controller's routine under the waiting window. Overwriting asks for confirmation first and, once
 * the wait ends, opens the window afresh so that it reads the profiles again.
 */
#include "menu/AccountWindow.h"

#include <string>

#include "data/UserData.h"
#include "foundation/windows/ConfirmWindow.h"
#include "foundation/windows/WaitingWindow.h"
#include "foundation/windows/WindowManager.h"
#include "menu/AccountViewController.h"
#include "platform/engine/core/EventOnce.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/ui/Localization.h"

namespace Quornix::Menu {

namespace {
constexpr std::string_view kOverwriteQuestion = "ui.accountwindow.overwrite.confirm";

}  // namespace

void AccountWindow::RunWaiting(Engine::Routine routine, std::function<void()> onEnd) {
    // Connected before the window shows, so a wait cut off early drops it with the wait's other handlers.
    waitEnd = Engine::ConnectOnce(Foundation::WaitingWindow::OnEndWaiting(), [onEnd = std::move(onEnd)] {
        // The select buttons pass no handler, and calling an empty std::function would throw.
        if (onEnd) onEnd();
    });
    if (!Foundation::WaitingWindow::ShowWindow(std::move(routine), true)) {
        // Nothing will end this wait, and a handler left connected would fire at the end of some
        // later, unrelated one.
        waitEnd.Disconnect();
        Engine::Log::Error("[Account] No waiting window runs the account change; it is dropped");
    }
}

AccountWindow* AccountWindow::ShowWindow() {
    auto* manager = Foundation::WindowManager::Instance();
    Data::ProfileController* profiles = Data::UserData::profileController();
    // Without a profile controller there is nothing to choose from, so no window opens and the
    // caller gets null.
    if (!manager || !profiles) return nullptr;
    Foundation::WindowShowSettings settings;
    // Either profile may be null; OnShow then draws that side as an empty account.
    settings.windowData = AccountWindowShowSettings{profiles->NativeProfile(), profiles->RemoteProfile()};
    return manager->ShowWindow<AccountWindow>(&settings);
}

void AccountWindow::OnShow(const std::any& windowData) {
    BaseWindow::OnShow(windowData);
    // The pointer form of any_cast yields null for a foreign type instead of throwing, and the
    // cards are then left unfilled.
    const auto* data = std::any_cast<AccountWindowShowSettings>(&windowData);
    if (!data) return;
    // Has to come before Fill, which ends in InitAccount: that call draws the selected mark and
    // clears it, so a mark set later would miss this draw.
    CheckForSelectedProfile();
    // The overwrite is offered when a native profile exists and the remote one is missing or has a
    // lower level. Native 12 against remote 9 qualifies; 9 against 9 does not, and neither does a
    // missing native profile.
    const bool canOverwrite = data->nativeProfile && (!data->remoteProfile || data->nativeProfile->Level >
                                                                                  data->remoteProfile->Level);
    SetCurrentWindowState(canOverwrite ? AccountWindowState::CanOverwrite
                                       : AccountWindowState::SelectAccount);
    Fill(nativeAccountView.Get(), data->nativeProfile);
    Fill(googleAccountView.Get(), data->remoteProfile);
}

void AccountWindow::CheckForSelectedProfile() {
    const Data::LoginProvider logedWith = Data::UserData::LogedWith();
    Engine::Log::Warning("UserData.LogedWith = " + std::string(Data::LoginProviderName(logedWith)));
    // A login with any other provider marks neither card.
    AccountViewController* view = logedWith == Data::LoginProvider::Google   ? googleAccountView.Get()
                                  : logedWith == Data::LoginProvider::Native ? nativeAccountView.Get()
                                                                             : nullptr;
    if (view) view->SetSelected();
}

void AccountWindow::SetCurrentWindowState(AccountWindowState state) {
    // Remembered for OnOverwriteButtonClick, which refuses to act in the other layout.
    _currentWindowState = state;
    const bool overwrite = state == AccountWindowState::CanOverwrite;
    for (AccountViewController* view : {googleAccountView.Get(), nativeAccountView.Get()}) {
        if (!view) continue;
        if (overwrite)
            view->SetOverwritePosition();
        else
            view->SetSelectPosition();
    }
    if (Engine::GameObject* go = overwriteButton.Get()) go->SetActive(overwrite);
    if (Engine::GameObject* go = backgroundOverwrite.Get()) go->SetActive(overwrite);
    if (Engine::GameObject* go = backgroundSelect.Get()) go->SetActive(!overwrite);
}

void AccountWindow::Fill(AccountViewController* view, const ProfilePtr& profile) {
    if (!view) return;
    if (profile)
        view->SetAccountInfo(profile->Name.value_or(""), profile->SoftCurrencyCount,
                             profile->HardCurrencyCount, profile->Rank);
    else
        view->SetAccountEmpty();
    // Comes last because it draws the empty or filled state that the branch above has just set.
    view->InitAccount();
}

void AccountWindow::OnSelectGoogleAccountButtonClick() {
    Data::ProfileController* profiles = Data::UserData::profileController();
    // Checked before Hide, so without a controller the window stays open and the click changes
    // nothing.
    if (!profiles) return;
    Hide();
    RunWaiting(profiles->EnterWithGoogle());
}

void AccountWindow::OnSelectNativeAccountButtonClick() {
    Data::ProfileController* profiles = Data::UserData::profileController();
    if (!profiles) return;
    Hide();
    RunWaiting(profiles->EnterWithNative());
}

void AccountWindow::OnOverwriteButtonClick() {
    // Only the overwrite layout offers the move; a stray call from the other one does nothing.
    if (_currentWindowState != AccountWindowState::CanOverwrite) return;
    // The answer arrives later, when this window may already be destroyed. The handler therefore
    // holds a Ref and does nothing if it has become empty.
    Engine::Ref<AccountWindow> self(this);
    const bool asked = Foundation::ConfirmWindow::ShowWindow(UI::Localization::Get(kOverwriteQuestion),
                                                             [self] {
                                                                 if (AccountWindow* window = self.Get())
                                                                     window->StartOverwrite();
                                                             },
                                                             {});
    if (!asked) Engine::Log::Error("[Account] The overwrite is not started: its question cannot be shown");
}

void AccountWindow::StartOverwrite() {
    Engine::Ref<AccountWindow> self(this);
    // The old window is hidden only if it still exists, but the new one is requested either way,
    // since ShowWindow is static and does not need this object.
    RunWaiting(WaitForProfileOverwrite(), [self] {
        if (AccountWindow* window = self.Get()) window->Hide();
        ShowWindow();
    });
}

// Keeps the waiting window up by yielding once per frame until the controller reports ready. If it
// is ready straight after the call, no frame is spent; without a controller the routine ends at
// once.
Engine::Routine AccountWindow::WaitForProfileOverwrite() {
    Data::ProfileController* profiles = Data::UserData::profileController();
    if (!profiles) co_return;
    profiles->OverwriteNativeToGoogle();
    while (!profiles->IsReady()) co_await Engine::NextFrame{};
}

// Leaving without a choice goes on with the current profile. The window hides even when there is
// no controller, so the player is not stuck in it.
void AccountWindow::OnButtonBackClick() {
    if (Data::ProfileController* profiles = Data::UserData::profileController())
        profiles->EnterWithCurrentProfile();
    Hide();
}

}  // namespace Quornix::Menu
