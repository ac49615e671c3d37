/*
 * Fills one store card from the player's data and the server tables, and runs the upgrade its
 * button starts. Init sets which item the card stands for, ReadCosts loads its counts, level and
 * prices into _itemData, and ShowLevelAndProgress turns those into widgets; UpdateItemInfo repeats
 * the last two steps as a refresh. An upgrade goes from OnButtonUpgradeClick through a confirm
 * window to Upgrade, whose coroutine awaits UpgradeRoutine behind the waiting window and finishes
 * in EndUpgradeWaiting. _upgradeRunning covers that whole run, so a card has at most one request
 * under way.
 */
#include "store/herostore/HeroStoreWindowItem.h"

#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "data/CardLibEnum.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/util/StaticUtilites.h"
#include "foundation/windows/ConfirmWindow.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WaitingWindow.h"
#include "heroes/ClassIcons.h"
#include "platform/engine/core/Log.h"
#include "platform/ui/Localization.h"
#include "store/CurrencyWidget.h"
#include "store/StoreSeams.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;
using Data::ServerData;
using Data::UserData;

namespace {
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(shown);
}
template <class W>
void SetShown(const Engine::Ref<W>& widget, bool shown) {
    if (W* w = widget.Get()) w->gameObject()->SetActive(shown);
}

// The reply's level number, or none when the reply carries no level row.
template <class Reply>
std::optional<int> LevelOf(const Reply& reply) {
    // The order of the tests matters, since each one reads through the value the one before it has
    // checked.
    if (!reply.Data() || !*reply.Data() || !(*reply.Data())->Level) return std::nullopt;
    return (*reply.Data())->Level->LevelNumber;
}
}  // namespace

bool HeroStoreWindowItem::IsGoldEnough() const {
    return UserData::CurrentGold() >= _itemData.goldToUpgrade;
}

bool HeroStoreWindowItem::IsTicketsEnough() const {
    // At the highest level ReadCosts leaves the price at 0, which even a count of 0 would meet, so
    // maxLevel has to be tested as well.
    return !_itemData.maxLevel && _itemData.currentTickets >= _itemData.ticketsToUpgrade;
}

void HeroStoreWindowItem::Init(int itemID, ItemType currentTab, int charId) {
    _wantUpgradeLocalize = UI::Localization::Get(WANT_UPGRADE_KEY);
    _levellocalize = UI::Localization::Get(LEVEL_FULL_NAME_KEY);
    _maxTicketLocalize = UI::Localization::Get(MAX_TICKETS_KEY);
    _currentTab = currentTab;
    // A fresh record drops what an earlier Init left. The ID and _currentTab must be in place
    // before ReadCosts, which looks everything up by them.
    _itemData = Data::StoreItemData{};
    _itemData.ID = itemID;
    _isChar = currentTab == ItemType::Char;

    _itemData.guid = UserData::GetItemGuid(itemID, currentTab).value_or(N::Guid{});
    isHaveItem = UserData::IsHaveItem(itemID, currentTab);
    const auto* weapons = UserData::weaponsController();
    // A hero counts as available outright. A weapon must be accepted for charId by the weapons
    // controller, and counts as unavailable when there is no controller.
    _isAvailableWeapon = _isChar || (weapons && weapons->IsAvailableWeapon(itemID, charId));
    _itemData.rarity = ServerData::GetRarityByID(currentTab, itemID);
    ReadCosts();

    const bool usable = isHaveItem && _isAvailableWeapon;
    // The scene's material greys out the cards the player cannot use.
    if (UI::UITexture* image = _itemImage.Get()) {
        // Clearing the material is one-way: nothing here puts the grey one back, so Init relies on
        // a new copy of the template, as StoreItemTable::FillGrid makes.
        if (usable) image->material = nullptr;
        image->mainTexture = std::string(_isChar ? kHeroCardFolder : kWeaponCardFolder) +
                             (_isChar ? "hero_" : "") + Data::CardLibEnum::Name(itemID);
    }
    if (UI::UITexture* background = _cardBackground.Get()) {
        if (usable) background->material = nullptr;
        background->mainTexture = Foundation::StaticUtilites::GetCardBackgroundName(_itemData.rarity);
    }
    if (UI::Sprite* classIcon = _specIcon.Get())
        classIcon->spriteName = Heroes::ClassIcons::GetSpecIconByID(itemID, currentTab);
    ShowLevelAndProgress();
}

void HeroStoreWindowItem::ReadCosts() {
    _itemData.currentTickets = UserData::GetCurrentTicketsCount(_itemData.ID, _currentTab);
    _itemData.level = UserData::GetItemLevelByID(_itemData.ID, _currentTab);
    const auto highest = ServerData::GetItemMaxLevelByID(_currentTab, _itemData.ID);
    // An item with no known highest level is treated as still upgradable and goes on to the price
    // lookup.
    _itemData.maxLevel = highest && _itemData.level == *highest;
    // Zeroed before the early return, so a card that has just reached the highest level keeps no
    // price from the level below.
    _itemData.ticketsToUpgrade = 0;
    _itemData.goldToUpgrade = 0;
    if (_itemData.maxLevel) return;
    const auto& prices = ServerData::TicketPrices();
    // Prices are looked up by the level being bought: an item stored at level 2 reads the row for
    // level 3. A missing row gives 0.
    _itemData.ticketsToUpgrade =
        prices.GetTicketsToUpgrade(_itemData.level + 1, _itemData.rarity).value_or(0);
    _itemData.goldToUpgrade = prices.GetCurrencyToUpgrade(_itemData.level + 1, _itemData.rarity).value_or(0);
}

void HeroStoreWindowItem::ShowLevelAndProgress() {
    SetShown(_lockIcon, !isHaveItem);
    SetShown(_levelSection, isHaveItem);
    // The level is shown one higher than it is stored, so a stored 0 reads as 1.
    if (UI::Label* level = _levelValue.Get())
        level->text = _levellocalize + " " + std::to_string(_itemData.level + 1);
    SetShown(_progressTicketsSection, isHaveItem);
    if (!isHaveItem) {
        SetShown(_upgradeReadySection, false);
        return;
    }
    if (UI::Sprite* fill = _progressFill.Get()) fill->color = NO_FILL_COLOR;
    // There is no next price to count toward here, so the bar is drawn full and the text for the
    // maximum replaces the count.
    if (_itemData.maxLevel) {
        SetShown(_upgradeButton, false);
        SetShown(_upgradeReadySection, false);
        if (UI::Label* progress = _progressValue.Get()) progress->text = _maxTicketLocalize;
        if (UI::Sprite* fill = _progressFill.Get()) fill->SetFillAmount(1);
        return;
    }
    if (UI::Label* progress = _progressValue.Get())
        progress->text =
            std::to_string(_itemData.currentTickets) + "/" + std::to_string(_itemData.ticketsToUpgrade);
    // The divisor is kept at 1 or more, as a missing price row would otherwise divide by zero.
    // With 3 cards of 10 the bar fills to 0.3.
    const int need = _itemData.ticketsToUpgrade > 0 ? _itemData.ticketsToUpgrade : 1;
    if (UI::Sprite* fill = _progressFill.Get())
        fill->SetFillAmount(static_cast<float>(_itemData.currentTickets) / static_cast<float>(need));
    // The ready section takes the place of the progress section: 12 cards against a price of 10
    // hide the bar and show the button. Gold plays no part here; it is checked on the click.
    const bool ready = IsTicketsEnough();
    SetShown(_progressTicketsSection, !ready);
    SetShown(_upgradeReadySection, ready);
    SetShown(_upgradeButton, ready);
    if (UI::Label* price = _buyText.Get()) price->text = std::to_string(_itemData.goldToUpgrade);
}

void HeroStoreWindowItem::UpdateItemInfo() {
    // The picture, rarity and lock stay as Init set them; only an owned card has counts and prices
    // on show to renew.
    if (!isHaveItem) return;
    ReadCosts();
    ShowLevelAndProgress();
}

void HeroStoreWindowItem::SetItemSelected(bool selected) {
    _isSelected = selected;
    SetShown(_equipped, selected);
    SetShown(_noEquipped, !selected);
}

void HeroStoreWindowItem::OnItemClick() {
    // A card that is already selected stays silent, so clicking it again does not run the table's
    // whole selection a second time.
    if (!_isSelected) ItemSelected.Invoke(_itemData.ID);
}

void HeroStoreWindowItem::OnButtonUpgradeClick() {
    if (!CanUpgrade() || _upgradeRunning) return;
    // A shortage of gold leads to the bank with a message on top, and the confirm window is not
    // opened.
    if (!IsGoldEnough()) {
        StoreSeams::ShowBank(CategoryType::Gold);
        SpeakerWindow::ShowWindow(Foundation::RuntimeValues::GeneralTexts().NotEnoughGold);
        return;
    }
    // The answer comes later, when the card may have been destroyed by a refilled grid. The Ref is
    // therefore tested before use, and a card that is gone starts nothing.
    Foundation::ConfirmWindow::ShowWindow(_wantUpgradeLocalize,
                                          [self = Engine::Ref<HeroStoreWindowItem>(this)] {
                                              if (self) self->Upgrade();
                                          },
                                          nullptr, {});
}

void HeroStoreWindowItem::Upgrade() {
    // Tested again because the flag is only set below, after the confirmation: a second confirm
    // window may have been opened before the first was accepted.
    if (_upgradeRunning) return;
    _upgradeRunning = true;
    StartCoroutine(UpgradeBehindWaiting());
}

Engine::Routine HeroStoreWindowItem::UpgradeBehindWaiting() {
    const bool upgraded = co_await Foundation::WaitingWindow::Await(UpgradeRoutine());
    EndUpgradeWaiting(upgraded);
}

Engine::Task<bool> HeroStoreWindowItem::UpgradeRoutine() {
    // The item's snapshot as the request left, so a refresh meanwhile cannot change what is booked.
    const Data::StoreItemData item = _itemData;
    const ItemType tab = _currentTab;
    std::optional<int> serverLevel;
    if (tab == ItemType::Char) {
        // The lambda may capture by reference because item lives in this coroutine's frame, which
        // lasts across the co_await.
        const auto reply = co_await N::Client::SendAndWait({"[HeroStore] ", "hero upgrade"}, [&] {
            return N::Client::ServerAPI::Tickets().UpgradeCharacterAsync(item.guid);
        });
        // Leaving here means no local data has been touched, so a failed request needs no undoing.
        if (!reply.Ok()) co_return false;
        serverLevel = LevelOf(reply);
    } else {
        const auto reply = co_await N::Client::SendAndWait({"[HeroStore] ", "weapon upgrade"}, [&] {
            return N::Client::ServerAPI::Tickets().UpgradeWeaponAsync(item.guid);
        });
        if (!reply.Ok()) co_return false;
        serverLevel = LevelOf(reply);
    }
    // The backend has booked it: the local copy follows at once, then takes the backend's own counts.
    UserData::BuyItemUpgrade(item, tab);
    // A level number in the reply overrides the level of the local booking; without one, the local
    // result stands.
    if (serverLevel) {
        if (tab == ItemType::Char) {
            if (auto* heroes = UserData::charactersController()) heroes->SetItemLevel(item.ID, *serverLevel);
        } else if (auto* weapons = UserData::weaponsController()) {
            weapons->SetItemLevel(item.ID, *serverLevel);
        }
    }
    if (tab == ItemType::Char) {
        if (auto* cards = UserData::characterTickets()) co_await cards->UpdateData();
    } else if (auto* cards = UserData::weaponTickets()) {
        co_await cards->UpdateData();
    }
    // The upgrade is already booked at this point, so a profile that does not arrive only leaves
    // the stored one in place and the result is still true.
    const auto profile = co_await N::Client::SendAndWait(
        {"[HeroStore] ", "profile"}, [] { return N::Client::ServerAPI::Profiles().GetCurrentProfile(); });
    if (profile.Data() && *profile.Data())
        if (auto* profiles = UserData::profileController()) profiles->SetCurrentProfile(*profile.Data());
    co_return true;
}

void HeroStoreWindowItem::EndUpgradeWaiting(bool upgraded) {
    // Cleared on both outcomes, so that a failed upgrade can be tried again from the same card.
    _upgradeRunning = false;
    if (!upgraded) {
        Engine::Log::Warning("[HeroStore] The upgrade of item " + std::to_string(_itemData.ID) +
                             " was not booked");
        return;
    }
    if (CurrencyWidget* bar = CurrencyWidget::Instance()) bar->UpdateCurrency();
    // Raised last, once the local data is up to date, because StoreItemTable answers by reading
    // counts, levels and prices again for its cards.
    ItemUpgraded.Invoke(_itemData.ID);
}

}  // namespace Quornix::Store
