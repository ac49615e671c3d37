#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quornix::Data {

// The interface-text CSV that the backend sends and the app keeps: comma-separated fields; a field in
// double quotes may hold commas, doubled quotes (one quote) and line breaks (joined with a line feed);
// in every line a backslash followed by n is a line feed. Row one names the languages after its first
// cell; each further row is a key and its texts in header order; rows with an empty key are skipped.
class LocalizationCsv {
public:
    using Rows = std::vector<std::vector<std::string>>;

    // The rows of the text; none when a quoted field is still open at the end.
    static std::optional<Rows> Parse(std::string_view text);
    // The rows when the text is a usable table: it parses and its header names at least one language.
    static std::optional<Rows> ParseTable(std::string_view text);

    // Replaces the current localization table with the text's table, keeping the current language when
    // the new table has it. False (logged, table unchanged) when the text is not a usable table.
    static bool LoadIntoTable(std::string_view text);
};

}  // namespace Quornix::Data
