// The local backend against clients that are slow, many, careless or hostile.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "app/localbackend/SessionTable.h"
#include "backend/records/Records.h"
#include "tests/fixtures/localbackend/LocalBackendFixture.h"

namespace Quornix::Testing {
namespace {

using N::Client::CookieAction;

// An open TCP connection to the backend from a chosen loopback address, written to by hand.
class RawConnection {
public:
    RawConnection(const char* from, int port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from, &local.sin_addr);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        connected = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                    ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
    }
    ~RawConnection() {
        if (fd >= 0) ::close(fd);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Write(std::string_view text) {
        return connected &&
               ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    // Whether the server still holds the connection open without having answered.
    bool Waiting() {
        char byte = 0;
        return connected && ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK) < 0 && errno == EAGAIN;
    }
    // Everything the server sends until it closes the connection.
    std::string ReadAll() {
        std::string all;
        char chunk[4096];
        for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, 0)) > 0;)
            all.append(chunk, static_cast<std::size_t>(n));
        return all;
    }

private:
    int fd = -1;
    bool connected = false;
};

struct RawReply {
    int status = 0;
    std::string cookie;  // name=value of the Set-Cookie header, if any
    std::string body;
};

// One POST from `from`, the connection closed after it.
RawReply PostFrom(const char* from, int port, const std::string& route, const std::string& body,
                  const std::string& cookie = {}) {
    RawConnection connection(from, port);
    std::string request = "POST /" + route + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                          "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\n";
    if (!cookie.empty()) request += "Cookie: " + cookie + "\r\n";
    request += "\r\n" + body;
    RawReply reply;
    if (!connection.Write(request)) return reply;
    const std::string all = connection.ReadAll();
    std::sscanf(all.c_str(), "HTTP/1.1 %d", &reply.status);
    if (const auto at = all.find("Set-Cookie: "); at != std::string::npos) {
        const auto start = at + 12;
        reply.cookie = all.substr(start, all.find_first_of(";\r", start) - start);
    }
    if (const auto at = all.find("\r\n\r\n"); at != std::string::npos) reply.body = all.substr(at + 4);
    return reply;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Registers and signs in a login from `from`; the session's cookie.
std::string SignInFrom(const char* from, int port, const std::string& login, const std::string& controller) {
    PostFrom(from, port, controller + "/Register", Quoted(login));
    return PostFrom(from, port, controller + "/Login", Quoted(login)).cookie;
}

std::string AccountIdOf(const RawReply& reply) {
    return N::Json::parse(reply.body, nullptr, false).value("AccountId", std::string());
}

using ServerHardeningTest = LocalBackendFixture;

TEST_F(ServerHardeningTest, SessionsExpireWhenUnusedForTheirLifetime) {
    const std::string cookie = SignInFrom("127.0.0.1", backend->Port(), "device-idle", "NativeAuth");
    ASSERT_FALSE(cookie.empty());
    constexpr auto almost = std::chrono::hours(23);
    for (int use = 0; use < 3; ++use) {
        AdvanceServerClock(almost);
        EXPECT_EQ(Post("ProfilesPlayer/GetProfiles", "{}", cookie)->status, 200) << "use " << use;
    }
    AdvanceServerClock(std::chrono::hours(25));
    EXPECT_EQ(Post("ProfilesPlayer/GetProfiles", "{}", cookie)->status, 401);
    EXPECT_FALSE(SignInFrom("127.0.0.1", backend->Port(), "device-idle", "NativeAuth").empty())
        << "the account signs in again";
}

// Past its cap the table lets the session unused longest go, so a sign-in flood cannot grow it; the
// sessions in use stay, and expiry still drops the idle ones.
TEST(SessionTableBounds, PastTheCapTheSessionUnusedLongestGoes) {
    std::int64_t now = 0;
    LocalBackend::SessionTable table([&] { return now; }, 4);
    const auto open = [&](int i) {
        ++now;
        return table.Open({N::Guid::New(), "NativeAuth", std::nullopt, "device-" + std::to_string(i)});
    };
    const std::string kept = open(0);
    std::vector<std::string> tokens;
    for (int i = 1; i < 40; ++i) {
        tokens.push_back(open(i));
        ++now;
        EXPECT_TRUE(table.Find(kept)) << "the session in use stays, sign-in " << i;
        EXPECT_LE(table.Count(), 4u);
    }
    EXPECT_FALSE(table.Find(tokens.front()));
    EXPECT_TRUE(table.Find(tokens.back()));
    now += LocalBackend::SessionTable::LifetimeMs;
    EXPECT_FALSE(table.Find(kept));
    EXPECT_EQ(table.Count(), 0u);
}

TEST_F(ServerHardeningTest, RecordBodiesMissingAMemberAreRefusedAsBadRequests) {
    SignIn("device-careless");
    const auto profile = Call<N::Profile>("ProfilesPlayer/NewProfile");
    ASSERT_TRUE(profile);
    const std::string cookie = *N::Client::ServerSettings::Cookie();
    const std::string session = cookie.substr(0, cookie.find(';'));
    const std::string id = Quoted(profile->Id.ToString());
    struct Case {
        const char* route;
        std::string body;
        int status;
    };
    const Case cases[] = {
        {"ProfilesPlayer/ChangeOwner", "{\"ProfileId\":" + id + "}", 400},
        {"ProfilesPlayer/ChangeOwner", "{\"NewAccountId\":" + id + "}", 400},
        {"ProfilesPlayer/ChangeOwner", "{}", 400},
        {"SlotsPlayer/SetCharacterInSlot", "{}", 400},
        {"TutorialPlayer/SetProfileTutorialProgress", "{\"Tutorial\":1}", 400},
        // Members match ignoring letter case, as the reader matches them; an account unknown here is 404.
        {"ProfilesPlayer/ChangeOwner", "{\"profileid\":" + id + ",\"NEWACCOUNTID\":" + id + "}", 404},
    };
    for (const auto& c : cases) {
        const auto reply = Post(c.route, c.body, session);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status) << c.route << " " << c.body << ": " << reply->body;
    }
}

// Owner consent: a profile moves only into an account signed in from the device that asks.
TEST_F(ServerHardeningTest, AProfileMovesOnlyIntoAnAccountTheSameDeviceSignedInTo) {
    const int port = backend->Port();
    const std::string owner = SignInFrom("127.0.0.1", port, "device-mover", "NativeAuth");
    const auto profile = PostFrom("127.0.0.1", port, "ProfilesPlayer/NewProfile", "{}", owner);
    ASSERT_EQ(profile.status, 200);
    const std::string profileId = N::Json::parse(profile.body, nullptr, false).value("Id", std::string());
    // The other account signs in from another device only.
    PostFrom("127.0.0.2", port, "GoogleAuth/Register", Quoted("gp-elsewhere"));
    const auto elsewhere = PostFrom("127.0.0.2", port, "GoogleAuth/Login", Quoted("gp-elsewhere"));
    ASSERT_EQ(elsewhere.status, 200);
    const std::string move =
        "{\"ProfileId\":" + Quoted(profileId) + ",\"NewAccountId\":" + Quoted(AccountIdOf(elsewhere)) + "}";
    EXPECT_EQ(PostFrom("127.0.0.1", port, "ProfilesPlayer/ChangeOwner", move, owner).status, 404);
    EXPECT_EQ(PostFrom("127.0.0.1", port, "GoogleAuth/Login", Quoted("gp-elsewhere")).status, 200);
    EXPECT_EQ(PostFrom("127.0.0.1", port, "ProfilesPlayer/ChangeOwner", move, owner).status, 200);
}

// A second backend on a taken port would share it and split the traffic; it fails to start instead,
// saying why, and the first one goes on serving.
TEST_F(ServerHardeningTest, ASecondBackendOnATakenPortFailsToStartWithAClearError) {
    LocalBackend::LocalBackendOptions options;
    options.dataDir = dataDir / "second";
    std::filesystem::create_directories(options.dataDir);
    options.address = backend->Address();
    options.port = backend->Port();
    options.log = [](std::string_view) {};
    std::string error;
    EXPECT_EQ(LocalBackend::LocalBackend::Start(options, &error), nullptr);
    EXPECT_NE(error.find("port is taken"), std::string::npos) << error;
    EXPECT_NE(error.find(std::to_string(backend->Port())), std::string::npos) << error;
    EXPECT_TRUE(Call<N::Client::StructResponseData<N::DateTime>>("TimePlayer/GetServerTime")) << lastError;
}

TEST_F(ServerHardeningTest, ManyParallelClientsEachSeeOnlyTheirOwnAccount) {
    constexpr int clients = 48;
    const int port = backend->Port();
    std::vector<std::string> failures(clients);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] {
            const std::string cookie =
                SignInFrom("127.0.0.1", port, "parallel-" + std::to_string(i), "NativeAuth");
            const auto created = PostFrom("127.0.0.1", port, "ProfilesPlayer/NewProfile", "{}", cookie);
            const auto listed = PostFrom("127.0.0.1", port, "ProfilesPlayer/GetProfiles", "{}", cookie);
            const N::Json list = N::Json::parse(listed.body, nullptr, false);
            const std::string id = N::Json::parse(created.body, nullptr, false).value("Id", std::string());
            if (cookie.empty() || created.status != 200 || listed.status != 200 || !list.is_array() ||
                list.size() != 1 || list[0].value("Id", std::string()) != id)
                failures[i] = "created " + std::to_string(created.status) + ", listed " + listed.body;
        });
    }
    for (auto& thread : threads) thread.join();
    for (int i = 0; i < clients; ++i) EXPECT_EQ(failures[i], "") << "client " << i;
}

TEST_F(ServerHardeningTest, SlowClientsAndOversizedBodiesDoNotStopTheOthers) {
    // Connections that send half a request and wait hold no worker the next client needs.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 32; ++i) {
        slow.push_back(std::make_unique<RawConnection>("127.0.0.1", backend->Port()));
        EXPECT_TRUE(slow.back()->Write("POST /TimePlayer/GetServerTime HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }
    EXPECT_TRUE(Call<N::Client::StructResponseData<N::DateTime>>("TimePlayer/GetServerTime")) << lastError;
    // Served beside them, not after the server gave up on them.
    for (auto& connection : slow) EXPECT_TRUE(connection->Waiting());
    const auto big = Post("TimePlayer/GetServerTime", "\"" + std::string(2 << 20, 'x') + "\"");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    EXPECT_TRUE(Call<N::Client::StructResponseData<N::DateTime>>("TimePlayer/GetServerTime")) << lastError;
}

}  // namespace
}  // namespace Quornix::Testing
