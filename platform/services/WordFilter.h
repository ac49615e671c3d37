#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Quornix::Services {

// The name filter: a list of words, each a pattern where '*' stands for any run of letters and '?' for
// one letter. A pattern matches whole words of a text, ignoring letter case (Latin, Greek and Cyrillic
// alike). Texts are UTF-8; a broken byte counts as a separator, never as a letter.
// Word letters are letters of any script and digits; everything else (blanks, punctuation, '_', symbols,
// emoji) separates words. '*' and '?' never stand for a separator, so one pattern covers one word unless
// it spells a separator out itself.
class WordFilter {
public:
    WordFilter() = default;
    explicit WordFilter(const std::vector<std::string>& words);

    // True when some pattern matches a whole word (or run of words it spells out) of `text`.
    bool ContainsMatch(std::string_view text) const;
    std::size_t PatternCount() const { return patterns.size(); }

    // Decoding and folding, shared with the tests.
    static std::u32string DecodeFolded(std::string_view utf8);
    static char32_t Fold(char32_t c);
    // The capital of a small letter the folding knows; any other code point as it is.
    static char32_t Upper(char32_t c);
    // Characters (code points) of a UTF-8 text, a broken byte counting as one.
    static std::size_t Length(std::string_view utf8) { return DecodeFolded(utf8).size(); }
    // True for a text of blanks only (spaces, tabs, line breaks), the empty text included.
    static bool IsBlank(std::string_view utf8);
    // Upper case of a UTF-8 text, for the letters the folding knows; broken bytes stay as they are.
    static std::string ToUpper(std::string_view utf8);
    static bool IsWordChar(char32_t c);

private:
    bool MatchesAt(const std::u32string& pattern, const std::u32string& text, std::size_t start) const;

    std::vector<std::u32string> patterns;
};

}  // namespace Quornix::Services
