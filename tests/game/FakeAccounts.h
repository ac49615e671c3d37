#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "backend/records/Records.h"
#include "tests/fixtures/backend/FakeBackend.h"

namespace Quornix::Testing {

// The fake backend scripted with just enough account logic for the sign-in: accounts per provider and
// login, their profiles, a session cookie naming the signed-in account, ownership checks on delete and
// move. Routes fail as the fake backend is told; every request is in its record.
class FakeAccounts : public FakeBackend {
public:
    using Profile = VantrelLab::Nivorn::Profile;
    using Guid = VantrelLab::Nivorn::Guid;

    struct Account {
        Guid id;
        std::vector<Profile> profiles;
    };

    FakeAccounts();

    // Adds an account ("GoogleAuth" or "NativeAuth", login) with profiles of these levels.
    void AddAccount(const std::string& controller, const std::string& login, std::vector<int> profileLevels);
    std::vector<Profile> ProfilesOf(const std::string& controller, const std::string& login);
    bool HasAccount(const std::string& controller, const std::string& login);
    // The backend restarts: every session it handed out is refused from now on.
    void Restart();
    void Inventory(const std::string& route, std::string body);

private:
    Reply Serve(const Request& request);
    Account* SessionAccount(const std::string& cookie);

    std::mutex mutex;
    std::map<std::string, Account> accounts;  // "Controller|login"
    std::map<std::string, std::string> inventory;
    std::map<std::string, Guid> currentProfile;
    int generation = 0;  // of the sessions, counted up by a restart
    int nextProfile = 1;
};

}  // namespace Quornix::Testing
