/*
 * Previews a slot's hero in 3D, lets the player try owned heroes and weapons, and writes the
 * choice to the slot on closing. ShowWindow packs the slot's class and equipped ids into settings,
 * OnShow unpacks them and fills the table, and the table's events then drive ItemSelected. The
 * selected ids are the ones to be saved, while the last-selected ids only remember the previous
 * click so that a message is not repeated. The slot itself is not changed before Hide.
 */
#include "store/herostore/HeroStoreWindow.h"

#include "backend/records/EnumNames.h"
#include "data/UserData.h"
#include "foundation/util/StaticUtilites.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WaitingWindow.h"
#include "foundation/windows/WindowManager.h"
#include "foundation/windows/WindowShowSettings.h"
#include "heroes/CharacterAnimatorController.h"
#include "heroes/HeroPreview.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/ui/Localization.h"
#include "store/PreviewCamera.h"

namespace Quornix::Store {

using Data::UserData;

HeroStoreWindow* HeroStoreWindow::ShowWindow(ClassCategory category) {
    Foundation::WindowManager* manager = Foundation::WindowManager::Instance();
    const auto* slots = UserData::slotsController();
    if (!manager || !slots) {
        Engine::Log::Error("[HeroStore] No window manager or no slots: the hero store stays closed");
        return nullptr;
    }
    // Checked before the equipped ids are read, so the settings are built only for a slot that
    // holds a character.
    if (!slots->IsHaveCharacterInSlot(category)) {
        Engine::Log::Error("[HeroStore] No slot of class " + VantrelLab::Nivorn::EnumName(category));
        return nullptr;
    }
    Foundation::WindowShowSettings settings{HeroStoreWindowShowSettings{
        category, slots->GetEquipedCharacterID(category), slots->GetEquipedWeaponID(category)}};
    return manager->ShowWindow<HeroStoreWindow>(&settings);
}

void HeroStoreWindow::Start() {
    if (Foundation::WindowManager* manager = Foundation::WindowManager::Instance())
        topWindowHandler = manager->OnSomeWindowVisible.Connect(
            [this](Foundation::BaseWindow* top) { CheckForTopWindow(top); });
}

void HeroStoreWindow::OnDestroy() {
    // These handlers capture the window, so they must be gone before it is.
    topWindowHandler.Disconnect();
    tabHandler.Disconnect();
    selectionHandler.Disconnect();
}

void HeroStoreWindow::CheckForTopWindow(Foundation::BaseWindow* topWindow) {
    RenderWhileOnTop(_cameraFor3D.Get(), this, topWindow);
}

void HeroStoreWindow::OnShow(const std::any& windowData) {
    BaseWindow::OnShow(windowData);
    showWidget = true;
    enableBankButton = true;
    // The pointer form of any_cast gives null for data of another type instead of throwing, and
    // default settings are used then.
    const auto* settings = std::any_cast<HeroStoreWindowShowSettings>(&windowData);
    const HeroStoreWindowShowSettings shown = settings ? *settings : HeroStoreWindowShowSettings{};
    _selectedCharID = _lastSelectChar = shown.characterID;
    UserData::currentAvailableCharacter() = shown.characterID;
    _selectedWeaponID = shown.weaponID;
    // No weapon has been clicked yet, so even a first click on the equipped weapon counts as new.
    _lastSelectWeapon = -1;
    _currentTab = ItemType::Char;
    if (Engine::Camera* camera = _cameraFor3D.Get()) camera->SetEnabled(true);
    category = shown.category;
    if (StoreItemTable* table = _itemsTable.Get()) {
        // Disconnected before Init and connected after it, so events raised while the table fills
        // are not taken for the player's clicks, and showing the window again does not connect
        // twice.
        tabHandler.Disconnect();
        selectionHandler.Disconnect();
        table->Init(category, shown.characterID);
        tabHandler = table->OnChangeActiveTab.Connect([this](ItemType tab) { OnChangeActiveTab(tab); });
        selectionHandler = table->OnItemSelected.Connect([this](int id) { ItemSelected(id); });
    }
    if (UI::Sprite* icon = _slotIcon.Get())
        icon->spriteName = Foundation::StaticUtilites::GetSpecIconByCategory(category);
    ShowCharacter(shown.characterID);
}

void HeroStoreWindow::OnChangeActiveTab(ItemType tab) {
    _currentTab = tab;
    // The tabs share one scroll view, so the offset of the previous list must not carry over.
    if (UI::ScrollView* scroll = _scrollView.Get()) scroll->ResetPosition();
}

// The id is a hero's or a weapon's depending on _currentTab, so that field has to follow the
// table's active tab.
void HeroStoreWindow::ItemSelected(int id) {
    const bool owned = UserData::IsHaveItem(id, _currentTab);
    if (_currentTab == ItemType::Char) {
        if (owned) {
            ShowCharacter(id);
            _selectedCharID = id;
            UserData::currentAvailableCharacter() = id;
        } else if (id != _lastSelectChar) {
            // Clicking the same unowned hero twice gives one message; clicking another one in
            // between brings it up again.
            SpeakerWindow::ShowWindow(UI::Localization::Get(NO_CHARACTER_CARD_KEY));
        }
        // Recorded for unowned heroes too, while _selectedCharID stays with the last owned one,
        // which is what Hide saves.
        _lastSelectChar = id;
        return;
    }
    const auto* weapons = UserData::weaponsController();
    // The weapon must suit the selected hero, not merely the one clicked last. Choosing another
    // hero later does not change _selectedWeaponID; Hide deals with a pair that no longer fits.
    if (owned && weapons && weapons->IsAvailableWeapon(id, _selectedCharID)) {
        SetWeaponInHand(id);
        if (Heroes::CharacterAnimatorController* animator = _animator.Get()) animator->WeaponHello(id);
        _selectedWeaponID = id;
    } else if (owned) {
        if (id == _lastSelectWeapon) return;
        if (auto* bubble = _speachBubleController.Get())
            bubble->ShowText(UI::Localization::Get(WRONG_RARE_WEAPON_KEY));
    }
    _lastSelectWeapon = id;
}

void HeroStoreWindow::ShowCharacter(int id) {
    Engine::Transform* parent = _parentForChar.Get();
    // A negative id means there is no hero to show, and the present model is left standing.
    if (!parent || id < 0) return;
    // The old model goes first, because HeroModel reads the first child. The arm and animator
    // references are then pointed at the new model.
    Heroes::HeroPreview::Clear(parent);
    const Heroes::HeroPreview preview = Heroes::HeroPreview::Place(id, *parent);
    _rightArm.Reset(preview.rightHand);
    _animator.Reset(preview.animator);
    if (preview.animator) preview.animator->CharacterSayHello(id);
}

void HeroStoreWindow::SetWeaponInHand(int id) {
    // A preview with nothing but the hand filled in is enough here, since only the weapon is
    // exchanged.
    Heroes::HeroPreview preview;
    preview.rightHand = _rightArm.Get();
    preview.PutWeapon(id);
}

Engine::GameObject* HeroStoreWindow::HeroModel() const {
    Engine::Transform* parent = _parentForChar.Get();
    return parent && parent->ChildCount() > 0 ? parent->GetChild(0)->gameObject() : nullptr;
}

Engine::GameObject* HeroStoreWindow::WeaponInHand() const {
    Engine::Transform* hand = _rightArm.Get();
    return hand && hand->ChildCount() > 0 ? hand->GetChild(0)->gameObject() : nullptr;
}

void HeroStoreWindow::Hide() {
    if (auto* bubble = _speachBubleController.Get()) bubble->Stop();
    auto* slots = UserData::slotsController();
    const auto* weapons = UserData::weaponsController();
    if (slots && weapons && _selectedCharID >= 0) {
        int weapon = _selectedWeaponID;
        // If weapon 12 was picked and the hero then changed to one who cannot use it, the first
        // weapon available to the new hero is taken instead. A hero without a guid gives 0, which
        // leads to the fallback below.
        if (!weapons->IsAvailableWeapon(weapon, _selectedCharID)) {
            const auto hero = UserData::GetItemGuid(_selectedCharID, ItemType::Char);
            weapon =
                hero ? Heroes::WeaponsStaticLib::GetFirstAvailableWeaponId(*hero, weapons->GetData()) : 0;
        }
        // Without an allowed owned weapon the slot keeps the one it has; weapon 0 names no weapon.
        if (weapon <= 0) weapon = slots->GetEquipedWeaponID(category);
        // Started on the slots controller and not on this window, so the saving does not depend on
        // the window that closes next.
        slots->StartRoutine(slots->SetCharacterAndWeaponInSlot(_selectedCharID, weapon));
    }
    BaseWindow::Hide();
}

}  // namespace Quornix::Store
