#pragma once
#include <memory>
#include <vector>

#include "menu/tutorial/MetaTutorial.h"

namespace Quornix::Education::ZarnMetaTutorial {

using Tutorial::MetaTutorial;

// The menu tutorials of the game, each built on first use and kept for the app run.
class ZarnMetaTutor {
public:
    static MetaTutorial& GoBattleAndChestTutorial();
    static MetaTutorial& ChestTutorial();
    static MetaTutorial& SecondHeroTutorial();
    static MetaTutorial& SecondWeaponTutorial();
    static MetaTutorial& HeroUpgradeTutor();
    // The four that start by themselves, in this order: the first tutorial, second hero, second
    // weapon, hero upgrade.
    static std::vector<MetaTutorial*> Tutors();

    static std::shared_ptr<MetaTutorial> CreateChestTutor();
    static std::shared_ptr<MetaTutorial> CreateGoBattleTutor();
    static std::shared_ptr<MetaTutorial> CreateOpenSecondHeroTutor();
    static std::shared_ptr<MetaTutorial> CreateSecondWeaponTutor();
    static std::shared_ptr<MetaTutorial> CreateHeroUpgradeTutor();
};

}  // namespace Quornix::Education::ZarnMetaTutorial
