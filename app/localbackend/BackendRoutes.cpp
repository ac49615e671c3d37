/*
 * Answers the backend's routes from GameData and ProfileStore. The constructor fills one table of
 * handlers keyed by route; Handle checks the body, serves catalogue routes straight from the data,
 * finds the session behind the cookie and runs the handler. Handlers that take a body parse it
 * themselves, and those that work on a profile get it from CurrentProfile. Changes to the profile
 * record go through ChangeProfile and inventory routes through withProfile, so their reads and
 * writes share one store transaction. Which profile a client has chosen is kept in the session
 * table.
 */
#include "app/localbackend/BackendRoutes.h"

#include <algorithm>
#include <chrono>

#include "app/localbackend/RouteHelpers.h"
#include "app/localbackend/ServerErrors.h"
#include "backend/client/ReplyRecords.h"
#include "platform/services/WordFilter.h"

namespace Quornix::LocalBackend {

namespace N = VantrelLab::Nivorn;

namespace {

constexpr std::string_view EmptyReply = "{}";

using RouteHelpers::Ok;
using RouteHelpers::ReadBody;

// Searches the item's levels for the given number. The list may be absent and may hold null rows;
// without a match the result is null, which OwnedRelation passes on. The shared pointer keeps the
// row alive after the temporary copy of the list is gone.
template <class TLevel, class TItem>
std::shared_ptr<TLevel> LevelRow(const TItem& item, std::int32_t number) {
    for (const auto& row : item.Levels.value_or(N::RecordList<TLevel>{})) {
        if (row && row->LevelNumber == number) return row;
    }
    return nullptr;
}

// Builds the client's view of an owned item: the catalogue item, the level row the player has
// reached and the order it was acquired in. The level type is taken from the relation's own Level
// field, so a caller names just the relation. The item must not be null. If the item has no row
// for the owned level, Level and LevelId stay unset.
template <class TRelation, class TItem>
std::shared_ptr<TRelation> OwnedRelation(const std::shared_ptr<TItem>& item, const OwnedItem& owned) {
    using TLevel = std::remove_reference_t<decltype(*std::declval<TRelation>().Level)>;
    auto relation = std::make_shared<TRelation>();
    relation->ItemId = item->Id;
    relation->Category = item->Category;
    relation->AcquireOrder = owned.acquireOrder;
    relation->Item = item;
    relation->Level = LevelRow<TLevel>(*item, owned.levelNumber);
    if (relation->Level) relation->LevelId = relation->Level->Id;
    return relation;
}

}  // namespace

// The default clock, cut to whole milliseconds. A time that DateTime cannot hold becomes the
// default DateTime.
N::DateTime SystemNow() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return N::DateTime::FromUnixMilliseconds(ms).value_or(N::DateTime{});
}

// The session table gets a function that asks UtcNow, not a fixed time, so sessions and routes run
// on the same clock, including one passed in by the caller. A given seed makes the random sequence
// repeatable; without one it is seeded from the system's random device. The handlers registered
// here capture this, so the object must stay at its address while they can be called.
BackendRoutes::BackendRoutes(const GameData& data, ProfileStore& store, LogSink log, Clock clock,
                             std::optional<std::uint32_t> seed)
    : data(data),
      store(store),
      sessions([this] { return UtcNow().ToUnixMilliseconds(); }),
      log(std::move(log)),
      clock(clock ? std::move(clock) : Clock(SystemNow)),
      random(seed ? *seed : std::random_device{}()) {
    AddAuthRoutes(Env::Auth::Native(), "Native");
    AddAuthRoutes(Env::Auth::Google(), "Google");
    AddAuthRoutes(Env::Auth::Testing(), "Testing");
    AddProfileRoutes();
    AddInventoryRoutes();
    AddUpgradeRoutes();
    AddChestRoutes();
    AddBattleRoutes();
    AddAdvertisingRoutes();
    AddOfferRoutes();
    Add(Env::Time::GetTime, Needs::Nothing,
        [this](Call&) { return Ok(N::Client::StructResponseData<N::DateTime>{UtcNow()}); });
    Add(Env::Localization::GetFullCsv, Needs::Nothing, [this](Call&) {
        // A plain data would name the constructor's parameter, which this lambda does not capture,
        // so the member is reached through this.
        return RouteReply{200, this->data.LocalizationCsv(), "text/csv; charset=utf-8"};
    });
}

// The key is an owned copy, so the route text may be a temporary. Registering a route a second
// time replaces its earlier handler and its needs.
void BackendRoutes::Add(std::string_view route, Needs needs, Handler handler) {
    routes.insert_or_assign(std::string(route), Route{needs, std::move(handler)});
}

// Takes one request from raw text to reply. The checks run from the general to the particular:
// body, catalogue, route table, session, handler. A request that fails one of them gets its error
// reply and the later ones do not run. A blank body is let through, since many routes take none; a
// handler that needs one finds out in ReadBody.
RouteReply BackendRoutes::Handle(std::string_view route, std::string_view body, std::string_view cookieHeader,
                                 std::string_view device) {
    // Every body the client sends is JSON; anything else is refused before any route looks at it.
    if (!N::JsonDetail::IsBlank(body) && !N::Json::accept(body)) {
        log("[LocalBackend] " + std::string(route) + ": the body is not JSON");
        return ServerErrors::BadRequest("The request body is not JSON");
    }
    // The catalogue is asked before the route table and the session, so these replies need no
    // sign-in, and a handler registered under the same route would not be reached.
    if (const std::string* catalogue = data.CatalogueReply(route)) return RouteReply{200, *catalogue};
    const auto found = routes.find(route);
    if (found == routes.end()) {
        log("[LocalBackend] unknown route: " + std::string(route));
        return ServerErrors::UnknownRoute(route);
    }
    Call call{route, body, SessionTable::TokenOf(cookieHeader), std::nullopt, cookieHeader, device};
    call.session = sessions.Find(call.token);
    // Needs::Account and Needs::Profile are treated alike here: both ask for a session and nothing
    // more. Handlers with either need may therefore dereference call.session unchecked, but those
    // that want a profile must still handle an empty CurrentProfile. A Needs::Nothing handler has
    // to expect an empty session.
    if (found->second.needs != Needs::Nothing && !call.session) return ServerErrors::Unauthorized();
    try {
        return found->second.handler(call);
    } catch (const std::exception& error) {
        // A std::exception thrown by a handler ends here as a 500 reply with its message, so
        // handlers need no catch of their own.
        log("[LocalBackend ERROR] " + std::string(route) + ": " + error.what());
        return ServerErrors::Reply(500, "VantrelLab.Nivorn.Client.ServerException", error.what());
    }
}

// Joins a stored chest with its catalogue entry. The waiting time comes from the catalogue and not
// from the row, so a changed value also applies to chests the player already holds. A chest
// missing from the catalogue gives null, which callers must skip.
std::shared_ptr<N::Chests::ChestProfileRelation> BackendRoutes::ChestRelation(const ChestRow& row) const {
    auto relation = std::make_shared<N::Chests::ChestProfileRelation>();
    relation->ChestId = row.chestId;
    relation->Chest = data.Chest(row.chestId);
    if (!relation->Chest) return nullptr;
    relation->Slot = row.slot;
    relation->ReceivedTime = row.receivedTime;
    relation->OpeningTime = row.openingTime;
    relation->WaitingTime = relation->Chest->WaitingTime;
    return relation;
}

// Picks the profile a request works on. The session's choice counts only while the store still
// names this account as its owner, because another session may have moved or deleted that profile
// since. Otherwise the first profile in the store's list is used. The result is empty if the
// account has no profile.
std::optional<N::Profile> BackendRoutes::CurrentProfile(const Session& session) {
    if (session.profile) {
        const auto owner = store.OwnerOf(*session.profile);
        if (owner && *owner == session.account) return store.GetProfile(*session.profile);
    }
    auto profiles = store.Profiles(session.account);
    if (profiles.empty()) return std::nullopt;
    return profiles.front();
}

// Runs a change on the session's profile as one transaction. The callback edits the profile in
// memory and fills the reply; on true the profile is saved here, so the callback must not save it
// itself. On false the profile is not saved and the callback's reply goes to the client, which is
// why a refusal has to set the reply first.
RouteReply BackendRoutes::ChangeProfile(Call& call,
                                        const std::function<bool(N::Profile&, RouteReply&)>& change) {
    const auto session = CurrentProfile(*call.session);
    if (!session) return ServerErrors::ProfileNotFound(N::Guid{});
    RouteReply reply = ServerErrors::StoreFailure();
    bool changed = false;
    const bool committed = store.Transaction([&] {
        // Read again by id inside the transaction: the copy fetched above may be out of date by
        // now, and saving it would undo a change made in between.
        auto profile = store.GetProfile(session->Id);
        if (!profile) {
            reply = ServerErrors::ProfileNotFound(session->Id);
            return false;
        }
        changed = change(*profile, reply);
        return changed && store.SaveProfile(*profile);
    });
    // A change that went through but could not be written is the store's failure, not the reply.
    if (changed && !committed) return ServerErrors::StoreFailure();
    return reply;
}

// Registers the sign-in routes of one provider. The provider's name goes into the account lookups
// together with the login. It is copied into a string because the handlers outlive the view passed
// in.
void BackendRoutes::AddAuthRoutes(const N::Client::AuthRoute& route, std::string_view providerName) {
    const std::string provider(providerName);
    Add(route.CheckAccount(), Needs::Nothing, [this, provider](Call& call) {
        RouteReply refusal;
        const auto login = ReadBody<std::string>(call.route, call.body, refusal);
        if (!login) return refusal;
        // An unknown login is a normal answer here, a 200 with false, so the client can go on to
        // register it.
        return Ok(N::Client::StructResponseData<bool>{store.FindAccount(provider, *login).has_value()});
    });
    Add(route.Register(), Needs::Nothing, [this, provider](Call& call) {
        RouteReply refusal;
        const auto login = ReadBody<std::string>(call.route, call.body, refusal);
        if (!login) return refusal;
        if (login->empty()) return ServerErrors::BadRequest("An empty login cannot be registered");
        // Registering opens no session and sets no cookie; the client gets those from the login
        // route.
        const auto account = store.RegisterAccount(provider, *login);
        if (!account) return ServerErrors::StoreFailure();
        return Ok(N::Authorization::AccountSignInResponseData{*account});
    });
    Add(route.Login(), Needs::Nothing, [this, provider](Call& call) {
        RouteReply refusal;
        const auto login = ReadBody<std::string>(call.route, call.body, refusal);
        if (!login) return refusal;
        // The account is looked up before the old session is closed, so a failed login leaves the
        // client signed in as it was.
        const auto account = store.FindAccount(provider, *login);
        if (!account) return ServerErrors::LoginNotFound(N::Guid{});
        // A new sign-in replaces the session the request came with.
        if (!call.token.empty()) sessions.Close(call.token);
        // The new session starts without a chosen profile, so CurrentProfile gives the account's
        // first one until SetCurrentProfile is called.
        const std::string token =
            sessions.Open(Session{*account, provider, std::nullopt, std::string(call.device)});
        RouteReply reply = Ok(N::Authorization::AccountSignInResponseData{*account});
        reply.setCookie = SessionTable::SetCookieText(token);
        // Only this client learns the account's consent to receive a profile, and sends it back to the
        // move route alone.
        reply.consentCookie = SessionTable::ConsentCookieText(sessions.GrantConsent(*account),
                                                              "/" + std::string(Env::Profile::ChangeOwner));
        return reply;
    });
    // The client logs off before its first sign-in too, so no session is needed here.
    Add(route.Logoff(), Needs::Nothing, [this](Call& call) {
        // Without a token there is nothing to close, and the reply is still a success.
        if (!call.token.empty()) sessions.Close(call.token);
        return RouteReply{200, std::string(EmptyReply)};
    });
}

void BackendRoutes::AddProfileRoutes() {
    // The routes whose callers save the session get the session's cookie back.
    const auto withCookie = [](RouteReply reply, const std::string& token) {
        if (reply.status == 200) reply.setCookie = SessionTable::SetCookieText(token);
        return reply;
    };
    Add(Env::Profile::GetProfiles, Needs::Account,
        [this](Call& call) { return Ok(store.Profiles(call.session->account)); });
    // The new profile is not made the session's current one; the client does that with
    // SetCurrentProfile.
    Add(Env::Profile::NewProfile, Needs::Account, [this](Call& call) {
        const auto profile = store.NewProfile(call.session->account, data);
        if (!profile) return ServerErrors::StoreFailure();
        log("[LocalBackend] new profile " + profile->Id.ToString());
        return Ok(*profile);
    });
    // The first change of the nickname is free, later ones cost the nickname price in gems. Names
    // shorter than 4 characters, blank ones and those with a banned word are refused.
    Add(Env::Nicks::ChangeNick, Needs::Profile, [this](Call& call) {
        RouteReply refusal;
        const auto nick = ReadBody<std::string>(call.route, call.body, refusal);
        if (!nick) return refusal;
        // Length is asked because size() would count UTF-8 bytes, and two Cyrillic letters already
        // take 4 of those.
        if (Services::WordFilter::Length(*nick) < 4 || Services::WordFilter::IsBlank(*nick))
            return ServerErrors::BadRequest("The nickname is too short");
        if (Services::WordFilter(data.CensureWords()).ContainsMatch(*nick))
            return ServerErrors::BadRequest("The nickname holds a banned word");
        return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
            // IsChangedName is what makes the first change free. For example, with 30 gems and a
            // price of 50, the first change costs 0 and sets the flag; the second is refused
            // because 30 is less than 50, and the name stays.
            const std::int32_t price = profile.IsChangedName ? data.ChangeNickPrice() : 0;
            if (profile.HardCurrencyCount < price) {
                reply = ServerErrors::CurrencyNotEnough(profile.Id, RouteHelpers::kGemsProperty, price,
                                                        "Change Nick");
                return false;
            }
            profile.HardCurrencyCount -= price;
            profile.Name = *nick;
            profile.IsChangedName = true;
            reply = RouteReply{200, std::string(EmptyReply)};
            return true;
        });
    });
    // The store-rating reward is granted once per profile.
    Add(Env::Economics::StoreRatingReward, Needs::Profile, [this](Call& call) {
        return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
            if (profile.isGoogleStoreRatingSet) {
                reply = ServerErrors::BadRequest("The rating reward was granted already");
                return false;
            }
            // The flag and the gems are saved in the same profile write, so one cannot be stored
            // without the other and a repeated request meets the refusal above.
            profile.isGoogleStoreRatingSet = true;
            profile.HardCurrencyCount += data.RatingGemReward();
            reply = Ok(N::Offers::GemRewardinfo{data.RatingGemReward()});
            return true;
        });
    });
    Add(Env::Profile::GetCurrentProfile, Needs::Profile, [this](Call& call) {
        const auto profile = CurrentProfile(*call.session);
        return profile ? Ok(*profile) : ServerErrors::ProfileNotFound(N::Guid{});
    });
    Add(Env::Profile::SetCurrentProfile, Needs::Account, [this, withCookie](Call& call) {
        RouteReply refusal;
        const auto id = ReadBody<N::Guid>(call.route, call.body, refusal);
        if (!id) return refusal;
        const auto owner = store.OwnerOf(*id);
        // A profile of another account gets the same answer as one that does not exist.
        if (!owner || *owner != call.session->account) return ServerErrors::ProfileNotFound(*id);
        // The handler edits a copy of the session, so the choice takes effect for later requests
        // only once Update writes it back under the token.
        Session session = *call.session;
        session.profile = *id;
        sessions.Update(call.token, session);
        return withCookie(RouteReply{200, std::string(EmptyReply)}, call.token);
    });
    // Only a profile of the signed-in account may be deleted or moved.
    Add(Env::Profile::DeleteCurrentProfile, Needs::Account, [this, withCookie](Call& call) {
        RouteReply refusal;
        const auto id = ReadBody<N::Guid>(call.route, call.body, refusal);
        if (!id) return refusal;
        const auto owner = store.OwnerOf(*id);
        if (!owner || *owner != call.session->account) return ServerErrors::ProfileNotFound(*id);
        if (!store.DeleteProfile(*id)) return ServerErrors::StoreFailure();
        log("[LocalBackend] deleted profile " + id->ToString());
        Session session = *call.session;
        // A session that had chosen the deleted profile forgets it, and the next request falls
        // back to the account's first remaining one. An empty choice compares unequal to the id
        // and is left alone.
        if (session.profile == *id) session.profile.reset();
        sessions.Update(call.token, session);
        return withCookie(RouteReply{200, std::string(EmptyReply)}, call.token);
    });
    Add(Env::Profile::ChangeOwner, Needs::Account, [this, withCookie](Call& call) {
        RouteReply refusal;
        const auto request = ReadBody<N::Profiles::ChangeOwnerRequest>(call.route, call.body, refusal);
        if (!request) return refusal;
        const auto owner = store.OwnerOf(request->ProfileId);
        if (!owner || *owner != call.session->account)
            return ServerErrors::ProfileNotFound(request->ProfileId);
        // The new owner consents with what its own sign-in gave its client, sent beside the owner's
        // session; without it the account is as unknown as one that does not exist.
        if (!store.AccountExists(request->NewAccountId) ||
            !sessions.TakeConsent(SessionTable::TokenOf(call.cookieHeader, SessionTable::ConsentCookieName),
                                  request->NewAccountId))
            return ServerErrors::LoginNotFound(request->NewAccountId);
        // The present owner is passed along with the new one. A refusal by the store is answered
        // as an unknown profile, the same as a failed ownership check above.
        if (!store.ChangeOwner(request->ProfileId, call.session->account, request->NewAccountId))
            return ServerErrors::ProfileNotFound(request->ProfileId);
        log("[LocalBackend] moved profile " + request->ProfileId.ToString() + " to account " +
            request->NewAccountId.ToString());
        Session session = *call.session;
        // The profile no longer belongs to this account, so the session must not keep it as its
        // choice.
        if (session.profile == request->ProfileId) session.profile.reset();
        sessions.Update(call.token, session);
        return withCookie(RouteReply{200, std::string(EmptyReply)}, call.token);
    });
    // Read and written in one transaction, so a paid change made meanwhile is not written over.
    Add(Env::Profile::SaveLastLoginDate, Needs::Profile, [this](Call& call) {
        return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
            // The date is taken from this side's clock; the request body is not read.
            profile.LastLoginDate = UtcNow();
            reply = RouteReply{200, std::string(EmptyReply)};
            return true;
        });
    });
    Add(Env::Tutorial::GetProgress, Needs::Profile, [this](Call& call) {
        const auto profile = CurrentProfile(*call.session);
        if (!profile) return ServerErrors::ProfileNotFound(N::Guid{});
        return Ok(store.Tutorials(profile->Id));
    });
    Add(Env::Tutorial::SetProgress, Needs::Profile, [this](Call& call) {
        RouteReply refusal;
        const auto request = ReadBody<N::Tutorial::TutorialState>(call.route, call.body, refusal);
        if (!request) return refusal;
        const auto profile = CurrentProfile(*call.session);
        if (!profile) return ServerErrors::ProfileNotFound(N::Guid{});
        // A request can carry a number that is no declared variant. Turning the value into its
        // name and back lets through only those whose name leads to a variant, so unknown numbers
        // do not reach the store.
        if (!N::EnumFromName<N::Tutorial::TutorialVariants>(N::EnumName(request->Tutorial)))
            return ServerErrors::BadRequest("Unknown tutorial " +
                                            std::to_string(static_cast<int>(request->Tutorial)));
        if (!store.SetTutorial(profile->Id, request->Tutorial, request->State))
            return ServerErrors::StoreFailure();
        // The reply is the whole progress list after the change, in the same form as GetProgress
        // gives it.
        return Ok(store.Tutorials(profile->Id));
    });
}

void BackendRoutes::AddInventoryRoutes() {
    // Each inventory route works on the session's current profile, in one transaction over what it reads
    // and writes; a refusal leaves everything as it was.
    const auto withProfile = [this](auto&& body) {
        return [this, body](Call& call) -> RouteReply {
            const auto profile = CurrentProfile(*call.session);
            if (!profile) return ServerErrors::ProfileNotFound(N::Guid{});
            RouteReply reply = ServerErrors::StoreFailure();
            const bool committed = store.Transaction([&] {
                reply = body(call, profile->Id);
                // The reply's status decides the outcome: 200 asks for a commit, anything else
                // abandons the writes. A body that has already written something must therefore
                // return an error status to take it back.
                return reply.status == 200;
            });
            // A 200 made inside the transaction would be untrue if the commit failed, so it is
            // replaced.
            if (reply.status == 200 && !committed) return ServerErrors::StoreFailure();
            return reply;
        };
    };
    Add(Env::Characters().GetProperties, Needs::Profile, withProfile([this](Call&, const N::Guid& profile) {
            N::RecordList<N::Characters::CharacterProfileRelation> list;
            // An owned hero whose id is no longer in the game data is skipped, as the relation
            // cannot be built without its item. The weapon, card and booster lists below follow
            // the same rule.
            for (const auto& owned : store.OwnedItems(profile, ItemKind::Hero)) {
                if (auto hero = data.Hero(owned.itemId))
                    list.push_back(OwnedRelation<N::Characters::CharacterProfileRelation>(hero, owned));
            }
            return Ok(list);
        }));
    Add(Env::Weapons().GetProperties, Needs::Profile, withProfile([this](Call&, const N::Guid& profile) {
            N::RecordList<N::Weapons::WeaponProfileRelation> list;
            for (const auto& owned : store.OwnedItems(profile, ItemKind::Weapon)) {
                if (auto weapon = data.Weapon(owned.itemId))
                    list.push_back(OwnedRelation<N::Weapons::WeaponProfileRelation>(weapon, owned));
            }
            return Ok(list);
        }));
    Add(Env::Tickets::GetCharacterProperties, Needs::Profile,
        withProfile([this](Call&, const N::Guid& profile) {
            N::RecordList<N::Tickets::TicketCharacterProfileRelation> list;
            for (const auto& card : store.Cards(profile, ItemKind::Hero)) {
                auto relation = std::make_shared<N::Tickets::TicketCharacterProfileRelation>();
                relation->ItemId = card.itemId;
                relation->Count = card.count;
                relation->Item = data.Hero(card.itemId);
                if (relation->Item) list.push_back(relation);
            }
            return Ok(list);
        }));
    Add(Env::Tickets::GetWeaponProperties, Needs::Profile, withProfile([this](Call&, const N::Guid& profile) {
            N::RecordList<N::Tickets::TicketWeaponProfileRelation> list;
            for (const auto& card : store.Cards(profile, ItemKind::Weapon)) {
                auto relation = std::make_shared<N::Tickets::TicketWeaponProfileRelation>();
                relation->ItemId = card.itemId;
                relation->Count = card.count;
                relation->Item = data.Weapon(card.itemId);
                if (relation->Item) list.push_back(relation);
            }
            return Ok(list);
        }));
    // No booster is on sale: every owned item is listed as not available.
    Add(Env::Boosters::CharacterProprties, Needs::Profile, withProfile([this](Call&, const N::Guid& profile) {
            N::RecordList<N::Boosters::BoosterCharacterProfileRelation> list;
            for (const auto& owned : store.OwnedItems(profile, ItemKind::Hero)) {
                auto relation = std::make_shared<N::Boosters::BoosterCharacterProfileRelation>();
                relation->ItemId = owned.itemId;
                relation->State = N::Boosters::BoosterState::NotAvailable;
                relation->OfferTime = UtcNow();
                relation->Item = data.Hero(owned.itemId);
                if (relation->Item) list.push_back(relation);
            }
            return Ok(list);
        }));
    Add(Env::Boosters::WeaponProperties, Needs::Profile, withProfile([this](Call&, const N::Guid& profile) {
            N::RecordList<N::Boosters::BoosterWeaponProfileRelation> list;
            for (const auto& owned : store.OwnedItems(profile, ItemKind::Weapon)) {
                auto relation = std::make_shared<N::Boosters::BoosterWeaponProfileRelation>();
                relation->ItemId = owned.itemId;
                relation->State = N::Boosters::BoosterState::NotAvailable;
                relation->OfferTime = UtcNow();
                relation->Item = data.Weapon(owned.itemId);
                if (relation->Item) list.push_back(relation);
            }
            return Ok(list);
        }));
    Add(Env::Chests::GetProperties, Needs::Profile, withProfile([this](Call&, const N::Guid& profile) {
            N::RecordList<N::Chests::ChestProfileRelation> list;
            // ChestRelation gives null for a chest missing from the catalogue, and such a row is
            // not listed.
            for (const auto& row : store.Chests(profile))
                if (auto relation = ChestRelation(row)) list.push_back(relation);
            return Ok(list);
        }));

    // Reads the slot back from the store, so the reply of the two set routes shows what was
    // written, together with the slot's other half. If the profile has no row for the class, just
    // the category is filled in.
    const auto slotOf = [this](const N::Guid& profile, N::ClassCategory category) {
        auto slot = std::make_shared<N::Slots::SlotProfileRelation>();
        slot->Category = category;
        for (const auto& row : store.Slots(profile)) {
            if (row.category == category) {
                slot->CharacterId = row.characterId;
                slot->WeaponId = row.weaponId;
            }
        }
        return Ok(slot);
    };
    // Looks through the profile's owned items of one kind. Being in the catalogue does not mean
    // the player has the item, so both set routes ask this before writing.
    const auto owns = [this](const N::Guid& profile, ItemKind kind, const N::Guid& item) {
        for (const auto& owned : store.OwnedItems(profile, kind))
            if (owned.itemId == item) return true;
        return false;
    };
    Add(Env::Slots::GetSlotCharacters, Needs::Profile, withProfile([this](Call&, const N::Guid& profile) {
            N::RecordList<N::Slots::SlotProfileRelation> list;
            for (const auto& row : store.Slots(profile)) {
                auto slot = std::make_shared<N::Slots::SlotProfileRelation>();
                slot->Category = row.category;
                slot->CharacterId = row.characterId;
                slot->WeaponId = row.weaponId;
                list.push_back(slot);
            }
            return Ok(list);
        }));
    Add(Env::Slots::SetCharacterInSlot, Needs::Profile,
        withProfile([this, slotOf, owns](Call& call, const N::Guid& profile) {
            RouteReply refusal;
            const auto request =
                ReadBody<N::Slots::SetCharacterInSlotRequest>(call.route, call.body, refusal);
            if (!request) return refusal;
            const auto hero = data.Hero(request->CharacterId);
            // A hero unknown to the game data and one the player lacks get the same refusal. The
            // catalogue test comes first because hero->Id is needed for the other.
            if (!hero || !owns(profile, ItemKind::Hero, hero->Id))
                return ServerErrors::ItemNotOwned(profile, request->CharacterId);
            // The class sent by the client picks the slot to write, so a hero of another class has
            // to be stopped here or it would land in the wrong slot.
            if (hero->Category != request->Category)
                return ServerErrors::BadRequest("The hero " + hero->ToString() +
                                                " does not belong to that class");
            if (!store.SetSlotCharacter(profile, request->Category, hero->Id))
                return ServerErrors::StoreFailure();
            return slotOf(profile, request->Category);
        }));
    Add(Env::Slots::SetWeaponInSlot, Needs::Profile,
        withProfile([this, slotOf, owns](Call& call, const N::Guid& profile) {
            RouteReply refusal;
            const auto request = ReadBody<N::Slots::SetWeaponInSlotRequest>(call.route, call.body, refusal);
            if (!request) return refusal;
            const auto weapon = data.Weapon(request->WeaponId);
            if (!weapon || !owns(profile, ItemKind::Weapon, weapon->Id))
                return ServerErrors::ItemNotOwned(profile, request->WeaponId);
            // The client sends the weapon's own class; the weapon goes to the slot whose hero may carry it,
            // that class's slot first.
            const auto carries = [&](const SlotRow& row) {
                // An empty slot, or one whose hero has left the game data, cannot carry anything.
                const auto hero = row.characterId ? data.Hero(*row.characterId) : nullptr;
                if (!hero) return false;
                for (const auto& pair :
                     hero->AvailableWeapons.value_or(N::RecordList<N::Characters::CharacterWeaponRelation>{}))
                    if (pair->WeaponId == weapon->Id) return true;
                return false;
            };
            // Two passes choose the slot. The first accepts the slot of the class the client sent,
            // if its hero may carry the weapon. The second runs only while no target is set and
            // takes the first slot in the store's order that fits. For example, if the hero in the
            // sent class's slot may not carry it but those in the next two slots may, the earlier
            // of the two gets the weapon.
            std::optional<N::ClassCategory> target;
            const auto slots = store.Slots(profile);
            for (const auto& row : slots)
                if (row.category == request->Category && carries(row)) target = row.category;
            for (const auto& row : slots)
                if (!target && carries(row)) target = row.category;
            if (!target)
                return ServerErrors::BadRequest("No hero in a slot may carry the weapon " +
                                                weapon->ToString());
            if (!store.SetSlotWeapon(profile, *target, weapon->Id)) return ServerErrors::StoreFailure();
            return slotOf(profile, *target);
        }));
}

// Registers the hero and weapon upgrades. Both use one generic handler and differ in the item
// kind, the catalogue lookup and the relation type of the reply, so a change to the upgrade rules
// applies to both.
void BackendRoutes::AddUpgradeRoutes() {
    // The property number of the gold in a currency refusal.
    constexpr std::int32_t kGoldProperty = 0;
    // The owned item rises one level: the price table's row for the next level at the item's rarity
    // says the cards and the gold it takes. Every refusal leaves the profile as it was.
    const auto upgrade = [this](ItemKind kind, auto findItem, auto relationOf) {
        return [this, kind, findItem, relationOf](Call& call) -> RouteReply {
            RouteReply refusal;
            const auto id = ReadBody<N::Guid>(call.route, call.body, refusal);
            if (!id) return refusal;
            return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
                const auto item = findItem(*id);
                std::optional<OwnedItem> owned;
                // With an unknown item the loop runs over an empty list, so item->Id is not
                // touched while item is null. That case and an item the player lacks are then
                // refused together.
                for (const auto& row : item ? store.OwnedItems(profile.Id, kind) : std::vector<OwnedItem>{})
                    if (row.itemId == item->Id) owned = row;
                if (!item || !owned) {
                    reply = ServerErrors::ItemNotOwned(profile.Id, *id);
                    return false;
                }
                // The top level is the largest number among the item's rows, which need not be
                // sorted and may hold nulls. An item without levels gives 0.
                std::int32_t highest = 0;
                if (item->Levels)
                    for (const auto& level : *item->Levels)
                        if (level) highest = std::max(highest, level->LevelNumber);
                const std::int32_t next = owned->levelNumber + 1;
                const auto price = data.TicketPrice(next, item->Rarity);
                // An item may rise only while it is below its top level and the price table has a
                // row for the next one. With a top level of 5, an item at level 4 asks for the
                // price of level 5 and may go on; at level 5 the test 5 >= 5 refuses it.
                if (owned->levelNumber >= highest || !price) {
                    reply = ServerErrors::BadRequest(item->ToString() + " is at its highest level");
                    return false;
                }
                // Stays 0 when the profile has no card row for this item, so any positive price is
                // then refused.
                std::int32_t cards = 0;
                for (const auto& held : store.Cards(profile.Id, kind))
                    if (held.itemId == item->Id) cards = held.count;
                if (cards < price->TicketsValue) {
                    reply = ServerErrors::BadRequest("Not enough cards of " + item->ToString() + ": " +
                                                     std::to_string(cards) + " of " +
                                                     std::to_string(price->TicketsValue));
                    return false;
                }
                if (profile.SoftCurrencyCount < price->CurrencyValue) {
                    reply = ServerErrors::CurrencyNotEnough(profile.Id, kGoldProperty, price->CurrencyValue,
                                                            item->ToString());
                    return false;
                }
                // Nothing has been changed up to here, so the refusals above had nothing to take
                // back. For example, at level 3 with 25 cards and 800 gold, and a price of 20
                // cards and 500 gold, the player ends at level 4 with 5 cards and 300 gold. The
                // gold changes in memory and is saved by ChangeProfile once this callback returns
                // true.
                profile.SoftCurrencyCount -= price->CurrencyValue;
                owned->levelNumber = next;
                // Cards and level are written straight to the store, inside the transaction
                // ChangeProfile opened; the negative count takes the cards away. If either write
                // fails, returning false keeps the gold from being saved as well.
                if (!store.AddCards(profile.Id, kind, item->Id, -price->TicketsValue) ||
                    !store.SetItemLevel(profile.Id, kind, item->Id, next)) {
                    reply = ServerErrors::StoreFailure();
                    return false;
                }
                log("[LocalBackend] " + item->ToString() + " upgraded to level " + std::to_string(next) +
                    " for " + profile.Id.ToString());
                // owned already holds the new level, so the relation in the reply shows the
                // upgraded item without another read.
                reply = Ok(relationOf(item, *owned));
                return true;
            });
        };
    };
    Add(Env::Tickets::UpgradeCharacter, Needs::Profile,
        upgrade(
            ItemKind::Hero, [this](const N::Guid& id) { return data.Hero(id); },
            [](const auto& item, const OwnedItem& owned) {
                return OwnedRelation<N::Characters::CharacterProfileRelation>(item, owned);
            }));
    Add(Env::Tickets::UpgradeWeapon, Needs::Profile,
        upgrade(
            ItemKind::Weapon, [this](const N::Guid& id) { return data.Weapon(id); },
            [](const auto& item, const OwnedItem& owned) {
                return OwnedRelation<N::Weapons::WeaponProfileRelation>(item, owned);
            }));
}

}  // namespace Quornix::LocalBackend
