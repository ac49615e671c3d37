/*
 * Declares one exception class per reason for refusal, grouped in namespaces by area of the
 * backend. All derive directly from std::runtime_error, so a single handler for that type catches
 * any of them and what() returns the finished message. They share no closer base, so telling them
 * apart takes the concrete type. Values are read through getters; the classes in Economics and
 * Mediation also have setters, which change the stored value but not the message, since that is
 * fixed at construction.
 */
#pragma once
// The errors with which the backend refuses a request. The client never raises or reads them: a refused call
// reaches the game as an error reply. They keep the backend's identifiers and Russian messages.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "backend/records/DateTime.h"
#include "backend/records/Guid.h"
#include "backend/records/Repository.h"

namespace VantrelLab::Nivorn {
// The general date-and-time form of the invariant culture: MM/dd/yyyy HH:mm:ss.
std::string GeneralDateTimeText(const DateTime& moment);
}  // namespace VantrelLab::Nivorn

namespace VantrelLab::Nivorn::Advertising {
// Refuses the viewing of an advertisement that is not yet available to the profile; both ids are
// kept for the handler.
class AdvertisingNotReadyException : public std::runtime_error {
public:
    AdvertisingNotReadyException(const Guid& profileId, const Guid& advertisingId);
    // Returns a reference into the exception object, as the other Guid and string getters here do.
    // Copy the value if it must outlive the handler.
    const Guid& ProfileId() const { return profileId; }
    const Guid& AdvertisingId() const { return advertisingId; }

private:
    Guid profileId, advertisingId;
};
}  // namespace VantrelLab::Nivorn::Advertising

namespace VantrelLab::Nivorn::Chests {
class ChestNotFoundException : public std::runtime_error {
public:
    ChestNotFoundException(const Guid& profileId, std::int32_t slot);
    // Only the profile is kept; the slot stays 0.
    ChestNotFoundException(const Guid& profileId, const Guid& chestId);
    const Guid& ProfileId() const { return profileId; }
    // Gives 0 when the error was built from a chest id; the id itself is then found only in
    // what().
    std::int32_t Slot() const { return slot; }

private:
    Guid profileId;
    // The initialiser is needed because the constructor that takes a chest id does not set the
    // slot, which would otherwise hold an indeterminate value.
    std::int32_t slot = 0;
};

// Refuses to open a chest whose waiting time has not run out.
class ChestNotReadyException : public std::runtime_error {
public:
    ChestNotReadyException(const Guid& profile, std::int32_t slot, std::optional<DateTime> openingTime);
    const Guid& ProfileId() const { return profileId; }
    std::int32_t Slot() const { return slot; }
    // May be empty, so check it before use; the constructor accepts a chest without a known
    // opening time.
    const std::optional<DateTime>& OpeningTime() const { return openingTime; }

private:
    Guid profileId;
    std::int32_t slot;
    std::optional<DateTime> openingTime;
};

// Refuses a new chest when the profile has no empty slot left for it.
class ChestsTooMuchException : public std::runtime_error {
public:
    // Explicit, so that a Guid is not silently converted into an exception. The other constructors
    // with one argument follow the same rule.
    explicit ChestsTooMuchException(const Guid& profileId);
    const Guid& ProfileId() const { return profileId; }

private:
    Guid profileId;
};
}  // namespace VantrelLab::Nivorn::Chests

namespace VantrelLab::Nivorn::Cycles {
// Raised when a cycle holds no reward at the computed position. Index and size are kept together
// so that the failed lookup can be traced.
class RarityInCycleNotFoundException : public std::runtime_error {
public:
    RarityInCycleNotFoundException(const Guid& profileId, std::int32_t rewardIndex,
                                   std::int32_t rewardSpaceSize);
    const Guid& ProfileId() const { return profileId; }
    std::int32_t RewardIndex() const { return rewardIndex; }
    std::int32_t RewardSpaceSize() const { return rewardSpaceSize; }

private:
    Guid profileId;
    std::int32_t rewardIndex, rewardSpaceSize;
};
}  // namespace VantrelLab::Nivorn::Cycles

namespace VantrelLab::Nivorn::Economics {
// Reports a purchase whose price exceeds the currency held: property is the amount the profile
// has, price the amount asked. The constructor does not compare the two, so the caller must have
// done it.
class CurrencyNotEnoughException : public std::runtime_error {
public:
    CurrencyNotEnoughException(const Guid& profileId, std::int32_t property, std::int32_t price,
                               std::string productName);
    const Guid& ProfileId() const { return profileId; }
    void SetProfileId(const Guid& v) { profileId = v; }
    std::int32_t Property() const { return property; }
    void SetProperty(std::int32_t v) { property = v; }
    std::int32_t Price() const { return price; }
    // Changes the member only. An error built with price 80 and then set to 100 returns 100 here,
    // while what() still says 80.
    void SetPrice(std::int32_t v) { price = v; }
    const std::string& Product() const { return product; }
    // Takes the string by value and moves it, so a caller that passes a temporary pays for no
    // copy.
    void SetProduct(std::string v) { product = std::move(v); }

private:
    Guid profileId;
    std::int32_t property, price;
    std::string product;
};

// Raised for a profile id that was not found. After SetProfileId the getter and the message can
// name different profiles.
class ProfileNotFoundException : public std::runtime_error {
public:
    explicit ProfileNotFoundException(const Guid& profileId);
    const Guid& ProfileId() const { return profileId; }
    void SetProfileId(const Guid& v) { profileId = v; }

private:
    Guid profileId;
};

// Refuses a second reward for rating the app in the store, which a profile can receive once.
class StoreRatingRewardAlreadyRecievedException : public std::runtime_error {
public:
    explicit StoreRatingRewardAlreadyRecievedException(const Guid& profileId);
    const Guid& ProfileId() const { return profileId; }
    void SetProfileId(const Guid& v) { profileId = v; }

private:
    Guid profileId;
};
}  // namespace VantrelLab::Nivorn::Economics

namespace VantrelLab::Nivorn::Mediation {
// Carries a user id, not a profile id: the missing record is one in UserLogins, which the message
// names by its UserId.
class UserLoginsRecordNotFoundException : public std::runtime_error {
public:
    explicit UserLoginsRecordNotFoundException(const Guid& userId);
    const Guid& UserId() const { return userId; }
    void SetUserId(const Guid& v) { userId = v; }

private:
    Guid userId;
};
}  // namespace VantrelLab::Nivorn::Mediation

namespace VantrelLab::Nivorn::Repository {
// Refuses an upgrade when the next level of the item does not exist in the database. PlayerId is
// the same value that the message labels as the profile.
class RepositoryLevelNotFoundException : public std::runtime_error {
public:
    RepositoryLevelNotFoundException(const Guid& playerId, const Guid& itemId, std::int32_t levelNumber);
    const Guid& PlayerId() const { return playerId; }
    const Guid& ItemId() const { return itemId; }
    std::int32_t LevelNumber() const { return levelNumber; }

private:
    Guid playerId, itemId;
    std::int32_t levelNumber;
};
}  // namespace VantrelLab::Nivorn::Repository

namespace VantrelLab::Nivorn::Tickets {
class TicketsNotEnoughException : public std::runtime_error {
public:
    // The counts come required first, held second; the message names the model before its id.
    TicketsNotEnoughException(const Guid& profileId, const Guid& modelId, std::string modelName,
                              std::int32_t reqCount, std::int32_t propCount);
    const Guid& ModelId() const { return modelId; }
    const std::string& ModelName() const { return modelName; }
    const Guid& ProfileId() const { return profileId; }
    // The amount held, to be set against RequiredTicketsCount: 5 held and 20 required means 15 are
    // missing. Neither getter computes the difference.
    std::int32_t PropertyTicketsCount() const { return propertyTicketsCount; }
    std::int32_t RequiredTicketsCount() const { return requiredTicketsCount; }

private:
    Guid modelId;
    std::string modelName;
    Guid profileId;
    std::int32_t propertyTicketsCount, requiredTicketsCount;
};

// Reports that no price is stored for this rarity and level, so the gap is in the backend's data
// and not in what the player owns.
class TicketsPriceNotFound : public std::runtime_error {
public:
    TicketsPriceNotFound(const Guid& profileId, RarityLevel rarity, std::int32_t level);
    const Guid& ProfileId() const { return profileId; }
    RarityLevel Rarity() const { return rarity; }
    std::int32_t Level() const { return level; }

private:
    Guid profileId;
    RarityLevel rarity;
    std::int32_t level;
};

// Refuses a purchase paid with cards of which the profile has none. No counts are carried, unlike
// in TicketsNotEnoughException.
class TicketsPropertyNotExist : public std::runtime_error {
public:
    TicketsPropertyNotExist(const Guid& profileId, const Guid& itemId);
    const Guid& ProfileId() const { return profileId; }
    const Guid& ItemId() const { return itemId; }

private:
    Guid profileId, itemId;
};
}  // namespace VantrelLab::Nivorn::Tickets

namespace VantrelLab::Nivorn::Client {
// Stores no members: the client and API names survive only inside the message.
class APINotImplementedException : public std::runtime_error {
public:
    APINotImplementedException(const std::string& client, const std::string& api);
};
}  // namespace VantrelLab::Nivorn::Client

namespace VantrelLab::Nivorn::Offers {
// A purchase the backend has credited before. Unlike the other refusals the client hands it to the game by
// its name (ErrorInfo kind `KindName`), so the store purchase can be confirmed without a second reward.
class PurchaseRepeatedException : public std::runtime_error {
public:
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Offers.PurchaseRepeatedException";
    // Equals the last part of FullName. The two are separate strings, so a change to one must be
    // made in the other as well.
    static constexpr std::string_view KindName = "PurchaseRepeatedException";

    // The strings are taken by value so that the constructor can move them into the members once
    // the message has been built.
    PurchaseRepeatedException(const Guid& profileId, std::string orderId, std::string product);
    const Guid& ProfileId() const { return profileId; }
    const std::string& OrderId() const { return orderId; }
    const std::string& Product() const { return product; }

private:
    Guid profileId;
    std::string orderId, product;
};
}  // namespace VantrelLab::Nivorn::Offers
