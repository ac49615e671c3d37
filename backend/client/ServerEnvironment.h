/*
 * Holds the texts that the clients pass to their server calls to say which backend method they
 * want, in the form controller, slash, method. Most are compile-time constants grouped in one
 * struct per controller, and a client reads them straight from there. The weapon, character and
 * sign-in routes are objects instead, made by static functions from the route classes in the
 * included client headers. Routes() gathers both kinds into one list, so a change to a name here
 * usually means a change there too.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "backend/client/api/AuthClient.h"
#include "backend/client/api/RepositoryClient.h"

namespace VantrelLab::Nivorn::Client {

// Every route text of the backend, by controller.
struct ServerEnvironment {
    // Controller ends in a slash, and the routes here and in the structs below spell that prefix
    // out again. Renaming a controller therefore means changing each of its texts, not just this
    // constant. A constant's name can differ from the method it sends: DeleteCurrentProfile sends
    // DeleteProfile. The text is what the backend sees.
    struct Profile {
        static constexpr std::string_view Controller = "ProfilesPlayer/";
        static constexpr std::string_view ChangeOwner = "ProfilesPlayer/ChangeOwner";
        static constexpr std::string_view NewProfile = "ProfilesPlayer/NewProfile";
        static constexpr std::string_view GetProfiles = "ProfilesPlayer/GetProfiles";
        static constexpr std::string_view GetCurrentProfile = "ProfilesPlayer/GetCurrentProfile";
        static constexpr std::string_view SetCurrentProfile = "ProfilesPlayer/SetCurrentProfile";
        static constexpr std::string_view DeleteCurrentProfile = "ProfilesPlayer/DeleteProfile";
        static constexpr std::string_view AddTestCurrency = "ProfilesPlayer/AddTestCurrency";
        static constexpr std::string_view SaveLastLoginDate = "ProfilesPlayer/SaveLastLoginDate";
    };
    // The two property routes have counterparts on the boosters controller that differ only before
    // the slash: TicketsPlayer/GetWeaponProperties here, BoostersPlayer/GetWeaponProperties there.
    // Picking the wrong struct still compiles.
    struct Tickets {
        static constexpr std::string_view Controller = "TicketsPlayer/";
        static constexpr std::string_view GetPrices = "TicketsPlayer/GetPrices";
        static constexpr std::string_view GetWeaponProperties = "TicketsPlayer/GetWeaponProperties";
        static constexpr std::string_view UpgradeWeapon = "TicketsPlayer/UpgradeWeapon";
        static constexpr std::string_view GetCharacterProperties = "TicketsPlayer/GetCharacterProperties";
        static constexpr std::string_view UpgradeCharacter = "TicketsPlayer/UpgradeCharacter";
        static constexpr std::string_view AddTestCards = "TicketsPlayer/AddTestCards";
    };
    struct Slots {
        static constexpr std::string_view Controller = "SlotsPlayer/";
        static constexpr std::string_view GetSlotCharacters = "SlotsPlayer/GetSlotCharacters";
        static constexpr std::string_view SetCharacterInSlot = "SlotsPlayer/SetCharacterInSlot";
        static constexpr std::string_view SetWeaponInSlot = "SlotsPlayer/SetWeaponInSlot";
    };
    // Four of these names leave out the Get of their text, and Prices sends GetBoostersPrice.
    // CharacterProprties is spelled the same way in Routes(), so renaming the constant means
    // changing both places; its text has the usual spelling and is not affected.
    struct Boosters {
        static constexpr std::string_view Controller = "BoostersPlayer/";
        static constexpr std::string_view Prices = "BoostersPlayer/GetBoostersPrice";
        static constexpr std::string_view Settings = "BoostersPlayer/GetSettings";
        static constexpr std::string_view WeaponProperties = "BoostersPlayer/GetWeaponProperties";
        static constexpr std::string_view CharacterProprties = "BoostersPlayer/GetCharacterProperties";
        static constexpr std::string_view BuyWeaponBooster = "BoostersPlayer/BuyWeaponBooster";
        static constexpr std::string_view BuyCharacterBooster = "BoostersPlayer/BuyCharacterBooster";
    };
    // ClearChests here goes to ChestsPlayer, while Testing::ClearChests goes to ChestsTest, so the
    // two are different routes despite the shared name.
    struct Chests {
        static constexpr std::string_view Controller = "ChestsPlayer/";
        static constexpr std::string_view GetSettings = "ChestsPlayer/GetSettings";
        static constexpr std::string_view GetChests = "ChestsPlayer/GetChests";
        static constexpr std::string_view GetProperties = "ChestsPlayer/GetProperties";
        static constexpr std::string_view AddChest = "ChestsPlayer/AddChest";
        static constexpr std::string_view BuyChest = "ChestsPlayer/BuyChest";
        static constexpr std::string_view OpenChest = "ChestsPlayer/OpenChest";
        static constexpr std::string_view SwitchOpeningChest = "ChestsPlayer/SwitchOpeningChest";
        static constexpr std::string_view ClearChests = "ChestsPlayer/ClearChests";
        static constexpr std::string_view ReduceWaitingTime = "ChestsPlayer/ReduceWaitingTime";
        static constexpr std::string_view AddTestChest = "ChestsPlayer/AddTestChest";
    };
    // Several structs have a GetSettings, and the struct alone decides who gets the call:
    // Battles::GetSettings is BattlesPlayer/GetSettings, Chests::GetSettings is
    // ChestsPlayer/GetSettings.
    struct Battles {
        static constexpr std::string_view Controller = "BattlesPlayer/";
        static constexpr std::string_view GetSettings = "BattlesPlayer/GetSettings";
        static constexpr std::string_view Victory = "BattlesPlayer/Victory";
        static constexpr std::string_view Defeat = "BattlesPlayer/Defeat";
        static constexpr std::string_view IncreaseSpecialChestCounter =
            "BattlesPlayer/IncreaseSpecialChestCounter";
        static constexpr std::string_view VictoryStatistic = "BattlesPlayer/VictoryStatistic";
        static constexpr std::string_view DefeatStatistic = "BattlesPlayer/DefeatStatistic";
    };
    struct Elo {
        static constexpr std::string_view Controller = "EloPlayer/";
        static constexpr std::string_view RatingCalculate = "EloPlayer/RatingCalculate";
        static constexpr std::string_view BattleResults = "EloPlayer/BattleResults";
    };
    // The prefix is ProgressLevelsPlayer, so it can't be worked out from the struct's name.
    // GetRanks is also the start of GetRanksSettings, so routes have to be compared whole and not
    // by prefix.
    struct Progress {
        static constexpr std::string_view Controller = "ProgressLevelsPlayer/";
        static constexpr std::string_view GetSettings = "ProgressLevelsPlayer/GetSettings";
        static constexpr std::string_view GetTiers = "ProgressLevelsPlayer/GetTiers";
        static constexpr std::string_view GetLevels = "ProgressLevelsPlayer/GetLevels";
        static constexpr std::string_view GetRanks = "ProgressLevelsPlayer/GetRanks";
        static constexpr std::string_view GetRanksSettings = "ProgressLevelsPlayer/GetRanksSettings";
        static constexpr std::string_view AddTestScores = "ProgressLevelsPlayer/AddTestScores";
        static constexpr std::string_view UpgradeToNextMilestoneRank =
            "ProgressLevelsPlayer/UpgradeToNextMilestoneRank";
    };
    // StoreRatingReward is the beginning of StoreRatingRewardSettings, so a prefix match would
    // take one for the other.
    struct Economics {
        static constexpr std::string_view Controller = "EconomicsPlayer/";
        static constexpr std::string_view GetProducts = "EconomicsPlayer/GetProducts";
        static constexpr std::string_view BuyProduct = "EconomicsPlayer/BuyProduct";
        static constexpr std::string_view GetShops = "EconomicsPlayer/GetShops";
        static constexpr std::string_view StoreRatingReward = "EconomicsPlayer/StoreRatingReward";
        static constexpr std::string_view StoreRatingRewardSettings =
            "EconomicsPlayer/StoreRatingRewardSettings";
    };
    // The controller's text is singular, OfferPlayer. Two names differ from what they send:
    // GetOffers sends GetAllOffers, and BuyOfferAsync sends BuyOffer.
    struct Offers {
        static constexpr std::string_view Controller = "OfferPlayer/";
        static constexpr std::string_view CheckLoginRewards = "OfferPlayer/CheckLoginRewards";
        static constexpr std::string_view GetPurchasedOffers = "OfferPlayer/GetPurchasedOffers";
        static constexpr std::string_view GetOffers = "OfferPlayer/GetAllOffers";
        static constexpr std::string_view BuyOfferAsync = "OfferPlayer/BuyOffer";
    };
    struct Reclaim {
        static constexpr std::string_view Controller = "ReclaimPlayer/";
        static constexpr std::string_view ReclaimPurchases = "ReclaimPlayer/ReclaimPurchases";
    };
    // AdvertisingClient has one call for each of these five routes. ViewAds is the only one it
    // sends data with, the id of an ad.
    struct Advertising {
        static constexpr std::string_view Controller = "AdvertisingPlayer/";
        static constexpr std::string_view GetSettings = "AdvertisingPlayer/GetSettings";
        static constexpr std::string_view ViewAds = "AdvertisingPlayer/ViewAds";
        static constexpr std::string_view GetAllAds = "AdvertisingPlayer/GetAllAds";
        static constexpr std::string_view GetAllViews = "AdvertisingPlayer/GetAllViews";
        static constexpr std::string_view IsOnSkipAdvertisingPeriod =
            "AdvertisingPlayer/IsOnSkipAdvertisingPeriod";
    };
    struct Nicks {
        static constexpr std::string_view Controller = "NicksPlayer/";
        static constexpr std::string_view ChangeNick = "NicksPlayer/ChangeNick";
        static constexpr std::string_view GetSettings = "NicksPlayer/GetSettings";
        static constexpr std::string_view GetAllNicks = "NicksPlayer/GetAllNicks";
    };
    // The method sent is GetSettings, not GetPermissions, so searching backend code for the
    // constant's name may find nothing.
    struct Permissions {
        static constexpr std::string_view GetPermissions = "PermissionsPlayer/GetSettings";
    };
    struct Versions {
        static constexpr std::string_view Controller = "VersionsPlayer/";
        static constexpr std::string_view GetAllVersions = "VersionsPlayer/GetAllVersions";
    };
    // GetTime sends GetServerTime.
    struct Time {
        static constexpr std::string_view Controller = "TimePlayer/";
        static constexpr std::string_view GetTime = "TimePlayer/GetServerTime";
    };
    // GetFullCsv sends GetCsv; the other name matches its text.
    struct Localization {
        static constexpr std::string_view GetFullCsv = "LocalizationPlayer/GetCsv";
        static constexpr std::string_view GetLocalization = "LocalizationPlayer/GetLocalization";
    };
    struct Announcement {
        static constexpr std::string_view Controller = "AnnouncementPlayer/";
        static constexpr std::string_view GetServerMaintenanceTime =
            "AnnouncementPlayer/GetServerMaintenanceTime";
    };
    struct Mobs {
        static constexpr std::string_view GetMobs = "MobsPlayer/GetMobs";
    };
    // Both texts put ProfileTutorial before Progress, which the constants leave out: GetProgress
    // sends GetProfileTutorialProgress.
    struct Tutorial {
        static constexpr std::string_view GetProgress = "TutorialPlayer/GetProfileTutorialProgress";
        static constexpr std::string_view SetProgress = "TutorialPlayer/SetProfileTutorialProgress";
    };
    struct Censure {
        static constexpr std::string_view GetSettings = "CensurePlayer/GetSettings";
    };
    // The developers' routes of a test backend.
    struct Testing {
        // These routes are grouped by use and not by controller, so their prefixes vary:
        // ChestsTest, ChestsPlayer, ProgressTest and CharacterTest. TestChest and TestBattleChest
        // go to the same controller as the ordinary chest calls.
        static constexpr std::string_view ClearChests = "ChestsTest/ClearChests";
        static constexpr std::string_view ClearAllChests = "ChestsTest/ClearAllChests";
        static constexpr std::string_view TestChest = "ChestsPlayer/TestChest";
        static constexpr std::string_view TestBattleChest = "ChestsPlayer/TestBattleChest";
        static constexpr std::string_view SetLevel = "ProgressTest/SetLevel";
        static constexpr std::string_view AddNewRandomCharacter = "CharacterTest/AddNewRandomCharacter";
    };
    // The struct, its controller and its client carry the MapsSettings name, while the accessor
    // for that client is ServerAPI::Maps().
    struct MapsSettings {
        static constexpr std::string_view Controller = "MapsSettingsPlayer/";
        static constexpr std::string_view GetMaps = "MapsSettingsPlayer/GetMaps";
    };
    // The controller name has no trailing slash, unlike the Controller constants above. Each call
    // returns a new object, so a caller that points into its texts must keep the object itself, as
    // Routes() does.
    static RepositoryRoute Weapons() { return RepositoryRoute("WeaponPlayer"); }
    // No controller name is passed here. Routes() reads GetSettings from this object as well as
    // the three texts that it also takes from the weapons.
    static CharactersRoute Characters() { return CharactersRoute(); }
    // AuthRoute puts the slash in itself, so these names must come without one: NativeAuth and
    // /Login give NativeAuth/Login. ServerAPI::Auth builds one client from each of the three, and
    // Routes() lists the same three, so another controller has to be added in all these places.
    struct Auth {
        static AuthRoute Native() { return AuthRoute("NativeAuth"); }
        static AuthRoute Google() { return AuthRoute("GoogleAuth"); }
        static AuthRoute Testing() { return AuthRoute("TestingAuth"); }
    };

    // Every route the client's calls send (the computed ones too): what a backend must serve for it.
    static std::vector<std::string> Routes();
};

}  // namespace VantrelLab::Nivorn::Client
