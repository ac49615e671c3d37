/*
 * Defines the player's profile, the account summary that gathers several profiles, and the small
 * bodies used for signing in and for moving a profile to another account. They hold data and no
 * game rules: counters, dates and flags are changed by whoever owns the record. Each type lists
 * its members in Fields, through which a visitor reads or fills them.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "backend/records/Json.h"

namespace VantrelLab::Nivorn {

// One player's profile.
struct Profile {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Profile";

    std::int32_t ShopHardCurrencyPurchases = 0;
    // The only member that starts with a small letter; Fields uses the same spelling.
    bool isGoogleStoreRatingSet = false;
    // Both balances are signed 32-bit numbers with no check here, so code that changes them must
    // itself keep them from going below zero or past 2,147,483,647.
    std::int32_t SoftCurrencyCount = 0;
    std::int32_t HardCurrencyCount = 0;
    Guid Id;
    bool IsBanned = false;
    Text Name;
    DateTime CreationDate;
    DateTime LastLoginDate;
    // When the win-streak chest can be won again; none leaves nothing to count down to.
    std::optional<DateTime> SpecialChestReplenishedDate;
    // Progress starts at 0 in a fresh record; any other starting level or tier has to be assigned
    // by the code that creates the profile.
    std::int32_t Exp = 0;
    std::int32_t Level = 0;
    std::int32_t Tier = 0;
    std::int32_t Rank = 0;
    std::int32_t OpenedSlotsCount = 0;
    std::int32_t VictoryCount = 0;
    std::int32_t DefeatCount = 0;
    std::int32_t SpecialChestVictoriesCount = 0;
    std::int32_t ShopRealCurrencyPurchases = 0;
    bool IsChangedName = false;
    // A rating of 0 is just the initial value, so read it together with IsEloCalibrated, which
    // starts as false.
    std::int32_t EloRating = 0;
    bool IsEloCalibrated = false;
    bool RewardReclaimed = false;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(ShopHardCurrencyPurchases);
        NIVORN_FIELD(isGoogleStoreRatingSet);
        NIVORN_FIELD(SoftCurrencyCount);
        NIVORN_FIELD(HardCurrencyCount);
        NIVORN_FIELD(Id);
        NIVORN_FIELD(IsBanned);
        NIVORN_FIELD(Name);
        NIVORN_FIELD(CreationDate);
        NIVORN_FIELD(LastLoginDate);
        // Listed even when it holds no date, so the visitor must be able to handle an empty
        // optional.
        NIVORN_FIELD(SpecialChestReplenishedDate);
        NIVORN_FIELD(Exp);
        NIVORN_FIELD(Level);
        NIVORN_FIELD(Tier);
        NIVORN_FIELD(Rank);
        NIVORN_FIELD(OpenedSlotsCount);
        NIVORN_FIELD(VictoryCount);
        NIVORN_FIELD(DefeatCount);
        NIVORN_FIELD(SpecialChestVictoriesCount);
        NIVORN_FIELD(ShopRealCurrencyPurchases);
        NIVORN_FIELD(IsChangedName);
        NIVORN_FIELD(EloRating);
        NIVORN_FIELD(IsEloCalibrated);
        NIVORN_FIELD(RewardReclaimed);
    }
};

// Summary of one sign-in account.
struct AccountInfo {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.AccountInfo";

    Text Login;
    Text Provider;
    RecordCollection<Profile> Profiles;

    // Declaring the constructor below removes the implicit default one, so it is asked for here to
    // allow an empty record that is filled afterwards.
    AccountInfo() = default;
    // Arguments are taken by value and moved, so a caller that passes temporaries pays for no
    // extra copy of the profiles.
    AccountInfo(Text login, Text provider, RecordCollection<Profile> profiles)
        : Login(std::move(login)), Provider(std::move(provider)), Profiles(std::move(profiles)) {}

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Login);
        NIVORN_FIELD(Provider);
        NIVORN_FIELD(Profiles);
    }
};

namespace Authorization {

// Reply of the account register and login routes.
struct AccountSignInResponseData {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Authorization.AccountSignInResponseData";

    Guid AccountId;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(AccountId);
    }
};

}  // namespace Authorization

namespace Profiles {

// Body of the profile-move route.
struct ChangeOwnerRequest {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Profiles.ChangeOwnerRequest";

    Guid ProfileId;
    Guid NewAccountId;

    ChangeOwnerRequest() = default;
    // Both arguments are Guids, so swapping them still compiles: the profile comes first, then the
    // account that receives it.
    ChangeOwnerRequest(const Guid& profileId, const Guid& newAccountId)
        : ProfileId(profileId), NewAccountId(newAccountId) {}

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(ProfileId);
        NIVORN_FIELD(NewAccountId);
    }
};

}  // namespace Profiles
}  // namespace VantrelLab::Nivorn
