#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "app/localbackend/GameData.h"
#include "app/localbackend/ProfileStore.h"
#include "app/localbackend/SessionTable.h"

namespace Quornix::LocalBackend {

// One reply of the backend.
struct RouteReply {
    static constexpr const char* JsonType = "application/json; charset=utf-8";
    RouteReply() = default;
    RouteReply(int status, std::string body, std::string contentType = JsonType)
        : status(status), body(std::move(body)), contentType(std::move(contentType)) {}

    int status = 200;
    std::string body;
    std::string contentType = JsonType;
    // A Set-Cookie header, for the routes whose callers save the session.
    std::optional<std::string> setCookie;
    // A second Set-Cookie header: a sign-in's consent to receive a moved profile.
    std::optional<std::string> consentCookie;
};

// Every route the local backend serves, independent of the HTTP server: a route, a JSON body and the
// request's Cookie header in, a reply out. Errors are server exception records with a status >= 400.
class BackendRoutes {
public:
    // The server's time; the system clock when none is given.
    using Clock = std::function<VantrelLab::Nivorn::DateTime()>;

    // Without a seed the chest contents are drawn from a random seed.
    BackendRoutes(const GameData& data, ProfileStore& store, LogSink log, Clock clock = {},
                  std::optional<std::uint32_t> seed = std::nullopt);

    // The developers' routes that change a test profile at once (chests, cards, currency, experience);
    // served only by a debug backend.
    void AddTestRoutes();

    // The key the store signs its purchases with; without one every store purchase is refused.
    void SetPurchaseSigningKey(std::string key) { purchaseSigningKey = std::move(key); }

    // `device` is the address the request came from.
    RouteReply Handle(std::string_view route, std::string_view body, std::string_view cookieHeader,
                      std::string_view device = {});

private:
    struct Call {
        std::string_view route;
        std::string_view body;
        std::string token;
        std::optional<Session> session;
        std::string_view cookieHeader;
        std::string_view device;
    };
    using Handler = std::function<RouteReply(Call&)>;
    enum class Needs { Nothing, Account, Profile };
    struct Route {
        Needs needs = Needs::Nothing;
        Handler handler;
    };

    void AddAuthRoutes(const VantrelLab::Nivorn::Client::AuthRoute& route, std::string_view provider);
    void AddProfileRoutes();
    void AddInventoryRoutes();
    // Hero and weapon upgrades bought with cards and gold at the price table's rates.
    void AddUpgradeRoutes();
    // Chest slots and shop purchases; each change is one store transaction.
    void AddChestRoutes();
    // A victory counts towards the win-streak chest while it is available; the victory that reaches the
    // goal puts the chest (the epic chest of the player's tier) in slot 100. False with a store failure set
    // in `reply`.
    bool CountSpecialVictory(VantrelLab::Nivorn::Profile& profile, RouteReply& reply);
    // Battle reports and the rating change; each report is one store transaction.
    void AddBattleRoutes();
    // Advert views counted under each placement's period rules.
    void AddAdvertisingRoutes();
    // Real-money purchases: the store's signed token checked, each order credited once.
    void AddOfferRoutes();
    VantrelLab::Nivorn::DateTime UtcNow() const { return clock(); }
    void Add(std::string_view route, Needs needs, Handler handler);
    // Runs one change of the session's profile in a store transaction. `change` sets the reply and returns
    // true, or returns false with a refusal set (or the store's failure left in place): then nothing is
    // written.
    RouteReply ChangeProfile(Call& call,
                             const std::function<bool(VantrelLab::Nivorn::Profile&, RouteReply&)>& change);
    // The slot record of a stored chest with its catalogue record; none when the catalogue lacks it.
    std::shared_ptr<VantrelLab::Nivorn::Chests::ChestProfileRelation> ChestRelation(
        const ChestRow& row) const;
    // The profile the session plays: the chosen one, or the account's first.
    std::optional<VantrelLab::Nivorn::Profile> CurrentProfile(const Session& session);

    const GameData& data;
    ProfileStore& store;
    SessionTable sessions;
    LogSink log;
    Clock clock;
    // Used only under the store's transaction, which serialises the requests that draw from it.
    std::mt19937 random;
    std::map<std::string, Route, std::less<>> routes;
    std::string purchaseSigningKey;
};

}  // namespace Quornix::LocalBackend
