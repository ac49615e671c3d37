/*
 * Keeps accounts, profiles and what belongs to them in one SQLite file, behind one connection and
 * one mutex. Open creates the tables before it hands the store out. A typical call takes the lock,
 * prepares a Statement, binds values in placeholder order and steps it; the Statement finalizes
 * itself at the end of its scope. Profiles and purchases are JSON records, dates and ids text that
 * is parsed again on reading. Writes that must succeed together go through Transaction, whose body
 * calls these methods again under the lock it already holds.
 */
#include "app/localbackend/ProfileStore.h"

#include <sqlite3.h>

#include <chrono>

#include "app/localbackend/Sha256.h"

namespace Quornix::LocalBackend {

namespace N = VantrelLab::Nivorn;

namespace {
// The login itself is not stored, only its digest. Equal logins give equal digests, so accounts
// can still be found by comparing them. An empty result means hashing failed, and the callers then
// give up before touching the accounts table.
std::optional<std::string> LoginDigest(std::string_view login, const LogSink& log) {
    auto digest = Sha256Hex(login);
    if (!digest) log("[LocalBackend ERROR] profile store: no digest of the login could be made");
    return digest;
}
}  // namespace

// One prepared statement; values are only ever bound, never spliced into the text.
class ProfileStore::Statement {
public:
    // A statement that does not compile is logged and left null. Bind then does nothing and Step
    // and Run return false, so callers can chain the calls and test only the last result. Only the
    // first statement of sql is compiled; text with several needs Exec.
    Statement(ProfileStore& store, const char* sql) : store(store) {
        if (sqlite3_prepare_v2(store.db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            store.Fail(sql);
            statement = nullptr;
        }
    }
    // Finalizing null does nothing. SQLite refuses to close a connection that still has
    // unfinalized statements, so a Statement must not outlive its store.
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return statement != nullptr; }
    // Placeholders count from 1 and index moves on by one for each call, so the calls must follow
    // the order of the question marks. The length is passed, so the text needs no terminating
    // zero. SQLITE_TRANSIENT makes SQLite copy it at once; the Guid overload depends on that, as
    // its temporary string is soon gone.
    Statement& Bind(std::string_view text) {
        if (statement)
            sqlite3_bind_text(statement, ++index, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(const N::Guid& guid) { return Bind(guid.ToString()); }
    // An absent id is bound as NULL but still uses up its position; skipping it would shift the
    // values bound after it by one.
    Statement& Bind(const std::optional<N::Guid>& guid) {
        if (guid) return Bind(*guid);
        if (statement) sqlite3_bind_null(statement, ++index);
        return *this;
    }
    Statement& Bind(std::int64_t value) {
        if (statement) sqlite3_bind_int64(statement, ++index, value);
        return *this;
    }
    // True while a row is ready; false at the end or on an error (which is logged).
    bool Step() {
        if (!statement) return false;
        const int result = sqlite3_step(statement);
        if (result == SQLITE_ROW) return true;
        // sqlite3_sql gives the text with its question marks, so bound values such as login
        // digests do not reach the log.
        if (result != SQLITE_DONE) store.Fail(sqlite3_sql(statement));
        // Only the end of the statement counts as success. While a row is waiting ok stays false,
        // so Run would report false for a statement that returns rows.
        ok = result == SQLITE_DONE;
        return false;
    }
    // Runs a statement that returns no rows.
    bool Run() {
        Step();
        return ok;
    }
    // NULL comes back as an empty string, and the readers of optional dates rely on that. Columns
    // count from 0, unlike the bound positions, and may be read only after Step has returned true.
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(statement, column);
        return text ? reinterpret_cast<const char*>(text) : "";
    }
    std::optional<N::Guid> GuidAt(int column) const {
        if (sqlite3_column_type(statement, column) == SQLITE_NULL) return std::nullopt;
        return N::Guid::Parse(Text(column));
    }
    std::int32_t Int(int column) const { return sqlite3_column_int(statement, column); }

private:
    ProfileStore& store;
    sqlite3_stmt* statement = nullptr;
    int index = 0;
    bool ok = false;
};

namespace {

// Whole milliseconds of the system clock. Only the dates of a new profile and its starting chests
// come from here; the other dates stored are passed in by the callers.
N::DateTime UtcNow() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return N::DateTime::FromUnixMilliseconds(ms).value_or(N::DateTime{});
}

}  // namespace

std::unique_ptr<ProfileStore> ProfileStore::Open(const std::filesystem::path& file, const LogSink& log) {
    std::error_code error;
    // A bare file name has no parent folder to create. The error is not looked at here, since a
    // folder that could not be made shows up as a failed open below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    sqlite3* db = nullptr;
    if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK) {
        log("[LocalBackend ERROR] cannot open the profile store " + file.string() + ": " +
            (db ? sqlite3_errmsg(db) : "out of memory"));
        // sqlite3_open may hand out a handle even when it fails, and it has to be closed all the
        // same; the message is read from it before that. Closing null is harmless.
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<ProfileStore> store(new ProfileStore(db, log));
    sqlite3_busy_timeout(db, 5000);
    if (!store->CreateTables()) return nullptr;
    return store;
}

ProfileStore::~ProfileStore() {
    sqlite3_close(db);
}

// sqlite3_errmsg tells of the connection's latest call, so this has to run directly after the one
// that failed, before another call on db replaces the message.
void ProfileStore::Fail(std::string_view what) {
    log("[LocalBackend ERROR] profile store: " + std::string(sqlite3_errmsg(db)) + " in " +
        std::string(what));
}

// Runs one or several statements given as text. It binds nothing, so it is used with fixed text
// only: the tables and the start and end of transactions.
bool ProfileStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    log("[LocalBackend ERROR] profile store: " + std::string(message ? message : "error"));
    sqlite3_free(message);
    return false;
}

// Runs on each open. IF NOT EXISTS leaves a table from an earlier run as it is, so a column added
// to this text does not reach an existing store. The keys do more than speed up searches: the
// upserts below name them in ON CONFLICT, and the primary key on order_id makes an order unique
// across profiles. No table declares a foreign key, so DeleteProfile removes dependent rows
// itself.
bool ProfileStore::CreateTables() {
    return Exec(
        "PRAGMA foreign_keys = ON;"
        "CREATE TABLE IF NOT EXISTS accounts (id TEXT PRIMARY KEY, provider TEXT NOT NULL,"
        " login_sha256 TEXT NOT NULL, UNIQUE (provider, login_sha256));"
        "CREATE TABLE IF NOT EXISTS profiles (id TEXT PRIMARY KEY, account_id TEXT NOT NULL,"
        " seq INTEGER NOT NULL, record TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS owned (profile_id TEXT NOT NULL, kind INTEGER NOT NULL,"
        " item_id TEXT NOT NULL, level INTEGER NOT NULL, acquire_order INTEGER NOT NULL,"
        " PRIMARY KEY (profile_id, kind, item_id));"
        "CREATE TABLE IF NOT EXISTS cards (profile_id TEXT NOT NULL, kind INTEGER NOT NULL,"
        " item_id TEXT NOT NULL, count INTEGER NOT NULL, PRIMARY KEY (profile_id, kind, item_id));"
        "CREATE TABLE IF NOT EXISTS slots (profile_id TEXT NOT NULL, category INTEGER NOT NULL,"
        " character_id TEXT, weapon_id TEXT, PRIMARY KEY (profile_id, category));"
        "CREATE TABLE IF NOT EXISTS chests (profile_id TEXT NOT NULL, slot INTEGER NOT NULL,"
        " chest_id TEXT NOT NULL, received TEXT NOT NULL, opening TEXT, PRIMARY KEY (profile_id, slot));"
        "CREATE TABLE IF NOT EXISTS ad_views (profile_id TEXT NOT NULL, advertising_id TEXT NOT NULL,"
        " total INTEGER NOT NULL, period INTEGER NOT NULL, last_view TEXT, period_start TEXT,"
        " unused INTEGER NOT NULL, PRIMARY KEY (profile_id, advertising_id));"
        "CREATE TABLE IF NOT EXISTS real_purchases (profile_id TEXT PRIMARY KEY, last TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS tutorials (profile_id TEXT NOT NULL, tutorial INTEGER NOT NULL,"
        " state INTEGER NOT NULL, PRIMARY KEY (profile_id, tutorial));"
        "CREATE TABLE IF NOT EXISTS battle_results (profile_id TEXT NOT NULL, id TEXT NOT NULL,"
        " seq INTEGER NOT NULL, type INTEGER NOT NULL, time TEXT NOT NULL, rated INTEGER NOT NULL,"
        " PRIMARY KEY (profile_id, id));"
        "CREATE TABLE IF NOT EXISTS purchases (order_id TEXT PRIMARY KEY, profile_id TEXT NOT NULL,"
        " seq INTEGER NOT NULL, record TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS daily_gold (id TEXT PRIMARY KEY, profile_id TEXT NOT NULL,"
        " offer_id TEXT NOT NULL, seq INTEGER NOT NULL, expire TEXT NOT NULL, next_reward TEXT NOT NULL,"
        " amount INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS old_purchases (seq INTEGER PRIMARY KEY AUTOINCREMENT,"
        " account_id TEXT NOT NULL, offer_id TEXT NOT NULL);");
}

std::optional<N::Guid> ProfileStore::FindAccount(std::string_view provider, std::string_view login) {
    const auto digest = LoginDigest(login, log);
    if (!digest) return std::nullopt;
    std::lock_guard lock(mutex);
    Statement find(*this, "SELECT id FROM accounts WHERE provider = ? AND login_sha256 = ?");
    find.Bind(provider).Bind(*digest);
    if (find.Step()) return find.GuidAt(0);
    return std::nullopt;
}

std::optional<N::Guid> ProfileStore::RegisterAccount(std::string_view provider, std::string_view login) {
    if (auto found = FindAccount(provider, login)) return found;
    const auto digest = LoginDigest(login, log);
    if (!digest) return std::nullopt;
    std::lock_guard lock(mutex);
    const N::Guid id = N::Guid::New();
    // FindAccount released the lock again, so another thread may have registered the same login
    // since. The UNIQUE pair then turns this insert into a no-op that still counts as success, and
    // the id is read back because the stored one need not be the one made above.
    Statement insert(*this, "INSERT OR IGNORE INTO accounts (id, provider, login_sha256) VALUES (?, ?, ?)");
    if (!insert.Bind(id).Bind(provider).Bind(*digest).Run()) return std::nullopt;
    Statement find(*this, "SELECT id FROM accounts WHERE provider = ? AND login_sha256 = ?");
    find.Bind(provider).Bind(*digest);
    if (find.Step()) return find.GuidAt(0);
    return std::nullopt;
}

bool ProfileStore::AccountExists(const N::Guid& account) {
    std::lock_guard lock(mutex);
    Statement find(*this, "SELECT 1 FROM accounts WHERE id = ?");
    find.Bind(account);
    return find.Step();
}

std::vector<N::Profile> ProfileStore::Profiles(const N::Guid& account) {
    std::lock_guard lock(mutex);
    std::vector<N::Profile> profiles;
    Statement list(*this, "SELECT id, record FROM profiles WHERE account_id = ? ORDER BY seq");
    list.Bind(account);
    while (list.Step()) {
        auto read = N::ReadJson<N::Profile>(list.Text(1));
        if (read.value) {
            profiles.push_back(std::move(*read.value));
        } else {
            log("[LocalBackend ERROR] profile store: unreadable profile " + list.Text(0) + " kept as it is");
        }
    }
    return profiles;
}

std::optional<N::Profile> ProfileStore::GetProfile(const N::Guid& profile) {
    std::lock_guard lock(mutex);
    Statement find(*this, "SELECT record FROM profiles WHERE id = ?");
    find.Bind(profile);
    if (!find.Step()) return std::nullopt;
    auto read = N::ReadJson<N::Profile>(find.Text(0));
    if (!read.value) log("[LocalBackend ERROR] profile store: unreadable profile " + profile.ToString());
    return read.value;
}

std::optional<N::Guid> ProfileStore::OwnerOf(const N::Guid& profile) {
    std::lock_guard lock(mutex);
    Statement find(*this, "SELECT account_id FROM profiles WHERE id = ?");
    find.Bind(profile);
    if (find.Step()) return find.GuidAt(0);
    return std::nullopt;
}

std::optional<N::Profile> ProfileStore::NewProfile(const N::Guid& account, const GameData& data) {
    std::lock_guard lock(mutex);
    N::Profile profile = data.NewProfile().profile;
    profile.Id = N::Guid::New();
    // The name is the prefix and the id's first six characters: P and an id beginning 3f2a9c41
    // give P3f2a9c.
    profile.Name = data.NewProfile().namePrefix + profile.Id.ToString().substr(0, 6);
    profile.CreationDate = UtcNow();
    profile.LastLoginDate = profile.CreationDate;
    // IMMEDIATE takes the write lock now, not at the first insert, so a busy file is noticed
    // before any row is written. SQLite does not nest BEGIN, so inside the body of Transaction
    // this fails and no profile is made.
    if (!Exec("BEGIN IMMEDIATE")) return std::nullopt;
    Statement insert(*this,
                     "INSERT INTO profiles (id, account_id, seq, record) VALUES"
                     " (?, ?, (SELECT COALESCE(MAX(seq), 0) + 1 FROM profiles), ?)");
    // Record and starting items go in together: if either fails, the rollback removes both, and no
    // profile is left with half an inventory.
    if (!insert.Bind(profile.Id).Bind(account).Bind(N::WriteJson(profile)).Run() ||
        !InsertStartingInventory(profile.Id, data)) {
        Exec("ROLLBACK");
        return std::nullopt;
    }
    // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail; hence
    // the rollback.
    if (!Exec("COMMIT")) {
        Exec("ROLLBACK");
        return std::nullopt;
    }
    return profile;
}

// Expects the caller to hold the lock and an open transaction. It returns false at the first id
// the game data does not know or the first failed insert, and leaves the rows written so far to
// the caller's rollback.
bool ProfileStore::InsertStartingInventory(const N::Guid& profile, const GameData& data) {
    const auto& start = data.NewProfile();
    // One count runs through heroes and then weapons: two heroes get 1 and 2, three weapons 3, 4
    // and 5.
    std::int32_t order = 0;
    const auto own = [&](ItemKind kind, const N::Guid& item) {
        Statement insert(*this,
                         "INSERT OR IGNORE INTO owned (profile_id, kind, item_id, level, acquire_order)"
                         " VALUES (?, ?, ?, 0, ?)");
        return insert.Bind(profile)
            .Bind(static_cast<std::int64_t>(kind))
            .Bind(item)
            .Bind(std::int64_t{++order})
            .Run();
    };
    // REPLACE means that an item listed twice ends with its last count; AddCards, in contrast,
    // adds to what is there.
    const auto cards = [&](ItemKind kind, const N::Guid& item, std::int32_t count) {
        Statement insert(
            *this, "INSERT OR REPLACE INTO cards (profile_id, kind, item_id, count) VALUES (?, ?, ?, ?)");
        return insert.Bind(profile)
            .Bind(static_cast<std::int64_t>(kind))
            .Bind(item)
            .Bind(std::int64_t{count})
            .Run();
    };
    for (const auto id : start.heroes) {
        const auto hero = data.HeroByScriptId(id);
        if (!hero || !own(ItemKind::Hero, hero->Id)) return false;
        // The first hero of a class takes the class's slot, with the first owned weapon it may carry.
        std::optional<N::Guid> weapon;
        // The order of the hero's own list decides, not that of the starting weapons. If the hero
        // lists W1, W2 and W3 and the profile starts with W3 and W2, W1 finds no match, W2 is
        // taken, and the test on weapon then keeps W3 from replacing it. With no match the slot's
        // weapon is stored as NULL.
        for (const auto& pair :
             hero->AvailableWeapons.value_or(N::RecordList<N::Characters::CharacterWeaponRelation>{})) {
            for (const auto weaponId : start.weapons) {
                const auto item = data.WeaponByScriptId(weaponId);
                if (!weapon && item && item->Id == pair->WeaponId) weapon = item->Id;
            }
        }
        // A slot that an earlier hero of the class has taken is left alone; the ignored insert
        // still reports success, so the loop goes on.
        Statement slot(*this,
                       "INSERT OR IGNORE INTO slots (profile_id, category, character_id, weapon_id) VALUES "
                       "(?, ?, ?, ?)");
        if (!slot.Bind(profile)
                 .Bind(static_cast<std::int64_t>(hero->Category))
                 .Bind(hero->Id)
                 .Bind(weapon)
                 .Run())
            return false;
    }
    for (const auto id : start.weapons) {
        const auto weapon = data.WeaponByScriptId(id);
        if (!weapon || !own(ItemKind::Weapon, weapon->Id)) return false;
    }
    for (const auto& [id, count] : start.heroCards) {
        const auto hero = data.HeroByScriptId(id);
        if (!hero || !cards(ItemKind::Hero, hero->Id, count)) return false;
    }
    for (const auto& [id, count] : start.weaponCards) {
        const auto weapon = data.WeaponByScriptId(id);
        if (!weapon || !cards(ItemKind::Weapon, weapon->Id, count)) return false;
    }
    for (const auto& [slot, number] : start.chests) {
        const auto chest = data.ChestByNumber(number);
        Statement insert(*this,
                         "INSERT OR REPLACE INTO chests (profile_id, slot, chest_id, received, opening) "
                         "VALUES (?, ?, ?, ?, NULL)");
        // The test for chest comes first because the binding reads its Id. A NULL opening stands
        // for a chest that has no opening time yet.
        if (!chest ||
            !insert.Bind(profile).Bind(std::int64_t{slot}).Bind(chest->Id).Bind(UtcNow().ToString()).Run())
            return false;
    }
    return true;
}

// Updates only: a profile that has been deleted meanwhile is not brought back, and the count of
// changed rows turns that into false. SQLite counts matched rows, so saving an identical record
// still succeeds.
bool ProfileStore::SaveProfile(const N::Profile& profile) {
    std::lock_guard lock(mutex);
    Statement update(*this, "UPDATE profiles SET record = ? WHERE id = ?");
    return update.Bind(N::WriteJson(profile)).Bind(profile.Id).Run() && sqlite3_changes(db) == 1;
}

bool ProfileStore::DeleteProfile(const N::Guid& profile) {
    std::lock_guard lock(mutex);
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    // The row in profiles goes last, because the check after the loop reads the row count of the
    // latest DELETE. After a failure the remaining statements are prepared but not run. The
    // purchases table is not in the list, so an order used by the deleted profile stays known as
    // used.
    for (const char* sql :
         {"DELETE FROM owned WHERE profile_id = ?", "DELETE FROM cards WHERE profile_id = ?",
          "DELETE FROM slots WHERE profile_id = ?", "DELETE FROM chests WHERE profile_id = ?",
          "DELETE FROM tutorials WHERE profile_id = ?", "DELETE FROM ad_views WHERE profile_id = ?",
          "DELETE FROM real_purchases WHERE profile_id = ?",
          "DELETE FROM battle_results WHERE profile_id = ?", "DELETE FROM profiles WHERE id = ?"}) {
        Statement remove(*this, sql);
        ok = ok && remove.Bind(profile).Run();
    }
    const bool removed = ok && sqlite3_changes(db) == 1;
    if (!ok || !Exec("COMMIT")) {
        Exec("ROLLBACK");
        return false;
    }
    // After a successful commit, false means that no such profile existed.
    return removed;
}

bool ProfileStore::ChangeOwner(const N::Guid& profile, const N::Guid& owner, const N::Guid& newAccount) {
    std::lock_guard lock(mutex);
    // One statement: the profile moves only while the caller still owns it and the new account exists, so
    // a deletion or another move in between leaves it where it is. The moved profile becomes the new
    // owner's newest.
    Statement update(
        *this,
        "UPDATE profiles SET account_id = ?, seq = (SELECT COALESCE(MAX(seq), 0) + 1 FROM profiles)"
        " WHERE id = ? AND account_id = ? AND EXISTS (SELECT 1 FROM accounts WHERE id = ?)");
    // The new account is bound twice, for the first and the last question mark. No changed row
    // means that one of the conditions did not hold, and the caller gets false.
    return update.Bind(newAccount).Bind(profile).Bind(owner).Bind(newAccount).Run() &&
           sqlite3_changes(db) == 1;
}

std::vector<OwnedItem> ProfileStore::OwnedItems(const N::Guid& profile, ItemKind kind) {
    std::lock_guard lock(mutex);
    std::vector<OwnedItem> items;
    Statement list(*this,
                   "SELECT item_id, level, acquire_order FROM owned WHERE profile_id = ? AND kind = ? ORDER "
                   "BY acquire_order");
    list.Bind(profile).Bind(static_cast<std::int64_t>(kind));
    while (list.Step()) {
        if (auto id = list.GuidAt(0)) items.push_back({*id, list.Int(1), list.Int(2)});
    }
    return items;
}

std::vector<CardCount> ProfileStore::Cards(const N::Guid& profile, ItemKind kind) {
    std::lock_guard lock(mutex);
    std::vector<CardCount> cards;
    Statement list(*this,
                   "SELECT item_id, count FROM cards WHERE profile_id = ? AND kind = ? ORDER BY rowid");
    list.Bind(profile).Bind(static_cast<std::int64_t>(kind));
    while (list.Step()) {
        if (auto id = list.GuidAt(0)) cards.push_back({*id, list.Int(1)});
    }
    return cards;
}

std::vector<SlotRow> ProfileStore::Slots(const N::Guid& profile) {
    std::lock_guard lock(mutex);
    std::vector<SlotRow> slots;
    Statement list(*this,
                   "SELECT category, character_id, weapon_id FROM slots WHERE profile_id = ? ORDER BY rowid");
    list.Bind(profile);
    while (list.Step()) {
        slots.push_back({static_cast<N::ClassCategory>(list.Int(0)), list.GuidAt(1), list.GuidAt(2)});
    }
    return slots;
}

// Only character_id changes on a conflict, so the weapon already in the slot stays. For a slot
// without a row the weapon starts as NULL, which lets this and SetSlotWeapon come in either order.
bool ProfileStore::SetSlotCharacter(const N::Guid& profile, N::ClassCategory category,
                                    const N::Guid& character) {
    std::lock_guard lock(mutex);
    Statement upsert(
        *this,
        "INSERT INTO slots (profile_id, category, character_id, weapon_id) VALUES (?, ?, ?, NULL)"
        " ON CONFLICT (profile_id, category) DO UPDATE SET character_id = excluded.character_id");
    return upsert.Bind(profile).Bind(static_cast<std::int64_t>(category)).Bind(character).Run();
}

bool ProfileStore::SetSlotWeapon(const N::Guid& profile, N::ClassCategory category, const N::Guid& weapon) {
    std::lock_guard lock(mutex);
    Statement upsert(
        *this,
        "INSERT INTO slots (profile_id, category, character_id, weapon_id) VALUES (?, ?, NULL, ?)"
        " ON CONFLICT (profile_id, category) DO UPDATE SET weapon_id = excluded.weapon_id");
    return upsert.Bind(profile).Bind(static_cast<std::int64_t>(category)).Bind(weapon).Run();
}

std::vector<ChestRow> ProfileStore::Chests(const N::Guid& profile) {
    std::lock_guard lock(mutex);
    std::vector<ChestRow> chests;
    Statement list(*this,
                   "SELECT slot, chest_id, received, opening FROM chests WHERE profile_id = ? ORDER BY slot");
    list.Bind(profile);
    while (list.Step()) {
        const auto id = list.GuidAt(1);
        const auto received = N::DateTime::Parse(list.Text(2));
        if (!id || !received) continue;
        ChestRow row{list.Int(0), *id, *received, std::nullopt};
        // A chest without an opening time has NULL here, which Text gives as an empty string;
        // openingTime then stays unset.
        if (!list.Text(3).empty()) row.openingTime = N::DateTime::Parse(list.Text(3));
        chests.push_back(row);
    }
    return chests;
}

bool ProfileStore::SetChestOpening(const N::Guid& profile, std::int32_t slot,
                                   const N::DateTime& openingTime) {
    std::lock_guard lock(mutex);
    Statement update(*this, "UPDATE chests SET opening = ? WHERE profile_id = ? AND slot = ?");
    return update.Bind(openingTime.ToString()).Bind(profile).Bind(std::int64_t{slot}).Run() &&
           sqlite3_changes(db) == 1;
}

bool ProfileStore::RemoveChest(const N::Guid& profile, std::int32_t slot) {
    std::lock_guard lock(mutex);
    Statement remove(*this, "DELETE FROM chests WHERE profile_id = ? AND slot = ?");
    return remove.Bind(profile).Bind(std::int64_t{slot}).Run() && sqlite3_changes(db) == 1;
}

std::vector<AdViewRow> ProfileStore::AdViews(const N::Guid& profile) {
    std::lock_guard lock(mutex);
    std::vector<AdViewRow> rows;
    Statement list(*this,
                   "SELECT advertising_id, total, period, last_view, period_start, unused FROM ad_views"
                   " WHERE profile_id = ? ORDER BY advertising_id");
    list.Bind(profile);
    while (list.Step()) {
        const auto id = list.GuidAt(0);
        if (!id) continue;
        AdViewRow row{*id, list.Int(1), list.Int(2), std::nullopt, std::nullopt, list.Int(5)};
        // SaveAdView writes an absent date as empty text, so empty is read back as no date and not
        // handed to Parse.
        if (!list.Text(3).empty()) row.lastView = N::DateTime::Parse(list.Text(3));
        if (!list.Text(4).empty()) row.periodStart = N::DateTime::Parse(list.Text(4));
        rows.push_back(row);
    }
    return rows;
}

bool ProfileStore::SaveAdView(const N::Guid& profile, const AdViewRow& row) {
    std::lock_guard lock(mutex);
    // Writes the row as given: the counts replace the stored ones and are not added to them, so
    // the caller has to pass the complete new state.
    Statement upsert(
        *this,
        "INSERT INTO ad_views (profile_id, advertising_id, total, period, last_view, period_start,"
        " unused) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (profile_id, advertising_id) DO UPDATE"
        " SET total = excluded.total, period = excluded.period, last_view = excluded.last_view,"
        " period_start = excluded.period_start, unused = excluded.unused");
    upsert.Bind(profile)
        .Bind(row.advertisingId)
        .Bind(std::int64_t{row.totalViews})
        .Bind(std::int64_t{row.periodViews});
    upsert.Bind(row.lastView ? row.lastView->ToString() : std::string());
    upsert.Bind(row.periodStart ? row.periodStart->ToString() : std::string());
    return upsert.Bind(std::int64_t{row.unusedViews}).Run();
}

std::optional<N::DateTime> ProfileStore::LastRealPurchase(const N::Guid& profile) {
    std::lock_guard lock(mutex);
    Statement find(*this, "SELECT last FROM real_purchases WHERE profile_id = ?");
    find.Bind(profile);
    if (!find.Step()) return std::nullopt;
    return N::DateTime::Parse(find.Text(0));
}

bool ProfileStore::SetLastRealPurchase(const N::Guid& profile, const N::DateTime& at) {
    std::lock_guard lock(mutex);
    Statement upsert(*this,
                     "INSERT INTO real_purchases (profile_id, last) VALUES (?, ?)"
                     " ON CONFLICT (profile_id) DO UPDATE SET last = excluded.last");
    return upsert.Bind(profile).Bind(at.ToString()).Run();
}

bool ProfileStore::AddChest(const N::Guid& profile, std::int32_t slot, const N::Guid& chest,
                            const N::DateTime& received) {
    std::lock_guard lock(mutex);
    // Without OR REPLACE, a slot that already holds a chest breaks the primary key: the insert
    // fails, is logged and returns false, and the chest in it stays.
    Statement insert(
        *this,
        "INSERT INTO chests (profile_id, slot, chest_id, received, opening) VALUES (?, ?, ?, ?, NULL)");
    return insert.Bind(profile).Bind(std::int64_t{slot}).Bind(chest).Bind(received.ToString()).Run();
}

bool ProfileStore::AddBattleResult(const N::Guid& profile, const BattleResultRow& row) {
    std::lock_guard lock(mutex);
    // ?1 uses the first bound value again, and the marks after it carry on with number 3, so five
    // values are bound for six columns. seq counts within one profile: after results 1 to 4 the
    // next is 5.
    Statement insert(
        *this,
        "INSERT INTO battle_results (profile_id, id, seq, type, time, rated) VALUES (?, ?,"
        " (SELECT COALESCE(MAX(seq), 0) + 1 FROM battle_results WHERE profile_id = ?1), ?, ?, ?)");
    return insert.Bind(profile)
        .Bind(row.id)
        .Bind(static_cast<std::int64_t>(row.type))
        .Bind(row.time.ToString())
        .Bind(std::int64_t{row.rated ? 1 : 0})
        .Run();
}

std::vector<BattleResultRow> ProfileStore::BattleResults(const N::Guid& profile) {
    std::lock_guard lock(mutex);
    std::vector<BattleResultRow> rows;
    Statement list(*this,
                   "SELECT id, type, time, rated FROM battle_results WHERE profile_id = ? ORDER BY seq DESC");
    list.Bind(profile);
    while (list.Step()) {
        const auto id = list.GuidAt(0);
        const auto time = N::DateTime::Parse(list.Text(2));
        if (!id || !time) continue;
        const auto type = list.Int(1) == static_cast<int>(N::Battles::BattleResultType::Win)
                              ? N::Battles::BattleResultType::Win
                              : N::Battles::BattleResultType::Lose;
        rows.push_back({*id, type, *time, list.Int(3) != 0});
    }
    return rows;
}

bool ProfileStore::MarkBattleRated(const N::Guid& profile, const N::Guid& battle) {
    std::lock_guard lock(mutex);
    // Marking a battle again still matches its row and returns true; false means an unknown battle
    // or a failed update.
    Statement update(*this, "UPDATE battle_results SET rated = 1 WHERE profile_id = ? AND id = ?");
    return update.Bind(profile).Bind(battle).Run() && sqlite3_changes(db) == 1;
}

bool ProfileStore::AddCards(const N::Guid& profile, ItemKind kind, const N::Guid& item, std::int32_t count) {
    std::lock_guard lock(mutex);
    // Adds to the stored count: 5 cards and a count of 3 give 8, and an item without a row starts
    // with count itself. The sum is made inside SQLite, so no separate read is needed.
    Statement upsert(*this,
                     "INSERT INTO cards (profile_id, kind, item_id, count) VALUES (?, ?, ?, ?)"
                     " ON CONFLICT (profile_id, kind, item_id) DO UPDATE SET count = count + excluded.count");
    return upsert.Bind(profile)
        .Bind(static_cast<std::int64_t>(kind))
        .Bind(item)
        .Bind(std::int64_t{count})
        .Run();
}

bool ProfileStore::Own(const N::Guid& profile, ItemKind kind, const N::Guid& item) {
    std::lock_guard lock(mutex);
    // An item already owned is ignored with success and keeps its level and place. A new one
    // starts at level 0 with the next number over all kinds, 6 after 5. The profile is bound again
    // at the end for the subquery.
    Statement insert(
        *this,
        "INSERT OR IGNORE INTO owned (profile_id, kind, item_id, level, acquire_order) VALUES"
        " (?, ?, ?, 0, (SELECT COALESCE(MAX(acquire_order), 0) + 1 FROM owned WHERE profile_id = ?))");
    return insert.Bind(profile).Bind(static_cast<std::int64_t>(kind)).Bind(item).Bind(profile).Run();
}

bool ProfileStore::SetItemLevel(const N::Guid& profile, ItemKind kind, const N::Guid& item,
                                std::int32_t level) {
    std::lock_guard lock(mutex);
    Statement update(*this, "UPDATE owned SET level = ? WHERE profile_id = ? AND kind = ? AND item_id = ?");
    if (!update.Bind(std::int64_t{level})
             .Bind(profile)
             .Bind(static_cast<std::int64_t>(kind))
             .Bind(item)
             .Run())
        return false;
    return sqlite3_changes(db) == 1;
}

// Runs body between BEGIN and COMMIT and keeps its writes only if it returns true. The lock is
// held throughout, since threads share the connection and their writes would otherwise join this
// transaction. The store's methods lock again inside body, so the mutex has to be one that its
// holder may lock twice. NewProfile and DeleteProfile begin transactions of their own and fail
// inside body.
bool ProfileStore::Transaction(const std::function<bool()>& body) {
    std::lock_guard lock(mutex);
    if (inTransaction) {
        log("[LocalBackend ERROR] profile store: a transaction inside a transaction is refused");
        return false;
    }
    if (!Exec("BEGIN IMMEDIATE")) return false;
    inTransaction = true;
    bool done = false;
    try {
        done = body();
    } catch (...) {
        // Without this an exception would leave the transaction open and the flag set, and later
        // transactions would be refused.
        Exec("ROLLBACK");
        inTransaction = false;
        throw;
    }
    inTransaction = false;
    // COMMIT runs only if body returned true; a false from body and a failed COMMIT both go on to
    // the rollback.
    if (done && Exec("COMMIT")) return true;
    Exec("ROLLBACK");
    return false;
}

N::Tutorial::ProfileTutorialItemModel ProfileStore::Tutorials(const N::Guid& profile) {
    std::lock_guard lock(mutex);
    N::Tutorial::ProfileTutorialItemModel flags;
    Statement list(*this, "SELECT tutorial, state FROM tutorials WHERE profile_id = ?");
    list.Bind(profile);
    while (list.Step()) {
        const bool state = list.Int(1) != 0;
        // A number outside these four variants sets nothing, and a tutorial without a row keeps
        // the default of its flag.
        switch (static_cast<N::Tutorial::TutorialVariants>(list.Int(0))) {
            case N::Tutorial::TutorialVariants::BattleAndChest:
                flags.BattleAndChestTutorialComplete = state;
                break;
            case N::Tutorial::TutorialVariants::SecondCharacter:
                flags.SecondCharacterTutorialComplete = state;
                break;
            case N::Tutorial::TutorialVariants::SecondWeapon:
                flags.SecondWeaponTutorialComplete = state;
                break;
            case N::Tutorial::TutorialVariants::CharacterUpgrade:
                flags.CharacterUpgradeTutorialComplete = state;
                break;
        }
    }
    return flags;
}

bool ProfileStore::SetTutorial(const N::Guid& profile, N::Tutorial::TutorialVariants tutorial, bool state) {
    std::lock_guard lock(mutex);
    Statement upsert(*this,
                     "INSERT OR REPLACE INTO tutorials (profile_id, tutorial, state) VALUES (?, ?, ?)");
    return upsert.Bind(profile)
        .Bind(static_cast<std::int64_t>(tutorial))
        .Bind(std::int64_t{state ? 1 : 0})
        .Run();
}

std::optional<N::Guid> ProfileStore::PurchaseProfile(std::string_view orderId) {
    std::lock_guard lock(mutex);
    // A failed query looks like an unknown order here; the primary key then still stops a second
    // AddPurchase.
    Statement find(*this, "SELECT profile_id FROM purchases WHERE order_id = ?");
    find.Bind(orderId);
    if (!find.Step()) return std::nullopt;
    return N::Guid::Parse(find.Text(0));
}

bool ProfileStore::AddPurchase(const N::Guid& profile, std::string_view orderId, std::string_view record) {
    std::lock_guard lock(mutex);
    Statement insert(*this,
                     "INSERT INTO purchases (order_id, profile_id, seq, record) VALUES (?, ?,"
                     " (SELECT COALESCE(MAX(seq), 0) + 1 FROM purchases), ?)");
    return insert.Bind(orderId).Bind(profile).Bind(record).Run();
}

std::vector<std::string> ProfileStore::Purchases(const N::Guid& profile) {
    std::lock_guard lock(mutex);
    std::vector<std::string> records;
    Statement list(*this, "SELECT record FROM purchases WHERE profile_id = ? ORDER BY seq");
    list.Bind(profile);
    while (list.Step()) records.push_back(list.Text(0));
    return records;
}

bool ProfileStore::AddDailyGold(const N::Offers::OfferDailyGoldProfileRelation& relation) {
    std::lock_guard lock(mutex);
    Statement insert(*this,
                     "INSERT INTO daily_gold (id, profile_id, offer_id, seq, expire, next_reward, amount)"
                     " VALUES (?, ?, ?, (SELECT COALESCE(MAX(seq), 0) + 1 FROM daily_gold), ?, ?, ?)");
    return insert.Bind(relation.Id)
        .Bind(relation.ProfielId)
        .Bind(relation.OfferId)
        .Bind(relation.ExpireDate.ToString())
        .Bind(relation.NextRewardDate.ToString())
        .Bind(std::int64_t{relation.DailyGoldAmount})
        .Run();
}

// Expired rows are returned too; the caller compares the dates with its clock. A single unreadable
// id or date is enough to leave the row out, and the rows after it are still read.
std::vector<N::Offers::OfferDailyGoldProfileRelation> ProfileStore::DailyGold(const N::Guid& profile) {
    std::lock_guard lock(mutex);
    std::vector<N::Offers::OfferDailyGoldProfileRelation> rows;
    Statement list(*this,
                   "SELECT id, offer_id, expire, next_reward, amount FROM daily_gold WHERE profile_id = ?"
                   " ORDER BY seq");
    list.Bind(profile);
    while (list.Step()) {
        const auto id = list.GuidAt(0);
        const auto offer = list.GuidAt(1);
        const auto expire = N::DateTime::Parse(list.Text(2));
        const auto next = N::DateTime::Parse(list.Text(3));
        if (!id || !offer || !expire || !next) {
            log("[LocalBackend ERROR] profile store: a daily-gold row of " + profile.ToString() +
                " is unreadable and skipped");
            continue;
        }
        rows.push_back({*id, profile, *offer, *expire, *next, list.Int(4)});
    }
    return rows;
}

bool ProfileStore::SetNextDailyGold(const N::Guid& relation, const N::DateTime& next) {
    std::lock_guard lock(mutex);
    Statement update(*this, "UPDATE daily_gold SET next_reward = ? WHERE id = ?");
    return update.Bind(next.ToString()).Bind(relation).Run() && sqlite3_changes(db) == 1;
}

bool ProfileStore::AddOldPurchase(const N::Guid& account, const N::Guid& offer) {
    std::lock_guard lock(mutex);
    Statement insert(*this, "INSERT INTO old_purchases (account_id, offer_id) VALUES (?, ?)");
    return insert.Bind(account).Bind(offer).Run();
}

// Reads the offers and deletes them under one lock, so a purchase added by another thread cannot
// slip in between and be deleted unread. An account without old purchases gets an empty list; no
// value at all means that the delete failed, and the caller must then credit nothing.
std::optional<std::vector<N::Guid>> ProfileStore::TakeOldPurchases(const N::Guid& account) {
    std::lock_guard lock(mutex);
    std::vector<N::Guid> offers;
    Statement list(*this, "SELECT offer_id FROM old_purchases WHERE account_id = ? ORDER BY seq");
    list.Bind(account);
    while (list.Step())
        if (const auto offer = list.GuidAt(0)) offers.push_back(*offer);
    Statement remove(*this, "DELETE FROM old_purchases WHERE account_id = ?");
    if (!remove.Bind(account).Run()) return std::nullopt;
    return offers;
}

}  // namespace Quornix::LocalBackend
