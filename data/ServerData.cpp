/*
 * Answers the static calls of ServerData from one State object that belongs to the running
 * application. LoadAllData starts a coroutine that fetches the version list, then runs the
 * catalogue loaders one after another and at the end raises the ready flag. The further tables,
 * the clock offset and the permissions arrive through setters instead, so the ready flag says
 * nothing about them. Queries that take an item kind pass to the weapon or hero decorator, or scan
 * that loader's table directly.
 */
#include "data/ServerData.h"

#include "backend/client/CallResult.h"
#include "foundation/start/CoroutineTicker.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Data {

namespace Nv = VantrelLab::Nivorn;

// Members are built in declaration order, and each decorator is constructed from its loader, so
// the loaders must stay declared above the decorators.
struct ServerData::State {
    ServerCharacters characters;
    ServerWeapons weapons;
    ServerChests chests;
    ServerMobs mobs;
    ServerTicketPrices ticketPrices;
    CharactersDataDecorator charactersQueries{characters};
    WeaponsDataDecorator weaponsQueries{weapons};
    ChestsDataDecorator chestsQueries{chests};
    MobDataDecorator mobsQueries{mobs};
    TicketPricesDataDecorator ticketPricesQueries{ticketPrices};
    // Raised when a catalogue chain ends and not lowered when another starts, so during a repeated
    // load it still reads true.
    bool isReady = false;
    Engine::RoutineHandle catalogueChain;

    DataTable<Nv::Tickets::TicketPriceModel> allTicketsPrices;
    DataTable<Nv::Advertising::AdvertisingItemModel> allAdvertisingList;
    DataTable<Nv::Progress::ProgressRankModel> progressRanks;
    DataTable<Nv::Progress::ProgressLevelModel> progressLevels;
    DataTable<Nv::Progress::ProgressTierModel> progressTiers;
    DataTable<Nv::Economics::EconomicsProductModel> allProducts;
    DataTable<Nv::Offers::OfferModel> allProductsForReal;
    std::chrono::system_clock::duration timeDifference{};
    // Null until the first SetAllVersions; VersionIn reads that as version 0.0 for every record
    // type.
    std::shared_ptr<const Versions> allVersions;
    std::shared_ptr<const Nv::Settings::PermissionsSettings> permissions;
    ConstsGroup consts;
};

ServerData::State& ServerData::Get() {
    return Engine::AppStatic<State>::Get();
}

DataVersion CurrentDataVersion(std::string_view fullName) {
    return ServerData::GetVersion(fullName);
}

ServerWeapons& ServerData::WeaponsLoader() {
    return Get().weapons;
}
ServerCharacters& ServerData::CharactersLoader() {
    return Get().characters;
}
ServerTicketPrices& ServerData::TicketPricesLoader() {
    return Get().ticketPrices;
}
ServerChests& ServerData::ChestsLoader() {
    return Get().chests;
}
ServerMobs& ServerData::MobsLoader() {
    return Get().mobs;
}
// The pointers refer to members of the State, so callers do not own them. CatalogueChain loads
// through this list alone and in this order: a new loader has to be added here to take part.
std::vector<IServerDataLoader*> ServerData::AllData() {
    State& s = Get();
    return {&s.weapons, &s.characters, &s.ticketPrices, &s.chests, &s.mobs};
}

CharactersDataDecorator& ServerData::Characters() {
    return Get().charactersQueries;
}
WeaponsDataDecorator& ServerData::Weapons() {
    return Get().weaponsQueries;
}
ChestsDataDecorator& ServerData::Chests() {
    return Get().chestsQueries;
}
MobDataDecorator& ServerData::Mobs() {
    return Get().mobsQueries;
}
TicketPricesDataDecorator& ServerData::TicketPrices() {
    return Get().ticketPricesQueries;
}

bool ServerData::IsReady() {
    return Get().isReady;
}

// This getter and those below hand out the table by value, so a later setter call replaces the
// State's member and leaves the caller's own DataTable object in place.
DataTable<Nv::Tickets::TicketPriceModel> ServerData::AllTicketsPrices() {
    return Get().allTicketsPrices;
}
void ServerData::SetAllTicketsPrices(DataTable<Nv::Tickets::TicketPriceModel> v) {
    Get().allTicketsPrices = std::move(v);
}
DataTable<Nv::Advertising::AdvertisingItemModel> ServerData::AllAdvertisingList() {
    return Get().allAdvertisingList;
}
void ServerData::SetAllAdvertisingList(DataTable<Nv::Advertising::AdvertisingItemModel> v) {
    Get().allAdvertisingList = std::move(v);
}
DataTable<Nv::Progress::ProgressRankModel> ServerData::ProgressRanks() {
    return Get().progressRanks;
}
void ServerData::SetProgressRanks(DataTable<Nv::Progress::ProgressRankModel> v) {
    Get().progressRanks = std::move(v);
}
DataTable<Nv::Progress::ProgressLevelModel> ServerData::ProgressLevels() {
    return Get().progressLevels;
}
void ServerData::SetProgressLevels(DataTable<Nv::Progress::ProgressLevelModel> v) {
    Get().progressLevels = std::move(v);
}
DataTable<Nv::Progress::ProgressTierModel> ServerData::ProgressTiers() {
    return Get().progressTiers;
}
void ServerData::SetProgressTiers(DataTable<Nv::Progress::ProgressTierModel> v) {
    Get().progressTiers = std::move(v);
}
DataTable<Nv::Economics::EconomicsProductModel> ServerData::AllProducts() {
    return Get().allProducts;
}
void ServerData::SetAllProducts(DataTable<Nv::Economics::EconomicsProductModel> v) {
    Get().allProducts = std::move(v);
}
DataTable<Nv::Offers::OfferModel> ServerData::AllProductsForReal() {
    return Get().allProductsForReal;
}
void ServerData::SetAllProductsForReal(DataTable<Nv::Offers::OfferModel> v) {
    Get().allProductsForReal = std::move(v);
}

std::chrono::system_clock::duration ServerData::TimeDifference() {
    return Get().timeDifference;
}
void ServerData::SetTimeDifference(std::chrono::system_clock::duration v) {
    Get().timeDifference = v;
}
std::shared_ptr<const ServerData::Versions> ServerData::AllVersions() {
    return Get().allVersions;
}
void ServerData::SetAllVersions(std::shared_ptr<const Versions> v) {
    Get().allVersions = std::move(v);
}
std::shared_ptr<const Nv::Settings::PermissionsSettings> ServerData::Permissions() {
    return Get().permissions;
}
void ServerData::SetPermissions(std::shared_ptr<const Nv::Settings::PermissionsSettings> v) {
    Get().permissions = std::move(v);
}

// Returned as a mutable reference: whoever copies the settings in writes the fields in place, and
// there is no setter.
ServerData::ConstsGroup& ServerData::Consts() {
    return Get().consts;
}

std::string ServerData::ConstsGroup::NicknameGroup::GetRandom() const {
    // The empty pool has to be handled before the pick, which needs at least one name to index.
    if (ZarnNicks.empty()) {
        Engine::Log::Error("[Data] The nickname pool is empty; \"" + std::string(FallbackNick) +
                           "\" is used");
        return std::string(FallbackNick);
    }
    // The upper bound passed is the size itself, so the pick relies on RangeInt leaving it out:
    // with 3 names the index must be 0, 1 or 2.
    return ZarnNicks[static_cast<std::size_t>(
        Engine::Random::RangeInt(0, static_cast<int>(ZarnNicks.size())))];
}

bool ServerData::LoadAllData() {
    State& s = Get();
    // Looks only at the running chain and not at isReady, so a call made after a chain has ended
    // loads everything again.
    if (s.catalogueChain.Running()) {
        Engine::Log::Warning("[Data] The catalogue chain is still running; no second one is started");
        return false;
    }
    s.catalogueChain = Foundation::CoroutineTicker::Ensure().StartCoroutine(CatalogueChain());
    return true;
}

bool ServerData::IsCatalogueChainRunning() {
    return Get().catalogueChain.Running();
}

// The version list comes first so that GetVersion already answers from it while the loaders run.
// Each co_await in the loop lets one loader finish before the next begins.
Engine::Routine ServerData::CatalogueChain() {
    const auto reply = co_await Nv::Client::SendAndWait(
        {"[Data] "}, [] { return Nv::Client::ServerAPI::Versions().GetAllVersions(); });
    // A failed request does not stop the chain: the loaders still run, with the version list of an
    // earlier load or, if there was none, with 0.0 for every type. A reply that succeeds but
    // carries no list also leaves the old one in place.
    if (!reply.Ok()) {
        Engine::Log::Error("load data exception " + reply.FailureText());
    } else if (const auto& data = reply.Data(); data && *data) {
        SetAllVersions(*data);
    }
    for (IServerDataLoader* loader : AllData()) co_await loader->LoadData();
    // What LoadData achieved is not looked at here, so ready means that each loader has had its
    // turn, not that each table holds data.
    Get().isReady = true;
}

DataVersion ServerData::VersionIn(const Versions* list, std::string_view fullName) {
    if (!list) return DataVersion::Zero();
    const auto version = list->GetVersion(fullName);
    return version ? DataVersion::From(*version) : DataVersion::Zero();
}

// The temporary shared_ptr lives until the whole expression ends, which keeps the list alive while
// VersionIn reads it through the raw pointer.
DataVersion ServerData::GetVersion(std::string_view fullName) {
    return VersionIn(AllVersions().get(), fullName);
}

// The offset is server time minus device time: with +90 seconds, a device clock at 12:00:00 gives
// 12:01:30. Until SetTimeDifference is called it is zero and the device's own time comes back.
std::chrono::system_clock::time_point ServerData::CorrectedTime() {
    return Engine::Application::Require().GetClock().UtcNow() + TimeDifference();
}

// 0 covers three cases that the caller cannot tell apart: no guid given, a kind that is neither
// weapon nor hero, and a guid the catalogue does not know.
int ServerData::GetItemID(ItemType item, const std::optional<Guid>& itemGuid) {
    if (!itemGuid) return 0;
    if (item == ItemType::Weapon) return Weapons().GetID(itemGuid).value_or(0);
    if (item == ItemType::Char) return Characters().GetID(itemGuid).value_or(0);
    return 0;
}

Nv::RarityLevel ServerData::GetRarityByGuid(ItemType item, const std::optional<Guid>& itemGuid) {
    if (!itemGuid) return Nv::RarityLevel::Simple;
    if (item == ItemType::Weapon) return Weapons().GetRarity(itemGuid);
    if (item == ItemType::Char) return Characters().GetRarity(itemGuid);
    return Nv::RarityLevel::Simple;
}

// Scans the loader's table through the GetRarity template instead of asking the decorator as
// GetRarityByGuid does. The id is matched against the text in ClientScriptId, and a negative id or
// a missing table gives Simple.
Nv::RarityLevel ServerData::GetRarityByID(ItemType item, int itemID) {
    if (item == ItemType::Weapon) return GetRarity(itemID, WeaponsLoader().GetData());
    if (item == ItemType::Char) return GetRarity(itemID, CharactersLoader().GetData());
    return Nv::RarityLevel::Simple;
}

std::shared_ptr<Nv::Repository::RepositoryItemModel> ServerData::GetItemModel(ItemType item,
                                                                              const Guid& guid) {
    if (item == ItemType::Weapon) return Weapons().GetItemModel(guid);
    if (item == ItemType::Char) return Characters().GetItemModel(guid);
    return nullptr;
}

std::shared_ptr<Nv::Repository::RepositoryItemModel> ServerData::GetItemModel(ItemType item, int itemID) {
    if (item == ItemType::Weapon) return Weapons().GetItemModel(itemID);
    if (item == ItemType::Char) return Characters().GetItemModel(itemID);
    return nullptr;
}

// Only Char is tested, so every other kind is looked up among the weapons; GetItemModel, by
// contrast, answers null for a kind that is neither. GetItemMaxLevelByID chooses in the same way.
std::optional<ServerData::Guid> ServerData::GetItemGuid(ItemType itemType, int itemID) {
    return itemType == ItemType::Char ? Characters().GetGuid(itemID) : Weapons().GetGuid(itemID);
}

std::optional<int> ServerData::GetItemMaxLevelByID(ItemType itemType, int itemID) {
    return itemType == ItemType::Char ? Characters().GetItemMaxLevelByID(itemID)
                                      : Weapons().GetItemMaxLevelByID(itemID);
}

// No value means the kind has no catalogue here, while an empty list means the catalogue has
// nothing in that category. Both kinds are gathered into one list of the common item type.
std::optional<std::vector<std::shared_ptr<Nv::Repository::RepositoryItemModel>>>
ServerData::GetItemsByCategory(ItemType itemType, Nv::ClassCategory category) {
    std::vector<std::shared_ptr<Nv::Repository::RepositoryItemModel>> items;
    if (itemType == ItemType::Weapon) {
        for (auto& item : Weapons().GetItemsByCategory(category)) items.push_back(item);
    } else if (itemType == ItemType::Char) {
        for (auto& item : Characters().GetItemsByCategory(category)) items.push_back(item);
    } else {
        return std::nullopt;
    }
    return items;
}

// Matches the rank's own Number, not its position in the table, and skips null entries. The first
// match wins; a table that is not set gives null, just like an unknown number.
std::shared_ptr<Nv::Progress::ProgressRankModel> ServerData::GetProgressRankModel(int rankNum) {
    if (const auto ranks = ProgressRanks())
        for (const auto& rank : *ranks)
            if (rank && rank->Number == rankNum) return rank;
    return nullptr;
}

// Compares productName with the offer's BillingId, so offers without one are passed over. A
// RealToHardOffer is skipped even when its id matches, and the search goes on to a later offer of
// another type with the same id.
std::shared_ptr<Nv::Offers::OfferModel> ServerData::TryGetOffer(std::string_view productName) {
    if (const auto offers = AllProductsForReal())
        for (const auto& offer : *offers)
            if (offer && offer->OfferTypeName != Nv::Offers::OfferVariats::RealToHardOffer &&
                offer->BillingId && *offer->BillingId == productName)
                return offer;
    return nullptr;
}

}  // namespace Quornix::Data
