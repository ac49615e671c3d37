#pragma once
#include <memory>
#include <string>

#include "backend/records/ProfileRecords.h"
#include "foundation/windows/BaseWindow.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::UI {
class Button;
class Label;
}  // namespace Quornix::UI

namespace Quornix::Menu {

// The choice between the device profile and the game-services profile, and the move of the device
// profile into the game-services account.
class AccountWindow : public Foundation::BaseWindow {
public:
    using ProfilePtr = std::shared_ptr<VantrelLab::Nivorn::Profile>;
    enum class Mode { Select, Overwrite };

    struct AccountWindowData {
        ProfilePtr nativeProfile;
        ProfilePtr remoteProfile;
    };

    // One profile card; all texts empty for an account without a profile.
    struct ProfileCard {
        Engine::Ref<UI::Label> name;
        Engine::Ref<UI::Label> gold;
        Engine::Ref<UI::Label> gems;
        Engine::Ref<UI::Label> rank;
        bool marked = false;
    };

    ProfileCard nativeCard;
    ProfileCard remoteCard;
    Engine::Ref<UI::Button> googleButton;
    Engine::Ref<UI::Button> nativeButton;
    Engine::Ref<UI::Button> overwriteButton;
    Engine::Ref<UI::Button> backButton;

    static AccountWindow* ShowWindow();

    Mode CurrentMode() const { return mode; }
    void SelectGoogle();
    void SelectNative();
    void Overwrite();
    void Back();

    void OnShow(const std::any& windowData) override;
    void OnHide() override;

private:
    static void Fill(ProfileCard& card, const ProfilePtr& profile, bool marked);
    static Engine::Routine OverwriteAndWait();
    void Subscribe(const Engine::Ref<UI::Button>& button, int& handler, void (AccountWindow::*action)());
    void Unsubscribe(const Engine::Ref<UI::Button>& button, int& handler);

    Mode mode = Mode::Select;
    int googleHandler = 0;
    int nativeHandler = 0;
    int overwriteHandler = 0;
    int backHandler = 0;
};

}  // namespace Quornix::Menu
