#pragma once

namespace Quornix::Ads {

// Sends the game's named analytics events.
struct AnalyticsEvents {
    // "Player start session" with "Player level :" = the 1-based level.
    static void PlayerStartSessions(int playerLevel);
    // "Create Room" with "Master level :" = the creator's 1-based level; sent before a matchmaking room is
    // made.
    static void CreateRoom(int playerLevel);
    // "TutorialFirstBattle"; sent before the tutorial room is made.
    static void TutorialFirstBattle();
};

}  // namespace Quornix::Ads
