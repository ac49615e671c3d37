/*
 * Answers sign-in, profile and inventory requests from accounts held in memory, so that client
 * code can run against a backend without a real one. Tests fill and read the state through
 * AddAccount, ProfilesOf, HasAccount and Inventory, while requests arrive in Serve, which splits
 * the path into controller and action. Login hands out a session cookie, and SessionAccount later
 * turns that cookie back into an account for the routes that need one. One mutex guards the
 * accounts, the canned replies and the counters on both sides.
 */
#include "tests/game/FakeAccounts.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Quornix::Testing {

namespace N = VantrelLab::Nivorn;
using Reply = FakeBackend::Reply;

namespace {
constexpr const char* kCookie = "session";
constexpr const char* kConsent = "consent";

// Joins provider and login, so the same login under GoogleAuth and NativeAuth names two separate
// accounts.
std::string Key(const std::string& controller, const std::string& login) {
    return controller + "|" + login;
}

// Parsing runs with exceptions off: a malformed body or JSON that is not a string gives an empty
// string instead of a throw.
std::string ReadString(const std::string& body) {
    const auto json = nlohmann::json::parse(body, nullptr, false);
    return json.is_string() ? json.get<std::string>() : std::string();
}

Reply Ok(std::string body, std::vector<std::string> cookies = {}) {
    return FakeBackend::Answer(200, std::move(body), std::move(cookies));
}
Reply Refused(int status) {
    return FakeBackend::Answer(status, R"({"Message":"refused"})");
}
}  // namespace

// The handler captures this, so the object has to stay at its address for as long as requests can
// come in.
FakeAccounts::FakeAccounts() {
    Fallback([this](const Request& request) { return Serve(request); });
}

void FakeAccounts::AddAccount(const std::string& controller, const std::string& login,
                              std::vector<int> profileLevels) {
    std::lock_guard lock(mutex);
    Account account{Guid::New(), {}};
    for (int level : profileLevels) {
        Profile profile;
        profile.Id = Guid::New();
        profile.Level = level;
        profile.Name = controller + " player " + std::to_string(nextProfile++);
        account.profiles.push_back(profile);
    }
    // A second call with the same controller and login replaces the account, its id and its
    // profiles.
    accounts[Key(controller, login)] = account;
}

std::vector<FakeAccounts::Profile> FakeAccounts::ProfilesOf(const std::string& controller,
                                                            const std::string& login) {
    std::lock_guard lock(mutex);
    const auto found = accounts.find(Key(controller, login));
    // Returns a copy, which the caller can read after the lock is released.
    return found == accounts.end() ? std::vector<Profile>{} : found->second.profiles;
}

bool FakeAccounts::HasAccount(const std::string& controller, const std::string& login) {
    std::lock_guard lock(mutex);
    return accounts.count(Key(controller, login)) > 0;
}

void FakeAccounts::Restart() {
    std::lock_guard lock(mutex);
    // Session cookies carry the generation they were issued under, so raising it invalidates them
    // all while accounts and profiles stay.
    ++generation;
}

void FakeAccounts::Inventory(const std::string& route, std::string body) {
    std::lock_guard lock(mutex);
    inventory[route] = std::move(body);
}

// Takes no lock itself and relies on the one Serve holds; the pointer leads into the accounts map.
// For "session=NativeAuth|bob#0" the value is "NativeAuth|bob#0", which finds the key
// "NativeAuth|bob" while generation is 0 and gives null after one Restart.
FakeAccounts::Account* FakeAccounts::SessionAccount(const std::string& cookie) {
    const std::string prefix = std::string(kCookie) + "=";
    const auto at = cookie.find(prefix);
    if (at == std::string::npos) return nullptr;
    const auto end = cookie.find(';', at);
    const std::string value =
        cookie.substr(at + prefix.size(), end == std::string::npos ? end : end - at - prefix.size());
    // "key#generation": a session of an earlier run of the backend names no account.
    const auto mark = value.rfind('#');
    if (mark == std::string::npos || value.substr(mark + 1) != std::to_string(generation)) return nullptr;
    const auto found = accounts.find(value.substr(0, mark));
    return found == accounts.end() ? nullptr : &found->second;
}

Reply FakeAccounts::Serve(const Request& request) {
    std::lock_guard lock(mutex);
    // Drops the leading slash: "/NativeAuth/Login" becomes controller "NativeAuth" and action
    // "Login". The path must not be empty, or substr throws.
    const std::string route = request.path.substr(1);
    const auto slash = route.find('/');
    const std::string controller = route.substr(0, slash);
    const std::string action = slash == std::string::npos ? "" : route.substr(slash + 1);

    if (controller == "GoogleAuth" || controller == "NativeAuth") {
        if (action == "Logoff") return Ok("{}");
        const std::string key = Key(controller, ReadString(request.body));
        const auto found = accounts.find(key);
        if (action == "CheckAccount")
            return Ok(found != accounts.end() ? R"({"Value":true})" : R"({"Value":false})");
        // Registering creates an account with no profiles and sets no cookie, so the client still
        // has to call Login to get a session.
        if (action == "Register") {
            if (found != accounts.end()) return Refused(409);
            accounts[key] = Account{Guid::New(), {}};
            return Ok(N::WriteJson(N::Authorization::AccountSignInResponseData{accounts[key].id}));
        }
        if (action == "Login") {
            if (found == accounts.end()) return Refused(404);
            // As the backend does, the sign-in also gives its client the account's consent to receive a
            // moved profile, sent back to the move route alone.
            return Ok(N::WriteJson(N::Authorization::AccountSignInResponseData{found->second.id}),
                      {std::string(kCookie) + "=" + key + "#" + std::to_string(generation) + "; path=/",
                       std::string(kConsent) + "=" + key + "; path=/ProfilesPlayer/ChangeOwner"});
        }
        return Refused(404);
    }
    // Null without a valid session; each branch below checks it before use.
    Account* account = SessionAccount(request.cookie);
    if (controller == "ProfilesPlayer") {
        if (!account) return Refused(401);
        if (action == "GetProfiles") {
            N::RecordList<Profile> list;
            for (const auto& p : account->profiles) list.push_back(std::make_shared<Profile>(p));
            return Ok(N::WriteJson(list));
        }
        if (action == "NewProfile") {
            Profile profile;
            profile.Id = Guid::New();
            profile.Name = "New player " + std::to_string(nextProfile++);
            account->profiles.push_back(profile);
            return Ok(N::WriteJson(profile));
        }
        // Searches the session's own profiles only, so another account's profile gets the same 404
        // as an unknown one.
        const auto findOwned = [&](const Guid& id) {
            return std::find_if(account->profiles.begin(), account->profiles.end(),
                                [&](const Profile& p) { return p.Id == id; });
        };
        if (action == "SetCurrentProfile" || action == "DeleteProfile") {
            const auto id = Guid::Parse(ReadString(request.body));
            if (!id || findOwned(*id) == account->profiles.end()) return Refused(404);
            if (action == "DeleteProfile") account->profiles.erase(findOwned(*id));
            return Ok("{}", {request.cookie});
        }
        // A move needs both sides: the session must own the profile, and the cookie must also
        // carry the target account's consent from its own Login.
        if (action == "ChangeOwner") {
            const auto move = N::ReadJson<N::Profiles::ChangeOwnerRequest>(request.body);
            if (!move.value) return Refused(400);
            const auto owned = findOwned(move.value->ProfileId);
            auto target = std::find_if(accounts.begin(), accounts.end(), [&](const auto& a) {
                return a.second.id == move.value->NewAccountId;
            });
            if (owned == account->profiles.end() || target == accounts.end()) return Refused(404);
            if (request.cookie.find(std::string(kConsent) + "=" + target->first) == std::string::npos)
                return Refused(404);
            target->second.profiles.push_back(*owned);
            account->profiles.erase(owned);
            return Ok("{}", {request.cookie});
        }
        if (action == "GetCurrentProfile")
            return account->profiles.empty() ? Refused(404) : Ok(N::WriteJson(account->profiles.front()));
        return Refused(404);
    }
    // The tutorial flags are fixed and the same for every account.
    if (controller == "TutorialPlayer") {
        if (!account) return Refused(401);
        return Ok(R"({"BattleAndChestTutorialComplete":true,"SecondCharacterTutorialComplete":false,)"
                  R"("SecondWeaponTutorialComplete":true,"CharacterUpgradeTutorialComplete":false})");
    }
    // Canned replies are looked up before the session check, so they answer without a sign-in, but
    // they cannot replace the controllers handled above.
    if (const auto found = inventory.find(route); found != inventory.end()) return Ok(found->second);
    if (!account) return Refused(401);
    // Any other route gives a signed-in client an empty list rather than an error.
    return Ok("[]");
}

}  // namespace Quornix::Testing
