#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Quornix::UI {

// The localization table of the current application: a text per key and language, one language current.
// Filled from CSV text whose first row is "KEY" followed by the language names.
class Localization {
public:
    // Merges a CSV table in: known keys take the new texts, new languages are added. False (and an error
    // logged, the table unchanged) when the text is not a well-formed table.
    static bool LoadCsv(std::string_view csv);
    static void Set(const std::string& language, const std::string& key, const std::string& text);
    static void Clear();

    static const std::string& Language();
    // False (and a warning) for a language the table does not have; the current language stays.
    static bool SetLanguage(const std::string& language);
    static std::vector<std::string> KnownLanguages();

    static bool Exists(std::string_view key);
    // The key's text in the current language (falling back to the first language when that cell is
    // empty); the key itself when the table lacks it.
    static std::string Get(std::string_view key);
    // Get, with "{0}", "{1}" ... replaced by the arguments; a placeholder without an argument stays.
    static std::string Format(std::string_view key, const std::vector<std::string>& args);
    // Keys that begin with `prefix`, in key order.
    static std::vector<std::string> KeysWithPrefix(std::string_view prefix);

    // Replaces "{n}" in any text.
    static std::string FormatText(std::string_view text, const std::vector<std::string>& args);
};

// The table's storage, kept per application.
struct LocalizationTable {
    std::vector<std::string> languages;
    std::string current;
    std::map<std::string, std::vector<std::string>, std::less<>> texts;
};

}  // namespace Quornix::UI
