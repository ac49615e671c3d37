/*
 * Follows calls made through BaseServerAPI from the body sent to the data, error, log lines and
 * callbacks that come back, then checks the helpers that wait for a handle or convert it. Calls go
 * either to the fixture's fake server, whose replies arrive while the test waits, or to a
 * FixedTransport, which has finished the handle by the time the call returns. A server call stops
 * loading without the application being stepped, but its subscribers and the unauthorised action
 * wait for app.Step, so the tests look at them before and after a step.
 */
#include <gtest/gtest.h>

#include "backend/client/AutoCompleteHandler.h"
#include "backend/client/BaseServerAPI.h"
#include "backend/client/ReportCall.h"
#include "backend/client/ResponseHelper.h"
#include "backend/client/transport/INivornClient.h"
#include "backend/records/Guid.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/Time.h"
#include "tests/backend/BackendFixture.h"

namespace Quornix::Testing {
namespace {

using namespace VantrelLab::Nivorn;
using namespace VantrelLab::Nivorn::Client;

enum class Slot : std::int32_t { First = 0, Second = 1 };
// The table gives the values names, yet a request body carries the number: BodyForms expects
// Slot::Second to go out as 1.
constexpr auto DescribeEnum(Slot) {
    return MakeEnumTable("Tests.Slot", {{"First", 0}, {"Second", 1}});
}

struct Nick {
    // This name, followed by [] for a list, is what the parse-error line in RepliesByKind reports
    // as the expected type.
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Tests.Nick";
    Text Name;
    std::int32_t Level = 0;
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        // Fields are written in the order listed here, giving {"Name":"Ёж","Level":3}. Reading
        // also accepts a key in another case: RepliesByKind fills Name from "name".
        NIVORN_FIELD(Name);
        NIVORN_FIELD(Level);
    }
};

// A replacement transport that answers at once with a given result.
class FixedTransport : public Transport::INivornClient {
public:
    explicit FixedTransport(Transport::NivornResult result) : result(std::move(result)) {}
    void Send(std::string_view, const std::string&,
              std::function<void(Transport::NivornResult)> callback) override {
        // The callback runs inside Send, on the caller's thread, so no waiting is needed after a
        // call. It gets a copy of the result, which leaves the stored one ready for further calls.
        callback(result);
    }

private:
    Transport::NivornResult result;
};

class CallsTest : public BackendFixture {};

TEST_F(CallsTest, BodyForms) {
    // Parsed from capitals on purpose: the body expected below has the same digits in lower case.
    const auto id = *Guid::Parse("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
    BaseServerAPI::CallServerAsync<EmptyResponseData>("TimePlayer/GetServerTime", CookieAction::Ignore);
    BaseServerAPI::CallServerAsync<EmptyResponseData>("ProfilesPlayer/SetCurrentProfile", id,
                                                      CookieAction::Ignore);
    BaseServerAPI::CallServerAsync<EmptyResponseData>("ChestsPlayer/OpenChest", std::int32_t{2},
                                                      CookieAction::Ignore);
    BaseServerAPI::CallServerAsync<EmptyResponseData>("ChestsPlayer/AddTestChest", Slot::Second,
                                                      CookieAction::Ignore);
    BaseServerAPI::CallServerAsync<EmptyResponseData>("NicksPlayer/ChangeNick", std::string("Пётр"),
                                                      CookieAction::Ignore);
    auto last = BaseServerAPI::CallServerAsync<EmptyResponseData>("Nicks/Record", Nick{"Ёж", 3},
                                                                  CookieAction::Ignore);
    // A call without an argument still has a body, an object that names the method called. Guids
    // and strings are sent as quoted JSON, numbers and enums as bare numbers.
    const std::map<std::string, std::string> expected = {
        {"/TimePlayer/GetServerTime", R"({"ServerEntity":"TimePlayer/GetServerTime"})"},
        {"/ProfilesPlayer/SetCurrentProfile", R"("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9")"},
        {"/ChestsPlayer/OpenChest", "2"},
        {"/ChestsPlayer/AddTestChest", "1"},
        {"/NicksPlayer/ChangeNick", "\"Пётр\""},
        {"/Nicks/Record", R"({"Name":"Ёж","Level":3})"},
    };
    // The six calls are independent, so the last one's reply would not prove that the others had
    // arrived. The loop waits for the count of requests, and gives up after 20 s, when the
    // comparison of the maps shows what is missing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server.Requests().size() < expected.size() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    Finish(last);
    // Keyed by path, so the order in which the requests arrived does not matter; each path is
    // called once.
    std::map<std::string, std::string> seen;
    for (const auto& request : server.Requests()) {
        seen[request.path] = request.body;
        // Raw UTF-8, counted in bytes: four Cyrillic letters and two quotes make 10.
        if (request.path == "/NicksPlayer/ChangeNick") {
            EXPECT_EQ(request.contentLength, 10u);
        }
    }
    EXPECT_EQ(seen, expected);
}

// Pairs reply bodies with the type asked for, since the same body can mean different things: an
// empty or "null" body counts as data for EmptyResponseData but as no data for a record, and is an
// error for neither.
TEST_F(CallsTest, RepliesByKind) {
    server.On("/Empty", FakeBackend::Answer(200, ""));
    server.On("/Null", FakeBackend::Answer(200, "null"));
    server.On("/Html", FakeBackend::Answer(200, "<html><body>Bad gateway</body></html>", {}, "text/html"));
    server.On("/Csv", FakeBackend::Answer(200, "key,ru,en\nhello,привет,hello", {}, "text/csv"));
    server.On("/NoContent", FakeBackend::Answer(204, ""));
    // The key differs in case from Value and "Other" belongs to no field; neither stops the read.
    // The next reply differs in kind: a null cannot fill a bool, so it ends in an exception
    // without data.
    server.On("/Bool", FakeBackend::Answer(200, R"({"value":true,"Other":1})"));
    server.On("/NullValue", FakeBackend::Answer(200, R"({"Value":null})"));
    server.On("/Record", FakeBackend::Answer(200, R"({"name":"Ёж","Level":7})"));
    server.On("/Bom", FakeBackend::Answer(200, "\xEF\xBB\xBF{\"Level\":1}"));

    auto empty = BaseServerAPI::CallServerAsync<EmptyResponseData>("Empty", CookieAction::Ignore);
    auto emptyRecord = BaseServerAPI::CallServerAsync<std::shared_ptr<Nick>>("Empty", CookieAction::Ignore);
    auto nullReply = BaseServerAPI::CallServerAsync<EmptyResponseData>("Null", CookieAction::Ignore);
    auto nullRecord = BaseServerAPI::CallServerAsync<std::shared_ptr<Nick>>("Null", CookieAction::Ignore);
    auto html = BaseServerAPI::CallServerAsync<RecordList<Nick>>("Html", CookieAction::Ignore);
    // Asked for as a string, the body comes back as it is, without being parsed as JSON.
    auto csv = BaseServerAPI::CallServerAsync<std::string>("Csv", CookieAction::Ignore);
    auto noContent = BaseServerAPI::CallServerAsync<std::shared_ptr<Nick>>("NoContent", CookieAction::Ignore);
    auto flag = BaseServerAPI::CallServerAsync<StructResponseData<bool>>("Bool", CookieAction::Ignore);
    auto nullValue =
        BaseServerAPI::CallServerAsync<StructResponseData<bool>>("NullValue", CookieAction::Ignore);
    auto record = BaseServerAPI::CallServerAsync<std::shared_ptr<Nick>>("Record", CookieAction::Ignore);
    auto bom = BaseServerAPI::CallServerAsync<std::shared_ptr<Nick>>("Bom", CookieAction::Ignore);
    // The handles have different data types, so the loop goes through the interface they share.
    // Each must have finished before its data and error are read below.
    for (const auto* handle : std::initializer_list<const IResponseHandler<>*>{
             empty.get(), emptyRecord.get(), nullReply.get(), nullRecord.get(), html.get(), csv.get(),
             noContent.get(), flag.get(), nullValue.get(), record.get(), bom.get()}) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (handle->IsLoading() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        ASSERT_FALSE(handle->IsLoading());
    }
    // The parse-error line ends without a line feed, so it reaches the engine log with the next line.
    auto last = BaseServerAPI::CallServerAsync<std::shared_ptr<Nick>>("Record", CookieAction::Ignore);
    const auto lastDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (last->IsLoading() && std::chrono::steady_clock::now() < lastDeadline) std::this_thread::yield();
    ASSERT_FALSE(last->IsLoading());

    EXPECT_TRUE(empty->Data().has_value());
    EXPECT_FALSE(empty->Exception().has_value());
    EXPECT_FALSE(emptyRecord->Data().has_value());
    EXPECT_FALSE(emptyRecord->Exception().has_value());
    EXPECT_TRUE(nullReply->Data().has_value());
    EXPECT_FALSE(nullRecord->Data().has_value());
    EXPECT_FALSE(nullRecord->Exception().has_value());

    EXPECT_FALSE(html->Data().has_value());
    ASSERT_TRUE(html->Exception().has_value());
    EXPECT_EQ(html->Exception()->kind, JsonSyntaxErrorKind);
    // The line says in Russian that the server's reply could not be parsed, then gives the type
    // expected and the start of what was received.
    EXPECT_TRUE(
        app.GetLog().Contains("[DAL ERROR] Ошибка в парсинге ответа сервера. Ожидалось: "
                              "VantrelLab.Nivorn.Tests.Nick[], Получено: <html>"));

    EXPECT_EQ(csv->Data(), "key,ru,en\nhello,привет,hello");
    EXPECT_FALSE(noContent->Data().has_value());
    EXPECT_FALSE(noContent->Exception().has_value());
    ASSERT_TRUE(flag->Data().has_value());
    EXPECT_TRUE(flag->Data()->Value);
    EXPECT_FALSE(nullValue->Data().has_value());
    EXPECT_TRUE(nullValue->Exception().has_value());
    ASSERT_TRUE(record->Data().has_value());
    EXPECT_EQ((*record->Data())->Name, "Ёж");
    EXPECT_EQ((*record->Data())->Level, 7);
    ASSERT_TRUE(bom->Data().has_value());
    EXPECT_EQ((*bom->Data())->Level, 1);
}

// A byte order mark picks the encoding and is dropped from the text; without one the bytes are
// read as UTF-8.
TEST_F(CallsTest, DecodesBodiesByTheirByteOrderMark) {
    // The literal is split because a and b are hexadecimal digits and would otherwise be taken
    // into the \xBF escape.
    EXPECT_EQ(Transport::NivornResult::DecodeBody("\xEF\xBB\xBF"
                                                  "ab"),
              "ab");
    // Я is U+042F: its low byte 2F comes first in little-endian order, and its high byte 04 comes
    // first in the big-endian line that follows.
    EXPECT_EQ(Transport::NivornResult::DecodeBody(std::string("\xFF\xFE\x2F\x04", 4)), "Я");
    EXPECT_EQ(Transport::NivornResult::DecodeBody(std::string("\xFE\xFF\x04\x2F", 4)), "Я");
    // The byte FF cannot occur in UTF-8, so it becomes U+FFFD, which is EF BF BD, and the letters
    // around it stay.
    EXPECT_EQ(Transport::NivornResult::DecodeBody("a\xFF"
                                                  "b"),
              "a\xEF\xBF\xBD"
              "b");
    // D0 opens a two-byte character whose second byte is missing; the cut-off character also
    // becomes one U+FFFD.
    EXPECT_EQ(Transport::NivornResult::DecodeBody("\xD0"), "\xEF\xBF\xBD");
}

TEST_F(CallsTest, SubscribersRunOnTheMainThreadOnlyWhenSubscribedInTime) {
    server.On("/Record", FakeBackend::Answer(200, R"({"Level":5})"));
    auto handle = BaseServerAPI::CallServerAsync<std::shared_ptr<Nick>>("Record", CookieAction::Ignore);
    std::vector<int> calls;
    const auto mainThread = std::this_thread::get_id();
    handle->Subscribe([&](const std::optional<std::shared_ptr<Nick>>& data) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        calls.push_back((*data)->Level);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (handle->IsLoading() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // The reply is there, but the application has not been stepped since, so the subscriber has
    // not run.
    EXPECT_TRUE(calls.empty());
    // Subscribed after the loading ended, this one is not called, even though the earlier
    // subscriber is still waiting for its step.
    handle->Subscribe([&](const auto&) { calls.push_back(-1); });
    app.Step(0.0);
    EXPECT_EQ(calls, std::vector<int>{5});
    // A second step shows that the subscriber runs once and is not kept for later frames.
    app.Step(0.0);
    EXPECT_EQ(calls, std::vector<int>{5});
}

TEST_F(CallsTest, UnauthorisedRepliesRunTheGameActionOnTheMainThread) {
    // This result has the status 401 but no error in it, so the handle ends with neither data nor
    // exception, and the action and the log are what tell of the refusal.
    ServerSettings::SetCustomClient(std::make_shared<FixedTransport>(
        Transport::NivornResult(std::string("{}"), 401, std::nullopt, std::nullopt)));
    int runs = 0;
    ServerSettings::SetUnauthorizedCallback([&] { ++runs; });
    auto handle = BaseServerAPI::CallServerAsync<EmptyResponseData>("ProfilesPlayer/GetCurrentProfile",
                                                                    CookieAction::Ignore);
    EXPECT_FALSE(handle->IsLoading());
    // The handle has finished already, yet the action waits for the step, as subscribers do.
    EXPECT_EQ(runs, 0);
    app.Step(0.0);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(handle->Data().has_value());
    EXPECT_FALSE(handle->Exception().has_value());
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    // In Russian: a reply came from the server, with its status and an empty description. The next
    // line says that the request was rejected because the user is not authorised.
    EXPECT_EQ(lines[1], "[DAL] От сервера пришел ответ. Статус: Unauthorized, Описание: ");
    EXPECT_EQ(lines[2], "[DAL ERROR] Запрос был отклонен. Пользователь не авторизован");
}

// A refusal's status travels with its error as a value: a lost session is told by its 401 alone, not by
// whatever the error's text says.
TEST_F(CallsTest, ARefusalCarriesItsStatusWithItsError) {
    struct Case {
        int status;
        std::string message;
        bool unauthorized;
    };
    // The rows with 500 and 0 have 401 in their text and must not count as unauthorised; the
    // second row has no text at all and must. Status 0 stands here with a connection that was
    // refused.
    const Case cases[] = {
        {401, "Unauthorized", true},
        {401, "", true},
        {500, "The remote server returned an error: (401) upstream.", false},
        {403, "Forbidden", false},
        {0, "connection refused (401)", false},
    };
    for (const auto& c : cases) {
        Transport::NivornResult::Exchange exchange;
        exchange.error = ErrorInfo{"WebException", c.message};
        exchange.statusCode = c.status;
        ServerSettings::SetCustomClient(
            std::make_shared<FixedTransport>(Transport::NivornResult(std::move(exchange))));
        auto handle = BaseServerAPI::CallServerAsync<EmptyResponseData>("TimePlayer/GetServerTime",
                                                                        CookieAction::Ignore);
        ASSERT_TRUE(handle->Exception()) << c.status;
        EXPECT_EQ(handle->Exception()->status, c.status) << c.message;
        EXPECT_EQ(IsUnauthorized(handle->Exception()), c.unauthorized) << c.status << " " << c.message;
    }
}

TEST_F(CallsTest, WaitUntilCompleteInARoutine) {
    auto complete = ResponseHandler<int>::Create();
    complete->SetData(std::optional<int>(1));
    auto pending = ResponseHandler<int>::Create();

    struct Case {
        std::shared_ptr<IResponseHandler<int>> handle;
        float timeoutMs;
        bool endsAtFirstStep;
    };
    // A finished handle ends the wait at once however long the limit, and so does a limit of 0 on
    // a pending one. Only the last row really waits.
    const Case cases[] = {{complete, 100000, true}, {pending, 0, true}, {pending, 1000, false}};
    for (const auto& c : cases) {
        auto routine = app.Routines().Start(ResponseHelper::WaitUntilComplete(c.handle, c.timeoutMs));
        EXPECT_EQ(!routine.Running(), c.endsAtFirstStep) << c.timeoutMs;
        // Stops the routine of the last row, which would otherwise go on waiting on the handle
        // used again below.
        routine.Stop();
    }

    // A time-out ends the wait with the handle still loading; a reply ends it on the next frame.
    auto timed = app.Routines().Start(ResponseHelper::WaitUntilComplete<int>(pending, 1000));
    app.Step(0.5);
    EXPECT_TRUE(timed.Running());
    app.Step(0.6);
    EXPECT_FALSE(timed.Running());
    EXPECT_TRUE(pending->IsLoading());

    auto answered = app.Routines().Start(ResponseHelper::WaitUntilComplete<int>(pending, 100000));
    app.Step(0.1);
    EXPECT_TRUE(answered.Running());
    // Stop ends the loading without giving any data, which shows that the wait looks at the
    // loading state and not at the data.
    pending->Stop();
    app.Step(0.1);
    EXPECT_FALSE(answered.Running());
}

// The function passed in stands in for the real sleep, so the test counts sleeps without spending
// the time. A limit of 250 takes three of them before the error is thrown, and a limit of 0 still
// takes one.
TEST_F(CallsTest, SleepUntilCompleteCountsItsSleeps) {
    for (const auto& [timeout, sleeps] : {std::pair{250.0f, 3}, std::pair{0.0f, 1}}) {
        auto pending = ResponseHandler<int>::Create();
        int count = 0;
        EXPECT_THROW(ResponseHelper::SleepUntilComplete<int>(pending, timeout, [&](auto) { ++count; }),
                     ResponseTimeoutError);
        EXPECT_EQ(count, sleeps);
    }
    auto done = ResponseHandler<int>::Create();
    done->Stop();
    // A handle that is already finished is returned itself, without a sleep, even with a limit of
    // 0.
    EXPECT_EQ(ResponseHelper::SleepUntilComplete<int>(done, 0, [](auto) { FAIL(); }), done);
}

TEST_F(CallsTest, HandleVariants) {
    auto complete = std::make_shared<AutoCompleteHandler<int>>(std::optional<int>(4));
    int seen = 0;
    // Unlike a handle from a server call, this one calls its subscriber inside Subscribe, with no
    // step of the application.
    complete->Subscribe([&](const std::optional<int>& value) { seen = *value; });
    EXPECT_EQ(seen, 4);
    EXPECT_FALSE(complete->IsLoading());

    auto origin = ResponseHandler<int>::Create();
    auto custom = ResponseHelper::ToType<int, std::string>(origin);
    // The conversion links the two handles: the original one points to the new one, which reports
    // the new type.
    EXPECT_EQ(origin->Redirect(), custom);
    EXPECT_EQ(custom->ResponseType(), std::type_index(typeid(std::string)));

    // SetData with a value of another type writes none.
    auto handle = ResponseHandler<int>::Create();
    handle->SetData(std::any(std::string("x")));
    EXPECT_FALSE(handle->IsLoading());
    EXPECT_FALSE(handle->Data().has_value());
}

}  // namespace
}  // namespace Quornix::Testing
