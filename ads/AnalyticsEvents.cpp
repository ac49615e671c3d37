#include "ads/AnalyticsEvents.h"

#include <string>

#include "platform/services/Analytics.h"

namespace Quornix::Ads {

void AnalyticsEvents::PlayerStartSessions(int playerLevel) {
    Services::Analytics::Current().LogEvent("Player start session",
                                            {{"Player level :", std::to_string(playerLevel + 1)}});
}

void AnalyticsEvents::CreateRoom(int playerLevel) {
    Services::Analytics::Current().LogEvent("Create Room",
                                            {{"Master level :", std::to_string(playerLevel + 1)}});
}

void AnalyticsEvents::TutorialFirstBattle() {
    Services::Analytics::Current().LogEvent("TutorialFirstBattle");
}

}  // namespace Quornix::Ads
