#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/localbackend/GameData.h"
#include "backend/records/Records.h"

struct sqlite3;

namespace Quornix::LocalBackend {

// Item kinds of the owned-item and card tables.
enum class ItemKind : int { Weapon = 0, Hero = 1 };

struct OwnedItem {
    VantrelLab::Nivorn::Guid itemId;
    std::int32_t levelNumber = 0;
    std::int32_t acquireOrder = 0;
};
struct CardCount {
    VantrelLab::Nivorn::Guid itemId;
    std::int32_t count = 0;
};
struct SlotRow {
    VantrelLab::Nivorn::ClassCategory category = VantrelLab::Nivorn::ClassCategory::None;
    std::optional<VantrelLab::Nivorn::Guid> characterId;
    std::optional<VantrelLab::Nivorn::Guid> weaponId;
};
struct ChestRow {
    std::int32_t slot = 0;
    VantrelLab::Nivorn::Guid chestId;
    VantrelLab::Nivorn::DateTime receivedTime;
    std::optional<VantrelLab::Nivorn::DateTime> openingTime;
};
// One reported battle; `rated` once the rating has been changed for it.
struct BattleResultRow {
    VantrelLab::Nivorn::Guid id;
    VantrelLab::Nivorn::Battles::BattleResultType type = VantrelLab::Nivorn::Battles::BattleResultType::Lose;
    VantrelLab::Nivorn::DateTime time;
    bool rated = false;
};
// A player's views of one advert placement.
struct AdViewRow {
    VantrelLab::Nivorn::Guid advertisingId;
    std::int32_t totalViews = 0;
    std::int32_t periodViews = 0;
    std::optional<VantrelLab::Nivorn::DateTime> lastView;
    // When the current period's first view was counted.
    std::optional<VantrelLab::Nivorn::DateTime> periodStart;
    // Views counted but not yet spent on a reward (a chest's shortened wait).
    std::int32_t unusedViews = 0;
};

// Accounts, profiles and inventories in one SQLite file. Every statement is prepared with bound values;
// logins are kept only as SHA-256 digests. All operations are safe to call from several threads; a
// transaction holds the store for its thread, so the operations it runs see and write one state.
class ProfileStore {
public:
    static std::unique_ptr<ProfileStore> Open(const std::filesystem::path& file, const LogSink& log);
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    std::optional<VantrelLab::Nivorn::Guid> FindAccount(std::string_view provider, std::string_view login);
    // The account of the login, made when there is none yet.
    std::optional<VantrelLab::Nivorn::Guid> RegisterAccount(std::string_view provider,
                                                            std::string_view login);
    bool AccountExists(const VantrelLab::Nivorn::Guid& account);

    // The account's profiles, oldest first.
    std::vector<VantrelLab::Nivorn::Profile> Profiles(const VantrelLab::Nivorn::Guid& account);
    std::optional<VantrelLab::Nivorn::Profile> GetProfile(const VantrelLab::Nivorn::Guid& profile);
    std::optional<VantrelLab::Nivorn::Guid> OwnerOf(const VantrelLab::Nivorn::Guid& profile);
    // A new profile with the starting inventory of the game data, written in one transaction.
    std::optional<VantrelLab::Nivorn::Profile> NewProfile(const VantrelLab::Nivorn::Guid& account,
                                                          const GameData& data);
    bool SaveProfile(const VantrelLab::Nivorn::Profile& profile);
    bool DeleteProfile(const VantrelLab::Nivorn::Guid& profile);
    // Moves `profile` from `owner` to `newAccount`; false when it is not `owner`'s any more or the new
    // account is unknown.
    bool ChangeOwner(const VantrelLab::Nivorn::Guid& profile, const VantrelLab::Nivorn::Guid& owner,
                     const VantrelLab::Nivorn::Guid& newAccount);

    std::vector<OwnedItem> OwnedItems(const VantrelLab::Nivorn::Guid& profile, ItemKind kind);
    std::vector<CardCount> Cards(const VantrelLab::Nivorn::Guid& profile, ItemKind kind);
    std::vector<SlotRow> Slots(const VantrelLab::Nivorn::Guid& profile);
    bool SetSlotCharacter(const VantrelLab::Nivorn::Guid& profile, VantrelLab::Nivorn::ClassCategory category,
                          const VantrelLab::Nivorn::Guid& character);
    bool SetSlotWeapon(const VantrelLab::Nivorn::Guid& profile, VantrelLab::Nivorn::ClassCategory category,
                       const VantrelLab::Nivorn::Guid& weapon);
    std::vector<ChestRow> Chests(const VantrelLab::Nivorn::Guid& profile);
    bool SetChestOpening(const VantrelLab::Nivorn::Guid& profile, std::int32_t slot,
                         const VantrelLab::Nivorn::DateTime& openingTime);
    bool RemoveChest(const VantrelLab::Nivorn::Guid& profile, std::int32_t slot);
    std::vector<AdViewRow> AdViews(const VantrelLab::Nivorn::Guid& profile);
    // The time of the profile's last real-money purchase, or none.
    std::optional<VantrelLab::Nivorn::DateTime> LastRealPurchase(const VantrelLab::Nivorn::Guid& profile);
    bool SetLastRealPurchase(const VantrelLab::Nivorn::Guid& profile, const VantrelLab::Nivorn::DateTime& at);
    // Writes the row of its placement, made when there is none yet.
    bool SaveAdView(const VantrelLab::Nivorn::Guid& profile, const AdViewRow& row);
    bool AddChest(const VantrelLab::Nivorn::Guid& profile, std::int32_t slot,
                  const VantrelLab::Nivorn::Guid& chest, const VantrelLab::Nivorn::DateTime& received);
    bool AddBattleResult(const VantrelLab::Nivorn::Guid& profile, const BattleResultRow& row);
    // The profile's battle results, newest first.
    std::vector<BattleResultRow> BattleResults(const VantrelLab::Nivorn::Guid& profile);
    bool MarkBattleRated(const VantrelLab::Nivorn::Guid& profile, const VantrelLab::Nivorn::Guid& battle);
    // Adds cards to the item's stack, making the stack when there is none.
    bool AddCards(const VantrelLab::Nivorn::Guid& profile, ItemKind kind,
                  const VantrelLab::Nivorn::Guid& item, std::int32_t count);
    // Owns the item at its first level; an owned item stays as it is.
    bool Own(const VantrelLab::Nivorn::Guid& profile, ItemKind kind, const VantrelLab::Nivorn::Guid& item);
    // Sets the level number of an owned item; false when the item is not owned or the store fails.
    bool SetItemLevel(const VantrelLab::Nivorn::Guid& profile, ItemKind kind,
                      const VantrelLab::Nivorn::Guid& item, std::int32_t level);

    // Runs `body` in one transaction: committed when it returns true, rolled back when it returns false,
    // throws or the commit fails. Nested calls are refused.
    bool Transaction(const std::function<bool()>& body);
    VantrelLab::Nivorn::Tutorial::ProfileTutorialItemModel Tutorials(const VantrelLab::Nivorn::Guid& profile);
    bool SetTutorial(const VantrelLab::Nivorn::Guid& profile,
                     VantrelLab::Nivorn::Tutorial::TutorialVariants tutorial, bool state);

    // Credited store purchases, one per order: the profile an order was credited to, if any; a new
    // order's purchase record (false when the order is known already); a profile's records, oldest first.
    std::optional<VantrelLab::Nivorn::Guid> PurchaseProfile(std::string_view orderId);
    bool AddPurchase(const VantrelLab::Nivorn::Guid& profile, std::string_view orderId,
                     std::string_view record);
    std::vector<std::string> Purchases(const VantrelLab::Nivorn::Guid& profile);

    // Running daily-gold offers: a new one, a profile's (oldest first), and one moved to its next day.
    bool AddDailyGold(const VantrelLab::Nivorn::Offers::OfferDailyGoldProfileRelation& relation);
    std::vector<VantrelLab::Nivorn::Offers::OfferDailyGoldProfileRelation> DailyGold(
        const VantrelLab::Nivorn::Guid& profile);
    bool SetNextDailyGold(const VantrelLab::Nivorn::Guid& relation, const VantrelLab::Nivorn::DateTime& next);

    // Purchases an account made before the current store, reclaimable once as gems: one more, and all of
    // the account's taken away (the offers bought, oldest first; none when the store fails).
    bool AddOldPurchase(const VantrelLab::Nivorn::Guid& account, const VantrelLab::Nivorn::Guid& offer);
    std::optional<std::vector<VantrelLab::Nivorn::Guid>> TakeOldPurchases(
        const VantrelLab::Nivorn::Guid& account);

private:
    class Statement;
    ProfileStore(sqlite3* db, LogSink log) : db(db), log(std::move(log)) {}
    bool Exec(const char* sql);
    bool CreateTables();
    void Fail(std::string_view what);
    bool InsertStartingInventory(const VantrelLab::Nivorn::Guid& profile, const GameData& data);

    std::recursive_mutex mutex;
    bool inTransaction = false;
    sqlite3* db = nullptr;
    LogSink log;
};

}  // namespace Quornix::LocalBackend
