/*
 * Decides whether a menu tutorial may start and launches it on a host component. Each derived
 * check adds a condition on the player's data to the base test, and two of them also require an
 * earlier tutorial to be completed, which puts the tutorials in order.
 */
#include "menu/tutorial/CriteriaToStartEducation.h"

#include "data/UserData.h"
#include "data/inventory/CharacterTickets.h"
#include "data/inventory/SlotsController.h"
#include "data/inventory/WeaponsController.h"
#include "menu/tutorial/ZarnMetaTutor.h"
#include "platform/engine/core/Component.h"

namespace Quornix::Education::ZarnMetaTutorial::CriteriesToStartEducation {

namespace {
constexpr int kSecondHeroSlots = 2;
}

void CriteriaToStartEducation::StartOn(Engine::Component& host) {
    // Set before the routine starts, so CanStart and CanRestart already refuse while it runs.
    _started = true;
    _process = host.StartCoroutine(_tutorial->StartTutor());
}

bool HeroUpgradeCriteriaToStartEducation::CanStart() const {
    const Data::CharacterTickets* tickets = Data::UserData::characterTickets();
    return CriteriaToStartEducation::CanStart() && tickets && tickets->GetFirstCategoryWithUpgradableHero();
}

bool SecondHeroCriteriaToStartEducation::CanStart() const {
    const Data::SlotsController* slots = Data::UserData::slotsController();
    // Exactly two opened heroes are needed; with three this check no longer passes.
    return CriteriaToStartEducation::CanStart() && slots && slots->OpenedHeroCount() == kSecondHeroSlots &&
           ZarnMetaTutor::GoBattleAndChestTutorial().IsCompleted();
}

bool SecondWeaponCriteriaToStartEducation::CanStart() const {
    const Data::WeaponsController* weapons = Data::UserData::weaponsController();
    return CriteriaToStartEducation::CanStart() && weapons && weapons->HaveJustTwoWeaponsInSomethingSlot() &&
           ZarnMetaTutor::SecondHeroTutorial().IsCompleted();
}

}  // namespace Quornix::Education::ZarnMetaTutorial::CriteriesToStartEducation
