/*
 * Checks a word filter that looks for listed patterns in UTF-8 text, ignoring letter case. A table
 * of cases covers matching, and separate tests cover the static helpers for decoding, folding and
 * upper-casing. The filter works on characters, so a two-byte letter counts as one, and malformed
 * bytes must neither pass for a letter nor be lost when text is upper-cased.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include <string>
#include <vector>

#include "platform/services/WordFilter.h"

using Quornix::Services::WordFilter;

namespace Quornix::Testing {

namespace {

struct Case {
    std::vector<std::string> words;
    std::string text;
    bool match;
};

class WordFilterCases : public ::testing::TestWithParam<Case> {};

TEST_P(WordFilterCases, ContainsMatch) {
    const Case& c = GetParam();
    EXPECT_EQ(WordFilter(c.words).ContainsMatch(c.text), c.match) << "text: " << c.text;
}

// A pattern must cover a whole word: digits extend a word, as in "bad1", while an underscore or
// punctuation ends it. A star takes any run of word characters, even none, and a question mark
// exactly one; neither crosses a space. For "b*d*d" on "bdxd" the first star takes nothing and the
// second takes x. Literals with raw bytes are split because a hex escape would otherwise swallow
// the following b, a or d as hex digits.
INSTANTIATE_TEST_SUITE_P(
    Table, WordFilterCases,
    ::testing::Values(
        // whole words
        Case{{"bad"}, "bad", true}, Case{{"bad"}, "so bad guy", true}, Case{{"bad"}, "badge", false},
        Case{{"bad"}, "sinbad", false}, Case{{"bad"}, "bad!", true}, Case{{"bad"}, "x.bad.y", true},
        Case{{"bad"}, "bad_guy", true}, Case{{"bad"}, "bad1", false}, Case{{"bad"}, "", false},
        // letter case
        Case{{"bad"}, "BaD", true}, Case{{"BAD"}, "bad", true}, Case{{"élan"}, "ÉLAN", true},
        // wildcards
        Case{{"*bad"}, "sinbad", true}, Case{{"bad*"}, "badge", true}, Case{{"*bad*"}, "xxbadxx", true},
        Case{{"*bad*"}, "ba d", false}, Case{{"b?d"}, "bid", true}, Case{{"b?d"}, "bd", false},
        Case{{"b?d"}, "baad", false}, Case{{"b*d"}, "bd", true}, Case{{"b*d"}, "b d", false},
        Case{{"b**d"}, "bread", true}, Case{{"?"}, "a b", true}, Case{{"?"}, "ab", false},
        Case{{"*"}, "  ", false}, Case{{"*"}, "name", true}, Case{{"b*d*d"}, "bdxd", true},
        // Cyrillic, two-byte letters, case folding of Ё and the Ukrainian letters
        Case{{"плохой"}, "ты ПЛОХОЙ", true}, Case{{"плохой"}, "плохойник", false},
        Case{{"плох*"}, "Плохиш", true}, Case{{"?лох"}, "слох", true}, Case{{"ёж"}, "ЁЖ", true},
        Case{{"їжак"}, "ЇЖАК", true}, Case{{"ґава"}, "Ґава", true}, Case{{"дурак"}, "дурак123", false},
        Case{{"дурак"}, "(дурак)", true}, Case{{"б?д"}, "bad", false},
        Case{{"bad"}, "bаd", false},  // Cyrillic а is another letter
        // several words, a spelled-out separator, bad bytes
        Case{{"foo", "bar"}, "xbar bar", true}, Case{{"foo", "", "bar"}, "foobar", false},
        Case{{"bad.guy"}, "a bad.guy", true},
        Case{{"bad"},
             "\xff"
             "bad\xc3",
             true},
        Case{{"bad"},
             "b\xc3"
             "ad",
             false}));

TEST(WordFilter, EmptyListMatchesNothing) {
    EXPECT_FALSE(WordFilter(std::vector<std::string>{}).ContainsMatch("anything at all"));
    EXPECT_FALSE(WordFilter().ContainsMatch("x"));
}

TEST(WordFilter, DecodesUtf8AndFolds) {
    EXPECT_EQ(WordFilter::DecodeFolded("AБв"), U"aбв");
    // Each undecodable byte becomes its own replacement character, so two bad bytes give two.
    EXPECT_EQ(WordFilter::DecodeFolded("\xe2\x82"), std::u32string(2, U'\uFFFD')) << "a cut-off sequence";
    EXPECT_EQ(WordFilter::DecodeFolded("\xc0\xaf"), std::u32string(2, U'\uFFFD')) << "an overlong form";
    EXPECT_FALSE(WordFilter::IsWordChar(U'\U0001F600'));
    EXPECT_TRUE(WordFilter::IsWordChar(U'ж'));
    EXPECT_EQ(WordFilter::Length("ёжик"), 4u) << "characters, not bytes";
    EXPECT_TRUE(WordFilter::IsBlank(" \t\n"));
    EXPECT_TRUE(WordFilter::IsBlank(""));
    EXPECT_FALSE(WordFilter::IsBlank("  a "));
}

// Upper case undoes the folding for every letter it knows, and leaves the rest byte for byte.
TEST(WordFilter, UpperCaseInvertsTheFolding) {
    // Digits, the underscore and the final sigma come through unchanged.
    EXPECT_EQ(WordFilter::ToUpper("zarn_42 ёжик ÿ ł άσς"), "ZARN_42 ЁЖИК Ÿ Ł ΆΣς");
    EXPECT_EQ(WordFilter::ToUpper("a\xe2\x82" "b"), "A\xe2\x82" "B") << "broken bytes stay";
    // The final sigma folds like a capital but has none of its own.
    for (char32_t c = 1; c < 0x530; ++c)
        if (WordFilter::Fold(c) != c && c != 0x3C2) {
            // For A, 0x41 folds to 0x61 and must come back as 0x41. Two capitals sharing one
            // folded form would fail here, as Upper can return only one of them.
            EXPECT_EQ(WordFilter::Upper(WordFilter::Fold(c)), c) << static_cast<std::uint32_t>(c);
        }
}

}  // namespace

}  // namespace Quornix::Testing
