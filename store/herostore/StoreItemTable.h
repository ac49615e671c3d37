#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/Repository.h"
#include "data/ItemType.h"
#include "foundation/widgets/WidgetDepthSetter.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "store/herostore/HeroStoreWindowItem.h"

namespace Quornix::Store {

// The kind of one parameter row of the hero store.
enum class CardParams : std::uint8_t { Power = 0, Heart = 1, Aim = 2, Distance = 3 };

// One parameter row: an icon in the kind's colour, the kind's name and the value.
class ParametresSetter : public Engine::Component {
public:
    struct Look {
        std::string_view sprite;
        std::string_view nameKey;
        Engine::Color color;
    };
    static constexpr Engine::Color kOrange = {1, 0.65f, 0.38f, 1};
    static constexpr Engine::Color kRed = {1, 0.42f, 0.38f, 1};
    static constexpr Engine::Color kBlue = {0.49f, 0.87f, 0.95f, 1};
    static Look LookOf(CardParams kind);

    Engine::Ref<UI::Sprite> _image;
    Engine::Ref<UI::Label> _name, _value;

    void Set(CardParams cardParams, int value);

protected:
    bool WantsFrameCalls() const override { return false; }
};

// The hero store's table of cards of one class, heroes or weapons, with the selected card's texts.
class StoreItemTable : public Engine::Component {
public:
    using ItemType = Data::ItemType;
    using ClassCategory = VantrelLab::Nivorn::ClassCategory;

    static constexpr std::string_view ULTIMATE_KEY = "ui.herostorewindow.ultimate";
    static constexpr std::string_view ULTIMATE_ICON_NAME = "ultimate_icon";
    static constexpr std::string_view INFORMATION_ICON = "weapon_info";
    static constexpr std::string_view DESCRIPTION_COLOR = "[8AFFF0]";
    static constexpr std::string_view TABLE_NAME_CHARACTERS_KEY = "ui.herostorewindow.hero";
    static constexpr std::string_view TABLE_NAME_WEAPONS_KEY = "ui.herostorewindow.weapons";
    static constexpr std::string_view CHARACTER_HEADER_KEY = "character_{0}_header";
    static constexpr std::string_view WEAPON_HEADER_KEY = "weapon_{0}_header";
    static constexpr std::string_view CHARACTER_DESCRIPTION_KEY = "character_{0}_description";
    static constexpr std::string_view WEAPON_DESCRIPTION_KEY = "weapon_{0}_description";
    static constexpr std::string_view CHARACTER_SPECIAL_DESCRIPTION_KEY = "character_{0}_ultimate";
    static constexpr std::string_view WEAPON_ABILITY_DESCRIPTION_KEY = "weapon_{0}_ability";
    static constexpr std::string_view kNewWeaponPrefix = "NewWepon";
    static constexpr std::string_view kUpgradeWeaponPrefix = "UpgradeWepon";

    // Set on the template.
    Engine::Ref<Foundation::WidgetDepthSetter> _backgrounds, _tabChars, _tabWeapons;
    Engine::Ref<ParametresSetter> _firstParams, _secondParams;
    Engine::Ref<Engine::GameObject> _iconAttentionNewWeapon;
    Engine::Ref<UI::Label> _itemDescription, _itemHeader, _tableName, _specialItemInfo;
    Engine::Ref<UI::Sprite> _specialIcon;
    std::string _itemTemplate;
    Engine::Ref<UI::Grid> _tableGrid;

    Engine::Event<ItemType> OnChangeActiveTab;
    Engine::Event<int> OnItemSelected;
    Engine::Event<> WeaponTabOpened;

    void Init(ClassCategory category, int selectedCharID);
    void OnTabCharsClick();
    void OnTabWeaponsClick();
    // The first card in table order that can be upgraded, or none.
    HeroStoreWindowItem* GetFirstUpgradable() const;
    HeroStoreWindowItem* GetWindowItemByWeaponID(const VantrelLab::Nivorn::Guid& id) const;
    // The cards of the current tab in table order.
    std::vector<HeroStoreWindowItem*> Cards() const;

    int SelectedItemID() const { return _currentTab == ItemType::Char ? _selectedCharID : _selectedWeaponID; }
    void SetSelectedItemID(int id);
    ItemType CurrentTab() const { return _currentTab; }
    void SetCurrentTab(ItemType tab);

    // Card order: owned cards first, then lower rarity first. Ownership is looked up in the inventory of
    // the tab's kind, so owned heroes lead the heroes tab too.
    static bool Comparer(const VantrelLab::Nivorn::Repository::RepositoryItemModel& x,
                         const VantrelLab::Nivorn::Repository::RepositoryItemModel& y, ItemType itemType);

protected:
    virtual void OnWeaponTabOpened() { WeaponTabOpened.Invoke(); }
    bool WantsFrameCalls() const override { return false; }

private:
    void ChangeActiveTab(ItemType newTab);
    void FillGrid(ItemType itemType);
    void SetHeaderInfoText(int itemID, ItemType itemType);
    void ItemSelected(int id);
    void SetParams(int id);
    void OnItemUpgraded(int id);

    // By item id, with the order the cards were made in.
    std::map<int, Engine::Ref<HeroStoreWindowItem>> _items;
    std::vector<int> _order;
    std::vector<Engine::Connection> _cardConnections;
    ItemType _currentTab = ItemType::Char;
    std::string _newWeaponPrefs, _upgradeWeaponPrefs;
    ClassCategory _selectedCategory = ClassCategory::None;
    int _selectedCharID = -1;
    int _selectedWeaponID = -1;
};

}  // namespace Quornix::Store
