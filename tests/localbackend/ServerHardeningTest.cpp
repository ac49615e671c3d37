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
    std::string cookie;   // name=value of the first Set-Cookie header, if any
    std::string consent;  // name=value of the sign-in's consent to receive a profile, if any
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
    if (const auto at = all.find("Set-Cookie: QuornixMoveConsent="); at != std::string::npos) {
        const auto start = at + 12;
        reply.consent = all.substr(start, all.find_first_of(";\r", start) - start);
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

// A moved profile needs the receiving account's own consent, which its sign-in gives to its own client
// alone: another account signed in from the same address, the owner's own consent, an expired or a spent
// one move nothing.
TEST_F(ServerHardeningTest, AProfileMovesOnlyWithTheReceivingAccountsOwnConsent) {
    const int port = backend->Port();
    const auto signIn = [&](const std::string& controller, const std::string& login) {
        PostFrom("127.0.0.1", port, controller + "/Register", Quoted(login));
        return PostFrom("127.0.0.1", port, controller + "/Login", Quoted(login));
    };
    const auto owner = signIn("NativeAuth", "device-mover");
    ASSERT_EQ(owner.status, 200);
    const auto newProfile = [&] {
        const auto created = PostFrom("127.0.0.1", port, "ProfilesPlayer/NewProfile", "{}", owner.cookie);
        return N::Json::parse(created.body, nullptr, false).value("Id", std::string());
    };
    const std::string first = newProfile();
    const std::string second = newProfile();
    const auto receiver = signIn("GoogleAuth", "gp-receiver");
    const auto neighbour = signIn("GoogleAuth", "gp-neighbour");  // same address, another account
    ASSERT_FALSE(receiver.consent.empty());
    const std::string receiverId = AccountIdOf(receiver);
    const auto move = [&](const std::string& profile, const std::string& consent) {
        const std::string body =
            "{\"ProfileId\":" + Quoted(profile) + ",\"NewAccountId\":" + Quoted(receiverId) + "}";
        return PostFrom("127.0.0.1", port, "ProfilesPlayer/ChangeOwner", body,
                        consent.empty() ? owner.cookie : owner.cookie + "; " + consent)
            .status;
    };
    EXPECT_EQ(move(first, ""), 404) << "no consent";
    EXPECT_EQ(move(first, owner.consent), 404) << "the owner's own consent";
    EXPECT_EQ(move(first, neighbour.consent), 404) << "another account's consent";
    AdvanceServerClock(std::chrono::seconds(LocalBackend::SessionTable::ConsentLifetimeMs / 1000 + 1));
    EXPECT_EQ(move(first, receiver.consent), 404) << "an expired consent";
    const auto again = signIn("GoogleAuth", "gp-receiver");
    EXPECT_EQ(move(first, again.consent), 200);
    EXPECT_EQ(move(second, again.consent), 404) << "a consent serves one move";
    const auto moved = PostFrom("127.0.0.1", port, "ProfilesPlayer/GetProfiles", "{}", again.cookie);
    EXPECT_NE(moved.body.find(first), std::string::npos) << moved.body;
    EXPECT_EQ(moved.body.find(second), std::string::npos) << moved.body;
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

// A request must have arrived whole by its deadline, however steadily it trickles in: more slow heads
// than the backend has workers give their workers back at the deadline, and an honest request queued
// behind them is served long before the library's own per-read timeout would have freed one.
TEST_F(ServerHardeningTest, SlowHeadsLoseTheirConnectionAtTheRequestDeadline) {
    LocalBackend::LocalBackendOptions options;
    options.dataDir = dataDir / "deadline";
    std::filesystem::create_directories(options.dataDir);
    options.log = [](std::string_view) {};
    options.clock = serverClock.Clock();
    options.requestDeadline = std::chrono::milliseconds(200);
    std::string error;
    const auto quick = LocalBackend::LocalBackend::Start(options, &error);
    ASSERT_TRUE(quick) << error;
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 96; ++i) {
        slow.push_back(std::make_unique<RawConnection>("127.0.0.1", quick->Port()));
        EXPECT_TRUE(slow.back()->Write("POST /TimePlayer/GetServerTime HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }
    httplib::Client honest(quick->Address(), quick->Port());
    // Below the library's per-read timeout (3 s): only the deadline frees the workers in time.
    honest.set_read_timeout(std::chrono::seconds(2));
    const auto reply = honest.Post("/TimePlayer/GetServerTime", "{}", "application/json");
    ASSERT_TRUE(reply) << httplib::to_string(reply.error());
    EXPECT_EQ(reply->status, 200) << reply->body;
    for (auto& connection : slow) {
        connection->ReadAll();
        EXPECT_FALSE(connection->Waiting());
    }
}

}  // namespace
}  // namespace Quornix::Testing
