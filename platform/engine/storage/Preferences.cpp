/*
 * Keeps preferences in memory and mirrors them to an SQLite table. The constructor reads the whole
 * table into `values`; from then on reads and sets touch only memory. Changed or deleted keys
 * gather in `dirty`, and a full wipe is noted in `clearAll`, until Save writes them in one
 * transaction. A file that cannot be opened or read is moved aside and replaced by an empty one,
 * and if that fails too the store carries on without a database.
 */
#include "platform/engine/storage/Preferences.h"

#include <sqlite3.h>

#include <chrono>
#include <memory>

#include "platform/engine/core/Application.h"

namespace Quornix::Engine {

namespace {
constexpr const char* SchemaSql =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "text_value TEXT, int_value INTEGER, real_value REAL)";
// These numbers are stored in the `kind` column, so changing one would make existing files read
// wrongly.
enum Kind { KindString = 0, KindInt = 1, KindFloat = 2 };

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}
}  // namespace

Preferences::Preferences(std::filesystem::path f) : file(std::move(f)) {
    // Load runs only on an opened database. A failure of either falls through to the recovery
    // below.
    if (Open() && Load()) return;
    // A page that fails the quick check is no SQLite error: the library's message would read "not an
    // error" for a damaged file.
    if (!db)
        KeepAsideAndRecreate("cannot open");
    else if (sqlite3_errcode(db) == SQLITE_OK)
        KeepAsideAndRecreate("damaged: its integrity check failed");
    else
        KeepAsideAndRecreate(sqlite3_errmsg(db));
}

Preferences::~Preferences() {
    // Save needs the open handle, so it comes before Close. Changes never saved explicitly are
    // written here.
    Save();
    Close();
}

namespace {
// Held by pointer because Preferences has no default constructor: it needs the file path, which Of
// supplies on first use.
struct PreferencesPart {
    std::unique_ptr<Preferences> store;
};
}  // namespace

Preferences& Preferences::Of(Application& app) {
    auto& part = app.Part<PreferencesPart>();
    if (!part.store)
        part.store = std::make_unique<Preferences>(app.Settings().dataFolder / "preferences.sqlite");
    return *part.store;
}

Preferences& Preferences::Current() {
    return Of(Application::Require());
}

bool Preferences::Open() {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // SQLite usually hands back a handle even when opening fails; it stays in `db` for Close to
    // release.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 2000);
    // The store counts as open even if the switch to WAL journalling fails.
    return Exec(db, "PRAGMA journal_mode=WAL") || true;
}

void Preferences::Close() {
    // sqlite3_close refuses while statements are unfinalised, so Load and Save finalise theirs
    // before returning.
    if (db) sqlite3_close(db);
    db = nullptr;
}

bool Preferences::Load() {
    // A damaged file fails here: the quick check reads every page.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return false;
    // A sound database gives a single row reading "ok"; otherwise the rows describe problems. The
    // `?:` turns a null text into an empty one.
    bool ok = sqlite3_step(check) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) ?: "") == "ok";
    sqlite3_finalize(check);
    if (!ok || !Exec(db, SchemaSql)) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, text_value, int_value, real_value FROM prefs", -1, &st,
                           nullptr) != SQLITE_OK)
        return false;
    values.clear();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!key) continue;
        switch (sqlite3_column_int(st, 1)) {
            case KindString: {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                // Copied at once, because SQLite's text pointer is valid only until the next step
                // or finalize.
                values[key] = std::string(t ? t : "");
                break;
            }
            case KindInt:
                values[key] = static_cast<int>(sqlite3_column_int64(st, 3));
                break;
            case KindFloat:
                values[key] = static_cast<float>(sqlite3_column_double(st, 4));
                break;
            default:
                // An unknown kind costs only that key; the rest of the table still loads.
                Log::Error(std::string("[Prefs] Unknown value kind for key '") + key + "', skipped");
        }
    }
    sqlite3_finalize(st);
    // Anything but SQLITE_DONE means the rows stopped early on an error. The constructor then
    // discards the partial values through KeepAsideAndRecreate.
    return rc == SQLITE_DONE;
}

void Preferences::KeepAsideAndRecreate(const std::string& why) {
    // The handle is released before its file is renamed, and any values from a partial load are
    // dropped.
    Close();
    values.clear();
    auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::filesystem::path aside = file;
    // The seconds since the epoch keep copies from different occasions apart.
    aside += ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    // SQLite finds these side files by the main file's name, so leftovers would be taken as
    // belonging to the new database.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = file;
        side += suffix;
        std::filesystem::remove(side, ec);
    }
    Log::Error("[Prefs] Stored preferences at '" + file.string() + "' are unreadable (" + why +
               "); kept aside as '" + aside.string() + "', starting empty");
    keptAside = aside;
    if (!Open() || !Exec(db, SchemaSql)) {
        Log::Error("[Prefs] Cannot create a new preferences store; values live in memory only");
        // Leaves `db` null, which makes each later Save return false while gets and sets go on
        // working.
        Close();
    }
}

namespace {
// Whether `key` already holds exactly `value`: setting it again changes nothing to save, so a start that
// writes the same values as the last one does not write the file.
template <class Stored, class Values, class T>
bool Holds(const Values& values, std::string_view key, const T& value) {
    // The map's transparent comparator (std::less<>) lets a string_view be looked up without
    // building a string.
    auto it = values.find(key);
    if (it == values.end()) return false;
    // Null when the key holds another kind, so setting int 1 over float 1 counts as a change and
    // replaces the kind.
    const auto* held = std::get_if<Stored>(&it->second);
    return held && *held == value;
}
}  // namespace

void Preferences::SetString(std::string_view key, std::string_view value) {
    if (Holds<std::string>(values, key, value)) return;
    values[std::string(key)] = std::string(value);
    // Only the key is noted; Save looks up the value, so several sets of one key lead to one write
    // of the last value.
    dirty.insert(std::string(key));
}
void Preferences::SetInt(std::string_view key, int value) {
    if (Holds<int>(values, key, value)) return;
    values[std::string(key)] = value;
    dirty.insert(std::string(key));
}
void Preferences::SetFloat(std::string_view key, float value) {
    if (Holds<float>(values, key, value)) return;
    values[std::string(key)] = value;
    dirty.insert(std::string(key));
}

std::string Preferences::GetString(std::string_view key, std::string_view def) const {
    auto it = values.find(key);
    if (it == values.end()) return std::string(def);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(def);
}
int Preferences::GetInt(std::string_view key, int def) const {
    auto it = values.find(key);
    if (it == values.end()) return def;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return def;
}
float Preferences::GetFloat(std::string_view key, float def) const {
    auto it = values.find(key);
    if (it == values.end()) return def;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return def;
}
bool Preferences::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
    // The key is marked after it leaves `values`: Save takes a dirty key with no value as a row to
    // delete. For a key that was never stored, the delete matches nothing.
    dirty.insert(std::string(key));
}

void Preferences::DeleteAll() {
    values.clear();
    // Earlier changes are covered by the wipe; keys set from here on are marked again and written
    // after it.
    dirty.clear();
    clearAll = true;
}

bool Preferences::Save() {
    if (!db) return false;
    if (!clearAll && dirty.empty()) return true;
    // IMMEDIATE takes the write lock at the start, so a competing writer shows up here and not
    // halfway through the changes.
    if (!Exec(db, "BEGIN IMMEDIATE")) {
        Log::Error(std::string("[Prefs] Save failed to begin: ") + sqlite3_errmsg(db));
        return false;
    }
    bool ok = true;
    // The wipe must come before the row writes. After DeleteAll and SetInt("a", 1), the table ends
    // up holding only "a".
    if (clearAll) ok = Exec(db, "DELETE FROM prefs");
    sqlite3_stmt* up = nullptr;
    sqlite3_stmt* del = nullptr;
    ok = ok &&
         sqlite3_prepare_v2(
             db,
             "INSERT INTO prefs (key, kind, text_value, int_value, real_value) VALUES (?, ?, ?, ?, ?) "
             "ON CONFLICT(key) DO UPDATE SET kind=excluded.kind, text_value=excluded.text_value, "
             "int_value=excluded.int_value, real_value=excluded.real_value",
             -1, &up, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
    for (auto it = dirty.begin(); ok && it != dirty.end(); ++it) {
        const std::string& key = *it;
        auto v = values.find(key);
        // The current state of `values` decides: a key deleted and then set again is simply
        // upserted.
        sqlite3_stmt* st = v == values.end() ? del : up;
        sqlite3_reset(st);
        // Resetting a statement keeps its bindings. Without this, an int saved after a string
        // would carry the string's text in its row; unbound columns are stored as NULL.
        sqlite3_clear_bindings(st);
        sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (v != values.end()) {
            if (auto* s = std::get_if<std::string>(&v->second)) {
                sqlite3_bind_int(st, 2, KindString);
                sqlite3_bind_text(st, 3, s->c_str(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            } else if (auto* i = std::get_if<int>(&v->second)) {
                sqlite3_bind_int(st, 2, KindInt);
                sqlite3_bind_int64(st, 4, *i);
            } else {
                sqlite3_bind_int(st, 2, KindFloat);
                sqlite3_bind_double(st, 5, std::get<float>(v->second));
            }
        }
        // The first failing step ends the loop, and the whole transaction is rolled back below.
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    // Finalising null does nothing, so this holds even when a prepare was skipped or failed.
    sqlite3_finalize(up);
    sqlite3_finalize(del);
    if (ok && Exec(db, "COMMIT")) {
        // Cleared only after the commit, so a failed Save keeps its list of changes and the next
        // call tries them all again.
        dirty.clear();
        clearAll = false;
        return true;
    }
    // The message is read before ROLLBACK, which would replace it with its own result.
    Log::Error(std::string("[Prefs] Save failed: ") + sqlite3_errmsg(db));
    Exec(db, "ROLLBACK");
    return false;
}

}  // namespace Quornix::Engine
