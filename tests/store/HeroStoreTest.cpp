/*
 * Drives the hero store window through the real main menu, from the tap on the Firearm slot to the
 * saved slot, and compares what the client shows with what the backend holds. Tests prepare the
 * backend first, call ReloadPlayerData when the client should know of it, and then open the store.
 * Client state is checked right after a tap, while backend state is polled with StepUntil because
 * requests finish in later frames. Where a test changes just one side, the difference shows which
 * side a result came from.
 */
#include <string>
#include <vector>

#include "data/ServerData.h"
#include "data/UserData.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/windows/ConfirmWindow.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WaitingWindow.h"
#include "menu/MainMenuWindow.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Widget.h"
#include "store/StoreSeams.h"
#include "store/herostore/HeroStoreWindow.h"
#include "store/herostore/MainMenuCategoryTicketWidget.h"
#include "tests/fixtures/client/StoreFixture.h"
#include "tests/fixtures/engine/LogLines.h"

namespace Quornix::Testing {
namespace {

using Data::ItemType;
using Quornix::LocalBackend::ItemKind;
using Store::HeroStoreWindow;
using Store::HeroStoreWindowItem;

// Fixture ids of assets/gamedata. The new profile owns Fatcop (0, Simple Firearm hero) in the Firearm slot
// with the Uzi (1005), and the double-barrel gun (1042); it holds 2 cards of each of Fatcop and the Uzi.
const N::Guid kFatcop = *N::Guid::Parse("01bf3801-e182-5e21-98bd-3a498f40afa3");
const N::Guid kIron = *N::Guid::Parse("de148c1a-ba0b-5f41-81d2-80a4b933ccc0");
const N::Guid kTerminator = *N::Guid::Parse("79660f0c-b9ab-5825-9105-178fae27a6f5");
const N::Guid kUzi = *N::Guid::Parse("317557a1-e97e-5753-843d-fdeb5f1ba243");
const N::Guid kBigGun = *N::Guid::Parse("7abe3f70-2b02-5a27-8f74-aca1fc5052bf");
const N::Guid kDoubleBarrel = *N::Guid::Parse("23d1fb87-b51f-5985-bee3-ed86472a2577");
// The client's cards and selections use these numbers, while backend rows use the GUIDs above;
// both name the same items, so a test that crosses the two sides needs the matching pair.
constexpr int kFatcopId = 0, kIronId = 4, kTerminatorId = 10;
constexpr int kUziId = 1005, kDoubleBarrelId = 1042;

class HeroStoreTest : public StoreFixture {
protected:
    void SetUp() override { Launch(); }
    // A test can install a callback that captures its local variables by reference. The seams are
    // reached through a static accessor, so the callback is cleared here before another test could
    // call into a finished stack frame.
    ~HeroStoreTest() override { Store::StoreSeams::Current().showBank = nullptr; }

    // Gives -1 for an item the profile does not own, since 0 is the real level of an owned item
    // that was never upgraded.
    int ServerLevel(ItemKind kind, const N::Guid& item) {
        for (const auto& owned : serverStore->OwnedItems(ProfileId(), kind))
            if (owned.itemId == item) return owned.levelNumber;
        return -1;
    }

    bool LogHas(std::string_view fragment) { return LogCount(client->app, fragment) > 0; }
    static Foundation::WindowManager& Windows() { return *Foundation::WindowManager::Instance(); }
    static Menu::MainMenuWindow* MenuWindow() { return Windows().GetWindowByType<Menu::MainMenuWindow>(); }
    // A failed expectation does not stop the test, so the result can be null and callers assert it
    // before use. A window that exists but is not shown fails the test and is still returned.
    HeroStoreWindow* OpenFirearm() {
        // The player's tap on the Firearm slot button.
        MenuWindow()->_slotIcons[0]->OnClick();
        auto* store = Windows().GetWindowByType<HeroStoreWindow>();
        EXPECT_TRUE(store && store->isShown);
        return store;
    }
    static std::vector<int> Order(const HeroStoreWindow& store) {
        std::vector<int> ids;
        for (const HeroStoreWindowItem* card : store.ItemsTable()->Cards()) ids.push_back(card->ID());
        return ids;
    }
    // Searches just the cards the table returns now, so a weapon card has to be looked up after
    // the weapons tab was opened. The result is null when no card has the id.
    static HeroStoreWindowItem* Card(const HeroStoreWindow& store, int id) {
        for (HeroStoreWindowItem* card : store.ItemsTable()->Cards())
            if (card->ID() == id) return card;
        return nullptr;
    }
    // A window that was never created and one that is hidden both count as not shown.
    template <class W>
    static bool Shown() {
        auto* window = Windows().GetWindowByType<W>();
        return window && window->isShown;
    }
    // Copies only the hero and weapon ids of the backend's row. Without a Firearm row the slot
    // comes back with its default values, which lets a polling condition simply try again in the
    // next frame.
    N::Slots::SlotProfileRelation ServerFirearmSlot() {
        for (const auto& row : serverStore->Slots(ProfileId()))
            if (row.category == N::ClassCategory::Firearm) {
                N::Slots::SlotProfileRelation slot;
                slot.CharacterId = row.characterId;
                slot.WeaponId = row.weaponId;
                return slot;
            }
        return {};
    }
};

TEST_F(HeroStoreTest, TheSlotButtonOpensTheStoreOnTheSlotsHeroWithThePreviewAndTheCameraOn) {
    HeroStoreWindow* store = OpenFirearm();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Category(), N::ClassCategory::Firearm);
    EXPECT_EQ(store->SelectedCharID(), kFatcopId);
    EXPECT_EQ(store->SelectedWeaponID(), kUziId);
    EXPECT_EQ(store->ItemsTable()->CurrentTab(), ItemType::Char);
    EXPECT_EQ(store->ItemsTable()->SelectedItemID(), kFatcopId);
    EXPECT_TRUE(Card(*store, kFatcopId)->IsSelected());
    ASSERT_TRUE(store->HeroModel());
    EXPECT_EQ(store->WeaponInHand(), nullptr) << "the hero comes without a weapon until one is chosen";
    EXPECT_TRUE(store->_cameraFor3D->Enabled());
    EXPECT_EQ(store->_slotIcon->spriteName, "icon_gun");
    EXPECT_EQ(store->ItemsTable()->_specialIcon->spriteName, "ultimate_icon");
}

// The limit is a width of 400: at 399 the stand is scaled to 0.8 and moved to x -0.65, at 400 it
// has full scale and x -0.85.
TEST_F(HeroStoreTest, ANarrowItemsTableShrinksAndMovesTheHeroStandInward) {
    HeroStoreWindow* store = OpenFirearm();
    ASSERT_TRUE(store);
    Engine::GameObject* table = store->ItemsTable()->gameObject();
    // The scaling applies to the table, but the move applies to the parent of the model's spawn
    // point, so the model follows without being attached anew.
    Engine::Transform* stand = store->_parentForChar->Parent();
    ASSERT_TRUE(stand);
    struct Case {
        int width;
        float scale, x;
    };
    // The narrow width after 400 checks that the layout also goes back, not just that it starts
    // out right.
    for (const Case c : {Case{399, 0.8f, -0.65f}, Case{400, 1, -0.85f}, Case{120, 0.8f, -0.65f}}) {
        table->GetComponent<UI::Widget>()->width = c.width;
        // The new width takes effect in the window's frame work, so the values are read one frame
        // later.
        Frame();
        EXPECT_EQ(table->transform()->LocalScale(), (Engine::Vector3{c.scale, c.scale, 0})) << c.width;
        EXPECT_EQ(stand->LocalPosition(), (Engine::Vector3{c.x, -0.15f, -2})) << c.width;
    }
    ASSERT_TRUE(store->HeroModel()) << "the model stays on its spawn point";
    EXPECT_EQ(store->HeroModel()->transform()->Parent()->Name(), "HeroModelSpawn");
}

// One table to open and the order expected in it. The tab also decides whether alsoOwned is
// granted as heroes or as weapons, so one case cannot mix the two.
struct OrderCase {
    const char* name;
    ItemType tab;
    std::vector<N::Guid> alsoOwned;
    std::vector<int> order;
};

class HeroStoreOrderTest : public HeroStoreTest, public ::testing::WithParamInterface<OrderCase> {};

// Owned cards first, each group by rarity (Simple, Middle, Epic), the catalogue order within a rarity.
TEST_P(HeroStoreOrderTest, OwnedFirstThenByRarity) {
    const OrderCase c = GetParam();
    // Ownership is granted at the backend and then loaded into the client before the store opens,
    // so the cards are sorted with the added items already owned.
    for (const N::Guid& item : c.alsoOwned)
        ASSERT_TRUE(
            serverStore->Own(ProfileId(), c.tab == ItemType::Char ? ItemKind::Hero : ItemKind::Weapon, item));
    ReloadPlayerData();
    HeroStoreWindow* store = OpenFirearm();
    ASSERT_TRUE(store);
    // The store opens on the heroes tab, so only the weapon case needs a click.
    if (c.tab == ItemType::Weapon) store->ItemsTable()->OnTabWeaponsClick();
    EXPECT_EQ(Order(*store), c.order);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, HeroStoreOrderTest,
    ::testing::Values(
        OrderCase{"HeroesByRarity", ItemType::Char, {}, {kFatcopId, kIronId, kTerminatorId}},
        // An owned Epic hero comes before an unowned Middle one.
        OrderCase{"OwnedHeroesFirst", ItemType::Char, {kTerminator}, {kFatcopId, kTerminatorId, kIronId}},
        OrderCase{"WeaponsOwnedFirst",
                  ItemType::Weapon,
                  {kBigGun},
                  {kUziId, kDoubleBarrelId, 1020, 1017, 1018, 1019, 1022, 1021, 1043, 1149}}),
    [](const auto& info) { return std::string(info.param.name); });

// The level is the stored one, which counts from 0, so level 2 appears on the card as 3. The fill
// is the share of the needed cards, 7 of 10 giving 0.7. The progress text stays empty for the
// highest level, where the localized word is compared instead.
struct ProgressCase {
    const char* name;
    int level;
    int cards;
    std::string progress;
    float fill;
    bool ready;
    bool maxLevel;
};

class HeroStoreProgressTest : public HeroStoreTest, public ::testing::WithParamInterface<ProgressCase> {};

// Fatcop (Simple): level 3 takes 10 cards and 50 gold.
TEST_P(HeroStoreProgressTest, TheCardShowsItsCardsTowardTheNextLevel) {
    const ProgressCase c = GetParam();
    // This changes the backend alone; the reload after it brings the numbers to the client.
    SetLevelAndCards(ItemKind::Hero, kFatcop, c.level, c.cards);
    ReloadPlayerData();
    HeroStoreWindow* store = OpenFirearm();
    ASSERT_TRUE(store);
    HeroStoreWindowItem* card = Card(*store, kFatcopId);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->_levelValue->text,
              UI::Localization::Get("LevelFull") + " " + std::to_string(c.level + 1));
    // The highest level shows the localized "max" instead of a count.
    EXPECT_EQ(card->_progressValue->text, c.maxLevel ? UI::Localization::Get("max") : c.progress);
    EXPECT_FLOAT_EQ(card->_progressFill->fillAmount, c.fill);
    EXPECT_EQ(card->_progressFill->color, HeroStoreWindowItem::NO_FILL_COLOR);
    EXPECT_EQ(card->CanUpgrade(), c.ready);
    EXPECT_EQ(card->_upgradeReadySection->ActiveSelf(), c.ready);
    EXPECT_EQ(card->_upgradeButton->gameObject()->ActiveSelf(), c.ready);
    EXPECT_EQ(card->ItemData().maxLevel, c.maxLevel);
    // The price is compared only when an upgrade is possible, because the button that carries it
    // is hidden otherwise.
    if (c.ready) {
        EXPECT_EQ(card->_buyText->text, "50");
    }
    // Fatcop is the only owned hero here, so the table's first upgradable card is either his or
    // none.
    EXPECT_EQ(store->ItemsTable()->GetFirstUpgradable(), c.ready ? card : nullptr);
    // The unowned heroes show the lock and neither level nor progress.
    HeroStoreWindowItem* iron = Card(*store, kIronId);
    EXPECT_TRUE(iron->_lockIcon->gameObject()->ActiveSelf());
    EXPECT_FALSE(iron->_levelSection->ActiveSelf());
    EXPECT_FALSE(iron->_progressTicketsSection->ActiveSelf());
}

// The cases stand just below the need, exactly at it, and at the highest level, where 500 cards
// fill the bar but still allow no upgrade.
INSTANTIATE_TEST_SUITE_P(Cards, HeroStoreProgressTest,
                         ::testing::Values(ProgressCase{"SevenOfTen", 2, 7, "7/10", 0.7f, false, false},
                                           ProgressCase{"TenOfTen", 2, 10, "10/10", 1.0f, true, false},
                                           ProgressCase{"HighestLevel", 9, 500, "", 1.0f, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroStoreTest, AConfirmedUpgradeGoesThroughTheBackendAndTakesItsCounts) {
    // The backend's gold differs from the client's copy: the result shows the backend's.
    EditServerProfile([](N::Profile& p) { p.SoftCurrencyCount = 300; });
    // Set after the backend's 300 and without a reload, so the two sides disagree on purpose. The
    // upgrade costs 5: a client that subtracted from its own copy would show 495, while the
    // backend's answer gives 295.
    Data::UserData::profileController()->CurrentProfile()->SoftCurrencyCount = 500;
    HeroStoreWindow* store = OpenFirearm();
    ASSERT_TRUE(store);
    HeroStoreWindowItem* card = Card(*store, kFatcopId);
    ASSERT_TRUE(card && card->CanUpgrade()) << "2 of 2 cards";
    int upgraded = 0;
    // Adds 1 only for Fatcop's id, so an event for another hero would leave the wait below
    // unfinished.
    auto watch = card->ItemUpgraded.Connect([&](int id) { upgraded += id == kFatcopId; });

    card->_upgradeButton->OnClick();
    ASSERT_TRUE(Shown<Foundation::ConfirmWindow>());
    EXPECT_EQ(ServerLevel(ItemKind::Hero, kFatcop), 0) << "nothing before the yes";
    Windows().GetWindowByType<Foundation::ConfirmWindow>()->YesClick();
    // Waits for both the event and the end of the waiting window, so the checks below see the
    // finished answer and not a state in between.
    ASSERT_TRUE(StepUntil([&] { return upgraded == 1 && !Shown<Foundation::WaitingWindow>(); }));

    EXPECT_EQ(ServerLevel(ItemKind::Hero, kFatcop), 1);
    EXPECT_EQ(Data::UserData::GetItemLevelByID(kFatcopId, ItemType::Char), 1);
    // The 2 cards the upgrade needed are used up, which is why the card then starts at 0.
    EXPECT_EQ(Data::UserData::GetCurrentTicketsCount(kFatcopId, ItemType::Char), 0);
    EXPECT_EQ(Data::UserData::CurrentGold(), 295);
    EXPECT_EQ(ServerProfile().SoftCurrencyCount, 295);
    // Level 2 takes 4 cards: the card shows the new need.
    EXPECT_EQ(card->_progressValue->text, "0/4");
    EXPECT_FALSE(card->CanUpgrade());
}

TEST_F(HeroStoreTest, ARefusedUpgradeChangesNothingAndNoSaysNoRequest) {
    HeroStoreWindow* store = OpenFirearm();
    ASSERT_TRUE(store);
    HeroStoreWindowItem* card = Card(*store, kFatcopId);
    ASSERT_TRUE(card);
    card->_upgradeButton->OnClick();
    Windows().GetWindowByType<Foundation::ConfirmWindow>()->NoClick();
    // Gives a request sent by mistake the time to reach the backend before its level is checked.
    Seconds(0.5);
    EXPECT_EQ(ServerLevel(ItemKind::Hero, kFatcop), 0);

    // The backend took the cards meanwhile: it refuses, and the client keeps what it had.
    SetLevelAndCards(ItemKind::Hero, kFatcop, 0, 0);
    card->_upgradeButton->OnClick();
    Windows().GetWindowByType<Foundation::ConfirmWindow>()->YesClick();
    ASSERT_TRUE(StepUntil([&] { return !Shown<Foundation::WaitingWindow>(); }));
    // A little more time after the waiting window is gone, so that a late change to the client
    // would show in the checks.
    Seconds(0.2);
    EXPECT_EQ(Data::UserData::GetItemLevelByID(kFatcopId, ItemType::Char), 0);
    // Still 2 although the backend now holds 0: a refusal does not bring the backend's counts
    // over.
    EXPECT_EQ(Data::UserData::GetCurrentTicketsCount(kFatcopId, ItemType::Char), 2);
    EXPECT_EQ(Data::UserData::CurrentGold(), 500);
    EXPECT_EQ(card->_progressValue->text, "2/2");
}

TEST_F(HeroStoreTest, TooLittleGoldOpensTheBankOnGoldInsteadOfTheConfirmation) {
    std::vector<std::optional<Store::CategoryType>> banks;
    // Records each call with its category, so the comparison below proves a single call, made for
    // gold.
    Store::StoreSeams::Current().showBank = [&](std::optional<Store::CategoryType> pad) {
        banks.push_back(pad);
    };
    // One less than the price of 5. Only the client's copy is lowered, so it is the client that
    // stops the upgrade, before any question is asked.
    Data::UserData::profileController()->CurrentProfile()->SoftCurrencyCount = 4;
    HeroStoreWindow* store = OpenFirearm();
    ASSERT_TRUE(store);
    Card(*store, kFatcopId)->_upgradeButton->OnClick();
    EXPECT_EQ(banks, (std::vector<std::optional<Store::CategoryType>>{Store::CategoryType::Gold}));
    EXPECT_FALSE(Shown<Foundation::ConfirmWindow>());
    EXPECT_TRUE(Shown<SpeakerWindow>());
}

TEST_F(HeroStoreTest, ClosingSavesTheChosenHeroAndWeaponInTheSlot) {
    ASSERT_TRUE(serverStore->Own(ProfileId(), ItemKind::Hero, kIron));
    ReloadPlayerData();
    HeroStoreWindow* store = OpenFirearm();
    ASSERT_TRUE(store);
    // The hero is owned, so one tap moves both the store's selection and the client's current
    // character, before anything is saved.
    Card(*store, kIronId)->OnItemClick();
    EXPECT_EQ(store->SelectedCharID(), kIronId);
    EXPECT_EQ(Data::UserData::currentAvailableCharacter(), kIronId);
    store->ItemsTable()->OnTabWeaponsClick();
    Card(*store, kDoubleBarrelId)->OnItemClick();
    EXPECT_EQ(store->SelectedWeaponID(), kDoubleBarrelId);
    // Either a model is in the hand or the log says that none exists, so the test also passes for
    // a weapon without a model.
    EXPECT_TRUE(store->WeaponInHand() || LogHas("No model of weapon")) << "the weapon goes in the hand";
    // The selection is written on closing: the local slot holds it after one frame, the backend
    // some frames later.
    store->Hide();
    Frame();
    EXPECT_FALSE(store->isShown);
    const auto* slots = Data::UserData::slotsController();
    EXPECT_EQ(slots->GetEquipedCharacterID(N::ClassCategory::Firearm), kIronId) << "the local slot at once";
    EXPECT_EQ(slots->GetEquipedWeaponID(N::ClassCategory::Firearm), kDoubleBarrelId);
    // Only the weapon is waited for. The hero is read right after it, so he must have arrived by
    // the time the weapon has.
    ASSERT_TRUE(StepUntil([&] { return ServerFirearmSlot().WeaponId == kDoubleBarrel; }));
    EXPECT_EQ(ServerFirearmSlot().CharacterId, kIron);
}

TEST_F(HeroStoreTest, ClosingWithoutAnAllowedOwnedWeaponKeepsTheSlotsWeapon) {
    ASSERT_TRUE(serverStore->Own(ProfileId(), ItemKind::Hero, kIron));
    ReloadPlayerData();
    // In the client's catalogue Iron may carry no weapon at all: neither the chosen one nor a fallback.
    for (const auto& hero : *Data::ServerData::Characters().GetData())
        if (hero && hero->Id == kIron) hero->AvailableWeapons = N::RecordList<N::Characters::CharacterWeaponRelation>{};
    // The store is opened after the catalogue was changed, so the hero's allowed weapons are
    // already empty when he is chosen and when the window closes.
    HeroStoreWindow* store = OpenFirearm();
    ASSERT_TRUE(store);
    Card(*store, kIronId)->OnItemClick();
    ASSERT_EQ(store->SelectedCharID(), kIronId);
    store->Hide();
    Frame();
    const auto* slots = Data::UserData::slotsController();
    EXPECT_EQ(slots->GetEquipedCharacterID(N::ClassCategory::Firearm), kIronId);
    EXPECT_EQ(slots->GetEquipedWeaponID(N::ClassCategory::Firearm), kUziId);
    // The hero's arrival shows that the save reached the backend. The half second after it would
    // reveal a later write that replaced the weapon.
    ASSERT_TRUE(StepUntil([&] { return ServerFirearmSlot().CharacterId == kIron; }));
    Seconds(0.5);
    EXPECT_EQ(ServerFirearmSlot().WeaponId, kUzi);
    EXPECT_FALSE(LogHas("not in the catalogue"));
}

TEST_F(HeroStoreTest, AnUnownedHeroTappedTwiceSpeaksOnceAndChangesNoSelection) {
    HeroStoreWindow* store = OpenFirearm();
    ASSERT_TRUE(store);
    Card(*store, kIronId)->OnItemClick();
    EXPECT_TRUE(Shown<SpeakerWindow>());
    // The first speech has to be hidden, or the next check could not tell it from a new one.
    Windows().HideWindow(std::type_index(typeid(SpeakerWindow)));
    Card(*store, kIronId)->OnItemClick();
    EXPECT_FALSE(Shown<SpeakerWindow>()) << "the selected card raises nothing";
    // The table's selected card and the store's selected hero can differ: the tap marks Iron's
    // card, while the hero to be saved stays Fatcop.
    EXPECT_EQ(store->SelectedCharID(), kFatcopId) << "an unowned hero is never the one saved";
    // Moves the selection away from Iron, so the next tap on him counts as a new choice and speaks
    // again.
    Card(*store, kFatcopId)->OnItemClick();
    Card(*store, kIronId)->OnItemClick();
    EXPECT_TRUE(Shown<SpeakerWindow>()) << "another hero was tapped in between";
}

TEST_F(HeroStoreTest, TheWeaponsTabClearsTheNewWeaponMarkOfTheClass) {
    // The marks are set before the store opens, because the attention icon is checked before any
    // tab is touched. The Melee mark is the control: opening the Firearm weapons must leave it in
    // place.
    Foundation::PlayerPrefsController::SetKey("NewWepon_Firearm");
    Foundation::PlayerPrefsController::SetKey("UpgradeWepon_Firearm");
    Foundation::PlayerPrefsController::SetKey("NewWepon_Melee");
    HeroStoreWindow* store = OpenFirearm();
    ASSERT_TRUE(store);
    int opened = 0;
    auto watch = store->ItemsTable()->WeaponTabOpened.Connect([&] { ++opened; });
    EXPECT_TRUE(store->ItemsTable()->_iconAttentionNewWeapon->ActiveSelf());
    store->ItemsTable()->OnTabWeaponsClick();
    // The click reports the opened tab at once, with no frame in between.
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(store->ItemsTable()->_iconAttentionNewWeapon->ActiveSelf());
    EXPECT_FALSE(Foundation::PlayerPrefsController::HasKey("NewWepon_Firearm"));
    EXPECT_FALSE(Foundation::PlayerPrefsController::HasKey("UpgradeWepon_Firearm"));
    EXPECT_TRUE(Foundation::PlayerPrefsController::HasKey("NewWepon_Melee"));
    EXPECT_EQ(store->ItemsTable()->_tableName->text, UI::Localization::Get("ui.herostorewindow.weapons"));
    EXPECT_EQ(store->ItemsTable()->SelectedItemID(), kUziId) << "the slot's weapon";
}

}  // namespace
}  // namespace Quornix::Testing
