#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/client/ServerEnvironment.h"
#include "backend/records/Records.h"

namespace Quornix::LocalBackend {

// The client's declarations of its routes: the local backend serves each under the client's own text.
using Env = VantrelLab::Nivorn::Client::ServerEnvironment;

// Where a load failure or warning goes; the server passes its own log.
using LogSink = std::function<void(std::string_view line)>;

// What a new profile starts with, by game id (ClientScriptId).
struct NewProfileTemplate {
    VantrelLab::Nivorn::Profile profile;
    std::string namePrefix = "Player";
    std::vector<std::int32_t> heroes;
    std::vector<std::int32_t> weapons;
    std::vector<std::pair<std::int32_t, std::int32_t>> heroCards;
    std::vector<std::pair<std::int32_t, std::int32_t>> weaponCards;
    // Slot and chest Number.
    std::vector<std::pair<std::int32_t, std::int32_t>> chests;
};

// The fixture game data of one gamedata folder, checked by the client's own record reader when loaded
// and kept both as records (for the profile routes) and as ready reply texts.
class GameData {
public:
    // Reads every fixture file of the folder; none with a logged reason when a file is missing or does
    // not fit its records.
    static std::unique_ptr<GameData> Load(const std::filesystem::path& folder, const LogSink& log);

    // The reply body of a catalogue or settings route; none when the route is no catalogue route.
    const std::string* CatalogueReply(std::string_view route) const;
    const std::string& LocalizationCsv() const { return localizationCsv; }

    using HeroRecord = VantrelLab::Nivorn::Characters::CharacterItemModel;
    using WeaponRecord = VantrelLab::Nivorn::Weapons::WeaponItemModel;
    using ChestRecord = VantrelLab::Nivorn::Chests::ChestItemModel;

    std::shared_ptr<HeroRecord> Hero(const VantrelLab::Nivorn::Guid& id) const;
    std::shared_ptr<HeroRecord> HeroByScriptId(std::int32_t scriptId) const;
    std::shared_ptr<WeaponRecord> Weapon(const VantrelLab::Nivorn::Guid& id) const;
    std::shared_ptr<WeaponRecord> WeaponByScriptId(std::int32_t scriptId) const;
    std::shared_ptr<ChestRecord> Chest(const VantrelLab::Nivorn::Guid& id) const;
    std::shared_ptr<ChestRecord> ChestByNumber(std::int32_t number) const;
    const VantrelLab::Nivorn::RecordList<VantrelLab::Nivorn::Progress::ProgressLevelModel>& Levels() const {
        return levels;
    }
    const NewProfileTemplate& NewProfile() const { return newProfile; }
    const VantrelLab::Nivorn::RecordList<HeroRecord>& Heroes() const { return heroes; }
    const VantrelLab::Nivorn::RecordList<WeaponRecord>& Weapons() const { return weapons; }
    // Ranks ordered by Number, which runs 0, 1, 2 ... (checked at load).
    const VantrelLab::Nivorn::RecordList<VantrelLab::Nivorn::Progress::ProgressRankModel>& Ranks() const {
        return ranks;
    }
    // The tier of that Number with its chests joined; none when there is no such tier.
    std::shared_ptr<VantrelLab::Nivorn::Progress::ProgressTierModel> Tier(std::int32_t number) const;
    std::shared_ptr<VantrelLab::Nivorn::Economics::EconomicsProductModel> Product(
        const VantrelLab::Nivorn::Guid& id) const;
    const VantrelLab::Nivorn::Chests::ChestsSettings& ChestRules() const { return chestRules; }
    // The advert placement of that id, or none.
    std::shared_ptr<VantrelLab::Nivorn::Advertising::AdvertisingItemModel> Advert(
        const VantrelLab::Nivorn::Guid& id) const;
    // The placement of that name, or none.
    std::shared_ptr<VantrelLab::Nivorn::Advertising::AdvertisingItemModel> AdvertNamed(
        std::string_view name) const;
    const VantrelLab::Nivorn::Advertising::AdvertisingSettings& AdRules() const { return adRules; }
    // Victories towards the win-streak chest.
    std::int32_t VictoriesForSpecialChest() const { return victoriesForSpecialChest; }
    // What a battle report grants: the outcome's experience and whether it adds a chest.
    struct BattleReward {
        std::int32_t experience = 0;
        bool addChest = false;
    };
    BattleReward VictoryReward() const { return victoryReward; }
    BattleReward DefeatReward() const { return defeatReward; }
    // Gems per missing experience point of a rank bought on the rank road.
    float RankUpGemsPerExp() const { return rankUpGemsPerExp; }
    // Gems a nickname change costs after the free first one, and the banned-word patterns of names.
    std::int32_t ChangeNickPrice() const { return changeNickPrice; }
    // Gems granted once for rating the game in the store.
    std::int32_t RatingGemReward() const { return ratingGemReward; }
    const std::vector<std::string>& CensureWords() const { return censureWords; }
    // The price of reaching `level` at that rarity; none when the table has no such row.
    std::shared_ptr<VantrelLab::Nivorn::Tickets::TicketPriceModel> TicketPrice(
        std::int32_t level, VantrelLab::Nivorn::RarityLevel rarity) const;
    // The real-money product (gem pack or offer) sold under that store product id.
    std::shared_ptr<VantrelLab::Nivorn::Offers::OfferModel> OfferByBillingId(
        std::string_view billingId) const;
    std::shared_ptr<VantrelLab::Nivorn::Offers::OfferModel> Offer(const VantrelLab::Nivorn::Guid& id) const;

private:
    GameData() = default;
    bool LoadAll(const std::filesystem::path& folder, const LogSink& log);

    std::map<std::string, std::string, std::less<>> replies;
    std::string localizationCsv;
    VantrelLab::Nivorn::RecordList<HeroRecord> heroes;
    VantrelLab::Nivorn::RecordList<WeaponRecord> weapons;
    VantrelLab::Nivorn::RecordList<ChestRecord> chests;
    VantrelLab::Nivorn::RecordList<VantrelLab::Nivorn::Progress::ProgressLevelModel> levels;
    VantrelLab::Nivorn::RecordList<VantrelLab::Nivorn::Tickets::TicketPriceModel> ticketPrices;
    VantrelLab::Nivorn::RecordList<VantrelLab::Nivorn::Progress::ProgressRankModel> ranks;
    VantrelLab::Nivorn::RecordList<VantrelLab::Nivorn::Progress::ProgressTierModel> tiers;
    VantrelLab::Nivorn::RecordList<VantrelLab::Nivorn::Economics::EconomicsProductModel> products;
    VantrelLab::Nivorn::Chests::ChestsSettings chestRules;
    VantrelLab::Nivorn::RecordList<VantrelLab::Nivorn::Advertising::AdvertisingItemModel> adverts;
    VantrelLab::Nivorn::Advertising::AdvertisingSettings adRules;
    std::int32_t victoriesForSpecialChest = 0;
    BattleReward victoryReward, defeatReward;
    float rankUpGemsPerExp = 0;
    std::int32_t changeNickPrice = 0;
    std::int32_t ratingGemReward = 0;
    std::vector<std::string> censureWords;
    NewProfileTemplate newProfile;
    VantrelLab::Nivorn::RecordList<VantrelLab::Nivorn::Offers::OfferModel> offerList;
};

}  // namespace Quornix::LocalBackend
