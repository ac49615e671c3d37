/*
 * Plays two menu tutorials from their first speech to their stored completion, on the real main
 * menu and hero store. StartTutorial hands the tutorial to the coroutine ticker, and the tests
 * then step frames and act as the player at the points where it waits. Progress is read from what
 * the player would see, such as a speech, an outlined slot hero or a pulsing card, and at the end
 * from the preferences. The helpers have to be called in the tutorial's own order, since each one
 * expects the state the previous one left.
 */
#include <optional>
#include <string>

#include "data/UserData.h"
#include "data/inventory/WeaponsController.h"
#include "effects/visuals/OutlinePulsator.h"
#include "foundation/widgets/TutorialElementPulsation.h"
#include "foundation/windows/ConfirmWindow.h"
#include "foundation/windows/SpeakerWindow.h"
#include "menu/MainMenuWindow.h"
#include "menu/tutorial/MetaTutorial.h"
#include "menu/tutorial/ZarnMetaTutor.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "store/chests/MainMenuWindowChests.h"
#include "store/herostore/HeroStoreWindow.h"
#include "tests/fixtures/client/StoreFixture.h"

namespace Quornix::Testing {
namespace {

using Education::ZarnMetaTutorial::ZarnMetaTutor;
using Store::HeroStoreWindow;
using Store::HeroStoreWindowItem;
using UIScripts::TutorialElementPulsation;

const N::Guid kDoubleBarrel = *N::Guid::Parse("23d1fb87-b51f-5985-bee3-ed86472a2577");

// The menu tutorials that lead through the hero store, on the real main menu and store. The new profile
// has Fatcop with 2 of 2 cards in the Firearm slot and two Firearm weapons.
class HeroStoreTutorialTest : public StoreFixture {
protected:
    void SetUp() override { Launch(); }

    static Foundation::WindowManager& Windows() { return *Foundation::WindowManager::Instance(); }
    static Menu::MainMenuWindow* MenuWindow() { return Windows().GetWindowByType<Menu::MainMenuWindow>(); }
    // Null while the store is closed, so conditions can poll it. Inside this class Store alone
    // means this function, yet Store:: still finds the namespace, because a name before :: is
    // looked up without regard to functions.
    static HeroStoreWindow* Store() {
        auto* store = Windows().GetWindowByType<HeroStoreWindow>();
        return store && store->isShown ? store : nullptr;
    }
    // A speech that is on screen but inactive counts as none, so Proceed is called only on one
    // that can take it.
    static SpeakerWindow* ShownSpeech() {
        auto* speech = Windows().GetWindowByType<SpeakerWindow>();
        return speech && speech->isShown && !speech->IsInactive() ? speech : nullptr;
    }
    // Waits for a speech to appear before tapping, since none showing yet would look the same as
    // all of them finished. It then taps once per poll until none is left. A failed assertion
    // leaves only this helper, and the calling test goes on.
    void TapThroughSpeech() {
        ASSERT_TRUE(StepUntil([] { return ShownSpeech() != nullptr; }));
        ASSERT_TRUE(StepUntil([] {
            if (SpeakerWindow* s = ShownSpeech()) s->Proceed();
            return ShownSpeech() == nullptr;
        }));
    }
    // The highlight is recognised by the pulsation component on the card. The result is null when
    // the store is closed as well as when no card pulses.
    static HeroStoreWindowItem* HighlightedCard() {
        HeroStoreWindow* store = Store();
        if (!store) return nullptr;
        for (HeroStoreWindowItem* card : store->ItemsTable()->Cards())
            if (card->gameObject()->GetComponent<TutorialElementPulsation>()) return card;
        return nullptr;
    }
    // Null both when the menu has no anchor for the class and when nothing under the anchor is
    // outlined.
    static Effects::OutlinePulsator* SlotOutline(N::ClassCategory category) {
        Engine::GameObject* anchor = MenuWindow()->GetParentFromCategory(category);
        return anchor ? anchor->GetComponentInChildren<Effects::OutlinePulsator>() : nullptr;
    }
    static void StartTutorial(Education::Tutorial::MetaTutorial& tutorial, const std::string& key) {
        // Without a stored step the tutorial starts from its beginning. The plain key, which marks
        // completion, is not touched.
        Engine::Preferences::Current().DeleteKey(key + " Step");
        Foundation::CoroutineTicker::Ensure().StartCoroutine(tutorial.StartTutor());
    }
    // The tap on a slot button while only the slot buttons are usable; the store opens on its class.
    void TapSlot(N::ClassCategory category) {
        Menu::MainMenuWindow* menu = MenuWindow();
        // The buttons are indexed from 0 and the categories used here from 1, so Firearm is button
        // 0. A category of value 0 would wrap around to a huge index.
        UI::Button* slot = menu->_slotIcons[static_cast<std::size_t>(category) - 1].Get();
        ASSERT_TRUE(slot && slot->IsEnabled());
        slot->OnClick();
        ASSERT_TRUE(StepUntil([category] { return Store() && Store()->Category() == category; }));
    }
    // While the hero is outlined only the slot buttons are usable and the chest strip is hidden.
    void ExpectOnlySlotsUsable(N::ClassCategory category) {
        // The outline is the sign that this step has begun, so the locked menu is checked only
        // after it appears.
        ASSERT_TRUE(StepUntil([category] { return SlotOutline(category) != nullptr; }));
        Menu::MainMenuWindow* menu = MenuWindow();
        EXPECT_FALSE(menu->StartBattleButton()->IsEnabled());
        EXPECT_FALSE(menu->gameSettings->IsEnabled());
        // The argument includes inactive objects in the search; without it the hidden strip would
        // not be found.
        auto* strip = menu->gameObject()->GetComponentInChildren<Store::MainMenuWindowChests>(true);
        ASSERT_TRUE(strip);
        EXPECT_FALSE(strip->gameObject()->ActiveSelf());
        Effects::OutlinePulsator* outline = SlotOutline(category);
        EXPECT_NE(outline->gameObject()->GetComponent<Engine::Renderer>(), nullptr)
            << "the outline goes onto the model's mesh";
    }
    // Checks at once without waiting, so the caller first has to wait for something that comes
    // after the menu is released, such as the highlighted card.
    void ExpectMenuGivenBack(N::ClassCategory category) {
        Menu::MainMenuWindow* menu = MenuWindow();
        EXPECT_EQ(SlotOutline(category), nullptr);
        EXPECT_TRUE(menu->StartBattleButton()->IsEnabled());
        EXPECT_TRUE(menu->gameSettings->IsEnabled());
        auto* strip = menu->gameObject()->GetComponentInChildren<Store::MainMenuWindowChests>(true);
        EXPECT_TRUE(strip->gameObject()->ActiveSelf());
    }
};

TEST_F(HeroStoreTutorialTest, TheUpgradeTutorialOutlinesTheSlotHeroAndHighlightsItsCardUntilTheUpgrade) {
    StartTutorial(ZarnMetaTutor::HeroUpgradeTutor(), "Hero Upgrade Tutor key");
    TapThroughSpeech();
    ExpectOnlySlotsUsable(N::ClassCategory::Firearm);
    // Time passes without a tap, to show that the step does not end by itself.
    Seconds(0.2);
    EXPECT_NE(SlotOutline(N::ClassCategory::Firearm), nullptr) << "the step waits for the slot's store";
    TapSlot(N::ClassCategory::Firearm);
    ASSERT_TRUE(StepUntil([] { return HighlightedCard() != nullptr; }));
    ExpectMenuGivenBack(N::ClassCategory::Firearm);

    // Kept in a variable because the upgrade removes the highlight, and the card's id is still
    // needed after that.
    HeroStoreWindowItem* card = HighlightedCard();
    EXPECT_EQ(card, Store()->ItemsTable()->GetFirstUpgradable());
    EXPECT_FLOAT_EQ(card->gameObject()->GetComponent<TutorialElementPulsation>()->speed, 4);
    card->_upgradeButton->OnClick();
    ASSERT_TRUE(StepUntil([] { return Windows().GetWindowByType<Foundation::ConfirmWindow>()->isShown; }));
    Windows().GetWindowByType<Foundation::ConfirmWindow>()->YesClick();
    ASSERT_TRUE(StepUntil([] { return HighlightedCard() == nullptr; })) << "the upgrade ends the highlight";
    EXPECT_EQ(Data::UserData::GetItemLevelByID(card->ID(), Data::ItemType::Char), 1);

    // This tutorial stores its completion after the closing speech, so the speech is tapped away
    // before the flag is awaited.
    TapThroughSpeech();
    auto& prefs = Engine::Preferences::Current();
    ASSERT_TRUE(StepUntil([&] { return prefs.GetInt("Hero Upgrade Tutor key", 0) == 1; })) << "complete";
    // The last step stays stored after completion; the default of -1 would show that none was ever
    // written.
    EXPECT_EQ(prefs.GetInt("Hero Upgrade Tutor key Step", -1), 4);
}

TEST_F(HeroStoreTutorialTest, TheSecondWeaponTutorialHighlightsTheNewWeaponOnceTheWeaponsTabOpens) {
    const Data::WeaponsController* weapons = Data::UserData::weaponsController();
    ASSERT_TRUE(weapons);
    const std::optional<N::ClassCategory> category = weapons->GetCategoryWithJustTwoWeapons();
    // Also proves that there is a value, which the later uses of the category rely on. The class
    // qualifies because the new profile owns exactly two Firearm weapons.
    ASSERT_EQ(category, N::ClassCategory::Firearm);
    // The double-barrel gun came second, as a chest reward would have recorded it.
    Engine::Preferences::Current().SetString(Data::WeaponsController::GetLastAddedWeaponKey(*category),
                                             kDoubleBarrel.ToString());
    // Read back through the controller, so a wrong key or text format fails here and not later as
    // a missing highlight.
    const std::optional<N::Guid> newWeapon = weapons->GetLastAddedWeaponInCategory(*category);
    ASSERT_EQ(newWeapon, kDoubleBarrel);

    StartTutorial(ZarnMetaTutor::SecondWeaponTutorial(), "second weapon tutor key");
    TapThroughSpeech();
    ExpectOnlySlotsUsable(*category);
    TapSlot(*category);
    // The store opens on the heroes tab. The short wait gives a highlight that came too early the
    // time to appear.
    Seconds(0.2);
    EXPECT_EQ(HighlightedCard(), nullptr) << "nothing before the weapons tab";
    Store()->ItemsTable()->OnTabWeaponsClick();
    ASSERT_TRUE(StepUntil([] { return HighlightedCard() != nullptr; }));
    HeroStoreWindowItem* card = HighlightedCard();
    EXPECT_EQ(card->ItemId(), *newWeapon);
    EXPECT_EQ(card, Store()->ItemsTable()->GetWindowItemByWeaponID(*newWeapon));

    // The weapon is owned, so the tap selects it, and that choice is what the tutorial waits for.
    card->OnItemClick();
    ASSERT_TRUE(StepUntil([] { return HighlightedCard() == nullptr; })) << "the choice ends the highlight";
    EXPECT_EQ(Store()->ItemsTable()->SelectedItemID(), card->ID());
    ASSERT_TRUE(StepUntil([] { return ShownSpeech() != nullptr; })) << "the guide speaks after the choice";
    // Here completion is already stored while the last speech is still showing, unlike in the
    // upgrade tutorial, so no tap is needed before this check.
    EXPECT_EQ(Engine::Preferences::Current().GetInt("second weapon tutor key", 0), 1);
    EXPECT_EQ(Engine::Preferences::Current().GetInt("second weapon tutor key Step", -1), 3);
}

}  // namespace
}  // namespace Quornix::Testing
