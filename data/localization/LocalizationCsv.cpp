/*
 * Turns CSV text into rows and rows into the app-wide localization table. Parse splits the text,
 * ParseTable refuses results without a usable header, and LoadIntoTable builds a complete new
 * table before it replaces the shared one, so refused text leaves the texts in use alone.
 */
#include "data/localization/LocalizationCsv.h"

#include <algorithm>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/ui/Localization.h"
#include "platform/ui/TextEscapes.h"

namespace Quornix::Data {


std::optional<LocalizationCsv::Rows> LocalizationCsv::Parse(std::string_view text) {
    // A UTF-8 byte order mark would otherwise become part of the first field.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Rows rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    std::size_t start = 0;
    // The bound includes size() so that text ending in a line feed gets one last, empty pass:
    // "a,b\n" gives one row, then breaks on the empty rest.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const bool lastLine = end == text.size();
        start = end + 1;
        // Blank lines are dropped only between rows; inside a quoted field they count as line
        // breaks.
        if (!quoted && raw.empty()) {
            if (lastLine) break;
            continue;
        }
        // Unescaping comes after the split into lines, so an escaped line feed lands in its field
        // and does not end the row.
        const std::string line = UI::UnescapeLineBreaks(raw);
        if (quoted) field += '\n';  // a quoted field runs on over the line break
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (quoted) {
                // Two quotes inside a quoted field give one, and a single quote closes it:
                // "a,""b""" is read as a,"b".
                if (c != '"') {
                    field += c;
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else if (c == '"') {
                quoted = true;
            } else if (c == ',') {
                row.push_back(std::move(field));
                field.clear();
            } else {
                field += c;
            }
        }
        // An open quote carries both field and row over to the next line. Otherwise the last field
        // is added here, as no comma follows it.
        if (!quoted) {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
        }
        if (lastLine) break;
    }
    if (quoted) return std::nullopt;
    return rows;
}

std::optional<LocalizationCsv::Rows> LocalizationCsv::ParseTable(std::string_view text) {
    auto rows = Parse(text);
    if (!rows || rows->empty() || (*rows)[0].size() < 2) return std::nullopt;
    return rows;
}

bool LocalizationCsv::LoadIntoTable(std::string_view text) {
    const auto rows = ParseTable(text);
    if (!rows) {
        Engine::Log::Error(
            "[Localization] The texts are not a table with a key column and languages; the "
            "current texts stay");
        return false;
    }
    UI::LocalizationTable table;
    const auto& header = (*rows)[0];
    table.languages.assign(header.begin() + 1, header.end());
    for (std::size_t r = 1; r < rows->size(); ++r) {
        const auto& row = (*rows)[r];
        if (row.empty() || row[0].empty()) continue;
        auto& cells = table.texts[row[0]];
        cells.assign(table.languages.size(), std::string());
        // Short rows leave the remaining languages empty and surplus cells are ignored: under
        // key,en,ru the row ok,OK gives "OK" and an empty text.
        for (std::size_t c = 1; c < row.size() && c <= table.languages.size(); ++c) cells[c - 1] = row[c];
    }
    auto& current = Engine::AppStatic<UI::LocalizationTable>::Get();
    const bool keepsLanguage =
        std::find(table.languages.begin(), table.languages.end(), current.current) != table.languages.end();
    // ParseTable has ensured at least one language, so front() exists. The old choice must be read
    // before the move below overwrites it.
    table.current = keepsLanguage ? current.current : table.languages.front();
    current = std::move(table);
    return true;
}

}  // namespace Quornix::Data
