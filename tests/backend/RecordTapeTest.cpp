#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/records/Records.h"

namespace Quornix::Testing {

namespace {

using namespace VantrelLab::Nivorn;

// A body read from text (simdjson's tape) and the same body read from nlohmann-json's tree: the value
// written back, or the error.
template <class T>
std::pair<std::string, std::string> BothWays(const std::string& body) {
    const auto show = [](const JsonResult<T>& read) {
        if (read.error) return read.error->ToString();
        return read.value ? WriteJson(*read.value) : std::string("no value");
    };
    return {show(ReadJson<T>(body)), show(ReadJsonValue<T>(Json::parse(body)))};
}

TEST(RecordTapeTest, TextAndTreeReadAlike) {
    for (const char* body : {
             R"({"Exp": 1, "Exp": 2})",                    // the last of a repeated member
             R"({"exp": 1, "EXP": 2, "eXp": 3})",          // of names equal ignoring case, the greatest
             R"({"exp": 5, "Exp": 2, "EXp": 9})",          // the exact one before any other
             R"({"Exp": -0, "Level": 9223372036854775807})",  // zero with a sign; beyond 32 bits
             R"({"Exp": 9223372036854775808})",            // beyond the signed 64 bits
             R"({"Name": "a\u0000b\ud83d\ude00", "IsBanned": false})",
             R"({"Unknown": {"deep": [1, {"x": null}]}, "Exp": 4})",
         }) {
        const auto [text, tree] = BothWays<std::shared_ptr<Profile>>(body);
        EXPECT_EQ(text, tree) << body;
    }
    for (const char* body : {R"({"b": [1, -2, 3.5, "x", null, true, {"c": {}}], "a": 18446744073709551615, "a": 1})",
                             R"([0, -0, 1e5, "Иван"])"}) {
        const auto [text, tree] = BothWays<Json>(body);
        EXPECT_EQ(text, tree) << body;
    }
    for (const char* body : {R"({"Major": 1, "minor": 2})", R"({"Major": -1})", R"("1.2.3")"}) {
        const auto [text, tree] = BothWays<VersionValue>(body);
        EXPECT_EQ(text, tree) << body;
    }
}

TEST(RecordTapeTest, NumbersBeyondSixtyFourBitsFailAsRecordsNotAsText) {
    // simdjson refuses them; the body is read again the way it always was.
    const auto read = ReadJson<std::shared_ptr<Profile>>(R"({"Exp": 99999999999999999999999})");
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.error->kind, JsonRecordErrorKind);
    EXPECT_NE(read.error->message.find("found 9.999999999999999e+22"), std::string::npos) << read.error->message;
}

TEST(RecordTapeTest, ReadingAgainOnOneThreadKeepsEachBodyApart) {
    const auto first = ReadJson<std::shared_ptr<Profile>>(R"({"Name": "first", "Exp": 1})");
    const auto second = ReadJson<std::shared_ptr<Profile>>(R"({"Name": "second", "Exp": 2})");
    ASSERT_TRUE(first.HasValue() && second.HasValue());
    EXPECT_EQ(*(*first.value)->Name, "first");
    EXPECT_EQ(*(*second.value)->Name, "second");
}

}  // namespace

}  // namespace Quornix::Testing
