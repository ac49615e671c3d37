/*
 * Assembles the menu tutorials from the steps and keeps one instance of each for the application.
 * The public accessors go through Lazy, which calls the matching Create function on first use and
 * returns the stored object from then on. A tutorial is itself usable as a step, which is how the
 * chest tutorial becomes the closing part of the battle tutorial. The constructor takes the save
 * point, the end step, the variant, a key and the ordered step list.
 */
#include "menu/tutorial/ZarnMetaTutor.h"

#include <string>

#include "data/UserData.h"
#include "data/inventory/CharacterTickets.h"
#include "data/inventory/WeaponsController.h"
#include "menu/tutorial/TutorialSteps.h"
#include "platform/engine/core/Application.h"
#include "platform/ui/Localization.h"

namespace Quornix::Education::ZarnMetaTutorial {

using namespace Steps;
using Tutorial::StepPtr;
using Tutorial::TutorialVariants;

namespace {
// Has to equal the constant in TutorialStarter.cpp, or the chest tutorial would wait for a
// different scene than the one that triggers the menu tutorials.
constexpr int kMainMenuScene = 2;

struct Tutorials {
    // Has two users: ChestTutorial() and the battle tutorial, which holds the same object as its
    // last step.
    std::shared_ptr<MetaTutorial> CHEST_TUTORIAL;
    std::shared_ptr<MetaTutorial> GO_BATTLE_AND_CHEST_TUTORIAL;
    std::shared_ptr<MetaTutorial> SECOND_HERO_TUTORIAL;
    std::shared_ptr<MetaTutorial> SECOND_WEAPON_TUTORIAL;
    std::shared_ptr<MetaTutorial> HERO_UPGRADE_TUTOR;
};

Tutorials& Held() {
    return Engine::AppStatic<Tutorials>::Get();
}

// Takes the field by reference so that the new tutorial is stored where later calls find it.
// Creation happens once, so texts looked up then stay as they were even if the localization
// changes later.
MetaTutorial& Lazy(std::shared_ptr<MetaTutorial>& field, std::shared_ptr<MetaTutorial> (*create)()) {
    if (!field) field = create();
    return *field;
}

// The guide's texts, looked up when the tutorial is built.
StepPtr Speech(std::initializer_list<const char*> keys) {
    std::vector<std::string> texts;
    for (const char* key : keys) texts.push_back(UI::Localization::Get(key));
    return std::make_shared<SpeakerWindowStep>(std::move(texts));
}
}  // namespace

MetaTutorial& ZarnMetaTutor::ChestTutorial() {
    return Lazy(Held().CHEST_TUTORIAL, &CreateChestTutor);
}
MetaTutorial& ZarnMetaTutor::GoBattleAndChestTutorial() {
    return Lazy(Held().GO_BATTLE_AND_CHEST_TUTORIAL, &CreateGoBattleTutor);
}
MetaTutorial& ZarnMetaTutor::SecondHeroTutorial() {
    return Lazy(Held().SECOND_HERO_TUTORIAL, &CreateOpenSecondHeroTutor);
}
MetaTutorial& ZarnMetaTutor::SecondWeaponTutorial() {
    return Lazy(Held().SECOND_WEAPON_TUTORIAL, &CreateSecondWeaponTutor);
}
MetaTutorial& ZarnMetaTutor::HeroUpgradeTutor() {
    return Lazy(Held().HERO_UPGRADE_TUTOR, &CreateHeroUpgradeTutor);
}

// Builds whatever does not exist yet, texts included. The chest tutorial is not listed separately,
// as it is contained in the first entry. The pointers own nothing; the stored shared pointers keep
// the tutorials alive.
std::vector<MetaTutorial*> ZarnMetaTutor::Tutors() {
    return {&GoBattleAndChestTutorial(), &SecondHeroTutorial(), &SecondWeaponTutorial(), &HeroUpgradeTutor()};
}

std::shared_ptr<MetaTutorial> ZarnMetaTutor::CreateChestTutor() {
    // Made apart from the list because the same object serves twice, as a step and as the save
    // point. Resumed in the menu, it ends at once; reached from a battle, it waits for the menu to
    // load.
    const StepPtr sceneLoad = std::make_shared<SceneLoadStep>(kMainMenuScene);
    const StepPtr chestTap = std::make_shared<ChestTapStep>();
    // The end step is the tap and not the last entry: the wait for the reward window still follows
    // it.
    return std::make_shared<MetaTutorial>(
        sceneLoad, chestTap, TutorialVariants::BattleAndChest, "chest tutor key",
        std::vector<StepPtr>{sceneLoad, Speech({"WarHorse_Msg004", "WarHorse_Msg005"}),
                             std::make_shared<ShakeChestStep>(), Speech({"WarHorse_Msg027"}), chestTap,
                             std::make_shared<WaitRewardWindowStep>()});
}

std::shared_ptr<MetaTutorial> ZarnMetaTutor::CreateGoBattleTutor() {
    // The chest tutorial is its last step, and so its save point and end step.
    const StepPtr chest =
        Held().CHEST_TUTORIAL ? Held().CHEST_TUTORIAL : (Held().CHEST_TUTORIAL = CreateChestTutor());
    return std::make_shared<MetaTutorial>(
        chest, chest, TutorialVariants::BattleAndChest, "go battle tutor key",
        std::vector<StepPtr>{Speech({"WarHorse_Msg002"}), std::make_shared<GoBattaleButtonPulseStep>(),
                             std::make_shared<EducationBattleStep>(), chest});
}

std::shared_ptr<MetaTutorial> ZarnMetaTutor::CreateOpenSecondHeroTutor() {
    // The save point is this speech, the second entry in the list, and not the wait for the main
    // menu before it.
    const StepPtr speech = Speech({"WarHorse_Msg022"});
    // Pairs with the depth of 6 set before the last speech: the camera is raised for the speech in
    // battle and put back to 1 after it. As the end step it has to remain behind that speech.
    const StepPtr depthBack = std::make_shared<SetUiCameraDepthStep>(1);
    return std::make_shared<MetaTutorial>(
        speech, depthBack, TutorialVariants::SecondCharacter, "second Hero Tutor Key",
        std::vector<StepPtr>{std::make_shared<OpenMainMenuWindowStep>(), speech,
                             std::make_shared<GoBattaleButtonPulseStep>(false),
                             std::make_shared<HeroDieStep>(), std::make_shared<SetUiCameraDepthStep>(6),
                             Speech({"WarHorse_Msg028", "WarHorse_Msg029"}), depthBack});
}

std::shared_ptr<MetaTutorial> ZarnMetaTutor::CreateSecondWeaponTutor() {
    // Both the save point and the end step, although a speech and the battle button still follow.
    // A changed order must keep this same object in the list.
    const StepPtr select = std::make_shared<SelectNewWeapon>();
    return std::make_shared<MetaTutorial>(
        select, select, TutorialVariants::SecondWeapon, "second weapon tutor key",
        std::vector<StepPtr>{std::make_shared<OpenMainMenuWindowStep>(), Speech({"WarHorse_Msg025"}),
                             std::make_shared<PulsateHero>([]() -> std::optional<ClassCategory> {
                                 // Evaluated when the pulse step starts. SelectNewWeapon repeats
                                 // this query, so both must keep using the same one, or the opened
                                 // slot and the highlighted card could belong to different
                                 // categories.
                                 const Data::WeaponsController* weapons = Data::UserData::weaponsController();
                                 return weapons ? weapons->GetCategoryWithJustTwoWeapons() : std::nullopt;
                             }),
                             select, Speech({"WarHorse_Msg030", "WarHorse_Msg031"}),
                             std::make_shared<GoBattaleButtonPulseStep>()});
}

std::shared_ptr<MetaTutorial> ZarnMetaTutor::CreateHeroUpgradeTutor() {
    // The first step is also the save point here, so the way to the store, with its speech and
    // slot pulse, lies after it.
    const StepPtr open = std::make_shared<OpenMainMenuWindowStep>();
    const StepPtr upgrade = std::make_shared<UpgradeHero>();
    return std::make_shared<MetaTutorial>(
        open, upgrade, TutorialVariants::CharacterUpgrade, "Hero Upgrade Tutor key",
        std::vector<StepPtr>{open, Speech({"WarHorse_Msg032"}),
                             std::make_shared<PulsateHero>([]() -> std::optional<ClassCategory> {
                                 // The same query that UpgradeHero checks before it highlights a
                                 // card. Null tickets or no upgradable hero give no category, and
                                 // the pulse step is then passed over.
                                 const Data::CharacterTickets* tickets = Data::UserData::characterTickets();
                                 return tickets ? tickets->GetFirstCategoryWithUpgradableHero()
                                                : std::nullopt;
                             }),
                             upgrade, Speech({"WarHorse_Msg033"})});
}

}  // namespace Quornix::Education::ZarnMetaTutorial
