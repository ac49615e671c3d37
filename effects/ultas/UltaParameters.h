#pragma once
#include <memory>
#include <vector>

#include "effects/core/ITemporary.h"

namespace Quornix::Effects::Ulta {

// What one hero's ulta does at its level: read from the hero's backend record, defaults otherwise.
struct UltaParameters {
    int characterID = 0;
    float radius = 0;
    float damage = 0;
    float duration = 0;
    // Seconds between the ulta's attack ticks.
    float rateOfFire = 0.2f;
    // The hero's maximum health while the ulta works; 0 keeps it.
    float health = 0;
    int weaponID = -1;
    int weaponLevel = 0;
    float scorePerSecond = 0;
    float scoreMurder = 0;
    // The ulta's own effects on the hero, cloned at every start.
    std::vector<std::shared_ptr<Core::ITemporary>> temporary;
};

}  // namespace Quornix::Effects::Ulta
