#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "backend/records/ProfileRecords.h"
#include "foundation/windows/BaseWindow.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Menu {

class AccountViewController;

// The choice between the device profile and the game-services profile, and the move of the device
// profile into the game-services account.
class AccountWindow : public Foundation::BaseWindow {
public:
    using ProfilePtr = std::shared_ptr<VantrelLab::Nivorn::Profile>;
    enum class AccountWindowState : std::uint8_t { CanOverwrite = 0, SelectAccount = 1 };

    struct AccountWindowShowSettings {
        ProfilePtr nativeProfile;
        ProfilePtr remoteProfile;
    };

    Engine::Ref<AccountViewController> googleAccountView;
    Engine::Ref<AccountViewController> nativeAccountView;
    Engine::Ref<Engine::GameObject> overwriteButton;
    Engine::Ref<Engine::GameObject> backgroundOverwrite;
    Engine::Ref<Engine::GameObject> backgroundSelect;

    static AccountWindow* ShowWindow();

    AccountWindowState CurrentWindowState() const { return _currentWindowState; }
    void SetCurrentWindowState(AccountWindowState state);

    void OnSelectGoogleAccountButtonClick();
    void OnSelectNativeAccountButtonClick();
    // Asks first: the move replaces the game-services profile.
    void OnOverwriteButtonClick();
    void OnButtonBackClick();

    void OnShow(const std::any& windowData) override;

private:
    // Runs an account routine behind the waiting window, then `onEnd` once, as the window closes after it.
    void RunWaiting(Engine::Routine routine, std::function<void()> onEnd = {});
    void CheckForSelectedProfile();
    void StartOverwrite();
    static Engine::Routine WaitForProfileOverwrite();
    static void Fill(AccountViewController* view, const ProfilePtr& profile);

    AccountWindowState _currentWindowState = AccountWindowState::SelectAccount;
    Engine::Connection waitEnd;
};

}  // namespace Quornix::Menu
