#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "backend/client/ServerAPI.h"
#include "backend/client/api/CharacterTestClient.h"
#include "backend/client/api/ChestsTestClient.h"
#include "tests/backend/BackendFixture.h"

namespace Quornix::Testing {
namespace {

using namespace VantrelLab::Nivorn;
using namespace VantrelLab::Nivorn::Client;

class RoutesTest : public BackendFixture {};

TEST_F(RoutesTest, EveryOperationOfTheRouteTable) {
    // Every call is answered at once, in-process, with a new cookie and an empty body.
    server.Fallback(FakeBackend::Answer(200, "", {"fresh=1"}));
    ServerSettings::SetCustomClient(server.Direct());
    const Guid id = *Guid::Parse("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9");
    const Guid other = *Guid::Parse("ffffffff-0000-0000-0000-000000000001");
    struct Case {
        std::string operation;
        std::string route;
        std::string body;
        CookieAction cookie;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        {"AuthClient.CheckAccountAsync", "NativeAuth/CheckAccount", "\"login-1\"", CookieAction::Ignore,
         [&] { ServerAPI::Auth::Native().CheckAccountAsync(std::string("login-1")); }},
        {"AuthClient.CheckAccountAsync", "GoogleAuth/CheckAccount", "\"login-1\"", CookieAction::Ignore,
         [&] { ServerAPI::Auth::Google().CheckAccountAsync(std::string("login-1")); }},
        {"AuthClient.CheckAccountAsync", "TestingAuth/CheckAccount", "\"login-1\"", CookieAction::Ignore,
         [&] { ServerAPI::Auth::Testing().CheckAccountAsync(std::string("login-1")); }},
        {"AuthClient.RegisterAsync", "NativeAuth/Register", "\"login-1\"", CookieAction::Ignore,
         [&] { ServerAPI::Auth::Native().RegisterAsync(std::string("login-1")); }},
        {"AuthClient.RegisterAsync", "GoogleAuth/Register", "\"login-1\"", CookieAction::Ignore,
         [&] { ServerAPI::Auth::Google().RegisterAsync(std::string("login-1")); }},
        {"AuthClient.RegisterAsync", "TestingAuth/Register", "\"login-1\"", CookieAction::Ignore,
         [&] { ServerAPI::Auth::Testing().RegisterAsync(std::string("login-1")); }},
        {"AuthClient.LoginAsync", "NativeAuth/Login", "\"login-1\"", CookieAction::Save,
         [&] { ServerAPI::Auth::Native().LoginAsync(std::string("login-1")); }},
        {"AuthClient.LoginAsync", "GoogleAuth/Login", "\"login-1\"", CookieAction::Save,
         [&] { ServerAPI::Auth::Google().LoginAsync(std::string("login-1")); }},
        {"AuthClient.LoginAsync", "TestingAuth/Login", "\"login-1\"", CookieAction::Save,
         [&] { ServerAPI::Auth::Testing().LoginAsync(std::string("login-1")); }},
        {"AuthClient.Logoff", "NativeAuth/Logoff", "{\"ServerEntity\":\"NativeAuth/Logoff\"}",
         CookieAction::Reset, [&] { ServerAPI::Auth::Native().Logoff(); }},
        {"AuthClient.Logoff", "GoogleAuth/Logoff", "{\"ServerEntity\":\"GoogleAuth/Logoff\"}",
         CookieAction::Reset, [&] { ServerAPI::Auth::Google().Logoff(); }},
        {"AuthClient.Logoff", "TestingAuth/Logoff", "{\"ServerEntity\":\"TestingAuth/Logoff\"}",
         CookieAction::Reset, [&] { ServerAPI::Auth::Testing().Logoff(); }},
        {"ProfileClient.ChangeOwnerAsync", "ProfilesPlayer/ChangeOwner",
         "{\"ProfileId\":\"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\",\"NewAccountId\":\"ffffffff-0000-0000-0000-"
         "000000000001\"}",
         CookieAction::Save, [&] { ServerAPI::Profiles().ChangeOwnerAsync(id, other); }},
        {"ProfileClient.NewProfileAsync", "ProfilesPlayer/NewProfile",
         "{\"ServerEntity\":\"ProfilesPlayer/NewProfile\"}", CookieAction::Ignore,
         [&] { ServerAPI::Profiles().NewProfileAsync(); }},
        {"ProfileClient.GetProfilesAsync", "ProfilesPlayer/GetProfiles",
         "{\"ServerEntity\":\"ProfilesPlayer/GetProfiles\"}", CookieAction::Ignore,
         [&] { ServerAPI::Profiles().GetProfilesAsync(); }},
        {"ProfileClient.GetCurrentProfile", "ProfilesPlayer/GetCurrentProfile",
         "{\"ServerEntity\":\"ProfilesPlayer/GetCurrentProfile\"}", CookieAction::Ignore,
         [&] { ServerAPI::Profiles().GetCurrentProfile(); }},
        {"ProfileClient.SetCurrentProfile", "ProfilesPlayer/SetCurrentProfile",
         "\"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\"", CookieAction::Save,
         [&] { ServerAPI::Profiles().SetCurrentProfile(id); }},
        {"ProfileClient.DeleteProfileAsync", "ProfilesPlayer/DeleteProfile",
         "\"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\"", CookieAction::Save,
         [&] { ServerAPI::Profiles().DeleteProfileAsync(id); }},
        {"ProfileClient.AddTestCurrencyAsync", "ProfilesPlayer/AddTestCurrency",
         "{\"ServerEntity\":\"ProfilesPlayer/AddTestCurrency\"}", CookieAction::Ignore,
         [&] { ServerAPI::Profiles().AddTestCurrencyAsync(); }},
        {"ProfileClient.SaveLastLoginDate", "ProfilesPlayer/SaveLastLoginDate",
         "{\"ServerEntity\":\"ProfilesPlayer/SaveLastLoginDate\"}", CookieAction::Ignore,
         [&] { ServerAPI::Profiles().SaveLastLoginDate(); }},
        {"TutorialClient.GetProfileTutorialProgressAsync", "TutorialPlayer/GetProfileTutorialProgress",
         "{\"ServerEntity\":\"TutorialPlayer/GetProfileTutorialProgress\"}", CookieAction::Ignore,
         [&] { ServerAPI::Tutorial().GetProfileTutorialProgressAsync(); }},
        {"TutorialClient.SetProfileTutorialProgressAsync", "TutorialPlayer/SetProfileTutorialProgress",
         "{\"Tutorial\":0,\"State\":true}", CookieAction::Ignore,
         [&] {
             ServerAPI::Tutorial().SetProfileTutorialProgressAsync(Tutorial::TutorialVariants::BattleAndChest,
                                                                   true);
         }},
        {"WeaponsClient.GetWeapons", "WeaponPlayer/GetItems", "{\"ServerEntity\":\"WeaponPlayer/GetItems\"}",
         CookieAction::Ignore, [&] { ServerAPI::Weapons().GetWeapons(); }},
        {"WeaponsClient.GetWeaponLevels", "WeaponPlayer/GetLevels",
         "{\"ServerEntity\":\"WeaponPlayer/GetLevels\"}", CookieAction::Ignore,
         [&] { ServerAPI::Weapons().GetWeaponLevels(); }},
        {"WeaponsClient.GetPropertiesAsync", "WeaponPlayer/GetProperties",
         "{\"ServerEntity\":\"WeaponPlayer/GetProperties\"}", CookieAction::Ignore,
         [&] { ServerAPI::Weapons().GetPropertiesAsync(); }},
        {"CharactersClient.GetCharacters", "CharactersPlayer/GetItems",
         "{\"ServerEntity\":\"CharactersPlayer/GetItems\"}", CookieAction::Ignore,
         [&] { ServerAPI::Characters().GetCharacters(); }},
        {"CharactersClient.GetCharacterLevels", "CharactersPlayer/GetLevels",
         "{\"ServerEntity\":\"CharactersPlayer/GetLevels\"}", CookieAction::Ignore,
         [&] { ServerAPI::Characters().GetCharacterLevels(); }},
        {"CharactersClient.GetPropertiesAsync", "CharactersPlayer/GetProperties",
         "{\"ServerEntity\":\"CharactersPlayer/GetProperties\"}", CookieAction::Ignore,
         [&] { ServerAPI::Characters().GetPropertiesAsync(); }},
        {"CharactersClient.GetSettingsAsync", "CharactersPlayer/GetSettings",
         "{\"ServerEntity\":\"CharactersPlayer/GetSettings\"}", CookieAction::Ignore,
         [&] { ServerAPI::Characters().GetSettingsAsync(); }},
        {"TicketsClient.GetPrices", "TicketsPlayer/GetPrices",
         "{\"ServerEntity\":\"TicketsPlayer/GetPrices\"}", CookieAction::Ignore,
         [&] { ServerAPI::Tickets().GetPrices(); }},
        {"TicketsClient.GetWeaponProperties", "TicketsPlayer/GetWeaponProperties",
         "{\"ServerEntity\":\"TicketsPlayer/GetWeaponProperties\"}", CookieAction::Ignore,
         [&] { ServerAPI::Tickets().GetWeaponProperties(); }},
        {"TicketsClient.UpgradeWeaponAsync", "TicketsPlayer/UpgradeWeapon",
         "\"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\"", CookieAction::Ignore,
         [&] { ServerAPI::Tickets().UpgradeWeaponAsync(id); }},
        {"TicketsClient.GetCharacterProperties", "TicketsPlayer/GetCharacterProperties",
         "{\"ServerEntity\":\"TicketsPlayer/GetCharacterProperties\"}", CookieAction::Ignore,
         [&] { ServerAPI::Tickets().GetCharacterProperties(); }},
        {"TicketsClient.UpgradeCharacterAsync", "TicketsPlayer/UpgradeCharacter",
         "\"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\"", CookieAction::Ignore,
         [&] { ServerAPI::Tickets().UpgradeCharacterAsync(id); }},
        {"TicketsClient.AddTestCardsAsync", "TicketsPlayer/AddTestCards",
         "{\"ServerEntity\":\"TicketsPlayer/AddTestCards\"}", CookieAction::Ignore,
         [&] { ServerAPI::Tickets().AddTestCardsAsync(); }},
        {"SlotsClient.GetSlotCharactersAsync", "SlotsPlayer/GetSlotCharacters",
         "{\"ServerEntity\":\"SlotsPlayer/GetSlotCharacters\"}", CookieAction::Ignore,
         [&] { ServerAPI::Slots().GetSlotCharactersAsync(); }},
        {"SlotsClient.SetCharacterInSlotAsync", "SlotsPlayer/SetCharacterInSlot",
         "{\"CharacterId\":\"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\",\"Category\":2}", CookieAction::Ignore,
         [&] { ServerAPI::Slots().SetCharacterInSlotAsync(id, ClassCategory::Melee); }},
        {"SlotsClient.SetWeaponInSlotAsync", "SlotsPlayer/SetWeaponInSlot",
         "{\"WeaponId\":\"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\",\"Category\":5}", CookieAction::Ignore,
         [&] { ServerAPI::Slots().SetWeaponInSlotAsync(id, ClassCategory::Pyro); }},
        {"BoostersClient.GetPrices", "BoostersPlayer/GetBoostersPrice",
         "{\"ServerEntity\":\"BoostersPlayer/GetBoostersPrice\"}", CookieAction::Ignore,
         [&] { ServerAPI::Boosters().GetPrices(); }},
        {"BoostersClient.GetSettings", "BoostersPlayer/GetSettings",
         "{\"ServerEntity\":\"BoostersPlayer/GetSettings\"}", CookieAction::Ignore,
         [&] { ServerAPI::Boosters().GetSettings(); }},
        {"BoostersClient.GetWeaponProperties", "BoostersPlayer/GetWeaponProperties",
         "{\"ServerEntity\":\"BoostersPlayer/GetWeaponProperties\"}", CookieAction::Ignore,
         [&] { ServerAPI::Boosters().GetWeaponProperties(); }},
        {"BoostersClient.GetCharacterProperties", "BoostersPlayer/GetCharacterProperties",
         "{\"ServerEntity\":\"BoostersPlayer/GetCharacterProperties\"}", CookieAction::Ignore,
         [&] { ServerAPI::Boosters().GetCharacterProperties(); }},
        {"BoostersClient.BuyWeaponBooster", "BoostersPlayer/BuyWeaponBooster",
         "\"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\"", CookieAction::Ignore,
         [&] { ServerAPI::Boosters().BuyWeaponBooster(id); }},
        {"BoostersClient.BuyCharacterBooster", "BoostersPlayer/BuyCharacterBooster",
         "\"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\"", CookieAction::Ignore,
         [&] { ServerAPI::Boosters().BuyCharacterBooster(id); }},
        {"ChestsClient.GetSettingsAsync", "ChestsPlayer/GetSettings",
         "{\"ServerEntity\":\"ChestsPlayer/GetSettings\"}", CookieAction::Ignore,
         [&] { ServerAPI::Chests().GetSettingsAsync(); }},
        {"ChestsClient.GetChestsAsync", "ChestsPlayer/GetChests",
         "{\"ServerEntity\":\"ChestsPlayer/GetChests\"}", CookieAction::Ignore,
         [&] { ServerAPI::Chests().GetChestsAsync(); }},
        {"ChestsClient.GetPropertiesAsync", "ChestsPlayer/GetProperties",
         "{\"ServerEntity\":\"ChestsPlayer/GetProperties\"}", CookieAction::Ignore,
         [&] { ServerAPI::Chests().GetPropertiesAsync(); }},
        {"ChestsClient.AddChestAsync", "ChestsPlayer/AddChest",
         "{\"ServerEntity\":\"ChestsPlayer/AddChest\"}", CookieAction::Ignore,
         [&] { ServerAPI::Chests().AddChestAsync(); }},
        {"ChestsClient.BuyChestAsync", "ChestsPlayer/BuyChest", "3", CookieAction::Ignore,
         [&] { ServerAPI::Chests().BuyChestAsync(3); }},
        {"ChestsClient.OpenChestAsync", "ChestsPlayer/OpenChest", "3", CookieAction::Ignore,
         [&] { ServerAPI::Chests().OpenChestAsync(3); }},
        {"ChestsClient.SwitchOpeningChest", "ChestsPlayer/SwitchOpeningChest", "3", CookieAction::Ignore,
         [&] { ServerAPI::Chests().SwitchOpeningChest(3); }},
        {"ChestsClient.ClearChests", "ChestsPlayer/ClearChests",
         "{\"ServerEntity\":\"ChestsPlayer/ClearChests\"}", CookieAction::Ignore,
         [&] { ServerAPI::Chests().ClearChests(); }},
        {"ChestsClient.ReduceWaitingTime", "ChestsPlayer/ReduceWaitingTime", "3", CookieAction::Ignore,
         [&] { ServerAPI::Chests().ReduceWaitingTime(3); }},
        {"ChestsClient.AddTestChest", "ChestsPlayer/AddTestChest", "2", CookieAction::Ignore,
         [&] { ServerAPI::Chests().AddTestChest(RarityLevel::Epic); }},
        {"BattlesClient.GetSettingsAsync", "BattlesPlayer/GetSettings",
         "{\"ServerEntity\":\"BattlesPlayer/GetSettings\"}", CookieAction::Ignore,
         [&] { ServerAPI::Battles().GetSettingsAsync(); }},
        {"BattlesClient.VictoryAsync", "BattlesPlayer/Victory",
         "{\"ServerEntity\":\"BattlesPlayer/Victory\"}", CookieAction::Ignore,
         [&] { ServerAPI::Battles().VictoryAsync(); }},
        {"BattlesClient.DefeatAsync", "BattlesPlayer/Defeat", "{\"ServerEntity\":\"BattlesPlayer/Defeat\"}",
         CookieAction::Ignore, [&] { ServerAPI::Battles().DefeatAsync(); }},
        {"BattlesClient.IncreaseSpecialChestCounterAsync", "BattlesPlayer/IncreaseSpecialChestCounter",
         "{\"ServerEntity\":\"BattlesPlayer/IncreaseSpecialChestCounter\"}", CookieAction::Ignore,
         [&] { ServerAPI::Battles().IncreaseSpecialChestCounterAsync(); }},
        {"EloClient.RatingCalculateAsync", "EloPlayer/RatingCalculate", "3", CookieAction::Ignore,
         [&] { ServerAPI::Elo().RatingCalculateAsync(3); }},
        {"EloClient.GetBattleResultAsync", "EloPlayer/BattleResults",
         "{\"ServerEntity\":\"EloPlayer/BattleResults\"}", CookieAction::Ignore,
         [&] { ServerAPI::Elo().GetBattleResultAsync(); }},
        {"ProgressClient.GetSettings", "ProgressLevelsPlayer/GetSettings",
         "{\"ServerEntity\":\"ProgressLevelsPlayer/GetSettings\"}", CookieAction::Ignore,
         [&] { ServerAPI::Progress().GetSettings(); }},
        {"ProgressClient.GetTiers", "ProgressLevelsPlayer/GetTiers",
         "{\"ServerEntity\":\"ProgressLevelsPlayer/GetTiers\"}", CookieAction::Ignore,
         [&] { ServerAPI::Progress().GetTiers(); }},
        {"ProgressClient.GetLevels", "ProgressLevelsPlayer/GetLevels",
         "{\"ServerEntity\":\"ProgressLevelsPlayer/GetLevels\"}", CookieAction::Ignore,
         [&] { ServerAPI::Progress().GetLevels(); }},
        {"ProgressClient.GetRanks", "ProgressLevelsPlayer/GetRanks",
         "{\"ServerEntity\":\"ProgressLevelsPlayer/GetRanks\"}", CookieAction::Ignore,
         [&] { ServerAPI::Progress().GetRanks(); }},
        {"ProgressClient.GetRankSettings", "ProgressLevelsPlayer/GetRanksSettings",
         "{\"ServerEntity\":\"ProgressLevelsPlayer/GetRanksSettings\"}", CookieAction::Ignore,
         [&] { ServerAPI::Progress().GetRankSettings(); }},
        {"ProgressClient.AddTestScores", "ProgressLevelsPlayer/AddTestScores", "3", CookieAction::Ignore,
         [&] { ServerAPI::Progress().AddTestScores(3); }},
        {"ProgressClient.UpgradeToNextMilestoneRank", "ProgressLevelsPlayer/UpgradeToNextMilestoneRank",
         "{\"ServerEntity\":\"ProgressLevelsPlayer/UpgradeToNextMilestoneRank\"}", CookieAction::Ignore,
         [&] { ServerAPI::Progress().UpgradeToNextMilestoneRank(); }},
        {"EconomicsClient.GetProductsAsync", "EconomicsPlayer/GetProducts",
         "{\"ServerEntity\":\"EconomicsPlayer/GetProducts\"}", CookieAction::Ignore,
         [&] { ServerAPI::Economics().GetProductsAsync(); }},
        {"EconomicsClient.BuyProductAsync", "EconomicsPlayer/BuyProduct",
         "\"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\"", CookieAction::Ignore,
         [&] { ServerAPI::Economics().BuyProductAsync(id); }},
        {"EconomicsClient.GetShopsAsync", "EconomicsPlayer/GetShops",
         "{\"ServerEntity\":\"EconomicsPlayer/GetShops\"}", CookieAction::Ignore,
         [&] { ServerAPI::Economics().GetShopsAsync(); }},
        {"EconomicsClient.GetStoreRatingRewardAsync", "EconomicsPlayer/StoreRatingReward",
         "{\"ServerEntity\":\"EconomicsPlayer/StoreRatingReward\"}", CookieAction::Ignore,
         [&] { ServerAPI::Economics().GetStoreRatingRewardAsync(); }},
        {"EconomicsClient.StoreRatingRewardSettingsAsync", "EconomicsPlayer/StoreRatingRewardSettings",
         "{\"ServerEntity\":\"EconomicsPlayer/StoreRatingRewardSettings\"}", CookieAction::Ignore,
         [&] { ServerAPI::Economics().StoreRatingRewardSettingsAsync(); }},
        {"OfferClient.CheckLoginRewardsAsync", "OfferPlayer/CheckLoginRewards",
         "{\"ServerEntity\":\"OfferPlayer/CheckLoginRewards\"}", CookieAction::Ignore,
         [&] { ServerAPI::Offers().CheckLoginRewardsAsync(); }},
        {"OfferClient.GetPurchasedOffers", "OfferPlayer/GetPurchasedOffers",
         "{\"ServerEntity\":\"OfferPlayer/GetPurchasedOffers\"}", CookieAction::Ignore,
         [&] { ServerAPI::Offers().GetPurchasedOffers(); }},
        {"OfferClient.GetOffersAsync", "OfferPlayer/GetAllOffers",
         "{\"ServerEntity\":\"OfferPlayer/GetAllOffers\"}", CookieAction::Ignore,
         [&] { ServerAPI::Offers().GetOffersAsync(); }},
        {"OfferClient.BuyOfferAsync", "OfferPlayer/BuyOffer", "{\"Token\":\"tok\",\"ProductId\":\"offer-1\"}",
         CookieAction::Ignore,
         [&] { ServerAPI::Offers().BuyOfferAsync(std::string("tok"), std::string("offer-1")); }},
        {"ReclaimClient.ReclaimPurchasesCostInGems", "ReclaimPlayer/ReclaimPurchases",
         "{\"ServerEntity\":\"ReclaimPlayer/ReclaimPurchases\"}", CookieAction::Ignore,
         [&] { ServerAPI::Reclaim().ReclaimPurchasesCostInGems(); }},
        {"AdvertisingClient.GetSettingsAsync", "AdvertisingPlayer/GetSettings",
         "{\"ServerEntity\":\"AdvertisingPlayer/GetSettings\"}", CookieAction::Ignore,
         [&] { ServerAPI::Advertising().GetSettingsAsync(); }},
        {"AdvertisingClient.ViewAdsAsync", "AdvertisingPlayer/ViewAds",
         "\"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\"", CookieAction::Ignore,
         [&] { ServerAPI::Advertising().ViewAdsAsync(id); }},
        {"AdvertisingClient.GetAllAdsAsync", "AdvertisingPlayer/GetAllAds",
         "{\"ServerEntity\":\"AdvertisingPlayer/GetAllAds\"}", CookieAction::Ignore,
         [&] { ServerAPI::Advertising().GetAllAdsAsync(); }},
        {"AdvertisingClient.GetAllViewsAsync", "AdvertisingPlayer/GetAllViews",
         "{\"ServerEntity\":\"AdvertisingPlayer/GetAllViews\"}", CookieAction::Ignore,
         [&] { ServerAPI::Advertising().GetAllViewsAsync(); }},
        {"AdvertisingClient.IsOnSkipAdvertisingPeriod", "AdvertisingPlayer/IsOnSkipAdvertisingPeriod",
         "{\"ServerEntity\":\"AdvertisingPlayer/IsOnSkipAdvertisingPeriod\"}", CookieAction::Ignore,
         [&] { ServerAPI::Advertising().IsOnSkipAdvertisingPeriod(); }},
        {"NicksClient.ChangeNickAsync", "NicksPlayer/ChangeNick", "\"Ёжик\"", CookieAction::Ignore,
         [&] { ServerAPI::Nicks().ChangeNickAsync(std::string("Ёжик")); }},
        {"NicksClient.GetSettingsAsync", "NicksPlayer/GetSettings",
         "{\"ServerEntity\":\"NicksPlayer/GetSettings\"}", CookieAction::Ignore,
         [&] { ServerAPI::Nicks().GetSettingsAsync(); }},
        {"NicksClient.GetAllNicksAsync", "NicksPlayer/GetAllNicks",
         "{\"ServerEntity\":\"NicksPlayer/GetAllNicks\"}", CookieAction::Ignore,
         [&] { ServerAPI::Nicks().GetAllNicksAsync(); }},
        {"CensureClient.GetSettingsAsync", "CensurePlayer/GetSettings",
         "{\"ServerEntity\":\"CensurePlayer/GetSettings\"}", CookieAction::Ignore,
         [&] { ServerAPI::Censure().GetSettingsAsync(); }},
        {"PermissionsClient.GetPermissions", "PermissionsPlayer/GetSettings",
         "{\"ServerEntity\":\"PermissionsPlayer/GetSettings\"}", CookieAction::Ignore,
         [&] { ServerAPI::Permissions().GetPermissions(); }},
        {"VersionsClient.GetAllVersions", "VersionsPlayer/GetAllVersions",
         "{\"ServerEntity\":\"VersionsPlayer/GetAllVersions\"}", CookieAction::Ignore,
         [&] { ServerAPI::Versions().GetAllVersions(); }},
        {"TimeClient.GetServerTime", "TimePlayer/GetServerTime",
         "{\"ServerEntity\":\"TimePlayer/GetServerTime\"}", CookieAction::Ignore,
         [&] { ServerAPI::Time().GetServerTime(); }},
        {"LocalizationClient.GetFullCsvAsync", "LocalizationPlayer/GetCsv",
         "{\"ServerEntity\":\"LocalizationPlayer/GetCsv\"}", CookieAction::Ignore,
         [&] { ServerAPI::Localization().GetFullCsvAsync(); }},
        {"LocalizationClient.GetLocalizationAsync", "LocalizationPlayer/GetLocalization",
         "{\"ServerEntity\":\"LocalizationPlayer/GetLocalization\"}", CookieAction::Ignore,
         [&] { ServerAPI::Localization().GetLocalizationAsync(); }},
        {"AnnouncementClient.GetServerMaintenanceTime", "AnnouncementPlayer/GetServerMaintenanceTime",
         "{\"ServerEntity\":\"AnnouncementPlayer/GetServerMaintenanceTime\"}", CookieAction::Ignore,
         [&] { ServerAPI::Announcement().GetServerMaintenanceTime(); }},
        {"MobsClient.GetMobsAsync", "MobsPlayer/GetMobs", "{\"ServerEntity\":\"MobsPlayer/GetMobs\"}",
         CookieAction::Ignore, [&] { ServerAPI::MobsClient().GetMobsAsync(); }},
        {"MapsSettingsController.GetMapsAsync", "MapsSettingsPlayer/GetMaps",
         "{\"ServerEntity\":\"MapsSettingsPlayer/GetMaps\"}", CookieAction::Ignore,
         [&] { ServerAPI::Maps().GetMapsAsync(); }},
        {"ProgressTestClient.SetLevelAsync", "ProgressTest/SetLevel", "3", CookieAction::Ignore,
         [&] { ServerAPI::ProgressTest().SetLevelAsync(3); }},
        {"ChestsTestClient.ClearChest", "ChestsTest/ClearChests", "3", CookieAction::Ignore,
         [&] { ChestsTestClient().ClearChest(3); }},
        {"ChestsTestClient.ClearAllChests", "ChestsTest/ClearAllChests",
         "{\"ServerEntity\":\"ChestsTest/ClearAllChests\"}", CookieAction::Ignore,
         [&] { ChestsTestClient().ClearAllChests(); }},
        {"ChestsTestClient.AddChest", "ChestsPlayer/TestChest",
         "{\"ServerEntity\":\"ChestsPlayer/TestChest\"}", CookieAction::Ignore,
         [&] { ChestsTestClient().AddChest(); }},
        {"ChestsTestClient.AddBattleChest", "ChestsPlayer/TestBattleChest",
         "{\"ServerEntity\":\"ChestsPlayer/TestBattleChest\"}", CookieAction::Ignore,
         [&] { ChestsTestClient().AddBattleChest(); }},
        {"CharacterTestClient.AddNewRandomCharacter", "CharacterTest/AddNewRandomCharacter",
         "{\"ServerEntity\":\"CharacterTest/AddNewRandomCharacter\"}", CookieAction::Ignore,
         [&] { CharacterTestClient().AddNewRandomCharacter(); }},
    };
    std::set<std::string> routes;
    for (const auto& c : cases) {
        ServerSettings::SetCookie("held=1");
        c.call();
        EXPECT_EQ(server.Last().Route(), c.route) << c.operation;
        EXPECT_EQ(server.Last().body, c.body) << c.operation;
        const auto expected = c.cookie == CookieAction::Save    ? std::optional<std::string>("fresh=1")
                              : c.cookie == CookieAction::Reset ? std::nullopt
                                                                : std::optional<std::string>("held=1");
        EXPECT_EQ(ServerSettings::Cookie(), expected) << c.operation;
        routes.insert(c.route);
    }
    EXPECT_EQ(cases.size(), 100u);
    EXPECT_EQ(routes.size(), 100u);
}

TEST_F(RoutesTest, TheRegistryIsOnePerApplication) {
    EXPECT_EQ(&ServerAPI::Chests(), &ServerAPI::Chests());
    EXPECT_EQ(&ServerAPI::Auth::Google(), &ServerAPI::Auth::Google());
    const ChestsClient* first = &ServerAPI::Chests();
    Quornix::Engine::Application second;
    Quornix::Engine::Application::Scope inSecond(second);
    EXPECT_NE(&ServerAPI::Chests(), first);
}

TEST_F(RoutesTest, RouteObjects) {
    const AuthRoute google = ServerEnvironment::Auth::Google();
    EXPECT_EQ(google.Login(), "GoogleAuth/Login");
    EXPECT_EQ(google.Logoff(), "GoogleAuth/Logoff");
    const RepositoryRoute weapons = ServerEnvironment::Weapons();
    EXPECT_EQ(weapons.GetSettings, "WeaponPlayer/GetSettings");
    EXPECT_EQ(ServerEnvironment::Characters().GetAvailableWeapons, "CharactersPlayer/GetAvailableWeapons");
    EXPECT_EQ(ServerEnvironment::Tickets::Controller, "TicketsPlayer/");
    EXPECT_EQ(ServerEnvironment::Boosters::CharacterProprties, "BoostersPlayer/GetCharacterProperties");
    EXPECT_EQ(ServerEnvironment::Battles::VictoryStatistic, "BattlesPlayer/VictoryStatistic");
    EXPECT_EQ(ShopInfo("a", "Gems").ToString(), "Gems");
}

TEST_F(RoutesTest, TheLocalizationTableArrivesAsText) {
    server.On("/LocalizationPlayer/GetCsv",
              FakeBackend::Answer(200, "Key;Russian\nhello;привет", {}, "text/csv"));
    auto handle = ServerAPI::Localization().GetFullCsvAsync();
    Finish(handle);
    EXPECT_EQ(handle->Data(), "Key;Russian\nhello;привет");
}

}  // namespace
}  // namespace Quornix::Testing
