#include <gtest/gtest.h>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerSettings.h"
#include "backend/client/transport/INivornClient.h"
#include "tests/backend/BackendFixture.h"

namespace Quornix::Testing {
namespace {

using namespace VantrelLab::Nivorn;
using namespace VantrelLab::Nivorn::Client;

struct Purchase {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Tests.Purchase";
    Text Token;
    Text ProductId;
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Token);
        NIVORN_FIELD(ProductId);
    }
};

struct Receipt {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Tests.Receipt";
    Text PurchaseToken;
    Text signature;
    Text ProductId;
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(PurchaseToken);
        NIVORN_FIELD(signature);
        NIVORN_FIELD(ProductId);
    }
};

class CollectingWriter : public TextWriter {
public:
    void Write(std::string_view text) override {
        std::lock_guard lock(mutex);
        written += text;
    }
    std::string Text() {
        std::lock_guard lock(mutex);
        return written;
    }

private:
    std::mutex mutex;
    std::string written;
};

class LogLinesTest : public BackendFixture {
protected:
    template <class T = EmptyResponseData>
    void Call(std::string_view route, CookieAction cookie = CookieAction::Ignore) {
        Finish(BaseServerAPI::CallServerAsync<T>(route, cookie));
    }
};

TEST_F(LogLinesTest, AFullCallInOrder) {
    server.On("/GoogleAuth/Login", FakeBackend::Answer(200, R"({"AccountId":"x"})", {"sid=s3cr3t; path=/"}));
    ServerSettings::SetCookie("old=v4lue");
    Call("GoogleAuth/Login", CookieAction::Save);
    const std::string url = server.Base() + "/";
    const std::vector<std::string> expected = {
        "[DAL] Посылаем запрос на сервер. Сущность: GoogleAuth/Login, Данные: "
        "{\"ServerEntity\":\"GoogleAuth/Login\"}",
        "[DAL] Добавляем куки в запрос. URL: " + url + ", Куки: old=***",
        "[DAL] От сервера пришел ответ. Статус: OK, Описание: OK",
        "[DAL] Сохраняем куки. URL: " + url + ", Куки: sid=***; path=/",
        "[DAL] От сервера получены данные: {\"AccountId\":\"x\"}",
    };
    EXPECT_EQ(Lines(), expected);

    app.GetLog().ClearCaptured();
    Call("GoogleAuth/Logoff", CookieAction::Reset);
    EXPECT_EQ(Lines().at(3), "[DAL] Сбрасываем куки в Null. URL: " + url);
    for (const auto& line : app.GetLog().Captured()) {
        EXPECT_EQ(line.text.find("s3cr3t"), std::string::npos);
        EXPECT_EQ(line.text.find("v4lue"), std::string::npos);
    }
}

TEST_F(LogLinesTest, TheFirstLineOfACallWithoutSession) {
    Call("TimePlayer/GetServerTime");
    EXPECT_EQ(Lines().at(0),
              "[DAL] Посылаем запрос на сервер. Сущность: TimePlayer/GetServerTime, Данные: "
              "{\"ServerEntity\":\"TimePlayer/GetServerTime\"}");
}

TEST_F(LogLinesTest, SecretsAreMasked) {
    server.On("/OfferPlayer/BuyOffer",
              FakeBackend::Answer(200, R"({"Token":"tok-9","OrderId":"GPA.77","Id":5})"));
    Call("NativeAuth/Login", CookieAction::Save);
    Finish(BaseServerAPI::CallServerAsync<EmptyResponseData>("NativeAuth/CheckAccount",
                                                             std::string("device-42"), CookieAction::Ignore));
    Finish(BaseServerAPI::CallServerAsync<EmptyResponseData>("OfferPlayer/BuyOffer", Purchase{"tok-9", "p1"},
                                                             CookieAction::Ignore));
    EXPECT_TRUE(app.GetLog().Contains("Сущность: NativeAuth/CheckAccount, Данные: \"***\""));
    EXPECT_TRUE(app.GetLog().Contains(
        "Сущность: OfferPlayer/BuyOffer, Данные: {\"Token\":\"***\",\"ProductId\":\"p1\"}"));
    EXPECT_TRUE(app.GetLog().Contains("получены данные: {\"Token\":\"***\",\"OrderId\":\"***\",\"Id\":5}"));
    EXPECT_EQ(server.Last().body, R"({"Token":"tok-9","ProductId":"p1"})");
    for (const auto& line : Lines()) {
        EXPECT_EQ(line.find("device-42"), std::string::npos);
        EXPECT_EQ(line.find("tok-9"), std::string::npos);
        EXPECT_EQ(line.find("GPA.77"), std::string::npos);
    }
}

TEST_F(LogLinesTest, SecretMembersOfEveryNameAreMaskedInRequestsAndReplies) {
    server.On("/ReclaimPlayer/GetItems",
              FakeBackend::Answer(200, R"([{"Id":"i1","Offer":{"ProfileProviderKey":"ppk-3","Receipt":)"
                                       R"({"Data":"rcpt-4"}}}])"));
    Finish(BaseServerAPI::CallServerAsync<std::string>(
        "ReclaimPlayer/GetItems", Receipt{"tok-1", "sig-2", "p1"}, CookieAction::Ignore));
    EXPECT_TRUE(
        app.GetLog().Contains(R"(Данные: {"PurchaseToken":"***","signature":"***","ProductId":"p1"})"));
    EXPECT_TRUE(app.GetLog().Contains(
        R"(получены данные: [{"Id":"i1","Offer":{"ProfileProviderKey":"***","Receipt":"***"}}])"));
    for (const auto& line : Lines())
        for (const char* secret : {"tok-1", "sig-2", "ppk-3", "rcpt-4"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(LogLinesTest, LoggedAddressesCarryNoUserOrPassword) {
    const std::string withUser = "http://player:pa55w0rd@127.0.0.1:" + std::to_string(server.Port());
    ServerSettings::SetServerURL(*Url(withUser));
    server.On("/NativeAuth/Login", FakeBackend::Answer(200, "{}", {"sid=abc; path=/"}));
    Call("NativeAuth/Login", CookieAction::Save);
    Call("TimePlayer/GetServerTime");
    Call("NativeAuth/Logoff", CookieAction::Reset);
    try {
        BaseServerAPI::CallServerAsync<EmptyResponseData>("Bad Route", CookieAction::Ignore);
        ADD_FAILURE() << "an invalid address is raised";
    } catch (const RequestError& error) {
        EXPECT_EQ(std::string(error.what()).find("pa55w0rd"), std::string::npos) << error.what();
    }
    const std::string url = server.Base() + "/";
    EXPECT_TRUE(app.GetLog().Contains("Сохраняем куки. URL: " + url + ", "));
    EXPECT_TRUE(app.GetLog().Contains("Добавляем куки в запрос. URL: " + url + ", "));
    EXPECT_TRUE(app.GetLog().Contains("Сбрасываем куки в Null. URL: " + url));
    for (const auto& line : Lines()) {
        EXPECT_EQ(line.find("pa55w0rd"), std::string::npos) << line;
        EXPECT_EQ(line.find("player"), std::string::npos) << line;
    }
}

// A reply nested far deeper than any record, with secret members inside: the decoder refuses it and the
// log says so, masked, instead of the client running out of stack.
enum class Nesting { Arrays, Objects };

class DeepReplyTest : public LogLinesTest, public ::testing::WithParamInterface<Nesting> {
public:
    static constexpr int kDepth = 100000;
    static std::string Reply(Nesting nesting) {
        if (nesting == Nesting::Arrays)
            return R"({"Value":)" + std::string(kDepth, '[') + R"({"token":"s3cr3t","login":"dev1ce"})" +
                   std::string(kDepth, ']') + "}";
        std::string json;
        for (int i = 0; i < kDepth; ++i) json += R"({"orderid":"0rd3r","Value":)";
        return json + "true" + std::string(kDepth, '}');
    }
};

TEST_P(DeepReplyTest, GetsTheDecodersErrorAndALogLine) {
    server.On("/NativeAuth/CheckAccount", FakeBackend::Answer(200, Reply(GetParam())));
    auto handle = BaseServerAPI::CallServerAsync<StructResponseData<bool>>(
        "NativeAuth/CheckAccount", std::string("device-42"), CookieAction::Ignore);
    Finish(handle);
    ASSERT_TRUE(handle->Exception().has_value());
    EXPECT_FALSE(handle->Data().has_value());

    // The client goes on: the next call is sent and answered (and ends the parse-error line).
    Call("TimePlayer/GetServerTime");
    EXPECT_EQ(server.Last().path, "/TimePlayer/GetServerTime");

    const auto errors = LinesWith("[DAL ERROR] Ошибка в парсинге ответа сервера.");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(handle->Exception()->message), std::string::npos);
    EXPECT_EQ(LinesWith("получены данные").size(), 2u);
    for (const auto& line : Lines())
        for (const char* secret : {"s3cr3t", "dev1ce", "0rd3r", "device-42"})
            EXPECT_EQ(line.find(secret), std::string::npos) << secret;
}

INSTANTIATE_TEST_SUITE_P(Hostile, DeepReplyTest, ::testing::Values(Nesting::Arrays, Nesting::Objects),
                         [](const auto& info) {
                             return info.param == Nesting::Arrays ? "Arrays" : "Objects";
                         });

TEST_F(LogLinesTest, AStatusWithoutReasonPhraseEndsTheLine) {
    struct Silent : Transport::INivornClient {
        void Send(std::string_view, const std::string&,
                  std::function<void(Transport::NivornResult)> done) override {
            done(Transport::NivornResult(std::nullopt, 299, std::nullopt, std::nullopt));
        }
    };
    ServerSettings::SetCustomClient(std::make_shared<Silent>());
    Call("TimePlayer/GetServerTime");
    EXPECT_EQ(Lines().back(), "[DAL] От сервера пришел ответ. Статус: 299, Описание: ");
}

TEST_F(LogLinesTest, AParseErrorContinuesOnTheLineOfTheNextMessage) {
    server.On("/Bad", FakeBackend::Answer(200, "not json"));
    Call<StructResponseData<bool>>("Bad");
    Call("TimePlayer/GetServerTime");
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_TRUE(
        lines[3].starts_with("[DAL ERROR] Ошибка в парсинге ответа сервера. Ожидалось: "
                             "VantrelLab.Nivorn.Client.StructResponseData`1, Получено: not json, Сообщение: "
                             "JsonSyntaxError : "))
        << lines[3];
    EXPECT_NE(lines[3].find("[DAL] Посылаем запрос на сервер. Сущность: TimePlayer/GetServerTime"),
              std::string::npos);
}

TEST_F(LogLinesTest, ANewWriterTakesEveryLaterLine) {
    auto writer = std::make_shared<CollectingWriter>();
    ServerSettings::SetLogOut(writer);
    Call("TimePlayer/GetServerTime");
    EXPECT_TRUE(Lines().empty());
    const std::string text = writer->Text();
    EXPECT_TRUE(text.starts_with("[DAL] Посылаем запрос на сервер."));
    EXPECT_TRUE(text.ends_with("[DAL] От сервера получены данные: {}\n"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}

TEST_F(LogLinesTest, ManyConcurrentCallsNeverMixWithinALine) {
    server.Fallback([](const FakeBackend::Request& request) {
        return FakeBackend::Answer(200, "{\"Echo\":\"" + request.path + std::string(200, 'x') + "\"}");
    });
    constexpr int kCalls = 48;
    std::vector<std::shared_ptr<IResponseHandler<EmptyResponseData>>> handles;
    for (int i = 0; i < kCalls; ++i)
        handles.push_back(BaseServerAPI::CallServerAsync<EmptyResponseData>("Load/Call" + std::to_string(i),
                                                                            CookieAction::Ignore));
    for (const auto& handle : handles) Finish(handle);

    const auto lines = Lines();
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kCalls * 3));
    for (int i = 0; i < kCalls; ++i) {
        const std::string route = "Load/Call" + std::to_string(i);
        const std::string sending = "[DAL] Посылаем запрос на сервер. Сущность: " + route +
                                    ", Данные: {\"ServerEntity\":\"" + route + "\"}";
        const std::string data =
            "[DAL] От сервера получены данные: {\"Echo\":\"/" + route + std::string(200, 'x') + "\"}";
        const auto at = std::find(lines.begin(), lines.end(), sending);
        const auto dataAt = std::find(lines.begin(), lines.end(), data);
        ASSERT_NE(at, lines.end()) << route;
        ASSERT_NE(dataAt, lines.end()) << route;
        EXPECT_LT(at, dataAt);
    }
    for (const auto& line : lines) {
        EXPECT_TRUE(line == "[DAL] От сервера пришел ответ. Статус: OK, Описание: OK" ||
                    line.starts_with("[DAL] Посылаем запрос") ||
                    line.starts_with("[DAL] От сервера получены данные"))
            << line;
    }
}

}  // namespace
}  // namespace Quornix::Testing
