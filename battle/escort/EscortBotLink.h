#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/core/Event.h"

namespace Quornix::Battle {

// One side of the escort battle as the bot commanders see it.
struct TeamInfo {
    int teamNumber = 0;
    int playerCount = 0;
    int averageWeaponPower = 0;
    int averageCharPower = 0;
};

// What the statistics need of a bot's record.
struct EscortBotIdentity {
    std::string nickname;
    int team = 0;
};

// The escort mode's way to the bot commanders, which live a layer above it: the composition root fills
// the hooks. An empty hook reads as "no commanders": nobody to wait for, no bot known.
struct EscortBotLink {
    // Master: makes commanders for the free places of both sides; others: reads them from the room. The
    // commanders raise OnBotTeamReady when they are known on this client.
    std::function<void(const TeamInfo& teamOne, const TeamInfo& teamTwo, int maxPlayerInTeam)> prepareTeams;
    // A player of that side left.
    std::function<void(int team)> playerInTeamDisconnected;
    // A player admitted after the commanders were made took a place of that side: a commander gives it up.
    std::function<void(int team)> playerInTeamConnected;
    // A bot's record by its id.
    std::function<std::optional<EscortBotIdentity>(std::int16_t botId)> botData;
    // The statistics key of a bot id (all lives of one commander share it); none: the id's first two
    // digits, team and commander index.
    std::function<std::int16_t(std::int16_t botId)> botKey;
    std::function<void()> roundEnd;
    // Re-raised from the commanders: true when they are known on this client.
    Engine::Event<bool> OnBotTeamReady;

    bool HasCommanders() const { return static_cast<bool>(prepareTeams); }

    // The running application's link (made empty on first use).
    static EscortBotLink& Current();
};

}  // namespace Quornix::Battle
