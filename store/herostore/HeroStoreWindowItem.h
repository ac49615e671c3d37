/*
 * Declares the card component that StoreItemTable creates for each item it lists. The table calls
 * Init once the card exists, listens to its two events and tells it through SetItemSelected
 * whether it is the chosen one. The card does not select itself: a click only raises ItemSelected,
 * and the mark changes when the table answers.
 */
#pragma once
#include <string>
#include <string_view>

#include "data/ItemType.h"
#include "data/StoreItemData.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UITexture.h"

namespace Quornix::Store {

// One card of the hero store: an item's picture, level and card progress, with the upgrade button once
// enough cards are held.
class HeroStoreWindowItem : public Engine::Component {
public:
    using ItemType = Data::ItemType;

    static constexpr std::string_view LEVEL_FULL_NAME_KEY = "LevelFull";
    static constexpr std::string_view WANT_UPGRADE_KEY = "ui.herostorewindow.wantupgradeitem";
    static constexpr std::string_view MAX_TICKETS_KEY = "max";
    static constexpr Engine::Color NO_FILL_COLOR = {0.38f, 0.52f, 0.7f, 1};
    static constexpr std::string_view kHeroCardFolder = "UI/Textures/Cards/Characters/";
    static constexpr std::string_view kWeaponCardFolder = "UI/Textures/Cards/Weapons/";

    // Carries the ID of the clicked item, the same number Init was given.
    Engine::Event<int> ItemSelected;
    // Carries the item's ID after a booked upgrade; a failed one raises nothing.
    Engine::Event<int> ItemUpgraded;

    // Set on the template.
    Engine::Ref<UI::Label> _buyText;
    Engine::Ref<UI::UITexture> _cardBackground;
    // Shown as opposites by SetItemSelected: one while the card is selected, the other while it is
    // not.
    Engine::Ref<UI::Sprite> _equipped, _noEquipped;
    Engine::Ref<UI::UITexture> _itemImage;
    Engine::Ref<Engine::GameObject> _levelSection;
    Engine::Ref<UI::Label> _levelValue;
    Engine::Ref<UI::Sprite> _lockIcon;
    Engine::Ref<UI::Sprite> _progressFill;
    Engine::Ref<Engine::GameObject> _progressTicketsSection;
    Engine::Ref<UI::Label> _progressValue;
    Engine::Ref<UI::Sprite> _specIcon;
    Engine::Ref<UI::Button> _upgradeButton;
    Engine::Ref<Engine::GameObject> _upgradeReadySection;

    bool IsHaveItem() const { return isHaveItem; }
    const VantrelLab::Nivorn::Guid& ItemId() const { return _itemData.guid; }
    int ID() const { return _itemData.ID; }
    // Speaks of cards and level only. A true result can still meet a lack of gold, which
    // IsGoldEnough tests separately.
    bool CanUpgrade() const { return IsTicketsEnough(); }
    bool IsSelected() const { return _isSelected; }
    bool IsAvailableWeapon() const { return _isAvailableWeapon; }
    const Data::StoreItemData& ItemData() const { return _itemData; }

    bool IsGoldEnough() const;
    bool IsTicketsEnough() const;

    // Must run before the other calls, since they work on the item, tab and texts it stores.
    // charId matters only for weapons, as the hero they have to suit.
    void Init(int itemID, ItemType currentTab, int charId);
    void OnItemClick();
    void OnButtonUpgradeClick();
    // Reads the cards, the level and the prices again (owned cards only).
    void UpdateItemInfo();
    void SetItemSelected(bool selected);

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    void ReadCosts();
    void ShowLevelAndProgress();
    void Upgrade();
    Engine::Routine UpgradeBehindWaiting();
    // True once the backend has booked the upgrade.
    Engine::Task<bool> UpgradeRoutine();
    // Takes the result of UpgradeRoutine and is the place where _upgradeRunning is released.
    void EndUpgradeWaiting(bool upgraded);

    ItemType _currentTab = ItemType::Char;
    bool _isAvailableWeapon = false;
    bool _isChar = true;
    bool _isSelected = false;
    // Read once in Init; UpdateItemInfo does not renew it.
    bool isHaveItem = false;
    bool _upgradeRunning = false;
    Data::StoreItemData _itemData;
    // Localized texts fetched by Init, so a refresh needs no new lookup.
    std::string _wantUpgradeLocalize, _levellocalize, _maxTicketLocalize;
};

}  // namespace Quornix::Store
