#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "backend/records/Records.h"
#include "tests/backend/LoopbackServer.h"

namespace QuornixTests {

// A loopback backend with just enough account logic for the sign-in: accounts per provider and login,
// their profiles, a session cookie naming the signed-in account, ownership checks on delete and move.
// Routes can be made to fail; every request is recorded by the server.
class FakeAccountBackend {
public:
    using Profile = VantrelLab::Nivorn::Profile;
    using Guid = VantrelLab::Nivorn::Guid;

    struct Account {
        Guid id;
        std::vector<Profile> profiles;
    };

    FakeAccountBackend();

    std::string Base() const { return server.Base(); }
    LoopbackServer& Server() { return server; }

    // Adds an account ("GoogleAuth" or "NativeAuth", login) with profiles of these levels.
    void AddAccount(const std::string& controller, const std::string& login, std::vector<int> profileLevels);
    std::vector<Profile> ProfilesOf(const std::string& controller, const std::string& login);
    bool HasAccount(const std::string& controller, const std::string& login);
    // A failing route answers `status` (500 unless told) until it is allowed again.
    void Fail(const std::string& route, bool failing = true, int status = 500);
    // The backend restarts: every session it handed out is refused from now on.
    void Restart();
    // Every route answers 500 (the backend is down).
    void SetDown(bool down);
    // Routes of all requests, in order.
    std::vector<std::string> Routes() const;
    int Count(const std::string& route) const;
    void Inventory(const std::string& route, std::string body);

private:
    LoopbackServer::Reply Handle(const LoopbackServer::Request& request);
    Account* SessionAccount(const std::string& cookie);

    LoopbackServer server;
    mutable std::mutex mutex;
    std::map<std::string, Account> accounts;  // "Controller|login"
    std::map<std::string, int> failing;       // route, status
    std::map<std::string, std::string> inventory;
    std::map<std::string, Guid> currentProfile;
    bool down = false;
    int generation = 0;  // of the sessions, counted up by a restart
    int nextProfile = 1;
};

}  // namespace QuornixTests
