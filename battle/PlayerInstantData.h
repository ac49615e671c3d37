#pragma once
#include "heroes/PlayerInstantData.h"

namespace Quornix::Battle {
// A hero reads its identity from it; the spawners write it.
using PlayerInstantData = Heroes::PlayerInstantData;
}  // namespace Quornix::Battle
