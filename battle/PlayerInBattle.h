#pragma once
#include "heroes/PlayerInBattle.h"

namespace Quornix::Battle {
// The heroes keep the list their weapons aim at; the battle modes fill it.
using PlayerInBattle = Heroes::PlayerInBattle;
}  // namespace Quornix::Battle
