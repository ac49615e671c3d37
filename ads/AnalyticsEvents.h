#pragma once

namespace Quornix::Ads {

// Sends the game's named analytics events.
struct AnalyticsEvents {
    // "Player start session" with "Player level :" = the 1-based level.
    static void PlayerStartSessions(int playerLevel);
};

}  // namespace Quornix::Ads
