/*
 * Keeps the hub's hero slots, 3D camera and ticket widgets in step with the player's data and with
 * which window is on top. The slots are rebuilt from the slot records when the window is shown,
 * when user data changes and when the window comes back to the top; a rebuild hides the icons and
 * removes the old heroes before placing new ones. SlotIndex turns a class into an array index, and
 * its callers check that index against the array they use. The battle button hands over to the
 * multiplayer manager, with _joinRequested holding back a repeat.
 */
#include "menu/MainMenuWindow.h"

#include "backend/records/EnumNames.h"
#include "battle/net/MultiplayerManager.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "foundation/windows/WindowManager.h"
#include "heroes/CharacterAnimatorController.h"
#include "heroes/HeroPreview.h"
#include "menu/GameSettingsWindow.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/ui/Button.h"
#include "store/herostore/HeroStoreWindow.h"
#include "store/herostore/MainMenuCategoryTicketWidget.h"

namespace Quornix::Menu {

namespace N = VantrelLab::Nivorn;

namespace {
void SetButton(const Engine::Ref<UI::Button>& button, bool enabled) {
    if (UI::Button* b = button.Get()) b->SetIsEnabled(enabled);
}
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(shown);
}
}  // namespace

MainMenuWindow* MainMenuWindow::ShowWindow() {
    auto* manager = Foundation::WindowManager::Instance();
    return manager ? manager->ShowWindow<MainMenuWindow>() : nullptr;
}

void MainMenuWindow::Start() {
    SetShown(_testRoomButton, false);
    if (Foundation::WindowManager* manager = Foundation::WindowManager::Instance())
        topWindowHandler = manager->OnSomeWindowVisible.Connect(
            [this](Foundation::BaseWindow* top) { CheckForTopWindow(top); });
    if (UI::Button* battle = _battle_Button.Get()) battle->onClick.Add([this] { OnClick_BattleButton(); });
    if (UI::Button* settings = gameSettings.Get()) settings->onClick.Add([this] { OnClick_GameSettings(); });
}

void MainMenuWindow::OnShow(const std::any& windowData) {
    BaseWindow::OnShow(windowData);
    showWidget = true;
    showLevelPanel = true;
    enableBankButton = true;
    if (Engine::Camera* camera = _cameraFor3D.Get()) camera->SetEnabled(true);
    updateDataHandler = Data::UserData::OnUpdateData().Connect([this] { LoadAllSlots(); });
    LoadAllSlots();
    InitTicketWidgets();
}

// Both handlers capture this, so they have to be cut before the object goes.
void MainMenuWindow::OnDestroy() {
    if (Engine::Camera* camera = _cameraFor3D.Get()) camera->SetEnabled(false);
    topWindowHandler.Disconnect();
    updateDataHandler.Disconnect();
}

// A null top window casts to null and counts as covered. While covered, the camera is off and the
// tickets are hidden; on the way back the slots are read again, so a hero changed in another
// window shows up.
void MainMenuWindow::CheckForTopWindow(Foundation::BaseWindow* topWindow) {
    const bool onTop = dynamic_cast<MainMenuWindow*>(topWindow) != nullptr;
    if (Engine::Camera* camera = _cameraFor3D.Get()) camera->SetEnabled(onTop);
    if (onTop) {
        LoadAllSlots();
        InitTicketWidgets();
    } else {
        HideTicketWidget();
    }
}

// Category 1 maps to index 0 and category 3 to index 2; 0 and negative values give none. The upper
// end is left to the callers, since the icon and anchor arrays are filled separately and may
// differ in length.
std::optional<std::size_t> MainMenuWindow::SlotIndex(N::ClassCategory category) {
    const int number = static_cast<int>(category);
    if (number < 1) return std::nullopt;
    return static_cast<std::size_t>(number - 1);
}

Engine::GameObject* MainMenuWindow::GetParentFromCategory(N::ClassCategory category) const {
    const auto index = SlotIndex(category);
    if (!index || *index >= _parentForChar.size()) return nullptr;
    Engine::Transform* anchor = _parentForChar[*index].Get();
    return anchor ? anchor->gameObject() : nullptr;
}

void MainMenuWindow::SlotCLick(N::ClassCategory category) {
    if (!Store::HeroStoreWindow::ShowWindow(category))
        Engine::Log::Warning("[Menu] The hero store of class " + N::EnumName(category) + " cannot be shown");
}

// Clearing comes before the slot controller is looked up, so without one the menu is left with no
// icons and no heroes. Icons come back one by one for the classes that have a record.
void MainMenuWindow::LoadAllSlots() {
    RecheckSlots();
    const auto* slots = Data::UserData::slotsController();
    if (!slots) return;
    for (const auto& slot : slots->GetData()) {
        if (!slot) continue;
        const auto index = SlotIndex(slot->Category);
        // A slot record of no class, or of one the window has no slot for, has nowhere to go.
        if (!index || *index >= _slotIcons.size()) {
            Engine::Log::Error("[Menu] A slot of class " + N::EnumName(slot->Category) +
                               " has no place in the menu");
            continue;
        }
        if (UI::Button* icon = _slotIcons[*index].Get()) icon->gameObject()->SetActive(true);
        // The records name hero and weapon by their own ids, while placing a hero takes item ids,
        // so both are looked up first.
        const int charID = Data::ServerData::GetItemID(Data::ItemType::Char, slot->CharacterId);
        const int weaponID = Data::ServerData::GetItemID(Data::ItemType::Weapon, slot->WeaponId);
        SetCharInSlot(charID, weaponID, slot->Category);
    }
}

void MainMenuWindow::RecheckSlots() {
    for (std::size_t i = 0; i < _slotIcons.size(); ++i) {
        if (UI::Button* icon = _slotIcons[i].Get()) icon->gameObject()->SetActive(false);
        DeleteOldCharIfNeed(i);
    }
}

// The hero is child 1, so fewer than two children means there is nothing to remove; an index past
// the anchors does nothing either.
void MainMenuWindow::DeleteOldCharIfNeed(std::size_t index) {
    Engine::Transform* anchor = index < _parentForChar.size() ? _parentForChar[index].Get() : nullptr;
    if (!anchor || anchor->ChildCount() < 2) return;
    Engine::GameObject* old = anchor->GetChild(1)->gameObject();
    // Detached before the destroy, so the anchor's child count drops right away and the next hero
    // does not share the anchor with this one, whenever the destroy itself takes effect.
    old->transform()->SetParent(nullptr);
    Engine::Object::Destroy(old);
}

void MainMenuWindow::SetCharInSlot(int charID, int weaponID, N::ClassCategory category) {
    const auto index = SlotIndex(category);
    Engine::Transform* anchor =
        index && *index < _parentForChar.size() ? _parentForChar[*index].Get() : nullptr;
    if (!anchor) return;
    if (anchor->ChildCount() > CHAR_SHADOW_INDEX)
        anchor->GetChild(CHAR_SHADOW_INDEX)->gameObject()->SetActive(true);
    const Heroes::HeroPreview preview = Heroes::HeroPreview::Place(charID, *anchor);
    // Weapon 0 is the id of a slot without a weapon: the hero stands there empty-handed.
    if (weaponID <= 0) return;
    // The animator may be absent; the weapon is put in hand either way.
    if (preview.animator) preview.animator->WeaponHello(weaponID);
    preview.PutWeapon(weaponID);
}

void MainMenuWindow::InitTicketWidgets() {
    for (const auto& widget : _ticketWidgets)
        if (Store::MainMenuCategoryTicketWidget* w = widget.Get()) w->Init();
}

void MainMenuWindow::HideTicketWidget() {
    for (const auto& widget : _ticketWidgets)
        if (Store::MainMenuCategoryTicketWidget* w = widget.Get()) w->Hide();
}

// A control added here needs its counterpart in EnableAll, which undoes this list and the battle
// button of DisableAll; otherwise it would stay off once the tutorial gives the menu back.
void MainMenuWindow::DisableNotStartButton() {
    SetButton(gameSettings, false);
    SetButton(winStreakButton, false);
    SetShown(_offerwallWidget, false);
    SetShown(_offerWidget, false);
    SetActiveSlots(false);
}

void MainMenuWindow::DisableAll() {
    DisableNotStartButton();
    SetButton(_battle_Button, false);
}

void MainMenuWindow::EnableAll() {
    SetButton(gameSettings, true);
    SetShown(_offerwallWidget, true);
    SetShown(_offerWidget, true);
    SetButton(winStreakButton, true);
    SetButton(_battle_Button, true);
    SetActiveSlots(true);
}

void MainMenuWindow::SetActiveSlots(bool value) {
    for (const auto& slot : _slotIcons) SetButton(slot, value);
}

void MainMenuWindow::OnClick_BattleButton() {
    // The join leaves the scene; a failed one comes back through a fresh load of it.
    if (_joinRequested) return;
    // Listeners hear the press before the manager is looked up, so they are told even when there
    // is none.
    StartBattleButtonClicked.Invoke();
    Battle::MultiplayerManager* manager = Battle::MultiplayerManager::Instance();
    if (!manager) return;
    // Set after the manager check, so a press without a manager can be repeated, and before the
    // join, so a press arriving during that call is dropped by the test at the top.
    _joinRequested = true;
    manager->JoinToMapByMode(manager->IsEducationComplete() ? Battle::GameModeType::Escort
                                                            : Battle::GameModeType::EscortEducation);
}

void MainMenuWindow::OnClick_GameSettings() {
    if (!UIScripts::GameSettingsWindow::ShowWindow())
        Engine::Log::Warning("[Menu] The settings window cannot be shown");
}

}  // namespace Quornix::Menu
