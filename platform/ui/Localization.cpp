/*
 * Keeps one table of texts per application and serves every lookup from it. LoadCsv and Set fill
 * the table, and both take a column number from LanguageIndex, so the order in which languages
 * first appear fixes the cell order under each key. Get reads the cell of the current language,
 * and Format passes that text through FormatText to fill in arguments. The first language
 * registered becomes the current one, and the later ones leave it alone.
 */
#include "platform/ui/Localization.h"

#include <algorithm>
#include <optional>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/ui/TextEscapes.h"

namespace Quornix::UI {

namespace {
LocalizationTable& Table() {
    return Engine::AppStatic<LocalizationTable>::Get();
}

// RFC 4180 rows: quoted fields may hold commas, doubled quotes and line breaks. None when a quote is open
// at the end.
std::optional<std::vector<std::vector<std::string>>> ParseCsv(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    // `any` marks that the line held something, even just a comma or a pair of quotes. A blank
    // line leaves it false and yields no row, while a line of "" yields a row with one empty
    // field.
    bool quoted = false, any = false;
    // A UTF-8 byte order mark would otherwise stick to the first header cell, and the KEY test in
    // LoadCsv would fail.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                // A doubled quote inside a quoted field stands for one quote character; the extra
                // step skips its second half, which would otherwise close the field.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
            any = true;
        } else if (c == '\n' || c == '\r') {
            // CRLF counts as one line end; a lone CR or LF ends the row as well.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (any || !field.empty()) {
                row.push_back(std::move(field));
                rows.push_back(std::move(row));
            }
            row.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (quoted) return std::nullopt;
    // The last row may lack a line end, so it is flushed here.
    if (any || !field.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}


// Finds the column of a language, adding it at the end when new. Columns are never reordered, so
// the cells already stored keep their meaning.
std::size_t LanguageIndex(LocalizationTable& t, const std::string& language) {
    auto it = std::find(t.languages.begin(), t.languages.end(), language);
    if (it != t.languages.end()) return static_cast<std::size_t>(it - t.languages.begin());
    t.languages.push_back(language);
    if (t.current.empty()) t.current = language;
    return t.languages.size() - 1;
}
}  // namespace

// All checks come before Table() is touched, so a rejected text changes nothing.
bool Localization::LoadCsv(std::string_view csv) {
    auto rows = ParseCsv(csv);
    if (!rows || rows->empty() || (*rows)[0].size() < 2 || (*rows)[0][0] != "KEY") {
        Engine::Log::Error(
            "[Localization] The text table is not a CSV table with a KEY column and languages");
        return false;
    }
    LocalizationTable& t = Table();
    const auto& header = (*rows)[0];
    std::vector<std::size_t> columns;
    // Maps each CSV column to a table column. With EN, DE in the table and a header KEY,DE,FR,
    // this gives 1 and 2.
    for (std::size_t c = 1; c < header.size(); ++c) columns.push_back(LanguageIndex(t, header[c]));
    for (std::size_t r = 1; r < rows->size(); ++r) {
        const auto& row = (*rows)[r];
        if (row.empty() || row[0].empty()) continue;
        auto& cells = t.texts[row[0]];
        // Keys stored before a language was added have shorter lists, so the list must grow before
        // it is indexed.
        cells.resize(t.languages.size());
        // Cells beyond the header are dropped. A row that is too short leaves the remaining
        // languages as they were, but an empty cell that is present overwrites the old text.
        for (std::size_t c = 1; c < row.size() && c <= columns.size(); ++c)
            cells[columns[c - 1]] = UnescapeLineBreaks(row[c]);
    }
    return true;
}

// Stores the text as given, without the "\n" conversion that LoadCsv applies.
void Localization::Set(const std::string& language, const std::string& key, const std::string& text) {
    LocalizationTable& t = Table();
    const std::size_t index = LanguageIndex(t, language);
    auto& cells = t.texts[key];
    cells.resize(t.languages.size());
    cells[index] = text;
}

// Drops the languages and the current choice too, so the next language added becomes current.
void Localization::Clear() {
    Table() = LocalizationTable{};
}

const std::string& Localization::Language() {
    return Table().current;
}

bool Localization::SetLanguage(const std::string& language) {
    LocalizationTable& t = Table();
    if (std::find(t.languages.begin(), t.languages.end(), language) == t.languages.end()) {
        Engine::Log::Warning("[Localization] Unknown language: " + language);
        return false;
    }
    t.current = language;
    return true;
}

std::vector<std::string> Localization::KnownLanguages() {
    return Table().languages;
}

bool Localization::Exists(std::string_view key) {
    return Table().texts.count(key) > 0;
}

std::string Localization::Get(std::string_view key) {
    LocalizationTable& t = Table();
    auto it = t.texts.find(key);
    if (it == t.texts.end()) return std::string(key);
    auto lang = std::find(t.languages.begin(), t.languages.end(), t.current);
    const auto index = static_cast<std::size_t>(lang - t.languages.begin());
    // The size test covers keys stored before the current language was added, and also an empty
    // table language list, where the index equals the list size.
    if (index < it->second.size() && !it->second[index].empty()) return it->second[index];
    return it->second.empty() ? std::string() : it->second[0];
}

std::string Localization::FormatText(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                const std::string_view digits = text.substr(i + 1, close - i - 1);
                // At most three digits pass, which keeps std::stoi in range. For "{{0}" the first
                // brace finds "{0" between the braces, is copied as it stands, and the second
                // brace then starts a valid placeholder.
                if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                    digits.size() < 4) {
                    const std::size_t n = static_cast<std::size_t>(std::stoi(std::string(digits)));
                    if (n < args.size()) {
                        out += args[n];
                        // Continues after the closing brace, so braces inside an inserted argument
                        // are not expanded again.
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += text[i];
    }
    return out;
}

std::string Localization::Format(std::string_view key, const std::vector<std::string>& args) {
    return FormatText(Get(key), args);
}

// Tests every key, so the cost grows with the whole table; the order comes from the map.
std::vector<std::string> Localization::KeysWithPrefix(std::string_view prefix) {
    std::vector<std::string> keys;
    for (const auto& [key, cells] : Table().texts)
        if (key.compare(0, prefix.size(), prefix) == 0) keys.push_back(key);
    return keys;
}

}  // namespace Quornix::UI
