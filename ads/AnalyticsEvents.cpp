/*
 * Turns game events into named analytics calls with text parameters. Initialize starts the service
 * if a key is configured; the other methods build a parameter map and pass it to SendEvent, the
 * single point that logs. The purchase methods also update counters on the user data and send
 * their milestone events from the new counts. No state is kept here, so what counts as a first or
 * second purchase depends on those counters.
 */
#include "ads/AnalyticsEvents.h"

#include <algorithm>
#include <string>

#include "backend/records/EnumNames.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "platform/engine/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/ServiceConfig.h"

namespace Quornix::Ads {

namespace {
// The space and colon are part of the key that is sent; changing them would start a separate
// parameter in the collected data.
constexpr const char* kChestRarity = "Chest Rarity :";
constexpr const char* kPlayerLevel = "Player Level :";
constexpr const char* kProduct = "Product :";
constexpr const char* kPrice = "Price :";
}  // namespace

void AnalyticsEvents::Initialize() {
    Services::AnalyticsStartOptions options;
    options.apiKey = Services::ServiceConfig::Current().Settings().analyticsApiKey;
    // Without a key the service is never started from here, but the event methods do not check for
    // that and still log to it.
    if (options.apiKey.empty()) {
        Engine::Log::Info("[Analytics] No analytics key is set; events stay on this device");
        return;
    }
    options.crashReporting = true;
    options.logging = true;
    options.logLevel = Services::AnalyticsLogLevel::Warning;
    Services::Analytics::Current().Start(options);
}

// Without parameters the overload that takes only a name is used, rather than passing an empty
// map.
void AnalyticsEvents::SendEvent(std::string_view eventName, const std::optional<Parameters>& parameters) {
    if (parameters)
        Services::Analytics::Current().LogEvent(std::string(eventName), *parameters);
    else
        Services::Analytics::Current().LogEvent(std::string(eventName));
}

void AnalyticsEvents::PlayerStartSessions(int playerLevel) {
    SendEvent(PLAYER_ON_LEVEL_ENTER, Parameters{{"Player level :", std::to_string(playerLevel + 1)}});
}

void AnalyticsEvents::LevelUp(int newLevel) {
    // The general event goes out for each level-up; the special one follows only for listed
    // levels.
    SendEvent(PLAYER_LEVEL_UP, Parameters{{"New level :", std::to_string(newLevel + 1)}});
    SpecialLevelUP(newLevel);
}

// Takes the 0-based level and compares level + 1 with the list. A level of 4 sends
// "SpecialLevelUP5"; a level of 5 becomes 6, which is not listed, and sends nothing.
void AnalyticsEvents::SpecialLevelUP(int level) {
    if (std::find(_specialLevels.begin(), _specialLevels.end(), level + 1) == _specialLevels.end()) return;
    SendEvent("SpecialLevelUP" + std::to_string(level + 1), std::nullopt);
}

void AnalyticsEvents::CreateRoom(int masterLevel) {
    SendEvent(CREATE_ROOM, Parameters{{"Master level :", std::to_string(masterLevel + 1)}});
}

// Logs the same event name twice, first with rarity and player level, then with rarity alone. One
// chest bought therefore gives two BuyChest entries, which matters when events are counted.
void AnalyticsEvents::SendTwice(std::string_view eventName, VantrelLab::Nivorn::RarityLevel chestRarity,
                                int playerLevel) {
    const std::string rarity(VantrelLab::Nivorn::EnumName(chestRarity));
    SendEvent(eventName, Parameters{{kChestRarity, rarity}, {kPlayerLevel, std::to_string(playerLevel + 1)}});
    SendEvent(eventName, Parameters{{kChestRarity, rarity}});
}

void AnalyticsEvents::BuyChest(VantrelLab::Nivorn::RarityLevel chestRarity, int playerLevel) {
    SendTwice(BUY_CHEST, chestRarity, playerLevel);
}

void AnalyticsEvents::SpeedUpChest(VantrelLab::Nivorn::RarityLevel chestRarity, int playerLevel) {
    SendTwice(SPEED_UP_CHEST, chestRarity, playerLevel);
}

// Unlike buying and speeding up, opening is logged once and without the player's level.
void AnalyticsEvents::OpenChest(VantrelLab::Nivorn::RarityLevel chestRarity) {
    SendEvent(OPEN_CHEST, Parameters{{kChestRarity, std::string(VantrelLab::Nivorn::EnumName(chestRarity))}});
}

void AnalyticsEvents::HardProductBuy(const std::string& productName, int productPrice) {
    const Parameters parameters{{kProduct, productName}, {kPrice, std::to_string(productPrice)}};
    // The purchase is recorded before the count is read, so a count of 1 means that this purchase
    // is the first. Reading first would shift both milestones by one.
    Data::UserData::BuyHardPurchase();
    const int count = Data::UserData::GetHardPurchaseCount();
    if (count == 1) SendEvent(FIRST_HARD_BUY, parameters);
    if (count == 2) SendEvent(SECOND_HARD_BUY, parameters);
}

void AnalyticsEvents::RealProductBuy(const std::string& productName, const std::string& productPrice) {
    const Parameters parameters{{kProduct, productName}, {kPrice, productPrice}};
    Data::UserData::BuyRealPurchase();
    // The offer event does not depend on the count: it is tried on each real purchase, before the
    // milestone events.
    RealBuyOffer(productName);
    const int count = Data::UserData::GetRealPurchaseCount();
    if (count == 1) SendEvent(FIRST_REAL_BUY, parameters);
    if (count == 2) SendEvent(SECOND_REAL_BUY, parameters);
}

void AnalyticsEvents::RealBuyOffer(const std::string& productName) {
    // Products that are not known offers send nothing. The name is appended with no separator, so
    // a product "pack" gives "RealBuyOfferpack".
    if (Data::ServerData::TryGetOffer(productName)) SendEvent("RealBuyOffer" + productName, std::nullopt);
}

// The tutorial events carry no parameters, and their names are written in place instead of as
// constants in the header.
void AnalyticsEvents::TutorialStart() {
    SendEvent("TutorialStart", std::nullopt);
}
void AnalyticsEvents::TutorialFirstBattle() {
    SendEvent("TutorialFirstBattle", std::nullopt);
}
void AnalyticsEvents::TutorialFirstBattleStart() {
    SendEvent("TutorialFirstBattleStart", std::nullopt);
}
void AnalyticsEvents::TutorialBattleStep1() {
    SendEvent("TutorialBattleStep1", std::nullopt);
}
void AnalyticsEvents::TutorialBattleStep2() {
    SendEvent("TutorialBattleStep2", std::nullopt);
}
void AnalyticsEvents::TutorialBattleStep3() {
    SendEvent("TutorialBattleStep3", std::nullopt);
}
void AnalyticsEvents::TutorialBattleStep4() {
    SendEvent("TutorialBattleStep4", std::nullopt);
}
void AnalyticsEvents::TutorialBattleWin() {
    SendEvent("TutorialBattleWin", std::nullopt);
}

}  // namespace Quornix::Ads
