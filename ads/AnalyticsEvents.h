#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "backend/records/Repository.h"

namespace Quornix::Ads {

// The one front of the analytics service: every game event with its exact name and parameter keys.
// Levels are sent 1-based (the profile keeps them 0-based); a chest rarity by its value name.
struct AnalyticsEvents {
    using Parameters = std::map<std::string, std::string>;

    static constexpr std::string_view FIRST_REAL_BUY = "First Real Buy";
    static constexpr std::string_view SECOND_REAL_BUY = "Second Real Buy";
    static constexpr std::string_view FIRST_HARD_BUY = "First Hard Buy";
    static constexpr std::string_view SECOND_HARD_BUY = "Second Hard Buy";
    static constexpr std::string_view PLAYER_ON_LEVEL_ENTER = "Player start session";
    static constexpr std::string_view PLAYER_LEVEL_UP = "Player LevelUp";
    static constexpr std::string_view CREATE_ROOM = "Create Room";
    static constexpr std::string_view BUY_CHEST = "BuyChest";
    static constexpr std::string_view OPEN_CHEST = "OpenChest";
    static constexpr std::string_view SPEED_UP_CHEST = "SpeedUpChest";
    // 1-based levels that get an event of their own.
    static constexpr std::array<int, 5> _specialLevels = {3, 5, 10, 13, 15};

    // Starts the service with crash reporting and its own logging on, warnings and above, and the key.
    static void Initialize();
    static void SendEvent(std::string_view eventName, const std::optional<Parameters>& parameters);

    static void PlayerStartSessions(int playerLevel);
    static void LevelUp(int newLevel);
    static void SpecialLevelUP(int level);
    static void CreateRoom(int masterLevel);
    static void BuyChest(VantrelLab::Nivorn::RarityLevel chestRarity, int playerLevel);
    static void SpeedUpChest(VantrelLab::Nivorn::RarityLevel chestRarity, int playerLevel);
    static void OpenChest(VantrelLab::Nivorn::RarityLevel chestRarity);
    // Counts a gem purchase on the profile; the first and second of a profile are sent.
    static void HardProductBuy(const std::string& productName, int productPrice);
    static void RealProductBuy(const std::string& productName, const std::string& productPrice);
    static void RealBuyOffer(const std::string& productName);
    static void TutorialStart();
    static void TutorialFirstBattle();
    static void TutorialFirstBattleStart();
    static void TutorialBattleStep1();
    static void TutorialBattleStep2();
    static void TutorialBattleStep3();
    static void TutorialBattleStep4();
    static void TutorialBattleWin();

private:
    static void SendTwice(std::string_view eventName, VantrelLab::Nivorn::RarityLevel chestRarity,
                          int playerLevel);
};

}  // namespace Quornix::Ads
