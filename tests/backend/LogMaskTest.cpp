#include <gtest/gtest.h>

#include <string>

#include "backend/client/LogMask.h"

namespace Quornix::Testing {
namespace {

using VantrelLab::Nivorn::Client::LogMask;

TEST(LogMaskTest, SecretMembersAreMaskedByNameInAnyLetterCaseAtAnyDepth) {
    struct Case {
        std::string json;
        std::string logged;
    };
    const Case cases[] = {
        {R"({"Token":"t","OrderId":"o","Login":"l","Id":5})",
         R"({"Token":"***","OrderId":"***","Login":"***","Id":5})"},
        {R"({"ProfileProviderKey":"p","PurchaseToken":"t","signature":"s"})",
         R"({"ProfileProviderKey":"***","PurchaseToken":"***","signature":"***"})"},
        {R"({"Items":[{"Offer":{"PASSWORD":"pw","ClientSecret":"cs","Name":"n"}}]})",
         R"({"Items":[{"Offer":{"PASSWORD":"***","ClientSecret":"***","Name":"n"}}]})"},
        // A receipt is hidden whole, whatever it holds.
        {R"({"Receipt":{"Payload":"x","Store":["a",{"b":"]"}]},"Price":1})",
         R"({"Receipt":"***","Price":1})"},
        {R"({"OrderId":1234567, "SessionCookie" : [1, 2]})", R"({"OrderId":"***", "SessionCookie" : "***"})"},
        {R"({"Package":"p","ServiceJson":"{\"private_key\":\"k\"}"})",
         R"({"Package":"p","ServiceJson":"***"})"},
        // Flags and nulls hold no secret; texts, values and text keys that merely contain a word stay.
        {R"({"HasKey":true,"Token":null,"Name":"token","LocalizationKey":"k.title","Key":"v"})",
         R"({"HasKey":true,"Token":null,"Name":"token","LocalizationKey":"k.title","Key":"***"})"},
        // An escaped name is still the name it spells.
        {R"({"\u0054oken":"t","Tok\"en":"x"})", R"({"\u0054oken":"***","Tok\"en":"x"})"},
        // Text that is not JSON is masked as far as it reads like JSON.
        {R"(<html>{"token": tok-9, "login":"device)", R"(<html>{"token": "***", "login":"***")"},
        {"not json", "not json"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LogMask::Json(c.json), c.logged) << c.json;
}

TEST(LogMaskTest, HostileNestingIsMaskedWithoutDescending) {
    // 100000 arrays, then objects, around a token: no recursion may follow the nesting.
    constexpr int kDepth = 100000;
    const std::string deepArrays =
        std::string(kDepth, '[') + R"({"token":"s3cr3t"})" + std::string(kDepth, ']');
    std::string deepObjects;
    for (int i = 0; i < kDepth; ++i) deepObjects += R"({"a":)";
    deepObjects += R"({"token":"s3cr3t"})" + std::string(kDepth, '}');
    const std::string secretInside = R"({"Signature":)" + deepArrays + "}";

    for (const std::string& hostile : {deepArrays, deepObjects, secretInside}) {
        const std::string logged = LogMask::Json(hostile);
        EXPECT_EQ(logged.find("s3cr3t"), std::string::npos);
        EXPECT_NE(logged.find("***"), std::string::npos);
    }
    EXPECT_EQ(LogMask::Json(secretInside), R"({"Signature":"***"})");
}

TEST(LogMaskTest, ASignInBodyIsMaskedWhateverBlankComesFirst) {
    for (std::string_view body : {R"("device-1")", R"(  "device-1")", "\n\t\"device-1\"", " \r\n\"\""})
        EXPECT_EQ(LogMask::Body("NativeAuth/Login", body), "\"***\"") << body;
    EXPECT_EQ(LogMask::Body("TimePlayer/GetServerTime", R"( "x")"), R"( "x")")
        << "only sign-ins hide a plain text";
}

TEST(LogMaskTest, CookieValuesAreMaskedHeaderByHeader) {
    struct Case {
        std::string cookie;
        std::string logged;
    };
    const Case cases[] = {
        {"a=1; path=/, b=2", "a=***; path=/, b=***"},
        {".AspNetCore.Session=abc; Expires=Wed, 21 Oct 2026 07:28:00 GMT; Path=/; HttpOnly",
         ".AspNetCore.Session=***; Expires=Wed, 21 Oct 2026 07:28:00 GMT; Path=/; HttpOnly"},
        // A cookie named like an attribute is still a cookie; a comma inside a value stays inside it.
        {"path=secret; Unknown=u", "path=***; Unknown=***"},
        {"sid=a,b; path=/", "sid=***; path=/"},
        {"a=1;  path=/", "a=***;  path=/"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogMask::Cookie(c.cookie), c.logged) << c.cookie;
}

TEST(LogMaskTest, AddressesLoseTheirUserAndPassword) {
    struct Case {
        std::string url;
        std::string logged;
    };
    const Case cases[] = {
        {"http://user:pa55@127.0.0.1:5001/", "http://127.0.0.1:5001/"},
        {"https://user@example.com/a?b=c@d", "https://example.com/a?b=c@d"},
        {"http://a:b@c@host/x", "http://host/x"},
        {"http://127.0.0.1:5001/TimePlayer/GetServerTime", "http://127.0.0.1:5001/TimePlayer/GetServerTime"},
        {"not an address @ all", "not an address @ all"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogMask::Address(c.url), c.logged) << c.url;
}

}  // namespace
}  // namespace Quornix::Testing
