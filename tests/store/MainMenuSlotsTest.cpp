/*
 * Runs the main menu on the fixture's player and checks what it shows for each class slot: the
 * models under the slot anchors, the slot icons, the 3D camera and the ticket panels with their
 * level, bar and pulse. MainMenuSlotsTest launches the client before each test and reads the
 * window's own fields by slot index. The tests change slots or cards first, then load the slots or
 * bring the menu back on top, and only then compare. EquipedItemInfoTest builds on the same start
 * but feeds one panel directly from a table of cases.
 */
#include <string>

#include "data/UserData.h"
#include "menu/MainMenuWindow.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/ui/Widget.h"
#include "store/herostore/HeroStoreWindow.h"
#include "store/herostore/MainMenuCategoryTicketWidget.h"
#include "store/rewards/RewardWindow.h"
#include "tests/fixtures/client/StoreFixture.h"
#include "tests/fixtures/engine/LogLines.h"

namespace Quornix::Testing {
namespace {

using Quornix::LocalBackend::ItemKind;
using Store::EquipedItemInfo;
using Store::MainMenuCategoryTicketWidget;

// Fixture ids of assets/gamedata: the new profile's only slot is the Firearm one, Fatcop with the Uzi.
const N::Guid kFatcop = *N::Guid::Parse("01bf3801-e182-5e21-98bd-3a498f40afa3");
const N::Guid kUzi = *N::Guid::Parse("317557a1-e97e-5753-843d-fdeb5f1ba243");
// Index of a class in the menu's parallel arrays: the same number picks the anchor, the ticket
// widget and the slot icon.
constexpr std::size_t kFirearm = 0, kMelee = 1;

// The helpers look the menu window up again on each call, so they hold no pointer from an earlier
// start. Anchor and Widget use the window without a null check and need a launched client.
class MainMenuSlotsTest : public StoreFixture {
protected:
    void SetUp() override { Launch(); }

    static Foundation::WindowManager& Windows() { return *Foundation::WindowManager::Instance(); }
    static Menu::MainMenuWindow* MenuWindow() { return Windows().GetWindowByType<Menu::MainMenuWindow>(); }
    static Engine::Transform* Anchor(std::size_t index) { return MenuWindow()->_parentForChar[index].Get(); }
    static MainMenuCategoryTicketWidget* Widget(std::size_t index) {
        return MenuWindow()->_ticketWidgets[index].Get();
    }
    // Puts the menu on top again, as closing any window over it does.
    static void BackToMenu() {
        // The reward window serves as the window over the menu; it is shown and hidden again with
        // no frame run in between.
        Windows().ShowWindow<Store::RewardWindow>();
        Windows().HideWindow(std::type_index(typeid(Store::RewardWindow)));
    }
};

TEST_F(MainMenuSlotsTest, EachMenuTopLeavesOneModelPerSlotAnchorAndOnlyTheSlotsIconsShow) {
    // The first pass sees the menu as the launch left it, the next two see it after a return. A
    // model added without removing the old one would make the child count 3 on the second pass.
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        if (visit > 0) BackToMenu();
        Frame();
        // A fatal check, because the lines below read children 0 and 1 by index.
        ASSERT_EQ(Anchor(kFirearm)->ChildCount(), 2) << "the shadow and one hero";
        EXPECT_TRUE(Anchor(kFirearm)->GetChild(0)->gameObject()->ActiveSelf()) << "the shadow";
        Engine::GameObject* hero = Anchor(kFirearm)->GetChild(1)->gameObject();
        EXPECT_TRUE(hero->transform()->GetChild(0)->gameObject()->ActiveSelf()) << "the first look";
        EXPECT_FALSE(hero->transform()->GetChild(1)->gameObject()->ActiveSelf());
        // The four slots without a record keep a single child under their anchor, and their icons
        // stay off.
        for (std::size_t i = 1; i < 5; ++i) {
            EXPECT_EQ(Anchor(i)->ChildCount(), 1) << i;
            EXPECT_FALSE(MenuWindow()->_slotIcons[i]->gameObject()->ActiveSelf()) << i;
        }
        EXPECT_TRUE(MenuWindow()->_slotIcons[kFirearm]->gameObject()->ActiveSelf());
        EXPECT_TRUE(MenuWindow()->_cameraFor3D->Enabled());
    }
    Windows().ShowWindow<Store::RewardWindow>();
    // The camera is read with no frame in between, so it has to go off as part of showing the
    // other window.
    EXPECT_FALSE(MenuWindow()->_cameraFor3D->Enabled()) << "another window on top";
}

TEST_F(MainMenuSlotsTest, SlotRecordsOfNoClassOrWithoutAWeaponAreGuarded) {
    auto* slots = Data::UserData::slotsController();
    auto none = std::make_shared<N::Slots::SlotProfileRelation>();
    none->Category = N::ClassCategory::None;
    none->CharacterId = kFatcop;
    auto unarmed = std::make_shared<N::Slots::SlotProfileRelation>();
    unarmed->Category = N::ClassCategory::Melee;
    unarmed->CharacterId = kFatcop;
    // The two records replace the whole set, including the Firearm slot of the launch;
    // LoadAllSlots is then called directly, without a change of windows.
    slots->SetData({none, unarmed});
    MenuWindow()->LoadAllSlots();
    // The record of class None ends in a log line instead of a model.
    EXPECT_GT(LogCount(client->app, "has no place in the menu"), 0);
    ASSERT_EQ(Anchor(kMelee)->ChildCount(), 2) << "the hero stands in its slot";
    EXPECT_TRUE(MenuWindow()->_slotIcons[kMelee]->gameObject()->ActiveSelf());
    // The hero loaded at launch has to go as well: the count falls from 2 to 1, so loading also
    // clears slots that have lost their record.
    EXPECT_EQ(Anchor(kFirearm)->ChildCount(), 1) << "no Firearm record any more";
    EXPECT_EQ(MenuWindow()->GetParentFromCategory(N::ClassCategory::None), nullptr);
    EXPECT_EQ(MenuWindow()->GetParentFromCategory(N::ClassCategory::Melee), Anchor(kMelee)->gameObject());
}

TEST_F(MainMenuSlotsTest, AFullBarPulsesOneSecondLaterAndAnotherWindowStopsIt) {
    // Fatcop (Simple, level 0): 2 of 2 cards; the Uzi at level 3 with 12 of the 20 cards level 4 takes.
    SetLevelAndCards(ItemKind::Weapon, kUzi, 3, 12);
    ReloadPlayerData();
    // The panels take the new numbers when the menu comes back on top, so the reload has to be
    // done before this.
    BackToMenu();
    MainMenuCategoryTicketWidget* widget = Widget(kFirearm);
    ASSERT_TRUE(widget);
    EquipedItemInfo* hero = widget->_characterTickets.Get();
    EquipedItemInfo* weapon = widget->_weaponTickets.Get();
    // Levels are stored from 0 and shown from 1: the hero's 0 reads "1" and the Uzi's 3 reads "4".
    EXPECT_EQ(hero->_level->text, "1");
    EXPECT_FLOAT_EQ(hero->_fill->fillAmount, 1);
    EXPECT_EQ(weapon->_level->text, "4");
    EXPECT_FLOAT_EQ(weapon->_fill->fillAmount, 0.6f);
    EXPECT_EQ(weapon->_rarity->color, EquipedItemInfo::SIMPLE_COLOR);
    // The two waits bracket the delay: nothing at 0.9 seconds, the pulse at 1.1.
    Seconds(0.9);
    EXPECT_FALSE(hero->IsPulsing());
    Seconds(0.2);
    EXPECT_TRUE(hero->IsPulsing());
    EXPECT_TRUE(hero->_pulsationVFXShine->gameObject()->ActiveSelf());
    EXPECT_EQ(hero->_pulsation->style, UI::TweenStyle::PingPong);
    EXPECT_FALSE(weapon->IsPulsing());
    // About 3.1 seconds have passed by now, so the weapon's bar at 0.6 is not merely late to
    // pulse.
    Seconds(2);
    EXPECT_FALSE(weapon->IsPulsing());

    Windows().ShowWindow<Store::RewardWindow>();
    EXPECT_FALSE(hero->IsPulsing());
    EXPECT_FALSE(hero->_pulsationVFXShine->gameObject()->ActiveSelf());
    // A class without a slot keeps its widget untouched and invisible.
    EXPECT_EQ(Widget(kMelee)->_characterTickets->_level->text, "");
    EXPECT_FLOAT_EQ(Widget(kMelee)->gameObject()->GetComponent<UI::Widget>()->Alpha(), 0);
}

// One row of the panel table. The level counts from 0 while the label is the text expected on
// screen, and the name becomes part of the test's name, so it has to be unique and made of
// letters, digits or underscores.
struct PanelCase {
    const char* name;
    N::RarityLevel rarity;
    int level;
    float progress;
    bool isMaxLevel;
    std::string label;
    Engine::Color color;
    bool pulses;
};

class EquipedItemInfoTest : public MainMenuSlotsTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(EquipedItemInfoTest, ShowsTheLevelTheBarAndPulsesOnlyWhenAnUpgradeIsReady) {
    const PanelCase c = GetParam();
    EquipedItemInfo* panel = Widget(kFirearm)->_weaponTickets.Get();
    // Init overwrites what the launch put into the weapon panel, so a case needs no matching item
    // in the profile.
    panel->Init(c.rarity, c.level, c.progress, c.isMaxLevel);
    EXPECT_EQ(panel->_level->text, c.label);
    EXPECT_FLOAT_EQ(panel->_fill->fillAmount, c.progress);
    EXPECT_EQ(panel->_rarity->color, c.color);
    EXPECT_EQ(panel->_pulsationVFXTriangle->startColor, c.color);
    // Just past the one-second delay, so a panel that should pulse has begun and a quiet one has
    // had its chance.
    Seconds(1.1);
    EXPECT_EQ(panel->IsPulsing(), c.pulses);
}

// A full bar alone is not enough to pulse: EpicFull and HighestLevel both have progress 1, but the
// second is at its highest level and stays still.
INSTANTIATE_TEST_SUITE_P(Panels, EquipedItemInfoTest,
                         ::testing::Values(PanelCase{"MiddleTwelveOfTwenty", N::RarityLevel::Middle, 2, 0.6f,
                                                     false, "3", EquipedItemInfo::MIDDLE_COLOR, false},
                                           PanelCase{"EpicFull", N::RarityLevel::Epic, 0, 1.0f, false, "1",
                                                     EquipedItemInfo::EPIC_COLOR, true},
                                           PanelCase{"HighestLevel", N::RarityLevel::Simple, 9, 1.0f, true,
                                                     "10", EquipedItemInfo::SIMPLE_COLOR, false},
                                           PanelCase{"Special", N::RarityLevel::Special, 0, 0.5f, false, "1",
                                                     EquipedItemInfo::kGrey, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuSlotsTest, AnItemAtItsHighestLevelShowsAFullBarWithoutPulsing) {
    // Level 9 is the highest, so the bar is full whatever the 3 cards would make of it, and the
    // label reads "10".
    SetLevelAndCards(ItemKind::Hero, kFatcop, 9, 3);
    ReloadPlayerData();
    const auto info = MainMenuCategoryTicketWidget::GetItemInfo(Data::ItemType::Char, 0);
    EXPECT_TRUE(info.isMaxLevel);
    EXPECT_FLOAT_EQ(info.ticketProgress, 1);
    BackToMenu();
    Seconds(1.5);
    EXPECT_FALSE(Widget(kFirearm)->_characterTickets->IsPulsing());
    EXPECT_EQ(Widget(kFirearm)->_characterTickets->_level->text, "10");
}

}  // namespace
}  // namespace Quornix::Testing
