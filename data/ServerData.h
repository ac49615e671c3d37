#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/Records.h"
#include "data/DataTable.h"
#include "data/DataVersion.h"
#include "data/ItemType.h"
#include "data/decorators/CharactersDataDecorator.h"
#include "data/decorators/ChestsDataDecorator.h"
#include "data/decorators/MobDataDecorator.h"
#include "data/decorators/TicketPricesDataDecorator.h"
#include "data/decorators/WeaponsDataDecorator.h"
#include "data/loaders/ServerCharacters.h"
#include "data/loaders/ServerChests.h"
#include "data/loaders/ServerMobs.h"
#include "data/loaders/ServerTicketPrices.h"
#include "data/loaders/ServerWeapons.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Data {

// The game data that the backend defines for every player alike, held for the application's life: the
// five catalogues with their queries, seven further tables, the data-version list, the version
// permissions, the server clock's offset and the constants copied from the backend's settings.
class ServerData {
public:
    // Constants copied from the backend's settings records; each keeps its value when its request fails.
    struct ConstsGroup {
        float RankUpGemsPerExp = 0;
        int RateUsGemReward = 0;
        struct ChestsGroup {
            float SpeedUpCostPerMinute = 0;
        } Chests;
        struct BattleGroup {
            int VictoryForSpecialRewardCount = 0;
            bool IsAddChestVictory = false;
            bool IsAddChestDefeat = false;
        } Battle;
        struct CensureGroup {
            VantrelLab::Nivorn::Text Words;
            std::vector<std::string> WordsArray;
        } Censure;
        struct NicknameGroup {
            static constexpr std::string_view FallbackNick = "Zarn";
            int ChangeNickPrice = 0;
            std::vector<std::string> ZarnNicks;
            // One name with equal chance; FallbackNick (logged) when the pool is empty.
            std::string GetRandom() const;
        } Nickname;
    };

    using Versions = VantrelLab::Nivorn::Versions::AllVersionsResponseData;
    using Guid = VantrelLab::Nivorn::Guid;

    // Catalogue loaders, in the load list's order: weapons, heroes, upgrade prices, chests, mobs.
    static ServerWeapons& WeaponsLoader();
    static ServerCharacters& CharactersLoader();
    static ServerTicketPrices& TicketPricesLoader();
    static ServerChests& ChestsLoader();
    static ServerMobs& MobsLoader();
    static std::vector<IServerDataLoader*> AllData();

    static CharactersDataDecorator& Characters();
    static WeaponsDataDecorator& Weapons();
    static ChestsDataDecorator& Chests();
    static MobDataDecorator& Mobs();
    static TicketPricesDataDecorator& TicketPrices();

    static bool IsReady();

    static DataTable<VantrelLab::Nivorn::Tickets::TicketPriceModel> AllTicketsPrices();
    static void SetAllTicketsPrices(DataTable<VantrelLab::Nivorn::Tickets::TicketPriceModel> value);
    static DataTable<VantrelLab::Nivorn::Advertising::AdvertisingItemModel> AllAdvertisingList();
    static void SetAllAdvertisingList(DataTable<VantrelLab::Nivorn::Advertising::AdvertisingItemModel> value);
    static DataTable<VantrelLab::Nivorn::Progress::ProgressRankModel> ProgressRanks();
    static void SetProgressRanks(DataTable<VantrelLab::Nivorn::Progress::ProgressRankModel> value);
    static DataTable<VantrelLab::Nivorn::Progress::ProgressLevelModel> ProgressLevels();
    static void SetProgressLevels(DataTable<VantrelLab::Nivorn::Progress::ProgressLevelModel> value);
    static DataTable<VantrelLab::Nivorn::Progress::ProgressTierModel> ProgressTiers();
    static void SetProgressTiers(DataTable<VantrelLab::Nivorn::Progress::ProgressTierModel> value);
    static DataTable<VantrelLab::Nivorn::Economics::EconomicsProductModel> AllProducts();
    static void SetAllProducts(DataTable<VantrelLab::Nivorn::Economics::EconomicsProductModel> value);
    static DataTable<VantrelLab::Nivorn::Offers::OfferModel> AllProductsForReal();
    static void SetAllProductsForReal(DataTable<VantrelLab::Nivorn::Offers::OfferModel> value);

    static std::chrono::system_clock::duration TimeDifference();
    static void SetTimeDifference(std::chrono::system_clock::duration value);
    static std::shared_ptr<const Versions> AllVersions();
    static void SetAllVersions(std::shared_ptr<const Versions> value);
    static std::shared_ptr<const VantrelLab::Nivorn::Settings::PermissionsSettings> Permissions();
    static void SetPermissions(
        std::shared_ptr<const VantrelLab::Nivorn::Settings::PermissionsSettings> value);

    static ConstsGroup& Consts();

    // Starts the catalogue chain on the global routine host. One chain at a time: false (logged) while
    // one is still running, whose result the caller then waits for through IsReady.
    static bool LoadAllData();
    static bool IsCatalogueChainRunning();

    // The current data version of a record type: its entry in AllVersions, or 0.0.
    template <class T>
    static DataVersion GetVersion() {
        return GetVersion(T::FullName);
    }
    static DataVersion GetVersion(std::string_view fullName);
    // The version a list gives for a full name; 0.0 when the list is none or lacks it.
    static DataVersion VersionIn(const Versions* list, std::string_view fullName);
    // The server's current time: the device's UTC time plus TimeDifference.
    static std::chrono::system_clock::time_point CorrectedTime();

    // Queries that pick the catalogue by kind. Not-found answers 0, Simple or none, with one log line.
    static int GetItemID(ItemType item, const std::optional<Guid>& itemGuid);
    static VantrelLab::Nivorn::RarityLevel GetRarityByGuid(ItemType item,
                                                           const std::optional<Guid>& itemGuid);
    static VantrelLab::Nivorn::RarityLevel GetRarityByID(ItemType item, int itemID);
    template <class TItem>
    static VantrelLab::Nivorn::RarityLevel GetRarity(int itemID, const DataTable<TItem>& items) {
        if (itemID < 0 || !items) return VantrelLab::Nivorn::RarityLevel::Simple;
        for (const auto& item : *items)
            if (item && ItemId::MatchesText(item->ClientScriptId, itemID)) return item->Rarity;
        return VantrelLab::Nivorn::RarityLevel::Simple;
    }
    static std::shared_ptr<VantrelLab::Nivorn::Repository::RepositoryItemModel> GetItemModel(
        ItemType item, const Guid& guid);
    static std::shared_ptr<VantrelLab::Nivorn::Repository::RepositoryItemModel> GetItemModel(ItemType item,
                                                                                             int itemID);
    static std::optional<Guid> GetItemGuid(ItemType itemType, int itemID);
    static std::optional<int> GetItemMaxLevelByID(ItemType itemType, int itemID);
    static std::optional<std::vector<std::shared_ptr<VantrelLab::Nivorn::Repository::RepositoryItemModel>>>
    GetItemsByCategory(ItemType itemType, VantrelLab::Nivorn::ClassCategory category);
    static std::shared_ptr<VantrelLab::Nivorn::Progress::ProgressRankModel> GetProgressRankModel(int rankNum);
    static std::shared_ptr<VantrelLab::Nivorn::Offers::OfferModel> TryGetOffer(std::string_view productName);

private:
    struct State;
    static State& Get();
    static Engine::Routine CatalogueChain();
};

}  // namespace Quornix::Data
