#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerSettings.h"
#include "backend/client/transport/NivornClient.h"
#include "tests/backend/BackendFixture.h"

namespace Quornix::Testing {
namespace {

using namespace VantrelLab::Nivorn::Client;
using Handle = std::shared_ptr<IResponseHandler<EmptyResponseData>>;
using Transport::NivornClient;
using Transport::NivornResult;

void AwaitRequests(const FakeBackend& server, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server.Requests().size() < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(server.Requests().size(), count);
}

Handle Call(std::string_view route) {
    return BaseServerAPI::CallServerAsync<EmptyResponseData>(route, CookieAction::Ignore);
}

void ExpectCancelled(const Handle& handle) {
    ASSERT_FALSE(handle->IsLoading());
    ASSERT_TRUE(handle->Exception().has_value());
    EXPECT_EQ(handle->Exception()->kind, "WebException");
    EXPECT_NE(handle->Exception()->message.find("cancelled"), std::string::npos)
        << handle->Exception()->message;
    EXPECT_FALSE(handle->Data().has_value());
}

// The real client, noting the thread each completion runs on.
class ThreadNotingClient final : public Transport::INivornClient {
public:
    void Send(std::string_view action, const std::string& data,
              std::function<void(NivornResult)> callback) override {
        real.Send(action, data, [this, callback = std::move(callback)](NivornResult result) {
            {
                std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
                current.push_back(Quornix::Engine::Application::Current());
            }
            callback(std::move(result));
        });
    }
    std::set<std::thread::id> Threads() {
        std::lock_guard lock(mutex);
        return threads;
    }
    std::vector<Quornix::Engine::Application*> CurrentApps() {
        std::lock_guard lock(mutex);
        return current;
    }

    NivornClient real;

private:
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::vector<Quornix::Engine::Application*> current;
};

class HttpWorkerTest : public BackendFixture {
protected:
    // Released on the way out, so the server can stop even when a check failed.
    HeldReplies gate;
};

TEST_F(HttpWorkerTest, ManyConcurrentRequestsRunOnOneWorkerThatNeverMakesTheApplicationCurrent) {
    auto client = std::make_shared<ThreadNotingClient>();
    ServerSettings::SetCustomClient(client);
    // The held answers go only once all of them are at the server: they must be under way together.
    constexpr int kHeld = 8;
    HeldReplies held(kHeld);
    server.On("/Held/Call", held.Holding());
    std::vector<Handle> handles;
    for (int i = 0; i < kHeld; ++i) handles.push_back(Call("Held/Call"));
    for (const auto& handle : handles) Finish(handle);
    // Then waves small enough for the test server's listen queue, which drops the connections beyond it.
    std::vector<Handle> quick;
    for (int wave = 0; wave < 6; ++wave) {
        const auto first = quick.size();
        for (int i = 0; i < 4; ++i) quick.push_back(Call("TimePlayer/GetServerTime"));
        for (auto i = first; i < quick.size(); ++i) Finish(quick[i]);
    }
    handles.insert(handles.end(), quick.begin(), quick.end());

    for (const auto& handle : handles) {
        EXPECT_FALSE(handle->Exception().has_value()) << handle->Exception()->message;
        EXPECT_TRUE(handle->Data().has_value());
    }
    EXPECT_EQ(client->real.WorkersStarted(), 1);
    const auto threads = client->Threads();
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
    const auto current = client->CurrentApps();
    EXPECT_EQ(current.size(), handles.size());
    for (auto* app : current) EXPECT_EQ(app, nullptr);
    // The completion's lines still reach this application's log.
    EXPECT_EQ(LinesWith("Статус: OK").size(), handles.size());
}

TEST_F(HttpWorkerTest, ASlowServerHitsTheTotalTimeOut) {
    ServerSettings::SetRequestTimeout(std::chrono::milliseconds(300));
    server.On("/Slow/Call", gate.Holding());
    auto handle = Call("Slow/Call");
    Finish(handle);
    ASSERT_TRUE(handle->Exception().has_value());
    EXPECT_EQ(handle->Exception()->kind, "WebException");
    EXPECT_NE(handle->Exception()->message.find("timed out"), std::string::npos)
        << handle->Exception()->message;
    EXPECT_EQ(LinesWith("Статус: 0").size(), 1u);

    // The worker goes on with the next request.
    auto next = Call("TimePlayer/GetServerTime");
    Finish(next);
    EXPECT_FALSE(next->Exception().has_value());
}

TEST_F(HttpWorkerTest, RequestsAfterTheWorkerStoppedWork) {
    server.On("/Held/Call", gate.Holding());
    // Stopping the client, or replacing the settings that own it, fails what is under way at once.
    const std::function<void()> restarts[] = {
        [] { std::dynamic_pointer_cast<NivornClient>(ServerSettings::Client())->Stop(); },
        [this] {
            app.ResetStatic<ServerSettings>();
            ServerSettings::SetServerURL(*Url(server.Base()));
        },
    };
    std::size_t sent = 0;
    for (const auto& restart : restarts) {
        auto held = Call("Held/Call");
        AwaitRequests(server, ++sent);
        std::weak_ptr<Transport::INivornClient> before = ServerSettings::Client();
        restart();
        ExpectCancelled(held);

        auto next = Call("TimePlayer/GetServerTime");
        Finish(next);
        ++sent;
        EXPECT_FALSE(next->Exception().has_value());
        EXPECT_TRUE(next->Data().has_value());
        auto client = std::dynamic_pointer_cast<NivornClient>(ServerSettings::Client());
        ASSERT_TRUE(client);
        // The same client with a second worker, or a fresh client once the old one is gone.
        EXPECT_EQ(client->WorkersStarted(), before.expired() ? 1 : 2);
    }
}

TEST(HttpWorkerTeardownTest, AnApplicationDestroyedWithRequestsInFlightJoinsAndCallsNothingLate) {
    FakeBackend server;
    HeldReplies gate;
    server.On("/Slow/Call", gate.Holding());

    auto late = std::make_shared<std::atomic<int>>(0);
    std::vector<Handle> handles;
    std::weak_ptr<Transport::INivornClient> client;
    {
        Quornix::Engine::Application doomed;
        ServerSettings::SetServerURL(*Transport::AbsoluteUri::Parse(server.Base()));
        client = ServerSettings::Client();
        for (int i = 0; i < 4; ++i) {
            handles.push_back(Call("Slow/Call"));
            handles.back()->Subscribe([late](const auto&) { ++*late; });
        }
        AwaitRequests(server, handles.size());
    }
    EXPECT_TRUE(client.expired());
    for (const auto& handle : handles) ExpectCancelled(handle);
    EXPECT_EQ(late->load(), 0);
}

}  // namespace
}  // namespace Quornix::Testing
