#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace Quornix::Engine {

class Application;

// Stored preferences: string, int and float values by key, kept in one SQLite file.
// Sets change the in-memory copy; Save writes every change in one transaction.
class Preferences {
public:
    explicit Preferences(std::filesystem::path file);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    // A value stored as another kind reads as the default, as the engine's preferences do.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // False (and an error logged) when the write failed; the in-memory values stay.
    bool Save();
    const std::filesystem::path& File() const { return file; }
    // Where a corrupt store was moved, when the last open found one.
    const std::optional<std::filesystem::path>& KeptAside() const { return keptAside; }

    // Reads of the current application's store.
    // The application's store, in "preferences.sqlite" of its data folder: opened on first use, saved
    // and closed after the application's singletons are gone.
    static Preferences& Of(Application& app);
    static Preferences& Current();

private:
    using Value = std::variant<std::string, int, float>;
    bool Open();
    bool Load();
    void Close();
    void KeepAsideAndRecreate(const std::string& why);

    std::filesystem::path file;
    sqlite3* db = nullptr;
    std::map<std::string, Value, std::less<>> values;
    std::set<std::string, std::less<>> dirty;
    bool clearAll = false;
    std::optional<std::filesystem::path> keptAside;
};

}  // namespace Quornix::Engine
