#pragma once
#include <any>
#include <string_view>

#include "backend/records/Repository.h"
#include "data/ItemType.h"
#include "foundation/windows/BaseWindow.h"
#include "foundation/windows/SpeachBubleTweenController.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"
#include "store/herostore/StoreItemTable.h"

namespace Quornix::Heroes {
class CharacterAnimatorController;
}

namespace Quornix::Store {

// The hero store of one hero class: hero and weapon cards, the chosen hero holding the chosen weapon, and
// the slot saved with them when the window closes.
class HeroStoreWindow : public Foundation::BaseWindow {
public:
    using ItemType = Data::ItemType;
    using ClassCategory = VantrelLab::Nivorn::ClassCategory;

    static constexpr std::string_view NO_CHARACTER_CARD_KEY = "ui.herostorewindow.nocards";
    static constexpr std::string_view WRONG_RARE_WEAPON_KEY = "ui.herostorewindow.wrongrare";

    struct HeroStoreWindowShowSettings {
        ClassCategory category = ClassCategory::None;
        int characterID = -1;
        int weaponID = -1;
    };

    // Set on the template.
    Engine::Ref<UI::Sprite> _slotIcon;
    Engine::Ref<Engine::Camera> _cameraFor3D;
    Engine::Ref<Engine::Transform> _parentForChar;
    Engine::Ref<StoreItemTable> _itemsTable;
    Engine::Ref<UI::ScrollView> _scrollView;
    Engine::Ref<Foundation::SpeachBubleTweenController> _speachBubleController;

    // Opens the store on the class's slot with its equipped hero and weapon; none without a slot.
    static HeroStoreWindow* ShowWindow(ClassCategory category);

    ClassCategory Category() const { return category; }
    StoreItemTable* ItemsTable() const { return _itemsTable.Get(); }
    int SelectedCharID() const { return _selectedCharID; }
    int SelectedWeaponID() const { return _selectedWeaponID; }
    // The model in the preview, and what its hand holds; none when nothing is shown.
    Engine::GameObject* HeroModel() const;
    Engine::GameObject* WeaponInHand() const;

    void Hide() override;
    void OnShow(const std::any& windowData) override;

protected:
    void Start() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return true; }

private:
    void CheckForTopWindow(Foundation::BaseWindow* topWindow);
    void OnChangeActiveTab(ItemType tab);
    void ItemSelected(int id);
    void ShowCharacter(int id);
    void SetWeaponInHand(int id);

    ClassCategory category = ClassCategory::None;
    Engine::Ref<Heroes::CharacterAnimatorController> _animator;
    Engine::Ref<Engine::Transform> _rightArm;
    int _selectedCharID = -1, _selectedWeaponID = -1;
    int _lastSelectChar = -1, _lastSelectWeapon = -1;
    ItemType _currentTab = ItemType::Char;
    Engine::Connection topWindowHandler, tabHandler, selectionHandler;
};

}  // namespace Quornix::Store
