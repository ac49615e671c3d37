#pragma once
#include <functional>

#include "backend/records/Repository.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Battle {

// What the battle interface reads of the running mode, its spawner and its payload. The mode fills it when
// it starts and raises the start event; an empty hook reads as "nothing": no forced spawn, no hero made,
// team 0.
struct BattleModeLink {
    using ClassCategory = VantrelLab::Nivorn::ClassCategory;

    // The mode wants a hero forced on a player who has not chosen in time (the tutorial does not).
    std::function<bool()> isNeedForceRespawn;
    // The mode's spawner makes the local player's hero of the category.
    std::function<void(ClassCategory)> createPlayer;
    // The hero now in play was made by the forced spawn.
    std::function<bool()> isForceRespawn;
    // The local player's team: 1 defends, 2 attacks.
    std::function<int()> localPlayerTeam;
    // The payload's final camera takes over from this position for the winner.
    std::function<void(const Engine::Vector3& from, int winnerTeam)> showEndGameCamera;
    // Raised by the mode when the battle starts.
    Engine::Event<> OnStartGame;

    // The running application's link (made empty on first use).
    static BattleModeLink& Current();

    bool NeedForceRespawn() const { return isNeedForceRespawn && isNeedForceRespawn(); }
    bool IsForceRespawn() const { return isForceRespawn && isForceRespawn(); }
    int LocalPlayerTeam() const { return localPlayerTeam ? localPlayerTeam() : 0; }
};

}  // namespace Quornix::Battle
