/*
 * Provides one generic client for catalogues that share the same route layout, and builds the
 * weapon and character clients on it. A route object turns a controller name into full paths once,
 * at construction, and the calls then pick a path from it. The template comes in two layers: the
 * version without settings makes the item, level and ownership calls, and the version with a
 * settings type inherits from it and adds one more.
 */
#pragma once
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

// The routes of a catalogue controller.
struct RepositoryRoute {
    // Each path is the controller name plus a fixed suffix, so "WeaponPlayer" gives
    // "WeaponPlayer/GetItems". The parameter is used instead of the Controller member, so the
    // result does not depend on the order of the members.
    explicit RepositoryRoute(const std::string& controller)
        : Controller(controller),
          GetItems(controller + "/GetItems"),
          GetLevels(controller + "/GetLevels"),
          GetProperties(controller + "/GetProperties"),
          GetSettings(controller + "/GetSettings") {}
    std::string Controller;
    std::string GetItems;
    std::string GetLevels;
    std::string GetProperties;
    std::string GetSettings;
};

// The base is built before the derived member, so Controller is already filled when the extra path
// is formed: "CharactersPlayer/GetAvailableWeapons".
struct CharactersRoute : RepositoryRoute {
    CharactersRoute()
        : RepositoryRoute("CharactersPlayer"), GetAvailableWeapons(Controller + "/GetAvailableWeapons") {}
    std::string GetAvailableWeapons;
};

// A catalogue client over an item, its level rows and the player's ownership records.
template <class TItem, class TLevel, class TRelation, class TSettings = void>
class RepositoryClient : public RepositoryClient<TItem, TLevel, TRelation> {
public:
    // The name goes to both layers because the base keeps its route private; each layer therefore
    // builds and holds its own copy.
    explicit RepositoryClient(const std::string& controller)
        : RepositoryClient<TItem, TLevel, TRelation>(controller), _route(controller) {}
    explicit RepositoryClient(RepositoryRoute route)
        : RepositoryClient<TItem, TLevel, TRelation>(route), _route(route) {}

    // The BaseServerAPI qualifier is required: the direct base depends on template parameters, so
    // the compiler does not search it for an unqualified CallServerAsync.
    std::shared_ptr<IResponseHandler<std::shared_ptr<TSettings>>> GetSettingsAsync() const {
        return BaseServerAPI::CallServerAsync<std::shared_ptr<TSettings>>(_route.GetSettings,
                                                                          CookieAction::Ignore);
    }

private:
    RepositoryRoute _route;
};

// Chosen when TSettings is void, which is also the default for three arguments. It is the base of
// the general template too, so a change here reaches catalogues with and without settings.
// GetSettingsAsync does not exist at this level.
template <class TItem, class TLevel, class TRelation>
class RepositoryClient<TItem, TLevel, TRelation, void> : public BaseServerAPI {
public:
    explicit RepositoryClient(const std::string& controller) : _route(controller) {}
    explicit RepositoryClient(RepositoryRoute route) : _route(std::move(route)) {}
    // Virtual, so a derived client can be deleted through a pointer to this base.
    virtual ~RepositoryClient() = default;

    std::shared_ptr<IResponseHandler<RecordList<TItem>>> GetItemsAsync() const {
        return CallServerAsync<RecordList<TItem>>(_route.GetItems, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<RecordList<TLevel>>> GetLevelsAsync() const {
        return CallServerAsync<RecordList<TLevel>>(_route.GetLevels, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<RecordList<TRelation>>> GetPropertiesAsync() const {
        return CallServerAsync<RecordList<TRelation>>(_route.GetProperties, CookieAction::Ignore);
    }

private:
    RepositoryRoute _route;
};

// A generic shop client; nothing instantiates it.
template <class TProduct, class TRelation>
class MarketClient : public BaseServerAPI {
public:
    explicit MarketClient(std::string controller) : _controller(std::move(controller)) {}
    std::shared_ptr<IResponseHandler<RecordList<TProduct>>> GetItemsAsync() const {
        return CallServerAsync<RecordList<TProduct>>(_controller + "/GetItems", CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<RecordList<TRelation>>> GetPropertiesAsync() const {
        return CallServerAsync<RecordList<TRelation>>(_controller + "/GetProperties", CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<EmptyResponseData>> BuyAsync(const Guid& productId) const {
        return CallServerAsync<EmptyResponseData>(_controller + "/BuyAsync", productId, CookieAction::Ignore);
    }

private:
    std::string _controller;
};

// Three type arguments leave TSettings void, so this client has no settings call even though its
// route object still holds a GetSettings path.
class WeaponsClient : public RepositoryClient<Weapons::WeaponItemModel, Weapons::WeaponLevelModel,
                                              Weapons::WeaponProfileRelation> {
public:
    WeaponsClient() : RepositoryClient(RepositoryRoute("WeaponPlayer")) {}
    // The return type is deduced from GetItemsAsync, so it follows the item model given to the
    // base.
    auto GetWeapons() const { return GetItemsAsync(); }
    auto GetWeaponLevels() const { return GetLevelsAsync(); }
};

// The fourth argument selects the version with settings, so GetSettingsAsync is available here and
// returns CharactersSettings.
class CharactersClient
    : public RepositoryClient<Characters::CharacterItemModel, Characters::CharacterLevelModel,
                              Characters::CharacterProfileRelation, Characters::CharactersSettings> {
public:
    // The base takes a RepositoryRoute by value, so it keeps the common part of CharactersRoute:
    // the controller name and the four shared paths.
    CharactersClient() : RepositoryClient(CharactersRoute()) {}
    auto GetCharacters() const { return GetItemsAsync(); }
    auto GetCharacterLevels() const { return GetLevelsAsync(); }
};

}  // namespace VantrelLab::Nivorn::Client
