/*
 * Runs once as a component and decides when a menu tutorial may begin. Awake hooks the scene-load
 * event and starts WaitInitUserData, a coroutine that waits for the profile, the purchase step,
 * the inventory controllers and the localization check, in that order, and builds the four
 * criteria last. Until then Ready() is false and start requests fall through. Afterwards main-menu
 * loads go through StartTutors, which weighs all four criteria, while inventory events go through
 * TryStartTutor with a single one. A player with a real purchase gets no tutorials: they are all
 * marked complete instead.
 */
#include "menu/tutorial/TutorialStarter.h"

#include "data/LocalizationVersionCheck.h"
#include "data/UserData.h"
#include "data/inventory/CharacterTickets.h"
#include "data/inventory/SlotsController.h"
#include "data/inventory/WeaponsController.h"
#include "foundation/start/GameStartController.h"
#include "foundation/util/SceneInstance.h"
#include "menu/TutorUiBlockHelper.h"
#include "menu/tutorial/ZarnMetaTutor.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "store/purchases/IAPStep.h"
#include "store/purchases/Purchaser.h"

namespace Quornix::Education::ZarnMetaTutorial {

namespace {
using namespace CriteriesToStartEducation;
using Tutorial::TutorialVariants;

// Compared with Scene::BuildIndex(). ZarnMetaTutor.cpp has a constant of the same name for the
// scene its chest tutorial waits for, so the two must change together.
constexpr int kMainMenuScene = 2;
constexpr double kFirstBlockSeconds = 0.5;
}  // namespace

TutorialStarter* TutorialStarter::Instance() {
    return Foundation::GetInstance<TutorialStarter>();
}

void TutorialStarter::Awake() {
    Foundation::SetInstance(this);
    Engine::Ref<TutorialStarter> self(this);
    sceneLoaded = Engine::Application::Require().Scenes().SceneLoaded().Connect(
        [self](Engine::Scene& scene, Engine::LoadSceneMode) {
            if (self && scene.BuildIndex() == kMainMenuScene) self->OnMainMenu();
        });
    StartCoroutine(WaitInitUserData());
}

void TutorialStarter::OnDestroy() {
    Foundation::ClearInstance(this);
}

Engine::Routine TutorialStarter::WaitInitUserData() {
    {
        Engine::WaitUntil wait{[] {
            const Data::ProfileController* profiles = Data::UserData::profileController();
            return profiles && profiles->IsReady();
        }};
        co_await wait;
    }
    // Runs before any criteria are built, so that the first CanStart query already meets tutorials
    // that carry the profile's completed state.
    SetCompletedTutorials();
    {
        Engine::WaitUntil wait{[] {
            const Foundation::GameStartController* runner = Foundation::GameStartController::Instance();
            return runner && runner->StepPassed<Store::IAPStep>();
        }};
        co_await wait;
    }
    // Subscribing before the purchase count is read leaves no gap: a purchase made earlier shows
    // in the count, a later one raises the event.
    if (Store::Purchaser* purchaser = Store::Purchaser::Instance()) {
        Engine::Ref<TutorialStarter> self(this);
        realPurchase = purchaser->OnRealProductBuy.Connect([self] {
            if (self) self->CompleteAllTutorial();
        });
    }
    // Leaves before the inventory events are connected and the criteria built, so Ready() stays
    // false and StartTutors returns at once for this player.
    if (IsDonateMan()) {
        CompleteAllTutorial();
        co_return;
    }
    Engine::Ref<TutorialStarter> self(this);
    {
        Engine::WaitUntil wait{[] { return Data::UserData::weaponsController() != nullptr; }};
        co_await wait;
    }
    // The handler reads the criteria pointer when the event fires, not now. It is still null
    // during the remaining waits, and TryStartTutor ignores null.
    weaponsUpdated = Data::UserData::weaponsController()->WeaponDataUpdated.Connect([self] {
        if (self) self->TryStartTutor(self->_seconWeaponTutor.get());
    });
    {
        Engine::WaitUntil wait{[] { return Data::UserData::characterTickets() != nullptr; }};
        co_await wait;
    }
    ticketsUpdated = Data::UserData::characterTickets()->TicketsUpdated.Connect([self] {
        if (self) self->TryStartTutor(self->_heroUpgradeTutor.get());
    });
    {
        Engine::WaitUntil wait{[] { return Data::UserData::slotsController() != nullptr; }};
        co_await wait;
    }
    heroAdded = Data::UserData::slotsController()->AddedNewCharacter.Connect([self] {
        if (self) self->TryStartTutor(self->_secondHeroTutor.get());
    });
    {
        Engine::WaitUntil wait{[] {
            const Foundation::GameStartController* runner = Foundation::GameStartController::Instance();
            return runner && runner->StepPassed<Data::LocalizationVersionCheck>();
        }};
        co_await wait;
    }
    // Building a tutorial looks up its texts, hence the wait for the localization check just
    // before. No suspension lies between the four assignments, so Ready(), which tests only the
    // first, also vouches for the other three that StartTutors dereferences unchecked.
    _firstTutor = std::make_unique<CriteriaToStartEducation>(ZarnMetaTutor::GoBattleAndChestTutorial());
    _heroUpgradeTutor =
        std::make_unique<HeroUpgradeCriteriaToStartEducation>(ZarnMetaTutor::HeroUpgradeTutor());
    _secondHeroTutor =
        std::make_unique<SecondHeroCriteriaToStartEducation>(ZarnMetaTutor::SecondHeroTutorial());
    _seconWeaponTutor =
        std::make_unique<SecondWeaponCriteriaToStartEducation>(ZarnMetaTutor::SecondWeaponTutorial());
}

// The table pairs a variant with a function instead of a tutorial, because calling the accessor
// builds the tutorial and its texts. Only variants the profile reports as complete are built here;
// WaitInitUserData gets the rest after the localization check.
void TutorialStarter::SetCompletedTutorials() {
    const Data::ProfileController* profiles = Data::UserData::profileController();
    if (!profiles) return;
    const std::pair<TutorialVariants, MetaTutorial* (*)()> order[] = {
        {TutorialVariants::BattleAndChest, [] { return &ZarnMetaTutor::GoBattleAndChestTutorial(); }},
        {TutorialVariants::CharacterUpgrade, [] { return &ZarnMetaTutor::HeroUpgradeTutor(); }},
        {TutorialVariants::SecondCharacter, [] { return &ZarnMetaTutor::SecondHeroTutorial(); }},
        {TutorialVariants::SecondWeapon, [] { return &ZarnMetaTutor::SecondWeaponTutorial(); }},
    };
    for (const auto& [variant, tutorial] : order)
        if (profiles->IsTutorialComplete(variant)) tutorial()->UnsafeCompleteTutor();
}

bool TutorialStarter::IsDonateMan() {
    return Data::UserData::GetRealPurchaseCount() > 0;
}

void TutorialStarter::CompleteAllTutorial() {
    for (MetaTutorial* tutorial : ZarnMetaTutor::Tutors()) tutorial->UnsafeCompleteTutor();
}

// Pointers may be null here, since this can be called before the criteria exist; those count as
// not running.
bool TutorialStarter::TutorialRunning() const {
    for (const auto* criteria :
         {_firstTutor.get(), _heroUpgradeTutor.get(), _secondHeroTutor.get(), _seconWeaponTutor.get()})
        if (criteria && criteria->IsRunning()) return true;
    return false;
}

void TutorialStarter::StartOn(CriteriaToStartEducation* criteria) {
    criteria->StartOn(*this);
}

// A request that arrives while another tutorial runs is dropped, not queued. The same criteria are
// asked again by StartTutors at a later main-menu load.
void TutorialStarter::TryStartTutor(CriteriaToStartEducation* criteria) {
    if (!criteria || TutorialRunning()) return;
    if (criteria->CanStart()) StartOn(criteria);
}

void TutorialStarter::OnMainMenu() {
    // Once a purchase is counted there is nothing left to start from the menu, so both connections
    // are given up for the rest of the run.
    if (IsDonateMan()) {
        sceneLoaded.Disconnect();
        realPurchase.Disconnect();
        return;
    }
    StartTutors();
}

// Holds the interface block for half a second of real time while the first tutorial gets going.
// The two calls must stay paired, or the menu would remain blocked.
Engine::Routine TutorialStarter::UiBlocker() {
    Menu::TutorUiBlockHelper::TryBlock();
    co_await Engine::WaitForSecondsRealtime{kFirstBlockSeconds};
    Menu::TutorUiBlockHelper::TryUnlock();
}

void TutorialStarter::StartTutors() {
    // One menu tutorial at a time: two at once fight over the same buttons and the interface block.
    if (!Ready() || TutorialRunning()) return;
    // The first tutorial outranks the others: while it can start, the rest are not even asked.
    if (_firstTutor->CanStart()) {
        StartCoroutine(UiBlocker());
        StartOn(_firstTutor.get());
        return;
    }
    // Restarts are tried for all three before any fresh start. If the hero upgrade can restart and
    // the second hero can start, the upgrade wins although it stands last; within one loop the
    // listed order decides.
    for (CriteriaToStartEducation* criteria :
         {_secondHeroTutor.get(), _seconWeaponTutor.get(), _heroUpgradeTutor.get()})
        if (criteria->CanRestart()) return StartOn(criteria);
    for (CriteriaToStartEducation* criteria :
         {_secondHeroTutor.get(), _seconWeaponTutor.get(), _heroUpgradeTutor.get()})
        if (criteria->CanStart()) return StartOn(criteria);
}

}  // namespace Quornix::Education::ZarnMetaTutorial
