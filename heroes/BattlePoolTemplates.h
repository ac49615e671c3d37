#pragma once
#include <vector>

#include "foundation/pools/LocalObjectPool.h"

namespace Quornix::Heroes {

// The pooled visuals of heroes and their weapons that a battle's pool knows in advance: made when the
// battle's scene is built, so that the hits of the fight take sleeping copies and make none, and given a
// time to live where nothing else hands them back (the hit effects and the blasts).
struct BattlePoolTemplates {
    static std::vector<Foundation::LocalObjectPool::Configured> List();
};

}  // namespace Quornix::Heroes
