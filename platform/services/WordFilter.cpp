#include "platform/services/WordFilter.h"

#include <algorithm>

namespace Quornix::Services {

namespace {
constexpr char32_t Replacement = 0xFFFD;
constexpr char32_t AnyRun = U'*';
constexpr char32_t AnyOne = U'?';

// One code point from `text` at `i`; advances `i`. Overlong, surrogate and truncated forms give U+FFFD
// and consume a single byte.
char32_t DecodeOne(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return Replacement;
    }
    if (i + length > text.size()) {
        ++i;
        return Replacement;
    }
    for (int k = 1; k < length; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return Replacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return Replacement;
    }
    i += length;
    return cp;
}

bool InRange(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

void EncodeOne(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
}  // namespace

char32_t WordFilter::Upper(char32_t c) {
    if (Fold(c) != c) return c;
    // The capital is whichever letter folds to `c`: the offsets and the odd pairs of the folding table.
    const char32_t candidates[] = {c - 32, c - 80, c - 1, c - 37, c - 63, 0x178, 0x386, 0x38C, 0x4C0};
    for (const char32_t u : candidates)
        if (u != c && Fold(u) == c) return u;
    return c;
}

bool WordFilter::IsBlank(std::string_view utf8) {
    return std::all_of(utf8.begin(), utf8.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

std::string WordFilter::ToUpper(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const char32_t c = DecodeOne(utf8, i);
        const char32_t u = c == Replacement ? c : Upper(c);
        // Unchanged and broken bytes are copied as they stand.
        if (u == c)
            out.append(utf8.substr(start, i - start));
        else
            EncodeOne(u, out);
    }
    return out;
}

char32_t WordFilter::Fold(char32_t c) {
    if (InRange(c, U'A', U'Z')) return c + 32;
    if (c < 0x80) return c;
    // Latin-1 capitals (not the multiplication sign).
    if (InRange(c, 0xC0, 0xDE) && c != 0xD7) return c + 32;
    // Latin Extended-A: capital and small alternate, save the few that break the pattern.
    if (InRange(c, 0x100, 0x137) || InRange(c, 0x14A, 0x177)) return c | 1;
    if (InRange(c, 0x139, 0x148) || InRange(c, 0x179, 0x17E)) return (c & 1) ? c + 1 : c;
    if (c == 0x178) return 0xFF;
    // Greek capitals.
    if (InRange(c, 0x391, 0x3A9) && c != 0x3A2) return c + 32;
    if (c == 0x386) return 0x3AC;
    if (InRange(c, 0x388, 0x38A)) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    if (c == 0x3C2) return 0x3C3;  // final sigma
    // Cyrillic: Ѐ..Џ (Ё, Є, І, Ї, Ў...), А..Я, then the paired letters of the extensions (Ґ, Ғ, Қ, Ң, Ү, Ұ,
    // Һ, Ә, Ө...).
    if (InRange(c, 0x400, 0x40F)) return c + 80;
    if (InRange(c, 0x410, 0x42F)) return c + 32;
    if (InRange(c, 0x460, 0x481) || InRange(c, 0x48A, 0x4BF) || InRange(c, 0x4D0, 0x52F)) return c | 1;
    if (c == 0x4C0) return 0x4CF;
    if (InRange(c, 0x4C1, 0x4CE)) return (c & 1) ? c + 1 : c;
    return c;
}

bool WordFilter::IsWordChar(char32_t c) {
    if (c < 0x80) return InRange(c, U'a', U'z') || InRange(c, U'A', U'Z') || InRange(c, U'0', U'9');
    if (c == Replacement) return false;
    // Latin-1 signs and blanks, the multiplication and division signs.
    if (InRange(c, 0x80, 0xBF)) return c == 0xAA || c == 0xB5 || c == 0xBA;
    if (c == 0xD7 || c == 0xF7) return false;
    // General punctuation, symbols, arrows, maths, boxes, dingbats; CJK punctuation; half/full-width signs.
    if (InRange(c, 0x2000, 0x2BFF) || InRange(c, 0x3000, 0x303F) || InRange(c, 0xFE30, 0xFE4F)) return false;
    if (InRange(c, 0xFF00, 0xFF0F) || InRange(c, 0xFF1A, 0xFF20) || InRange(c, 0xFF3B, 0xFF40)) return false;
    if (InRange(c, 0xFF5B, 0xFF65) || InRange(c, 0xFE00, 0xFE0F) || InRange(c, 0xE000, 0xF8FF)) return false;
    // Emoji and pictographs, tags and variation selectors.
    if (InRange(c, 0x1F000, 0x1FAFF) || InRange(c, 0xE0000, 0xE01EF)) return false;
    // Cyrillic and Greek signs that are not letters.
    if (InRange(c, 0x482, 0x489) || c == 0x37E || c == 0x387) return false;
    return true;
}

std::u32string WordFilter::DecodeFolded(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) out.push_back(Fold(DecodeOne(utf8, i)));
    return out;
}

WordFilter::WordFilter(const std::vector<std::string>& words) {
    for (const auto& word : words) {
        std::u32string pattern = DecodeFolded(word);
        // Runs of '*' are one '*'.
        pattern.erase(std::unique(pattern.begin(), pattern.end(),
                                  [](char32_t a, char32_t b) { return a == AnyRun && b == AnyRun; }),
                      pattern.end());
        if (!pattern.empty() && std::find(patterns.begin(), patterns.end(), pattern) == patterns.end())
            patterns.push_back(std::move(pattern));
    }
}

// A match starts at a word start and ends at a word end, covering at least one character. The pattern
// is run as a set of positions, so '*' never backtracks.
bool WordFilter::MatchesAt(const std::u32string& pattern, const std::u32string& text,
                           std::size_t start) const {
    const std::size_t m = pattern.size();
    std::vector<char> states(m + 1, 0), next(m + 1, 0);
    auto close = [&](std::vector<char>& s) {
        for (std::size_t k = 0; k < m; ++k)
            if (s[k] && pattern[k] == AnyRun) s[k + 1] = 1;
    };
    states[0] = 1;
    close(states);
    for (std::size_t j = start; j < text.size(); ++j) {
        const char32_t c = text[j];
        const bool word = IsWordChar(c);
        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        for (std::size_t k = 0; k < m; ++k) {
            if (!states[k]) continue;
            const char32_t p = pattern[k];
            if (p == AnyRun) {
                if (word) next[k] = 1, any = true;
            } else if (p == AnyOne) {
                if (word) next[k + 1] = 1, any = true;
            } else if (p == c) {
                next[k + 1] = 1, any = true;
            }
        }
        if (!any) return false;
        close(next);
        states.swap(next);
        const bool atWordEnd = j + 1 == text.size() || !word || !IsWordChar(text[j + 1]);
        if (states[m] && atWordEnd) return true;
    }
    return false;
}

bool WordFilter::ContainsMatch(std::string_view utf8) const {
    if (patterns.empty()) return false;
    const std::u32string text = DecodeFolded(utf8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && IsWordChar(text[i - 1]) && IsWordChar(text[i])) continue;  // inside a word
        for (const auto& pattern : patterns)
            if (MatchesAt(pattern, text, i)) return true;
    }
    return false;
}

}  // namespace Quornix::Services
