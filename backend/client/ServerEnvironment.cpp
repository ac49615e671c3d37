/*
 * Builds one flat list from the routes that the nested structs of ServerEnvironment hold or
 * compute. The fixed texts come first, then the repository routes of weapons and characters, then
 * the four routes of each sign-in controller. The list is written out by hand, so a route added to
 * the header shows up in the result only once it is named here as well.
 */
#include "backend/client/ServerEnvironment.h"

namespace VantrelLab::Nivorn::Client {

// Each call builds a new vector of its own strings, so a caller may keep or change the result
// freely. Nothing is sorted and duplicates are not removed: the order is that of the three loops
// below.
std::vector<std::string> ServerEnvironment::Routes() {
    using E = ServerEnvironment;
    std::vector<std::string> routes;
    // The entries must share one type, std::string_view, for the compiler to deduce the type of
    // the braced list; a std::string among them would not compile, which is why the computed
    // routes have loops of their own. The 81 entries keep their order, so routes[0] is
    // ProfilesPlayer/ChangeOwner and routes[80] is MapsSettingsPlayer/GetMaps. The body needs
    // emplace_back, since std::string's constructor from a string_view is explicit and push_back
    // would not convert.
    for (std::string_view route : {E::Profile::ChangeOwner,
                                   E::Profile::NewProfile,
                                   E::Profile::GetProfiles,
                                   E::Profile::GetCurrentProfile,
                                   E::Profile::SetCurrentProfile,
                                   E::Profile::DeleteCurrentProfile,
                                   E::Profile::AddTestCurrency,
                                   E::Profile::SaveLastLoginDate,
                                   E::Tickets::GetPrices,
                                   E::Tickets::GetWeaponProperties,
                                   E::Tickets::UpgradeWeapon,
                                   E::Tickets::GetCharacterProperties,
                                   E::Tickets::UpgradeCharacter,
                                   E::Tickets::AddTestCards,
                                   E::Slots::GetSlotCharacters,
                                   E::Slots::SetCharacterInSlot,
                                   E::Slots::SetWeaponInSlot,
                                   E::Boosters::Prices,
                                   E::Boosters::Settings,
                                   E::Boosters::WeaponProperties,
                                   E::Boosters::CharacterProprties,
                                   E::Boosters::BuyWeaponBooster,
                                   E::Boosters::BuyCharacterBooster,
                                   E::Chests::GetSettings,
                                   E::Chests::GetChests,
                                   E::Chests::GetProperties,
                                   E::Chests::AddChest,
                                   E::Chests::BuyChest,
                                   E::Chests::OpenChest,
                                   E::Chests::SwitchOpeningChest,
                                   E::Chests::ClearChests,
                                   E::Chests::ReduceWaitingTime,
                                   E::Chests::AddTestChest,
                                   E::Battles::GetSettings,
                                   E::Battles::Victory,
                                   E::Battles::Defeat,
                                   E::Battles::IncreaseSpecialChestCounter,
                                   E::Elo::RatingCalculate,
                                   E::Elo::BattleResults,
                                   E::Progress::GetSettings,
                                   E::Progress::GetTiers,
                                   E::Progress::GetLevels,
                                   E::Progress::GetRanks,
                                   E::Progress::GetRanksSettings,
                                   E::Progress::AddTestScores,
                                   E::Progress::UpgradeToNextMilestoneRank,
                                   E::Economics::GetProducts,
                                   E::Economics::BuyProduct,
                                   E::Economics::GetShops,
                                   E::Economics::StoreRatingReward,
                                   E::Economics::StoreRatingRewardSettings,
                                   E::Offers::CheckLoginRewards,
                                   E::Offers::GetPurchasedOffers,
                                   E::Offers::GetOffers,
                                   E::Offers::BuyOfferAsync,
                                   E::Reclaim::ReclaimPurchases,
                                   E::Advertising::GetSettings,
                                   E::Advertising::ViewAds,
                                   E::Advertising::GetAllAds,
                                   E::Advertising::GetAllViews,
                                   E::Advertising::IsOnSkipAdvertisingPeriod,
                                   E::Nicks::ChangeNick,
                                   E::Nicks::GetSettings,
                                   E::Nicks::GetAllNicks,
                                   E::Permissions::GetPermissions,
                                   E::Versions::GetAllVersions,
                                   E::Time::GetTime,
                                   E::Localization::GetFullCsv,
                                   E::Localization::GetLocalization,
                                   E::Announcement::GetServerMaintenanceTime,
                                   E::Mobs::GetMobs,
                                   E::Tutorial::GetProgress,
                                   E::Tutorial::SetProgress,
                                   E::Censure::GetSettings,
                                   E::Testing::ClearChests,
                                   E::Testing::ClearAllChests,
                                   E::Testing::TestChest,
                                   E::Testing::TestBattleChest,
                                   E::Testing::SetLevel,
                                   E::Testing::AddNewRandomCharacter,
                                   E::MapsSettings::GetMaps})
        routes.emplace_back(route);
    // Named locals, because the next loop takes the addresses of their members. With temporaries
    // in their place the pointers could dangle before the loop body runs.
    const RepositoryRoute weapons = Weapons();
    const CharactersRoute characters = Characters();
    // Adds seven routes: three for weapons and four for characters, which have GetSettings too.
    // The list holds pointers, so each text is copied just once, into the result.
    for (const std::string* route :
         {&weapons.GetItems, &weapons.GetLevels, &weapons.GetProperties, &characters.GetItems,
          &characters.GetLevels, &characters.GetProperties, &characters.GetSettings})
        routes.push_back(*route);
    // Adds twelve routes, with the text joined by AuthRoute: NativeAuth/CheckAccount,
    // NativeAuth/Register, NativeAuth/Login and NativeAuth/Logoff, then the same four for
    // GoogleAuth and TestingAuth. The inner list keeps its temporary strings alive until its loop
    // ends, and push_back copies them. A new sign-in controller belongs in the outer list, a new
    // AuthRoute method in the inner one.
    for (const AuthRoute& auth : {Auth::Native(), Auth::Google(), Auth::Testing()})
        for (const std::string& route : {auth.CheckAccount(), auth.Register(), auth.Login(), auth.Logoff()})
            routes.push_back(route);
    // 81 fixed, 7 repository and 12 sign-in routes make 100 entries.
    return routes;
}

}  // namespace VantrelLab::Nivorn::Client
