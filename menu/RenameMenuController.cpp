/*
 * Drives the nickname tab, from the text typed to the request sent and the profile updated. Awake
 * loads the rules and connects the events, and OnEnable resets the view each time the tab is
 * enabled. Each edit passes through CensoreCheck, which shows or hides the button, and a click
 * goes through ChangeName to the Rename routine. Local gems and profile data change only after the
 * server has accepted the name.
 */
#include "menu/RenameMenuController.h"

#include "ads/AnalyticsEvents.h"
#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WaitingWindow.h"
#include "menu/GameSettingsWindow.h"
#include "platform/engine/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "store/StoreSeams.h"

namespace Quornix::Menu {

namespace N = VantrelLab::Nivorn;

namespace {
void SetShown(const Engine::Ref<Engine::GameObject>& go, bool shown) {
    if (Engine::GameObject* o = go.Get()) o->SetActive(shown);
}
void SetButtonShown(const Engine::Ref<UI::Button>& button, bool shown) {
    if (UI::Button* b = button.Get()) b->gameObject()->SetActive(shown);
}
}  // namespace

void RenameMenuController::Awake() {
    censorList = Data::ServerData::Consts().Censure.WordsArray;
    _censor = Services::WordFilter(censorList);
    _changeNickPrice = Data::ServerData::Consts().Nickname.ChangeNickPrice;
    if (UI::InputField* input = _inputField.Get()) inputHandler = input->onChange.Connect([this] { CensoreCheck(); });
    if (UI::Button* b = _RenameButton.Get()) buttonHandler = b->onClick.Connect([this] { ChangeName(); });
}

// Both handlers capture this, so they must be cut before the component goes away.
void RenameMenuController::OnDestroy() {
    inputHandler.Disconnect();
    buttonHandler.Disconnect();
}

void RenameMenuController::OnEnable() {
    if (UI::InputField* input = _inputField.Get()) input->SetValue("");
    // These lines come after the field is emptied, so they settle the view even if that change
    // runs CensoreCheck.
    SetShown(_invalidName, false);
    SetButtonShown(_RenameButton, true);
    const Data::ProfileController* profiles = Data::UserData::profileController();
    // IsChangedName means the free change is used up; with no profile loaded the tab shows the
    // free variant.
    const bool paid = profiles && profiles->CurrentProfile() && profiles->CurrentProfile()->IsChangedName;
    SetShown(_freeRename, !paid);
    SetShown(_GemRename, paid);
    if (UI::Label* price = _gemRenameLabel.Get(); price && paid) price->text = std::to_string(_changeNickPrice);
}

// "abc" fails on length 3, while four spaces pass the length test and are stopped by the blank
// test.
bool RenameMenuController::IsAcceptable(const std::string& name) const {
    return static_cast<int>(Services::WordFilter::Length(name)) >= kMinNameLength &&
           !Services::WordFilter::IsBlank(name) && !_censor.ContainsMatch(name);
}

void RenameMenuController::CensoreCheck() {
    const UI::InputField* input = _inputField.Get();
    const bool acceptable = input && IsAcceptable(input->Value());
    SetShown(_invalidName, !acceptable);
    SetButtonShown(_RenameButton, acceptable);
}

void RenameMenuController::ChangeName() {
    const Data::ProfileController* profiles = Data::UserData::profileController();
    if (!profiles || !profiles->CurrentProfile()) return;
    // With a price of 50, 49 gems lead to the bank and 50 go ahead; a first change skips the gem
    // test.
    if (profiles->CurrentProfile()->IsChangedName && profiles->CurrentGems() < _changeNickPrice) {
        Store::StoreSeams::ShowBank(Store::CategoryType::Gems);
        SpeakerWindow::ShowWindow(Foundation::RuntimeValues::GeneralTexts().NotEnoughGems);
        return;
    }
    const UI::InputField* input = _inputField.Get();
    if (!input || input->Value().empty()) return;
    Foundation::WaitingWindow::ShowWindow(Rename(), true);
}

Engine::Routine RenameMenuController::Rename() {
    const UI::Label* shown = _nameLabel.Get();
    const UI::InputField* input = _inputField.Get();
    // The label's text wins over the field's value. The upper-case result lives in the routine's
    // frame, so the lambda's reference to it stays valid during the wait.
    const std::string newName =
        Services::WordFilter::ToUpper(shown ? shown->text : (input ? input->Value() : std::string()));
    const auto reply = co_await N::Client::SendAndWait(
        {"[Menu] ", "rename"}, [&newName] { return N::Client::ServerAPI::Nicks().ChangeNickAsync(newName); },
        kRenameWaitMs);
    // Looked up again because the profile may have changed while the routine was suspended.
    Data::ProfileController* profiles = Data::UserData::profileController();
    if (!reply.Ok() || !profiles || !profiles->CurrentProfile()) {
        if (UI::InputField* field = _inputField.Get()) field->SetValue("");
        if (UI::Button* b = _RenameButton.Get()) b->SetIsEnabled(false);
    } else {
        const auto profile = profiles->CurrentProfile();
        // Must be tested before the flag is set below, or the free first change would be charged
        // too.
        if (profile->IsChangedName) {
            Ads::AnalyticsEvents::HardProductBuy(std::string(kRenameProduct), _changeNickPrice);
            profiles->RemoveGems(_changeNickPrice);
        }
        profile->Name = newName;
        profile->IsChangedName = true;
        if (UIScripts::GameSettingsWindow* window = GameSettingsWindow.Get()) window->UpdateUserData();
    }
    // Runs after success and failure alike.
    if (UIScripts::GameSettingsWindow* window = GameSettingsWindow.Get()) window->SetDefaultTab();
}

}  // namespace Quornix::Menu
