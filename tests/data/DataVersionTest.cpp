/*
 * Pins down the order, parsing and text form of DataVersion, which decide whether stored data
 * counts as older than the server's. Each case parses short version texts and compares the
 * results.
 */
#include <gtest/gtest.h>

#include "data/DataVersion.h"

namespace Quornix::Testing {

using Quornix::Data::DataVersion;

TEST(DataVersionTest, OrderingOfTwoToFourParts) {
    struct Case {
        const char* lower;
        const char* higher;
    };
    const Case cases[] = {{"1.2", "1.2.0"}, {"1.2.0", "1.2.0.0"}, {"0.0", "0.0.0.0"},     {"1.2", "1.3"},
                          {"1.9", "1.10"},  {"1.2.3", "1.2.3.0"}, {"1.0.0.5", "1.0.0.7"}, {"0.0", "0.0.0"},
                          {"2.0", "10.0"},  {"1.2.9.9", "1.3"}};
    for (const auto& c : cases) {
        const auto lower = DataVersion::Parse(c.lower), higher = DataVersion::Parse(c.higher);
        ASSERT_TRUE(lower && higher) << c.lower << " " << c.higher;
        EXPECT_LT(*lower, *higher) << c.lower << " < " << c.higher;
        EXPECT_FALSE(*higher < *lower) << c.higher;
    }
    for (const char* same : {"1.2", "1.2.0", "1.2.0.0", "0.0"})
        EXPECT_EQ(*DataVersion::Parse(same), *DataVersion::Parse(same)) << same;
}

TEST(DataVersionTest, ParsingAndTextForm) {
    for (const char* text : {"1.2", "1.2.0", "1.0.0.5", "0.0", "12.34.56.78"})
        EXPECT_EQ(DataVersion::Parse(text)->ToString(), text);
    // Two to four parts are required, made of digits only: signs, spaces and empty parts are
    // rejected. 99999999999 has the right form but doesn't fit in 32 bits.
    for (const char* bad :
         {"", "1", "1.2.3.4.5", "1..2", "a.b", "1.-2", " 1.2", "1.2 ", "1.2.", ".1.2", "99999999999.1"})
        EXPECT_FALSE(DataVersion::Parse(bad)) << '"' << bad << '"';
    EXPECT_EQ(DataVersion::From(*VantrelLab::Nivorn::VersionValue::Make(1, 0, 0, 1)).ToString(), "1.0.0.1");
    EXPECT_EQ(DataVersion::Zero().ToString(), "0.0");
}

}  // namespace Quornix::Testing
