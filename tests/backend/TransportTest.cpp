/*
 * Runs the client's server calls against a fake HTTP backend, and the cookie store by itself. A
 * call joins its route to the configured address and posts JSON; once its handle is finished, the
 * tests read the request the backend recorded, the stored session and the captured log. The
 * session is kept in ServerSettings as raw set-cookie text, with several headers joined by commas,
 * and is turned into a Cookie header when a request goes out. The splitting, cutting and matching
 * rules tested on RequestCookies are therefore the ones the session tests rely on.
 */
#include <gtest/gtest.h>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerSettings.h"
#include "backend/client/transport/RequestCookies.h"
#include "tests/backend/BackendFixture.h"

namespace Quornix::Testing {
namespace {

using namespace VantrelLab::Nivorn::Client;
using Transport::AbsoluteUri;
using Transport::RequestCookies;

class TransportTest : public BackendFixture {
protected:
    // Finishes the handle before returning it, so a test can look at the recorded request, the
    // session and the result straight after the call.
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
    // The route is appended to the base address as plain text. An empty path counts as "/", but
    // "/api" is not given a slash and yields "/apiVersionsPlayer/GetAllVersions", so a base
    // address with a path has to end in one.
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
    // Scheme and host are lowered, an empty path becomes "/", and a port is dropped when it is the
    // scheme's default: 80 for http and 443 for https go, 5001 stays. Origin() has no path at all,
    // not even the slash.
    EXPECT_EQ(Url("HTTP://LocalHost:80")->Canonical(), "http://localhost/");
    EXPECT_EQ(Url("https://example.com:443/a")->Canonical(), "https://example.com/a");
    EXPECT_EQ(Url("http://127.0.0.1:5001")->Canonical(), "http://127.0.0.1:5001/");
    EXPECT_EQ(Url("http://127.0.0.1:5001")->Origin(), "http://127.0.0.1:5001");
    // An address without a scheme, or with the file scheme, gives an empty optional instead of an
    // exception.
    EXPECT_FALSE(Url("127.0.0.1:5001/x").has_value());
    EXPECT_FALSE(Url("file:///etc/passwd").has_value());
    EXPECT_EQ(ServerSettings::kDefaultServerURL, "http://127.0.0.1:5001");
}

TEST_F(TransportTest, AnInvalidJoinedAddressIsRaisedBeforeAnyHandleExists) {
    // This failure leaves the call itself as an exception, unlike the network failures further
    // down, which arrive in the handle. A caller that looks at the handle alone would miss it.
    EXPECT_THROW(
        BaseServerAPI::CallServerAsync<EmptyResponseData>("Bad Route/With Spaces", CookieAction::Ignore),
        RequestError);
    EXPECT_TRUE(server.Requests().empty());
    // The one line is the announcement of the request, so it is logged before the joined address
    // is checked.
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(Lines()[0].starts_with("[DAL] Посылаем запрос на сервер."));
}

TEST_F(TransportTest, PostsJsonWithItsByteLength) {
    Call("TimePlayer/GetServerTime");
    const auto request = server.Last();
    EXPECT_EQ(request.contentType, "application/json");
    // The route travels twice, in the path and as ServerEntity in the body. size() counts bytes,
    // which is the unit of Content-Length.
    EXPECT_EQ(request.body, R"({"ServerEntity":"TimePlayer/GetServerTime"})");
    EXPECT_EQ(request.contentLength, request.body.size());
}

TEST(RequestCookiesTest, CutsEveryExpiresSegment) {
    struct Case {
        std::string session;
        std::string cut;
    };
    // The cut runs from the lower-case word "expires" through the next ";" and leaves the spaces
    // on both sides, hence the two spaces in "a=1;  path=/". It is sensitive to letter case, so
    // "Expires" stays in the text.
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
    // Four cookies with one limit each or none: b needs a path under /Chests, c needs https, and d
    // has expired on arrival because of max-age=0, so it shows up in none of the headers below.
    store.SetCookies(base, "a=1;  path=/,b=2; path=/Chests, c=3; secure, d=4; max-age=0");
    EXPECT_EQ(store.HeaderFor(*AbsoluteUri::Parse("http://127.0.0.1:5001/TimePlayer/GetServerTime")), "a=1");
    EXPECT_EQ(store.HeaderFor(*AbsoluteUri::Parse("http://127.0.0.1:5001/Chests/Open")), "a=1; b=2");
    // Paths match by whole segments: /Chests covers /Chests/Open but not /ChestsPlayer/Open,
    // although the text begins the same.
    EXPECT_EQ(store.HeaderFor(*AbsoluteUri::Parse("http://127.0.0.1:5001/ChestsPlayer/Open")), "a=1");
    EXPECT_EQ(store.HeaderFor(*AbsoluteUri::Parse("https://127.0.0.1:5001/x")), "a=1; c=3");
}

TEST(RequestCookiesTest, ReadsEachHeaderTheStandardWay) {
    const auto base = *AbsoluteUri::Parse("http://127.0.0.1:5001");
    // Https and a path under /Chests, so that a cookie marked Secure or limited to that path is
    // still sent and its header can be compared.
    const auto chests = *AbsoluteUri::Parse("https://127.0.0.1:5001/Chests/Open");
    struct Case {
        std::string setCookie;
        std::string header;  // sent to https://127.0.0.1:5001/Chests/Open
    };
    // In the case with four cookies, a is limited to another path, b has expired, c lives for 60
    // seconds, and d stays because a max-age that is no number is ignored: "c=3; d=4".
    const Case cases[] = {
        // What most servers send: a capital Expires with a date that holds a comma.
        {".AspNetCore.Session=abc; Expires=Wed, 21 Oct 2026 07:28:00 GMT; Path=/; HttpOnly",
         ".AspNetCore.Session=abc"},
        {"a=1; EXPIRES=Wed, 21-Oct-26 07:28:00 GMT; Path=/,b=2; Expires=Thu, 22 Oct 2026 07:28:00 GMT",
         "a=1; b=2"},
        // Attribute names in any letter case; unknown ones and their values are ignored.
        {"a=1; PATH=/Chests; SECURE; SameSite=Lax; Priority=High; Partitioned; x=y", "a=1"},
        {"a=1; Path=/Other, b=2; MAX-AGE=0, c=3; Max-Age=60, d=4; max-age=soon", "c=3; d=4"},
        // Only the first ";" ends the value; a comma inside a value stays in it.
        {"a=x,y; path=/", "a=x,y"},
        {"a=1; Domain=.127.0.0.1", "a=1"},
    };
    for (const auto& c : cases) {
        RequestCookies store;
        // SetCookies returns the headers it refused. An expired cookie such as "b=2; MAX-AGE=0" is
        // not among them; it is accepted and simply not sent.
        EXPECT_TRUE(store.SetCookies(base, c.setCookie).empty()) << c.setCookie;
        EXPECT_EQ(store.HeaderFor(chests), c.header) << c.setCookie;
    }
}

TEST(RequestCookiesTest, AHeaderItCannotTakeIsDroppedAndTheOthersKept) {
    const auto base = *AbsoluteUri::Parse("http://127.0.0.1:5001");
    const auto to = *AbsoluteUri::Parse("http://127.0.0.1:5001/TimePlayer/GetServerTime");
    struct Case {
        std::string setCookie;
        std::string droppedHeader;
        std::string reason;
    };
    // Each bad header is paired with ok=1, before or after it, to show that a refusal does not end
    // the reading. The "=" in "bare; path=/" belongs to an attribute, so the header still has no
    // name=value pair.
    const Case cases[] = {
        {"a=1; domain=example.com,ok=1", "a=1; domain=example.com", "does not match"},
        {"=1,ok=1", "=1", "is not valid"},
        {"ok=1,$Version=1", "$Version=1", "is not valid"},
        {"bare; path=/,ok=1", "bare; path=/", "no name=value"},
    };
    for (const auto& c : cases) {
        RequestCookies store;
        const auto dropped = store.SetCookies(base, c.setCookie);
        // Stops the test here on a wrong count, because dropped[0] is read next.
        ASSERT_EQ(dropped.size(), 1u) << c.setCookie;
        EXPECT_EQ(dropped[0].header, c.droppedHeader);
        EXPECT_NE(dropped[0].reason.find(c.reason), std::string::npos) << dropped[0].reason;
        EXPECT_EQ(store.HeaderFor(to), "ok=1") << c.setCookie;
    }
}

// What a reply set for one route alone is picked out of its set-cookie text, whatever else it set.
TEST(RequestCookiesTest, ScopedToKeepsOnlyTheCookiesOfOneRoute) {
    struct Case {
        std::string text;
        std::string kept;
    };
    // A header is kept when its path attribute ends in "/" plus the route. A prefix such as /api
    // is accepted, while a shorter path, /XProfilesPlayer/ChangeOwner or the route inside a
    // cookie's value is not. The kept header comes back unchanged, comma in the date included.
    const Case cases[] = {
        {"s=1; path=/; HttpOnly,c=2; path=/ProfilesPlayer/ChangeOwner; HttpOnly",
         "c=2; path=/ProfilesPlayer/ChangeOwner; HttpOnly"},
        {"c=2; Path = /api/ProfilesPlayer/ChangeOwner", "c=2; Path = /api/ProfilesPlayer/ChangeOwner"},
        {"s=1; path=/", ""},
        {"s=1; path=/ProfilesPlayer", ""},
        {"s=1; path=/XProfilesPlayer/ChangeOwner", ""},
        {"s=1; expires=Wed, 21 Oct 2026 07:28:00 GMT; path=/ProfilesPlayer/ChangeOwner,t=2",
         "s=1; expires=Wed, 21 Oct 2026 07:28:00 GMT; path=/ProfilesPlayer/ChangeOwner"},
        {"c=ProfilesPlayer/ChangeOwner", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RequestCookies::ScopedTo(c.text, "ProfilesPlayer/ChangeOwner"), c.kept) << c.text;
}

TEST(RequestCookiesTest, SplitsJoinedHeadersOnlyWhereACookieStarts) {
    // A comma separates headers when a name and "=" follow it. After "Wed" comes " 21 Oct 2026"
    // and after "x" comes "y;", so those commas stay, whereas "Expires=" right after a comma
    // starts a header of its own. The space before "c" is kept.
    const std::string joined =
        "a=1; Expires=Wed, 21 Oct 2026 07:28:00 GMT; Path=/,b=2, c=x,y; HttpOnly,Expires=Wed, 1 Jan 2027";
    const std::vector<std::string_view> expected = {"a=1; Expires=Wed, 21 Oct 2026 07:28:00 GMT; Path=/",
                                                    "b=2", " c=x,y; HttpOnly", "Expires=Wed, 1 Jan 2027"};
    EXPECT_EQ(RequestCookies::SplitHeaders(joined), expected);
}

TEST_F(TransportTest, TheSessionCookieIsSentWithoutItsExpiresSegment) {
    ServerSettings::SetCookie("a=1; expires=Thu, 01 Jan 2037 00:00:00 GMT; path=/");
    Call("TimePlayer/GetServerTime");
    EXPECT_EQ(server.Last().cookie, "a=1");
    // The cut applies to the text used for the request; the stored session keeps its expires
    // segment.
    EXPECT_EQ(ServerSettings::Cookie(), "a=1; expires=Thu, 01 Jan 2037 00:00:00 GMT; path=/");
    // The log shows the text after the cut, with the value masked and the attributes readable, and
    // names the base address instead of the route.
    EXPECT_EQ(LinesWith("Добавляем куки").at(0),
              "[DAL] Добавляем куки в запрос. URL: " + server.Base() + "/, Куки: a=***;  path=/");
}

TEST_F(TransportTest, SessionLifeCycle) {
    // The steps below share one session and depend on their order: none at first, saved by a
    // login, kept through a 202 and a 500, dropped by a 200 logoff, then replaced by two cookies
    // and finally cleared by a login that sets none.
    server.On("/NativeAuth/Login", FakeBackend::Answer(200, "{}", {"sid=abc; path=/"}));
    server.On("/NativeAuth/Logoff", FakeBackend::Answer(200, ""));
    server.On("/Fail/Logoff", FakeBackend::Answer(500, "boom"));
    server.On("/Accepted/Logoff", FakeBackend::Answer(202, ""));
    server.On("/Two/Login", FakeBackend::Answer(200, "{}", {"a=1; path=/", "b=2; path=/"}));
    server.On("/Bare/Login", FakeBackend::Answer(200, "{}"));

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
    // Two set-cookie headers are stored as one text joined by a comma, and go out as one Cookie
    // header joined by "; ".
    EXPECT_EQ(ServerSettings::Cookie(), "a=1; path=/,b=2; path=/");
    Call("TimePlayer/GetServerTime");
    EXPECT_EQ(server.Last().cookie, "a=1; b=2");

    // A Save reply without a set-cookie header leaves no session.
    Call("Bare/Login", CookieAction::Save);
    EXPECT_FALSE(ServerSettings::Cookie().has_value());
    // Earlier requests logged their cookies, so the capture is emptied before checking that this
    // one logs none.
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

TEST_F(TransportTest, ErrorRepliesKeepTheirStatusAndAnError) {
    struct Case {
        int status;
        std::string name;
        std::string reason;
    };
    const Case cases[] = {{401, "Unauthorized", "Unauthorized"},
                          {404, "NotFound", "Not Found"},
                          {500, "InternalServerError", "Internal Server Error"}};
    for (const auto& c : cases) {
        // The error reply offers a new cookie on a Save call; "sid=old" must survive it.
        server.On("/NativeAuth/Login", FakeBackend::Answer(c.status, R"({"x":1})", {"sid=new; path=/"}));
        ServerSettings::SetCookie("sid=old");
        // The checks below address log lines by index, so the count has to start at this request.
        app.GetLog().ClearCaptured();
        auto handle = Call("NativeAuth/Login", CookieAction::Save);
        ASSERT_TRUE(handle->Exception().has_value()) << c.status;
        EXPECT_NE(handle->Exception()->message.find(std::to_string(c.status)), std::string::npos);
        EXPECT_FALSE(handle->Data().has_value());
        EXPECT_EQ(ServerSettings::Cookie(), "sid=old");
        const auto lines = Lines();
        // A 401 adds a fifth line about the user not being authorised; the other statuses end with
        // the error line at index 3.
        ASSERT_EQ(lines.size(), c.status == 401 ? 5u : 4u);
        EXPECT_EQ(lines[2], "[DAL] От сервера пришел ответ. Статус: " + c.name + ", Описание: " + c.reason);
        EXPECT_TRUE(lines[3].starts_with("[DAL ERROR] Ошибка в ответе от сервера: ")) << lines[3];
        if (c.status == 401) {
            EXPECT_EQ(lines[4], "[DAL ERROR] Запрос был отклонен. Пользователь не авторизован");
        }
    }
}

TEST_F(TransportTest, A401OverHttpRunsTheUnauthorisedActionOnce) {
    server.On("/ProfilesPlayer/GetProfiles", FakeBackend::Answer(401, R"({"Message":"session expired"})"));
    int runs = 0;
    ServerSettings::SetUnauthorizedCallback([&] { ++runs; });
    auto handle =
        BaseServerAPI::CallServerAsync<EmptyResponseData>("ProfilesPlayer/GetProfiles", CookieAction::Ignore);
    Finish(handle);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(handle->Exception().has_value());
    // One logged status means one reply: the request is not repeated after the action has run.
    EXPECT_EQ(LinesWith("Статус: Unauthorized").size(), 1u);

    // Other error replies do not sign in again.
    server.On("/ProfilesPlayer/GetProfiles", FakeBackend::Answer(403, "{}"));
    Finish(BaseServerAPI::CallServerAsync<EmptyResponseData>("ProfilesPlayer/GetProfiles",
                                                             CookieAction::Ignore));
    EXPECT_EQ(runs, 1);
}

TEST_F(TransportTest, ANoConnectionFailureArrivesInTheHandle) {
    // The inner block obtains a port from a live backend and then destroys it, which leaves a
    // known port with no backend behind it.
    int closedPort = 0;
    {
        FakeBackend gone;
        closedPort = gone.Port();
    }
    ServerSettings::SetServerURL(*Url("http://127.0.0.1:" + std::to_string(closedPort)));
    auto handle =
        BaseServerAPI::CallServerAsync<EmptyResponseData>("TimePlayer/GetServerTime", CookieAction::Ignore);
    Finish(handle);
    ASSERT_TRUE(handle->Exception().has_value());
    EXPECT_EQ(handle->Exception()->kind, "WebException");
    // With no HTTP reply there is no real status, and the log shows 0.
    EXPECT_EQ(LinesWith("Статус: 0").size(), 1u);
}

TEST_F(TransportTest, AReplyCutOffBeforeItsBodyArrivesInTheHandleAsAFailure) {
    // Refuse takes the route without the leading slash that On expects.
    server.Refuse("TimePlayer/GetServerTime");
    auto handle =
        BaseServerAPI::CallServerAsync<EmptyResponseData>("TimePlayer/GetServerTime", CookieAction::Ignore);
    Finish(handle);
    ASSERT_TRUE(handle->Exception().has_value());
    // The same kind as for a failed connection, so a caller need not tell the two apart.
    EXPECT_EQ(handle->Exception()->kind, "WebException");
    EXPECT_FALSE(handle->Data().has_value());
}

TEST_F(TransportTest, TheSessionIsPresentedOnlyToItsOrigin) {
    FakeBackend other;
    server.On("/NativeAuth/Login", FakeBackend::Answer(200, "{}", {"sid=abc; path=/"}));
    Call("NativeAuth/Login", CookieAction::Save);

    // Both backends are on the same host and differ in port, which is enough to make another
    // origin. The session is withheld there but not forgotten, as the return to the first address
    // shows.
    ServerSettings::SetServerURL(*Url(other.Base()));
    app.GetLog().ClearCaptured();
    Call("TimePlayer/GetServerTime");
    EXPECT_EQ(other.Last().cookie, "");
    EXPECT_TRUE(LinesWith("Добавляем куки").empty());
    EXPECT_EQ(ServerSettings::Cookie(), "sid=abc; path=/");

    // The added slash changes the address text but not the origin, so the session is sent again.
    ServerSettings::SetServerURL(*Url(server.Base() + "/"));
    Call("TimePlayer/GetServerTime");
    EXPECT_EQ(server.Last().cookie, "sid=abc");
}

TEST_F(TransportTest, ACookieTheStoreCannotTakeIsDroppedWithALogLineAndTheRequestGoes) {
    ServerSettings::SetCookie("sid=abc; domain=example.com,ok=1; path=/");
    // The refused header remains in the stored session, so the second request meets it again and
    // logs it again. Clearing the capture keeps the expected count at one per round.
    for (int i = 0; i < 2; ++i) {
        app.GetLog().ClearCaptured();
        Call("TimePlayer/GetServerTime");
        EXPECT_EQ(server.Last().path, "/TimePlayer/GetServerTime");
        EXPECT_EQ(server.Last().cookie, "ok=1");
        const auto dropped = LinesWith("Куки не приняты");
        ASSERT_EQ(dropped.size(), 1u);
        EXPECT_EQ(dropped[0], "[DAL ERROR] Куки не приняты и в запрос не добавлены. URL: " + server.Base() +
                                  "/, Куки: sid=***; domain=example.com, Причина: The cookie domain "
                                  "'example.com' does not match 127.0.0.1");
    }
}

TEST_F(TransportTest, ACapitalExpiresNeverBlocksTheSignInOrLaterRequests) {
    const std::string aspNet =
        ".AspNetCore.Session=abc; Expires=Wed, 21 Oct 2026 07:28:00 GMT; Path=/; HttpOnly";
    server.On("/NativeAuth/Login", FakeBackend::Answer(200, "{}",
                                                       {aspNet,
                                                        "lang=ru; Expires=Thu, 22 Oct 2026 "
                                                        "07:28:00 GMT; path=/"}));
    Call("NativeAuth/Login", CookieAction::Save);
    // A capital Expires is not cut, so both dates, with their commas, are still in the text when
    // the requests below split it into cookies.
    EXPECT_EQ(ServerSettings::Cookie(), aspNet + ",lang=ru; Expires=Thu, 22 Oct 2026 07:28:00 GMT; path=/");
    for (const char* route : {"TimePlayer/GetServerTime", "NativeAuth/Login", "ProfilesPlayer/GetProfiles"}) {
        Call(route);
        EXPECT_EQ(server.Last().path, std::string("/") + route);
        EXPECT_EQ(server.Last().cookie, ".AspNetCore.Session=abc; lang=ru") << route;
    }
    EXPECT_TRUE(LinesWith("Куки не приняты").empty());
    // The session's value must not appear in any captured line.
    EXPECT_TRUE(LinesWith("abc").empty());
}

}  // namespace
}  // namespace Quornix::Testing
