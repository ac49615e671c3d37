#pragma once

namespace Quornix::Heroes {

// The side a hero, bot or mob fights for.
enum class Team { Standalone = 0, TeamOne = 1, TeamTwo = 2, Mob = 3 };

}  // namespace Quornix::Heroes
