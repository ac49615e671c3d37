/*
 * Lists the heroes or weapons of one class as cards and keeps the header, description and two
 * parameter rows in step with the selected one. Both tabs share one grid: ChangeActiveTab switches
 * _currentTab, and FillGrid then destroys the old cards and builds new ones. Each tab has its own
 * selected id, and _currentTab decides which one is read or written, so it must be set before the
 * grid is filled. A card's click comes back through ItemSelected, and a finished upgrade through
 * OnItemUpgraded.
 */
#include "store/herostore/StoreItemTable.h"

#include <algorithm>
#include <cctype>

#include "backend/records/EnumNames.h"
#include "data/CharsStaticLib.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "data/decorators/ItemId.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Transform.h"
#include "platform/ui/Localization.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;
using Data::ServerData;
using Data::UserData;
using Foundation::PlayerPrefsController;

namespace {
std::string Localized(std::string_view format, int id) {
    std::string key(format);
    // The format must contain {0}; without it, find returns npos and replace throws. With id 7, a
    // format ending in "{0}" gives a key ending in "7".
    key.replace(key.find("{0}"), 3, std::to_string(id));
    return UI::Localization::Get(key);
}
int RarityRank(N::RarityLevel rarity) {
    return static_cast<int>(rarity);
}
}  // namespace

ParametresSetter::Look ParametresSetter::LookOf(CardParams kind) {
    switch (kind) {
        case CardParams::Power:
            return {"icon_power", "Power", kOrange};
        case CardParams::Heart:
            return {"icon_heart", "Health", kRed};
        case CardParams::Aim:
            return {"aim_icon", "Power", kOrange};
        case CardParams::Distance:
            return {"icon_arrow_parameter", "Distance", kBlue};
    }
    // Reached only by a value outside the enum, which gets empty names and white in place of an
    // undefined result.
    return {"", "", Engine::Color::White()};
}

void ParametresSetter::Set(CardParams cardParams, int value) {
    const Look look = LookOf(cardParams);
    if (UI::Sprite* image = _image.Get()) {
        image->spriteName = std::string(look.sprite);
        image->color = look.color;
    }
    if (UI::Label* name = _name.Get()) name->text = UI::Localization::Get(look.nameKey);
    if (UI::Label* label = _value.Get()) label->text = std::to_string(value);
}

bool StoreItemTable::Comparer(const N::Repository::RepositoryItemModel& x,
                              const N::Repository::RepositoryItemModel& y, ItemType itemType) {
    const auto owned = [itemType](const N::Guid& id) {
        return itemType == ItemType::Char ? UserData::IsHaveCharacter(id) : UserData::IsHaveWeapon(id);
    };
    const bool xOwned = owned(x.Id);
    const bool yOwned = owned(y.Id);
    // Owned items come first, and within each group the lower rarity value leads. Equal items
    // return false both ways, as the sort requires.
    if (xOwned != yOwned) return xOwned;
    return RarityRank(x.Rarity) < RarityRank(y.Rarity);
}

void StoreItemTable::Init(ClassCategory category, int selectedCharID) {
    // Emptying both selections makes FillGrid fall back to what the new class has equipped, not to
    // ids left from the class shown before.
    _selectedCharID = -1;
    _selectedWeaponID = -1;
    _selectedCategory = category;
    OnTabCharsClick();
    SetHeaderInfoText(selectedCharID, ItemType::Char);
    // Needed even after the tab click above: when the table already stands on the hero tab,
    // ChangeActiveTab returns early and fills nothing.
    FillGrid(ItemType::Char);
    const std::string categoryName = N::EnumName(category);
    // The keys carry the class name, so each class has its own new-weapon and upgrade marks.
    // Either key is enough to show the icon.
    _newWeaponPrefs = std::string(kNewWeaponPrefix) + "_" + categoryName;
    _upgradeWeaponPrefs = std::string(kUpgradeWeaponPrefix) + "_" + categoryName;
    if (PlayerPrefsController::HasKey(_newWeaponPrefs) || PlayerPrefsController::HasKey(_upgradeWeaponPrefs))
        if (Engine::GameObject* mark = _iconAttentionNewWeapon.Get()) mark->SetActive(true);
}

void StoreItemTable::OnTabCharsClick() {
    if (auto* chars = _tabChars.Get(); chars && _tabWeapons.Get()) {
        chars->SetFront(*_tabWeapons.Get());
        _tabWeapons->SetBack(*chars);
    }
    ChangeActiveTab(ItemType::Char);
}

void StoreItemTable::OnTabWeaponsClick() {
    // Taken before ChangeActiveTab, which overwrites _currentTab and would make this false on
    // every click.
    const bool changed = _currentTab != ItemType::Weapon;
    ChangeActiveTab(ItemType::Weapon);
    if (auto* weapons = _tabWeapons.Get(); weapons && _tabChars.Get()) {
        weapons->SetFront(*_tabChars.Get());
        _tabChars->SetBack(*weapons);
    }
    Engine::GameObject* mark = _iconAttentionNewWeapon.Get();
    // Opening the weapons counts as having seen the news, so the stored keys go with the icon and
    // it does not return at the next Init.
    if (mark && mark->ActiveSelf()) {
        mark->SetActive(false);
        PlayerPrefsController::DeleteKey(_newWeaponPrefs);
        PlayerPrefsController::DeleteKey(_upgradeWeaponPrefs);
    }
    if (changed) OnWeaponTabOpened();
}

void StoreItemTable::SetCurrentTab(ItemType tab) {
    if (tab == ItemType::Char)
        OnTabCharsClick();
    else
        OnTabWeaponsClick();
}

void StoreItemTable::ChangeActiveTab(ItemType newTab) {
    if (newTab == _currentTab) return;
    _currentTab = newTab;
    // Listeners hear of the tab before FillGrid reports a selected id, since the bare number does
    // not tell a hero from a weapon.
    OnChangeActiveTab.Invoke(newTab);
    FillGrid(newTab);
    SetHeaderInfoText(SelectedItemID(), newTab);
}

void StoreItemTable::SetSelectedItemID(int id) {
    (_currentTab == ItemType::Char ? _selectedCharID : _selectedWeaponID) = id;
}

// Rebuilds the grid from nothing. It expects itemType to equal _currentTab, because the selection
// and the cards' Init go by the current tab while the item list goes by the argument.
void StoreItemTable::FillGrid(ItemType itemType) {
    UI::Grid* grid = _tableGrid.Get();
    if (!grid) {
        Engine::Log::Error("[HeroStore] The card table has no grid");
        return;
    }
    Engine::Transform* parent = grid->transform();
    // Runs backwards because detaching a card shortens the child list; going forwards would skip
    // every second one. Detaching before Destroy also keeps the old cards out of the layout made
    // by Reposition.
    for (int i = parent->ChildCount() - 1; i >= 0; --i) {
        Engine::GameObject* card = parent->GetChild(i)->gameObject();
        card->transform()->SetParent(nullptr);
        Engine::Object::Destroy(card);
    }
    // Only a tab with no selection yet takes the equipped item, so going back to a tab keeps what
    // the player had chosen there.
    if (SelectedItemID() == -1) {
        const auto* slots = UserData::slotsController();
        const int equipped = !slots                       ? -1
                             : itemType == ItemType::Char ? slots->GetEquipedCharacterID(_selectedCategory)
                                                          : slots->GetEquipedWeaponID(_selectedCategory);
        SetSelectedItemID(equipped);
    }
    auto items = ServerData::GetItemsByCategory(itemType, _selectedCategory)
                     .value_or(std::vector<std::shared_ptr<N::Repository::RepositoryItemModel>>{});
    // Has to come before the sort, whose comparison dereferences both pointers.
    std::erase(items, nullptr);
    _cardConnections.clear();
    _items.clear();
    _order.clear();
    // Stable, so items equal in ownership and rarity keep the order the server data gave them.
    std::stable_sort(items.begin(), items.end(),
                     [itemType](const auto& x, const auto& y) { return Comparer(*x, *y, itemType); });
    Engine::Resources& resources = Engine::Application::Require().GetResources();
    for (const auto& item : items) {
        const auto id = Data::ItemId::ToNumber(item->ClientScriptId);
        // Cards are found by number, so an item whose client id is not one is logged and left out,
        // while the rest still appear.
        if (!id) {
            Engine::Log::Error("[HeroStore] Item " + item->Id.ToString() + " has no whole-number client id");
            continue;
        }
        Engine::GameObject* go = resources.Instantiate(_itemTemplate, parent);
        auto* card = go ? go->GetComponent<HeroStoreWindowItem>() : nullptr;
        if (!card) {
            Engine::Log::Error("[HeroStore] The card template " + _itemTemplate + " makes no card");
            // A copy without the card component is removed, or it would stay as an empty place in
            // the grid.
            if (go) Engine::Object::Destroy(go);
            continue;
        }
        go->SetName("Card " + item->Name.value_or(""));
        _items[*id] = Engine::Ref<HeroStoreWindowItem>(card);
        _order.push_back(*id);
        card->Init(*id, _currentTab, UserData::currentAvailableCharacter());
        _cardConnections.push_back(
            card->ItemSelected.Connect([this](int selected) { ItemSelected(selected); }));
        _cardConnections.push_back(
            card->ItemUpgraded.Connect([this](int upgraded) { OnItemUpgraded(upgraded); }));
    }
    grid->Reposition();
    // Selects through the same path as a click, which marks the card, fills the texts and informs
    // listeners. With -1 no card matches and SetParams returns at once.
    ItemSelected(SelectedItemID());
}

std::vector<HeroStoreWindowItem*> StoreItemTable::Cards() const {
    std::vector<HeroStoreWindowItem*> cards;
    // _order keeps the sorted sequence of the grid. Cards that have been destroyed since are
    // passed over.
    for (const int id : _order)
        if (const auto found = _items.find(id); found != _items.end() && found->second.Get())
            cards.push_back(found->second.Get());
    return cards;
}

// Goes through the cards in grid order, so an owned item is met before one the player lacks, and a
// lower rarity before a higher one.
HeroStoreWindowItem* StoreItemTable::GetFirstUpgradable() const {
    for (HeroStoreWindowItem* card : Cards())
        if (card->CanUpgrade()) return card;
    return nullptr;
}

// Searches only the cards now in the grid, so a weapon is found only while the weapon tab is
// filled.
HeroStoreWindowItem* StoreItemTable::GetWindowItemByWeaponID(const N::Guid& id) const {
    for (HeroStoreWindowItem* card : Cards())
        if (card->ItemId() == id) return card;
    return nullptr;
}

void StoreItemTable::SetHeaderInfoText(int itemID, ItemType itemType) {
    const bool weapons = itemType == ItemType::Weapon;
    if (UI::Label* table = _tableName.Get())
        table->text = UI::Localization::Get(weapons ? TABLE_NAME_WEAPONS_KEY : TABLE_NAME_CHARACTERS_KEY);
    if (UI::Label* header = _itemHeader.Get())
        header->text = Localized(weapons ? WEAPON_HEADER_KEY : CHARACTER_HEADER_KEY, itemID);
    if (UI::Label* description = _itemDescription.Get())
        description->text = Localized(weapons ? WEAPON_DESCRIPTION_KEY : CHARACTER_DESCRIPTION_KEY, itemID);
    // Stays empty for a weapon without a temporary effect, so the label below is cleared of the
    // previous item's text.
    std::string special;
    if (weapons) {
        if (const auto effect =
                itemID >= 0 ? Heroes::WeaponsStaticLib::GetWeaponFirstTemporary(itemID) : nullptr) {
            std::string icon = effect->Icon == N::TemporaryEffectIcon::None ? std::string(INFORMATION_ICON)
                                                                            : N::EnumName(effect->Icon);
            // The effect's enum name doubles as the sprite name once in lower case. The unsigned
            // char parameter matters, as tolower is undefined for negative values.
            std::transform(icon.begin(), icon.end(), icon.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (UI::Sprite* sprite = _specialIcon.Get()) sprite->spriteName = icon;
            special = Localized(WEAPON_ABILITY_DESCRIPTION_KEY, itemID);
        }
    } else {
        if (UI::Sprite* sprite = _specialIcon.Get()) sprite->spriteName = std::string(ULTIMATE_ICON_NAME);
        special = UI::Localization::Get(ULTIMATE_KEY) + " : " + std::string(DESCRIPTION_COLOR) +
                  Localized(CHARACTER_SPECIAL_DESCRIPTION_KEY, itemID) + "[-]";
    }
    if (UI::Label* info = _specialItemInfo.Get()) info->text = special;
}

void StoreItemTable::ItemSelected(int id) {
    // The selection is stored first, so code that answers OnItemSelected already reads the new id.
    SetSelectedItemID(id);
    for (HeroStoreWindowItem* card : Cards()) card->SetItemSelected(card->ID() == id);
    SetHeaderInfoText(id, _currentTab);
    SetParams(id);
    OnItemSelected.Invoke(id);
}

void StoreItemTable::SetParams(int id) {
    ParametresSetter* first = _firstParams.Get();
    ParametresSetter* second = _secondParams.Get();
    // Without an item the two rows keep their last values.
    if (id < 0) return;
    // The same two rows serve both tabs: power and health for a hero, power and distance for a
    // weapon. A value missing from the libraries is shown as 0.
    const int level = UserData::GetItemLevelByID(id, _currentTab);
    if (_currentTab == ItemType::Char) {
        if (first)
            first->Set(CardParams::Power,
                       static_cast<int>(Data::CharsStaticLib::GetPower(id, level).value_or(0)));
        if (second)
            second->Set(CardParams::Heart,
                        static_cast<int>(Data::CharsStaticLib::GetMaxHP(id, level).value_or(0)));
    } else {
        if (first)
            first->Set(CardParams::Aim,
                       Heroes::WeaponsStaticLib::GetWeapon(id, level).FakePower().value_or(0));
        if (second)
            second->Set(CardParams::Distance, Heroes::WeaponsStaticLib::GetWeaponDistance(id).value_or(0));
    }
}

void StoreItemTable::OnItemUpgraded(int) {
    // Refreshes the cards in place. Refilling the grid here would destroy the very card that is
    // still raising ItemUpgraded.
    for (HeroStoreWindowItem* card : Cards()) card->UpdateItemInfo();
    // The selected item may be the one upgraded, so its parameters are read again at the new
    // level.
    SetParams(SelectedItemID());
}

}  // namespace Quornix::Store
