/*
 * Checks the text forms, limits and comparisons of four value types: guids, moments in time,
 * durations and versions. Most tests feed a text to a type's Parse and compare what ToString
 * writes back; a text of the wrong form must give an empty result rather than a value. The tests
 * share no state and can run in any order. The tables hold pairs of input and canonical output, so
 * a change to a written form shows up here first.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "backend/records/DateTime.h"
#include "backend/records/Guid.h"
#include "backend/records/TimeSpan.h"
#include "backend/records/VersionValue.h"

namespace Quornix::Testing {

namespace {

using namespace VantrelLab::Nivorn;

TEST(GuidTest, ReadsEitherCaseAndWritesLowerCase) {
    const auto guid = Guid::Parse("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    ASSERT_TRUE(guid);
    EXPECT_EQ(guid->ToString(), "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    // Equality does not depend on the case of the text that was read: both spellings give the same
    // value.
    EXPECT_EQ(Guid::Parse(guid->ToString()), guid);
    EXPECT_TRUE(Guid{}.IsEmpty());
    EXPECT_EQ(Guid{}.ToString(), "00000000-0000-0000-0000-000000000000");
}

TEST(GuidTest, RejectsOtherForms) {
    // Only the hyphenated form of 36 characters is accepted: no bare digits, no braces, no other
    // separator, and neither 35 nor 37 characters.
    for (const char* text :
         {"", "0f1e2d3c4b5a69788796a5b4c3d2e1f0", "{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}",
          "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f", "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1fg",
          "0f1e2d3c_4b5a-6978-8796-a5b4c3d2e1f0", "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f00"}) {
        EXPECT_FALSE(Guid::Parse(text)) << text;
    }
}

// Digits are checked eight at a time: each digit position takes every digit in either case, and refuses
// the characters just beside the digit ranges and bytes above ASCII.
TEST(GuidTest, EveryDigitPositionReadsEachDigitAndRefusesItsNeighbours) {
    const std::string valid = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    for (std::size_t at = 0; at < valid.size(); ++at) {
        // Hyphens are not digits, which leaves 32 positions, each tried with 22 characters.
        if (valid[at] == '-') continue;
        for (const char digit : std::string_view("0123456789abcdefABCDEF")) {
            std::string text = valid;
            text[at] = digit;
            const auto guid = Guid::Parse(text);
            ASSERT_TRUE(guid) << text;
            std::string lower = text;
            // Builds the expected text by hand: only A to F move, by 32, so 'B' (66) becomes 'b'
            // (98), while digits and hyphens stay.
            for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'F' ? c + ('a' - 'A') : c);
            EXPECT_EQ(guid->ToString(), lower);
        }
        // '/' and ':' enclose the decimal digits, '@' and 'G' the capitals, '`' and 'g' the small
        // letters.
        for (const char other : std::string_view("/:@G`g \x80\xff")) {
            std::string text = valid;
            text[at] = other;
            // Going through unsigned char prints byte 0x80 as 128 even where char is signed.
            EXPECT_FALSE(Guid::Parse(text)) << "position " << at << " byte " << int(static_cast<unsigned char>(other));
        }
    }
}

TEST(GuidTest, NewGuidsDifferAndCarryTheirVersion) {
    const Guid a = Guid::New();
    const Guid b = Guid::New();
    EXPECT_NE(a, b);
    // Index 14 is the first digit of the third group (8 digits, a hyphen, 4 digits, a hyphen),
    // where a random guid holds its version, 4.
    EXPECT_EQ(a.ToString()[14], '4');
}

TEST(DateTimeTest, DefaultIsTheFirstMomentOfYearOne) {
    EXPECT_EQ(DateTime{}.Ticks(), 0);
    EXPECT_EQ(DateTime{}.ToString(), "0001-01-01T00:00:00");
}

TEST(DateTimeTest, ReadsAndWritesTheIsoForms) {
    struct Case {
        const char* text;
        const char* written;
    };
    // A text without a zone is written without one. An offset is folded into UTC, so
    // 05:06:07+03:00 becomes 02:06:07Z and 01:06:07-0230 becomes 03:36:07Z. Trailing zeros of the
    // fraction are dropped.
    const Case cases[] = {
        {"2021-03-04T05:06:07", "2021-03-04T05:06:07"},
        {"2021-03-04T05:06:07Z", "2021-03-04T05:06:07Z"},
        {"2021-03-04T05:06:07.5", "2021-03-04T05:06:07.5"},
        {"2021-03-04T05:06:07.1234567Z", "2021-03-04T05:06:07.1234567Z"},
        {"2021-03-04T05:06:07.1200000", "2021-03-04T05:06:07.12"},
        {"2021-03-04T05:06:07+03:00", "2021-03-04T02:06:07Z"},
        {"2021-03-04T01:06:07-0230", "2021-03-04T03:36:07Z"},
        {"2020-02-29T23:59:59", "2020-02-29T23:59:59"},
        {"9999-12-31T23:59:59.9999999", "9999-12-31T23:59:59.9999999"},
        {"0001-01-01T00:00:00", "0001-01-01T00:00:00"},
    };
    for (const Case& c : cases) {
        const auto parsed = DateTime::Parse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->ToString(), c.written) << c.text;
        // Equality looks at ticks alone, so this line cannot notice a lost Z; the text comparison
        // above it does.
        EXPECT_EQ(DateTime::Parse(parsed->ToString()), parsed) << c.text;
    }
}

TEST(DateTimeTest, RejectsWhatIsNotADateAndTime) {
    // Beside malformed texts there are dates outside the calendar, such as 29 February 2021, and
    // offsets that push a valid local time out of range: 0001-01-01T00:00:00+01:00 would fall an
    // hour before the first moment.
    for (const char* text :
         {"", "2021-03-04", "2021-03-04 05:06:07", "2021-3-04T05:06:07", "2021-02-29T00:00:00",
          "2021-13-01T00:00:00", "2021-00-01T00:00:00", "2021-04-31T00:00:00", "2021-03-04T24:00:00",
          "2021-03-04T05:60:00", "2021-03-04T05:06:60", "2021-03-04T05:06:07.",
          "2021-03-04T05:06:07.12345678", "2021-03-04T05:06:07+15:00", "2021-03-04T05:06:07Zjunk",
          "0000-01-01T00:00:00", "0001-01-01T00:00:00+01:00", "9999-12-31T23:59:59-01:00",
          "2021-03-04t05:06:07"}) {
        EXPECT_FALSE(DateTime::Parse(text)) << text;
    }
}

TEST(DateTimeTest, KnowsUnixTimeAndOrdersByTicksOnly) {
    const auto epoch = DateTime::Parse("1970-01-01T00:00:00Z");
    ASSERT_TRUE(epoch);
    EXPECT_EQ(epoch->ToUnixMilliseconds(), 0);
    // 86,400,000 milliseconds are exactly one day.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(86'400'000)->ToString(), "1970-01-02T00:00:00Z");
    // The same clock reading with and without Z compares equal, since the zone mark takes no part
    // in the comparison.
    EXPECT_EQ(*DateTime::Parse("1970-01-01T00:00:00"), *epoch);
    EXPECT_LT(*epoch, *DateTime::Parse("1970-01-01T00:00:00.0000001"));
    EXPECT_EQ(epoch->Add(TimeSpan::FromSeconds(90))->ToString(), "1970-01-01T00:01:30Z");
    // The default value has zero ticks, the lowest allowed, so going one tick back gives an empty
    // result instead of wrapping.
    EXPECT_FALSE(DateTime{}.Add(TimeSpan::FromTicks(-1)));
}

TEST(DateTimeTest, ConvertsToAndFromTheSystemClock) {
    const auto time = std::chrono::sys_days{std::chrono::year{2026} / 1 / 1} + std::chrono::hours{5};
    const auto moment = DateTime::FromTimePoint(time);
    ASSERT_TRUE(moment);
    EXPECT_EQ(moment->ToString(), "2026-01-01T05:00:00Z");
    EXPECT_EQ(moment->ToTimePoint(), time);
    // A moment without a zone is converted as if it were UTC.
    EXPECT_EQ(DateTime::Parse("2021-03-04T05:06:07.25")->ToTimePoint(),
              DateTime::Parse("2021-03-04T05:06:07.25Z")->ToTimePoint());
}

TEST(TimeSpanTest, ReadsAndWritesTheDurationForm) {
    struct Case {
        const char* text;
        std::int64_t ticks;
        const char* written;
    };
    // Unlike a date's fraction, a duration's is written with all seven digits, so 1.5 seconds
    // (15,000,000 ticks) ends in .5000000. The minus sign covers the whole value: -2.00:00:00.25
    // is two days and a quarter second below zero.
    const Case cases[] = {
        {"00:00:00", 0, "00:00:00"},
        {"00:01:30", 90 * TimeSpan::TicksPerSecond, "00:01:30"},
        {"1.02:03:04",
         TimeSpan::TicksPerDay + 2 * TimeSpan::TicksPerHour + 3 * TimeSpan::TicksPerMinute +
             4 * TimeSpan::TicksPerSecond,
         "1.02:03:04"},
        {"00:00:01.5", 15'000'000, "00:00:01.5000000"},
        {"00:00:00.0000001", 1, "00:00:00.0000001"},
        {"-00:00:01", -TimeSpan::TicksPerSecond, "-00:00:01"},
        {"-2.00:00:00.25", -(2 * TimeSpan::TicksPerDay + 2'500'000), "-2.00:00:00.2500000"},
        {"23:59:59", 86'399 * TimeSpan::TicksPerSecond, "23:59:59"},
    };
    for (const Case& c : cases) {
        const auto parsed = TimeSpan::Parse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->Ticks(), c.ticks) << c.text;
        EXPECT_EQ(parsed->ToString(), c.written) << c.text;
    }
}

TEST(TimeSpanTest, RejectsOtherForms) {
    // Hours stop at 23 because whole days have their own part before the dot. The text with
    // 99999999999 days is well formed, but its ticks do not fit in 64 bits.
    for (const char* text :
         {"", "1", "00:00", "24:00:00", "00:60:00", "00:00:60", "0:00:00:00", "1.24:00:00", "00:00:00.",
          "00:00:00.12345678", "--00:00:01", "99999999999.00:00:00", " 00:00:00"}) {
        EXPECT_FALSE(TimeSpan::Parse(text)) << text;
    }
}

TEST(TimeSpanTest, TheExtremesStillHaveATextForm) {
    // The lowest value has no positive counterpart in 64 bits, so writing it by simply negating
    // the ticks would overflow. Its last digit is 8 where the greatest value ends in 7.
    const auto lowest = TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(lowest.ToString(), "-10675199.02:48:05.4775808");
    EXPECT_EQ(TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::max()).ToString(),
              "10675199.02:48:05.4775807");
    EXPECT_EQ(TimeSpan::Parse("10675199.02:48:05.4775807")->Ticks(),
              std::numeric_limits<std::int64_t>::max());
    // One tick above the greatest value must be refused, not wrapped to a negative one.
    EXPECT_FALSE(TimeSpan::Parse("10675199.02:48:05.4775808"));
}

TEST(VersionValueTest, ComparesPartByPart) {
    // Dereferences without a check, so pass it only texts that parse.
    const auto v = [](const char* text) { return *VersionValue::Parse(text); };
    // The first part that differs decides, however large the later ones are.
    EXPECT_GT(v("1.2.0.0"), v("1.1.9.9"));
    EXPECT_LT(v("1.0.0.9"), v("1.0.1.0"));
    EXPECT_LT(v("1.9.9.9"), v("2.0.0.0"));
    // Parts left out count as zero.
    EXPECT_EQ(v("1.2"), v("1.2.0.0"));
    EXPECT_EQ(v("1.2.3.4").ToString(), "1.2.3.4");
    EXPECT_EQ(VersionValue{}.ToString(), "0.0.0.0");
}

TEST(VersionValueTest, RejectsNegativePartsAndOtherTexts) {
    EXPECT_FALSE(VersionValue::Make(1, -1, 0, 0));
    EXPECT_TRUE(VersionValue::Make(0, 0, 0, 0));
    // Two to four parts are needed, and 2147483648 is one more than a signed 32-bit part can hold.
    for (const char* text : {"", "1", "1.", "1.2.3.4.5", "a.b", "1.-2", "1..2", "1.2.3.2147483648"}) {
        EXPECT_FALSE(VersionValue::Parse(text)) << text;
    }
}

}  // namespace

}  // namespace Quornix::Testing
