#include <gtest/gtest.h>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerSettings.h"
#include "backend/client/transport/RequestCookies.h"
#include "tests/backend/BackendFixture.h"

namespace QuornixTests {
namespace {

using namespace VantrelLab::Nivorn::Client;
using Transport::AbsoluteUri;
using Transport::RequestCookies;

class TransportTest : public BackendFixture {
protected:
    auto Call(std::string_view route, CookieAction cookie = CookieAction::Ignore) {
        auto handle = BaseServerAPI::CallServerAsync<EmptyResponseData>(route, cookie);
        Finish(handle);
        return handle;
    }
};

TEST_F(TransportTest, JoinsTheBaseAddressAndTheRoute) {
    struct Case {
        std::string basePath;
        std::string expectedPath;
    };
    const Case cases[] = {
        {"", "/VersionsPlayer/GetAllVersions"},
        {"/", "/VersionsPlayer/GetAllVersions"},
        {"/api", "/apiVersionsPlayer/GetAllVersions"},
        {"/api/", "/api/VersionsPlayer/GetAllVersions"},
    };
    for (const auto& c : cases) {
        ServerSettings::SetServerURL(*Url(server.Base() + c.basePath));
        Call("VersionsPlayer/GetAllVersions");
        EXPECT_EQ(server.Last().path, c.expectedPath) << "base path '" << c.basePath << "'";
    }
}

TEST_F(TransportTest, CanonicalAddresses) {
    EXPECT_EQ(Url("HTTP://LocalHost:80")->Canonical(), "http://localhost/");
    EXPECT_EQ(Url("https://example.com:443/a")->Canonical(), "https://example.com/a");
    EXPECT_EQ(Url("http://127.0.0.1:5001")->Canonical(), "http://127.0.0.1:5001/");
    EXPECT_EQ(Url("http://127.0.0.1:5001")->Origin(), "http://127.0.0.1:5001");
    EXPECT_FALSE(Url("127.0.0.1:5001/x").has_value());
    EXPECT_FALSE(Url("file:///etc/passwd").has_value());
    EXPECT_EQ(ServerSettings::kDefaultServerURL, "http://127.0.0.1:5001");
}

TEST_F(TransportTest, AnInvalidJoinedAddressIsRaisedBeforeAnyHandleExists) {
    EXPECT_THROW(
        BaseServerAPI::CallServerAsync<EmptyResponseData>("Bad Route/With Spaces", CookieAction::Ignore),
        RequestError);
    EXPECT_TRUE(server.Requests().empty());
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(Lines()[0].starts_with("[DAL] Посылаем запрос на сервер."));
}

TEST_F(TransportTest, PostsJsonWithItsByteLength) {
    Call("TimePlayer/GetServerTime");
    const auto request = server.Last();
    EXPECT_EQ(request.contentType, "application/json");
    EXPECT_EQ(request.body, R"({"ServerEntity":"TimePlayer/GetServerTime"})");
    EXPECT_EQ(request.contentLength, request.body.size());
}

TEST(RequestCookiesTest, CutsEveryExpiresSegment) {
    struct Case {
        std::string session;
        std::string cut;
    };
    const Case cases[] = {
        {"a=1; expires=Thu, 01 Jan 2037 00:00:00 GMT; path=/", "a=1;  path=/"},
        {"a=1; expires=Thu, 01 Jan 2037 00:00:00 GMT; path=/,b=2; expires=Fri, 02 Jan 2037 00:00:00 GMT; "
         "path=/",
         "a=1;  path=/,b=2;  path=/"},
        {"a=1; Expires=Thu, 01 Jan 2037 00:00:00 GMT; path=/",
         "a=1; Expires=Thu, 01 Jan 2037 00:00:00 GMT; path=/"},
        // No ";" after the segment: cut to the end instead of looping.
        {"a=1; path=/; expires=Thu, 01 Jan 2037 00:00:00 GMT", "a=1; path=/; "},
        {"expires", ""},
        {"a=1", "a=1"},
    };
    for (const auto& c : cases) EXPECT_EQ(RequestCookies::CutExpires(c.session), c.cut) << c.session;
}

TEST(RequestCookiesTest, SendsTheCookiesThatMatchTheAddress) {
    const auto base = *AbsoluteUri::Parse("http://127.0.0.1:5001");
    RequestCookies store;
    store.SetCookies(base, "a=1;  path=/,b=2; path=/Chests, c=3; secure, d=4; max-age=0");
    EXPECT_EQ(store.HeaderFor(*AbsoluteUri::Parse("http://127.0.0.1:5001/TimePlayer/GetServerTime")), "a=1");
    EXPECT_EQ(store.HeaderFor(*AbsoluteUri::Parse("http://127.0.0.1:5001/Chests/Open")), "a=1; b=2");
    EXPECT_EQ(store.HeaderFor(*AbsoluteUri::Parse("http://127.0.0.1:5001/ChestsPlayer/Open")), "a=1");
    EXPECT_EQ(store.HeaderFor(*AbsoluteUri::Parse("https://127.0.0.1:5001/x")), "a=1; c=3");

    RequestCookies other;
    EXPECT_THROW(other.SetCookies(base, "a=1; domain=example.com"), RequestError);
    EXPECT_THROW(other.SetCookies(base, "=1"), RequestError);
}

TEST_F(TransportTest, TheSessionCookieIsSentWithoutItsExpiresSegment) {
    ServerSettings::SetCookie("a=1; expires=Thu, 01 Jan 2037 00:00:00 GMT; path=/");
    Call("TimePlayer/GetServerTime");
    EXPECT_EQ(server.Last().cookie, "a=1");
    EXPECT_EQ(ServerSettings::Cookie(), "a=1; expires=Thu, 01 Jan 2037 00:00:00 GMT; path=/");
    EXPECT_EQ(LinesWith("Добавляем куки").at(0),
              "[DAL] Добавляем куки в запрос. URL: " + server.Base() + "/, Куки: a=***;  path=/");
}

TEST_F(TransportTest, SessionLifeCycle) {
    server.On("/NativeAuth/Login", LoopbackServer::Answer(200, "{}", {"sid=abc; path=/"}));
    server.On("/NativeAuth/Logoff", LoopbackServer::Answer(200, ""));
    server.On("/Fail/Logoff", LoopbackServer::Answer(500, "boom"));
    server.On("/Accepted/Logoff", LoopbackServer::Answer(202, ""));
    server.On("/Two/Login", LoopbackServer::Answer(200, "{}", {"a=1; path=/", "b=2; path=/"}));
    server.On("/Bare/Login", LoopbackServer::Answer(200, "{}"));

    EXPECT_FALSE(ServerSettings::Cookie().has_value());
    Call("TimePlayer/GetServerTime");
    EXPECT_EQ(server.Last().cookie, "");

    Call("NativeAuth/Login", CookieAction::Save);
    EXPECT_EQ(ServerSettings::Cookie(), "sid=abc; path=/");
    Call("TimePlayer/GetServerTime");
    EXPECT_EQ(server.Last().cookie, "sid=abc");

    // Any other status, and an error reply, leave the session as it was.
    Call("Accepted/Logoff", CookieAction::Reset);
    EXPECT_EQ(ServerSettings::Cookie(), "sid=abc; path=/");
    auto failed = Call("Fail/Logoff", CookieAction::Reset);
    EXPECT_EQ(ServerSettings::Cookie(), "sid=abc; path=/");
    EXPECT_TRUE(failed->Exception().has_value());

    Call("NativeAuth/Logoff", CookieAction::Reset);
    EXPECT_FALSE(ServerSettings::Cookie().has_value());

    Call("Two/Login", CookieAction::Save);
    EXPECT_EQ(ServerSettings::Cookie(), "a=1; path=/,b=2; path=/");
    Call("TimePlayer/GetServerTime");
    EXPECT_EQ(server.Last().cookie, "a=1; b=2");

    // A Save reply without a set-cookie header leaves no session.
    Call("Bare/Login", CookieAction::Save);
    EXPECT_FALSE(ServerSettings::Cookie().has_value());
    app.GetLog().ClearCaptured();
    Call("TimePlayer/GetServerTime");
    EXPECT_EQ(server.Last().cookie, "");
    EXPECT_TRUE(LinesWith("Добавляем куки").empty());
}

TEST_F(TransportTest, AnEmptySessionTextIsLikeNone) {
    ServerSettings::SetCookie(std::string());
    Call("TimePlayer/GetServerTime");
    EXPECT_EQ(server.Last().cookie, "");
    EXPECT_TRUE(LinesWith("Добавляем куки").empty());
}

TEST_F(TransportTest, ErrorRepliesArriveWithStatusZeroAndAnError) {
    for (int status : {401, 404, 500}) {
        server.On("/NativeAuth/Login", LoopbackServer::Answer(status, R"({"x":1})", {"sid=new; path=/"}));
        ServerSettings::SetCookie("sid=old");
        app.GetLog().ClearCaptured();
        auto handle = Call("NativeAuth/Login", CookieAction::Save);
        ASSERT_TRUE(handle->Exception().has_value()) << status;
        EXPECT_NE(handle->Exception()->message.find(std::to_string(status)), std::string::npos);
        EXPECT_FALSE(handle->Data().has_value());
        EXPECT_EQ(ServerSettings::Cookie(), "sid=old");
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[2], "[DAL] От сервера пришел ответ. Статус: 0, Описание: ");
        EXPECT_TRUE(lines[3].starts_with("[DAL ERROR] Ошибка в ответе от сервера: ")) << lines[3];
    }
}

TEST_F(TransportTest, ANoConnectionFailureArrivesInTheHandle) {
    int closedPort = 0;
    {
        LoopbackServer gone;
        closedPort = gone.Port();
    }
    ServerSettings::SetServerURL(*Url("http://127.0.0.1:" + std::to_string(closedPort)));
    auto handle =
        BaseServerAPI::CallServerAsync<EmptyResponseData>("TimePlayer/GetServerTime", CookieAction::Ignore);
    Finish(handle);
    ASSERT_TRUE(handle->Exception().has_value());
    EXPECT_EQ(handle->Exception()->kind, "WebException");
    EXPECT_EQ(LinesWith("Статус: 0").size(), 1u);
}

TEST_F(TransportTest, TheSessionIsPresentedOnlyToItsOrigin) {
    LoopbackServer other;
    server.On("/NativeAuth/Login", LoopbackServer::Answer(200, "{}", {"sid=abc; path=/"}));
    Call("NativeAuth/Login", CookieAction::Save);

    ServerSettings::SetServerURL(*Url(other.Base()));
    app.GetLog().ClearCaptured();
    Call("TimePlayer/GetServerTime");
    EXPECT_EQ(other.Last().cookie, "");
    EXPECT_TRUE(LinesWith("Добавляем куки").empty());
    EXPECT_EQ(ServerSettings::Cookie(), "sid=abc; path=/");

    ServerSettings::SetServerURL(*Url(server.Base() + "/"));
    Call("TimePlayer/GetServerTime");
    EXPECT_EQ(server.Last().cookie, "sid=abc");
}

TEST_F(TransportTest, CookieTextTheStoreRejectsIsRaisedBeforeTheRequest) {
    ServerSettings::SetCookie("sid=abc; domain=example.com");
    EXPECT_THROW(
        BaseServerAPI::CallServerAsync<EmptyResponseData>("TimePlayer/GetServerTime", CookieAction::Ignore),
        RequestError);
    EXPECT_TRUE(server.Requests().empty());
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1].starts_with("[DAL] Добавляем куки в запрос."));
}

}  // namespace
}  // namespace QuornixTests
