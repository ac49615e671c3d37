/*
 * Loads the game data folder once and answers lookups from memory afterwards. Load builds the
 * object and LoadAll reads the files, moves or copies the lists into members, cross-checks their
 * ids, joins related records, and last writes the reply texts. That order matters: the joins look
 * records up through the same Weapon, Hero and Chest methods callers use, so the lists must be in
 * place first, and the texts must be written after the joins to be made from joined records.
 * Lookups hand out shared pointers to the kept records, and an empty pointer means no match.
 */
#include "app/localbackend/GameData.h"

#include <algorithm>

#include "platform/engine/core/FileStore.h"

namespace Quornix::LocalBackend {

namespace N = VantrelLab::Nivorn;

namespace {

// The members of new-profile.json.
struct CardEntry {
    std::int32_t Item = 0;
    std::int32_t Count = 0;
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Item);
        NIVORN_FIELD(Count);
    }
};
// LoadAll checks ChestNumber against the Number of the loaded chests and passes Slot on as given.
// Both end up as a (Slot, ChestNumber) pair in the new profile template.
struct ChestEntry {
    std::int32_t Slot = 0;
    std::int32_t ChestNumber = 0;
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Slot);
        NIVORN_FIELD(ChestNumber);
    }
};
struct NewProfileFile {
    // May be empty, in which case LoadAll starts new profiles from a default-built Profile.
    std::shared_ptr<N::Profile> Profile;
    // Without a value LoadAll falls back to "Player", the same default NewProfileTemplate has.
    N::Text NamePrefix;
    // Heroes and Weapons hold game ids, not Guids: LoadAll looks each one up by ClientScriptId and
    // fails the load when one is unknown.
    std::vector<std::int32_t> Heroes;
    std::vector<std::int32_t> Weapons;
    std::vector<CardEntry> HeroCards;
    std::vector<CardEntry> WeaponCards;
    std::vector<ChestEntry> Chests;
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Profile);
        NIVORN_FIELD(NamePrefix);
        NIVORN_FIELD(Heroes);
        NIVORN_FIELD(Weapons);
        NIVORN_FIELD(HeroCards);
        NIVORN_FIELD(WeaponCards);
        NIVORN_FIELD(Chests);
    }
};

// Reads one fixture file as T; a missing file, bad JSON or a body of the wrong shape is a load failure.
template <class T>
std::optional<T> ReadFixture(const std::filesystem::path& folder, std::string_view file, const LogSink& log) {
    const auto path = folder / file;
    const auto text = Engine::ReadWholeFile(path);
    if (!text) {
        log("[LocalBackend ERROR] game data file missing or unreadable: " + path.string());
        return std::nullopt;
    }
    // A file can fail in two more ways once it is read: the reader reports an error, or it reports
    // none and still yields no value. Each gets its own log line, so the message tells which one
    // happened.
    auto read = N::ReadJson<T>(*text);
    if (read.error) {
        log("[LocalBackend ERROR] game data file " + path.string() + ": " + read.error->ToString());
        return std::nullopt;
    }
    if (!read.value) {
        log("[LocalBackend ERROR] game data file " + path.string() + " is empty");
        return std::nullopt;
    }
    // The value is a part of the local result, which the language does not move from by itself;
    // without the explicit move the whole list would be copied.
    return std::move(*read.value);
}

// Reads one named member of settings.json as T. A member that is absent, does not read as T or
// holds no value gives nullopt with a logged reason, so the caller can go on to the next member
// and report several problems in one run.
template <class T>
std::optional<T> ReadMember(const N::Json& object, std::string_view member, const LogSink& log) {
    const auto found = object.find(std::string(member));
    if (found == object.end()) {
        log("[LocalBackend ERROR] settings.json has no " + std::string(member));
        return std::nullopt;
    }
    auto read = N::ReadJsonValue<T>(*found);
    // With no error but also no value there is no error text to print, so the message says "null"
    // instead.
    if (read.error || !read.value) {
        log("[LocalBackend ERROR] settings.json " + std::string(member) + ": " +
            (read.error ? read.error->ToString() : std::string("null")));
        return std::nullopt;
    }
    return std::move(*read.value);
}

// Returns the first non-null item that matches, scanning from the front, so of two records with
// the same key the earlier one wins. The item type must be constructible from nullptr, as the
// shared pointers of the record lists are, because that is the result when nothing matches.
template <class List, class Match>
auto FindIn(const List& list, Match&& match) -> typename List::value_type {
    for (const auto& item : list) {
        if (item && match(*item)) return item;
    }
    return nullptr;
}

// The records keep the game id as text, so the number is turned into decimal text and compared
// exactly: id 7 matches "7" but not "07". A record without a script id matches no number.
bool ScriptIdIs(const N::Text& scriptId, std::int32_t id) {
    return scriptId && *scriptId == std::to_string(id);
}

}  // namespace

// Entries are dereferenced without a null check because LoadAll leaves null ones out when it fills
// adverts. Code that adds to adverts must keep that rule.
std::shared_ptr<N::Advertising::AdvertisingItemModel> GameData::Advert(const N::Guid& id) const {
    for (const auto& ad : adverts)
        if (ad->Id == id) return ad;
    return nullptr;
}

// The name must match exactly, including case; placements without a name are passed over.
std::shared_ptr<N::Advertising::AdvertisingItemModel> GameData::AdvertNamed(std::string_view name) const {
    for (const auto& ad : adverts)
        if (ad->Name && *ad->Name == name) return ad;
    return nullptr;
}

// Level and rarity must both match, since the same level can have a row for each rarity. Null rows
// stay in ticketPrices, hence the check before each use.
std::shared_ptr<N::Tickets::TicketPriceModel> GameData::TicketPrice(std::int32_t level,
                                                                    N::RarityLevel rarity) const {
    for (const auto& row : ticketPrices)
        if (row && row->Level == level && row->Rarity == rarity) return row;
    return nullptr;
}

// The constructor is private, so std::make_unique cannot reach it and the object is created with
// new. When LoadAll fails, the half-filled object is destroyed here and no caller sees it.
std::unique_ptr<GameData> GameData::Load(const std::filesystem::path& folder, const LogSink& log) {
    std::unique_ptr<GameData> data(new GameData());
    if (!data->LoadAll(folder, log)) return nullptr;
    return data;
}

// Returns true only when all files were read and every check passed. On failure the members may be
// partly filled, so the object must not be used. Failures are mostly collected rather than
// returned at once; an early return comes only where later steps would have nothing valid to work
// on.
bool GameData::LoadAll(const std::filesystem::path& folder, const LogSink& log) {
    auto heroList = ReadFixture<N::RecordList<HeroRecord>>(folder, "heroes.json", log);
    auto weaponList = ReadFixture<N::RecordList<WeaponRecord>>(folder, "weapons.json", log);
    auto effectList =
        ReadFixture<N::RecordList<N::Weapons::TemporaryEffectItemModel>>(folder, "effects.json", log);
    auto chestList = ReadFixture<N::RecordList<ChestRecord>>(folder, "chests.json", log);
    auto mobs = ReadFixture<N::RecordList<N::Mobs::MobItemModel>>(folder, "mobs.json", log);
    auto prices = ReadFixture<N::RecordList<N::Tickets::TicketPriceModel>>(folder, "ticket-prices.json", log);
    auto levelList = ReadFixture<N::RecordList<N::Progress::ProgressLevelModel>>(folder, "levels.json", log);
    auto tierList = ReadFixture<N::RecordList<N::Progress::ProgressTierModel>>(folder, "tiers.json", log);
    auto rankList = ReadFixture<N::RecordList<N::Progress::ProgressRankModel>>(folder, "ranks.json", log);
    auto productList =
        ReadFixture<N::RecordList<N::Economics::EconomicsProductModel>>(folder, "products.json", log);
    auto offers = ReadFixture<N::RecordList<N::Offers::OfferModel>>(folder, "offers.json", log);
    auto ads =
        ReadFixture<N::RecordList<N::Advertising::AdvertisingItemModel>>(folder, "advertising.json", log);
    auto nicks = ReadFixture<N::RecordList<N::Nicks::NickTemplateModel>>(folder, "nicknames.json", log);
    auto versions =
        ReadFixture<N::RecordList<N::Versions::VersionDataModel>>(folder, "data-versions.json", log);
    // Kept as plain JSON because its members have different types; ReadMember takes them out one
    // by one further down.
    auto settings = ReadFixture<N::Json>(folder, "settings.json", log);
    auto start = ReadFixture<NewProfileFile>(folder, "new-profile.json", log);
    auto csv = Engine::ReadWholeFile(folder / "localization.csv");
    if (!csv)
        log("[LocalBackend ERROR] game data file missing or unreadable: " +
            (folder / "localization.csv").string());
    // Tested only after every file has been tried, so a folder with three missing files logs all
    // three in one run. Past this point each optional above may be dereferenced.
    if (!heroList || !weaponList || !effectList || !chestList || !mobs || !prices || !levelList ||
        !tierList || !rankList || !productList || !offers || !ads || !nicks || !versions || !settings ||
        !start || !csv) {
        return false;
    }
    if (!settings->is_object()) {
        log("[LocalBackend ERROR] settings.json is not an object");
        return false;
    }
    // The localization table ignores a text whose header names no language.
    if (csv->substr(0, csv->find('\n')).find(',') == std::string::npos) {
        // When the text has no line break, find gives npos and substr takes the whole text as the
        // header. A header "Key" ends here, as does an empty file, while "Key,English" passes.
        log("[LocalBackend ERROR] localization.csv: the header names no language");
        return false;
    }

    // The moved-from locals must not be read again; the code below goes through the members, also
    // when it writes the replies.
    heroes = std::move(*heroList);
    weapons = std::move(*weaponList);
    chests = std::move(*chestList);
    levels = std::move(*levelList);
    // Copied rather than moved because the ticket price reply is written from the local list
    // later. The offers are copied at the end for the same reason.
    ticketPrices = *prices;
    ranks = std::move(*rankList);
    tiers = std::move(*tierList);
    products = std::move(*productList);
    // Turns false at the first failed check but does not stop the others, so one run logs as many
    // data errors as it can. The value is returned only at the very end.
    bool ok = true;

    // The rank rules take a rank's place in the list for its number.
    std::stable_sort(ranks.begin(), ranks.end(),
                     [](const auto& a, const auto& b) { return a->Number < b->Number; });
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        // After sorting, each number must equal its index. Numbers 0, 1, 3 fail at place 2, which
        // holds 3; a duplicate such as 0, 1, 1 fails there too, holding 1. The loop stops at the
        // first mismatch because one gap would shift every rank after it.
        if (ranks[i]->Number != static_cast<std::int32_t>(i)) {
            log("[LocalBackend ERROR] ranks.json: the rank numbers must run 0, 1, 2 ... without gaps; "
                "found " +
                std::to_string(ranks[i]->Number) + " at place " + std::to_string(i));
            ok = false;
            break;
        }
    }
    for (const auto& product : products) {
        if (product->Shop == N::ShopVariants::HardToChestShop && (product->Value < 0 || product->Value > 2)) {
            log("[LocalBackend ERROR] products.json: the chest product " + product->Id.ToString() +
                " must name the tier chest 0, 1 or 2");
            ok = false;
        }
    }

    // Effects, ultimate weapons and tier chests are kept once in the files and joined here.
    for (const auto& effect : *effectList) {
        // An effect may name a weapon, a hero, both or neither, and is attached to each one it
        // names. If the weapon is unknown, the continue also skips the hero part of that effect,
        // which does no harm to the result as the load fails anyway.
        if (effect->RepositoryWeaponItemId) {
            auto weapon = Weapon(*effect->RepositoryWeaponItemId);
            if (!weapon) {
                log("[LocalBackend ERROR] effects.json: effect " + effect->Id.ToString() +
                    " names no weapon");
                ok = false;
                continue;
            }
            // The list is optional, so it is created with the first effect. Weapon returns a
            // pointer to the record held in weapons, so the change lands in the kept list and in
            // its reply text.
            if (!weapon->TemporaryEffect) weapon->TemporaryEffect.emplace();
            weapon->TemporaryEffect->push_back(effect);
        }
        if (effect->RepositoryCharacterItemId) {
            auto hero = Hero(*effect->RepositoryCharacterItemId);
            if (!hero) {
                log("[LocalBackend ERROR] effects.json: effect " + effect->Id.ToString() + " names no hero");
                ok = false;
                continue;
            }
            if (!hero->TemporaryEffect) hero->TemporaryEffect.emplace();
            hero->TemporaryEffect->push_back(effect);
        }
    }
    for (const auto& hero : heroes) {
        if (hero->UltimateWeaponId) {
            // The hero shares the weapon record instead of copying it, so it also sees the effects
            // attached above.
            hero->UltimateWeapon = Weapon(*hero->UltimateWeaponId);
            if (!hero->UltimateWeapon) {
                log("[LocalBackend ERROR] heroes.json: " + hero->ToString() +
                    " has an unknown ultimate weapon");
                ok = false;
            }
        }
        for (const auto& pair :
             hero->AvailableWeapons.value_or(N::RecordList<N::Characters::CharacterWeaponRelation>{})) {
            // Only the existence of the weapon is checked here; the relation keeps its id and
            // nothing is joined.
            if (!Weapon(pair->WeaponId)) {
                log("[LocalBackend ERROR] heroes.json: " + hero->ToString() +
                    " may carry an unknown weapon " + pair->WeaponId.ToString());
                ok = false;
            }
        }
    }
    for (const auto& tier : tiers) {
        const auto join = [&](const std::optional<N::Guid>& id, std::shared_ptr<ChestRecord>& chest) {
            // A tier without an id for one of its chests is valid and keeps that pointer as it
            // was; only an id that matches no chest is an error.
            if (!id) return;
            chest = Chest(*id);
            if (!chest) {
                log("[LocalBackend ERROR] tiers.json: tier " + std::to_string(tier->Number) +
                    " names an unknown chest");
                ok = false;
            }
        };
        join(tier->SimpleChestId, tier->SimpleChest);
        join(tier->MiddleChestId, tier->MiddleChest);
        join(tier->EpicChestId, tier->EpicChest);
    }

    newProfile.profile = start->Profile ? *start->Profile : N::Profile{};
    newProfile.namePrefix = start->NamePrefix.value_or("Player");
    newProfile.heroes = start->Heroes;
    newProfile.weapons = start->Weapons;
    for (const auto& card : start->HeroCards) newProfile.heroCards.emplace_back(card.Item, card.Count);
    for (const auto& card : start->WeaponCards) newProfile.weaponCards.emplace_back(card.Item, card.Count);
    for (const auto& chest : start->Chests) newProfile.chests.emplace_back(chest.Slot, chest.ChestNumber);
    for (const auto id : newProfile.heroes) {
        // The template keeps the plain number; the lookup only proves that a hero with this
        // ClientScriptId exists.
        if (!HeroByScriptId(id)) {
            log("[LocalBackend ERROR] new-profile.json: no hero " + std::to_string(id));
            ok = false;
        }
    }
    for (const auto id : newProfile.weapons) {
        if (!WeaponByScriptId(id)) {
            log("[LocalBackend ERROR] new-profile.json: no weapon " + std::to_string(id));
            ok = false;
        }
    }
    for (const auto& [slot, number] : newProfile.chests) {
        if (!ChestByNumber(number)) {
            log("[LocalBackend ERROR] new-profile.json: no chest number " + std::to_string(number));
            ok = false;
        }
    }

    // All members are read before any is tested, so each bad one is logged. The optionals stay in
    // scope because the replies are written from them as well.
    const auto rules = ReadMember<N::Chests::ChestsSettings>(*settings, "ChestsSettings", log);
    const auto battle = ReadMember<N::Battles::BattleSettings>(*settings, "BattleSettings", log);
    const auto rank = ReadMember<N::Progress::ProgressRankSettings>(*settings, "ProgressRankSettings", log);
    const auto progress = ReadMember<N::Progress::ProgressSettings>(*settings, "ProgressSettings", log);
    const auto rating =
        ReadMember<N::Economics::RatingRewardSettings>(*settings, "RatingRewardSettings", log);
    const auto nick = ReadMember<N::Nicks::NicksSettings>(*settings, "NicksSettings", log);
    const auto censure = ReadMember<N::Censure::CensureSettings>(*settings, "CensureSettings", log);
    const auto permissions =
        ReadMember<N::Settings::PermissionsSettings>(*settings, "PermissionsSettings", log);
    const auto adRules =
        ReadMember<N::Advertising::AdvertisingSettings>(*settings, "AdvertisingSettings", log);
    const auto heroRules =
        ReadMember<N::Characters::CharactersSettings>(*settings, "CharactersSettings", log);
    const auto maintenance =
        ReadMember<N::Announcement::ServerMaintenanceTime>(*settings, "ServerMaintenanceTime", log);
    if (rules) chestRules = *rules;
    if (adRules) this->adRules = *adRules;
    if (battle) {
        victoriesForSpecialChest = battle->VictoryForSpecialRewardCount;
        // Victory and Defeat may be empty; that outcome then adds no chest.
        victoryReward.addChest = battle->Victory && battle->Victory->AddChest;
        defeatReward.addChest = battle->Defeat && battle->Defeat->AddChest;
    }
    if (progress) {
        victoryReward.experience = progress->VictoryExp;
        defeatReward.experience = progress->DefeatExp;
    }
    if (rank) rankUpGemsPerExp = rank->RankUpGemsPerExp;
    if (nick) changeNickPrice = nick->ChangeNickPrice;
    if (rating) ratingGemReward = rating->GemReward;
    if (censure) censureWords = censure->WordsArray();
    if (ads)
        for (const auto& ad : *ads)
            if (ad) adverts.push_back(ad);
    // Must come before the replies, which dereference every one of these optionals. Each failure
    // has already been logged by ReadMember.
    if (!rules || !battle || !rank || !progress || !rating || !nick || !censure || !permissions || !adRules ||
        !heroRules || !maintenance) {
        return false;
    }

    N::Versions::AllVersionsResponseData allVersions(*versions);
    for (const auto& model : *versions) {
        // Without a readable version or a Root there is nothing to compare. A version newer than
        // Root is only a warning: ok stays unchanged and the load goes on.
        const auto version = model->Version();
        if (version && allVersions.Root && *allVersions.Root < *version) {
            log("[LocalBackend] data-versions.json: " + model->Key.value_or("") +
                " is newer than Root; the after-battle check looks at Root first");
        }
    }

    // The level routes serve one flat list, so the rows of all heroes, and below of all weapons,
    // are joined in list order. A record without levels adds nothing.
    N::RecordList<N::Characters::CharacterLevelModel> heroLevels;
    for (const auto& hero : heroes)
        for (const auto& row : hero->Levels.value_or(decltype(heroLevels){})) heroLevels.push_back(row);
    N::RecordList<N::Weapons::WeaponLevelModel> weaponLevels;
    for (const auto& weapon : weapons)
        for (const auto& row : weapon->Levels.value_or(decltype(weaponLevels){})) weaponLevels.push_back(row);

    // Each text is written once and served unchanged, so later changes to the records do not reach
    // it. Anything that alters heroes, weapons, chests, tiers or ranks has to happen above this
    // point.
    replies = {
        {Env::Characters().GetItems, N::WriteJson(heroes)},
        {Env::Characters().GetLevels, N::WriteJson(heroLevels)},
        {Env::Characters().GetSettings, N::WriteJson(*heroRules)},
        {Env::Weapons().GetItems, N::WriteJson(weapons)},
        {Env::Weapons().GetLevels, N::WriteJson(weaponLevels)},
        {std::string(Env::Chests::GetChests), N::WriteJson(chests)},
        {std::string(Env::Chests::GetSettings), N::WriteJson(*rules)},
        {std::string(Env::Mobs::GetMobs), N::WriteJson(*mobs)},
        {std::string(Env::Tickets::GetPrices), N::WriteJson(*prices)},
        {std::string(Env::Progress::GetLevels), N::WriteJson(levels)},
        {std::string(Env::Progress::GetTiers), N::WriteJson(tiers)},
        {std::string(Env::Progress::GetRanks), N::WriteJson(ranks)},
        {std::string(Env::Progress::GetRanksSettings), N::WriteJson(*rank)},
        {std::string(Env::Progress::GetSettings), N::WriteJson(*progress)},
        {std::string(Env::Economics::GetProducts), N::WriteJson(products)},
        {std::string(Env::Economics::StoreRatingRewardSettings), N::WriteJson(*rating)},
        {std::string(Env::Offers::GetOffers), N::WriteJson(*offers)},
        {std::string(Env::Advertising::GetAllAds), N::WriteJson(*ads)},
        {std::string(Env::Advertising::GetSettings), N::WriteJson(*adRules)},
        {std::string(Env::Nicks::GetAllNicks), N::WriteJson(*nicks)},
        {std::string(Env::Nicks::GetSettings), N::WriteJson(*nick)},
        {std::string(Env::Censure::GetSettings), N::WriteJson(*censure)},
        {std::string(Env::Battles::GetSettings), N::WriteJson(*battle)},
        {std::string(Env::Permissions::GetPermissions), N::WriteJson(*permissions)},
        {std::string(Env::Versions::GetAllVersions), N::WriteJson(allVersions)},
        {std::string(Env::Announcement::GetServerMaintenanceTime), N::WriteJson(*maintenance)},
    };
    localizationCsv = std::move(*csv);
    offerList = *offers;
    return ok;
}

// The route must equal a key exactly. The pointer leads into the map itself, so it is valid only
// as long as this GameData lives. The map's std::less<> allows the search by string_view without
// building a string.
const std::string* GameData::CatalogueReply(std::string_view route) const {
    const auto found = replies.find(route);
    return found == replies.end() ? nullptr : &found->second;
}

// Gives the kept record itself, not a copy: a caller that changes it changes what later lookups
// return, though not the reply text already written.
std::shared_ptr<GameData::HeroRecord> GameData::Hero(const N::Guid& id) const {
    return FindIn(heroes, [&](const HeroRecord& hero) { return hero.Id == id; });
}
std::shared_ptr<GameData::HeroRecord> GameData::HeroByScriptId(std::int32_t scriptId) const {
    return FindIn(heroes, [&](const HeroRecord& hero) { return ScriptIdIs(hero.ClientScriptId, scriptId); });
}
std::shared_ptr<GameData::WeaponRecord> GameData::Weapon(const N::Guid& id) const {
    return FindIn(weapons, [&](const WeaponRecord& weapon) { return weapon.Id == id; });
}
std::shared_ptr<GameData::WeaponRecord> GameData::WeaponByScriptId(std::int32_t scriptId) const {
    return FindIn(weapons,
                  [&](const WeaponRecord& weapon) { return ScriptIdIs(weapon.ClientScriptId, scriptId); });
}
std::shared_ptr<GameData::ChestRecord> GameData::Chest(const N::Guid& id) const {
    return FindIn(chests, [&](const ChestRecord& chest) { return chest.Id == id; });
}
// Matches by Number and not by position, so the tiers may stand in any order in the file.
std::shared_ptr<N::Progress::ProgressTierModel> GameData::Tier(std::int32_t number) const {
    return FindIn(tiers, [&](const N::Progress::ProgressTierModel& tier) { return tier.Number == number; });
}
std::shared_ptr<N::Economics::EconomicsProductModel> GameData::Product(const N::Guid& id) const {
    return FindIn(products,
                  [&](const N::Economics::EconomicsProductModel& product) { return product.Id == id; });
}
std::shared_ptr<GameData::ChestRecord> GameData::ChestByNumber(std::int32_t number) const {
    return FindIn(chests, [&](const ChestRecord& chest) { return chest.Number == number; });
}

// Offers without a billing id are skipped, so an empty billingId does not match them.
std::shared_ptr<N::Offers::OfferModel> GameData::OfferByBillingId(std::string_view billingId) const {
    for (const auto& offer : offerList)
        if (offer && offer->BillingId && *offer->BillingId == billingId) return offer;
    return nullptr;
}
std::shared_ptr<N::Offers::OfferModel> GameData::Offer(const N::Guid& id) const {
    return FindIn(offerList, [&](const N::Offers::OfferModel& offer) { return offer.Id == id; });
}

}  // namespace Quornix::LocalBackend
