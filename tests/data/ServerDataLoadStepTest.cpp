/*
 * Runs the start-up step that loads the game data against a fake backend and checks what it
 * requests, what it caches and what it leaves in ServerData. The data comes through two chains,
 * one for the item catalogues and one for the tables, and each asks for the version list itself. A
 * cache entry is a pair of preferences, the text under its key and its version under the key plus
 * "Version", and a raised version in the list brings a new download. Tests that need a second
 * start call Start() and then load again, with the preferences carrying the cache across.
 */
#include "data/CharsStaticLib.h"
#include "data/ItemUtilites.h"
#include "data/ServerData.h"
#include "data/ServerDataLoadStep.h"
#include "data/UserData.h"
#include "tests/fixtures/data/DataFixture.h"

namespace Quornix::Testing {

using Data::ServerData;
using Data::ServerDataLoadStep;
using State = Foundation::GameStartStep::State;

// Every entry here owns two preferences: "ProgressTiers" goes with "ProgressTiersVersion". There
// are twelve, which is the difference between the 23 requests of a first start and the 11 of a
// start served from the cache, so a new cached table moves those totals along with this list.
const std::vector<std::string> CacheKeys = {"VantrelLab.Nivorn.Characters.CharacterItemModel",
                                            "VantrelLab.Nivorn.Weapons.WeaponItemModel",
                                            "VantrelLab.Nivorn.Chests.ChestItemModel",
                                            "VantrelLab.Nivorn.Mobs.MobItemModel",
                                            "VantrelLab.Nivorn.Tickets.TicketPriceModel",
                                            "AllTicketsPrices",
                                            "AllAdvertisingList",
                                            "ProgressRanks",
                                            "ProgressLevels",
                                            "ProgressTiers",
                                            "AllProducts",
                                            "AllProductsForReal"};
// Ticket prices have two cache keys, TicketPriceModel and AllTicketsPrices, so these seven routes
// go with the last seven keys above and not with the first five.
const std::vector<std::string> TableRoutes = {
    "TicketsPlayer/GetPrices",        "AdvertisingPlayer/GetAllAds",   "ProgressLevelsPlayer/GetRanks",
    "ProgressLevelsPlayer/GetLevels", "ProgressLevelsPlayer/GetTiers", "EconomicsPlayer/GetProducts",
    "OfferPlayer/GetAllOffers"};

// Each run gets a step object of its own, while the fake backend's answers and the preferences
// outlive a Start(), which is what lets a test compare a cold start with a warm one.
class ServerDataLoadStepTest : public DataFixture {
protected:
    // ProcessStep() may return with the chains still under way, so frames are stepped until the
    // state leaves IN_PROGRESS. Calling this again adds a new step and does not re-arm the old
    // one.
    State RunStep() {
        step = Add<ServerDataLoadStep>("Load");
        step->ProcessStep();
        StepUntil([&] { return step->state != State::IN_PROGRESS; });
        return step->state;
    }
    // Left pointing at the step of the latest run, so that a test can re-arm that same object with
    // ResetState(). It is null until RunStep() is called.
    ServerDataLoadStep* step = nullptr;
};

TEST_F(ServerDataLoadStepTest, FirstStartDownloadsEverythingAndWritesEveryCachePair) {
    EXPECT_EQ(RunStep(), State::SUCCESS);
    // Twelve downloads, one for each cache key, plus the 11 requests that are made on every start,
    // such as the two version lists.
    EXPECT_EQ(backend->Total(), 23u);
    for (const auto& key : CacheKeys) {
        EXPECT_TRUE(Prefs().HasKey(key)) << key;
        // The stored version is the one named in the backend's version list.
        EXPECT_EQ(Prefs().GetString(key + "Version"), "1.0.0.1") << key;
    }
    EXPECT_TRUE(ServerData::IsReady());
    // ASSERT and not EXPECT, because the next line dereferences the data.
    ASSERT_TRUE(ServerData::Weapons().GetData());
    EXPECT_EQ(ServerData::Weapons().GetData()->size(), 1u);
    ASSERT_TRUE(ServerData::ProgressTiers());
    EXPECT_EQ(ServerData::ProgressTiers()->size(), 1u);
    // Constants, server clock and ad views.
    EXPECT_FLOAT_EQ(ServerData::Consts().RankUpGemsPerExp, 0.5f);
    EXPECT_EQ(ServerData::Consts().RateUsGemReward, 25);
    EXPECT_EQ(ServerData::Consts().Nickname.ChangeNickPrice, 100);
    EXPECT_FLOAT_EQ(ServerData::Consts().Chests.SpeedUpCostPerMinute, 2.5f);
    EXPECT_TRUE(ServerData::Consts().Battle.IsAddChestVictory);
    EXPECT_FALSE(ServerData::Consts().Battle.IsAddChestDefeat);
    EXPECT_EQ(ServerData::Consts().Battle.VictoryForSpecialRewardCount, 3);
    EXPECT_EQ(ServerData::Consts().Censure.WordsArray, (std::vector<std::string>{"bad", "worse"}));
    EXPECT_EQ(ServerData::Consts().Nickname.ZarnNicks, (std::vector<std::string>{"Zorg", "Blip"}));
    // The difference is server time minus app time, so +90 puts the server ahead: at 12:00:00 on
    // the app's clock CorrectedTime() gives 12:01:30.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(ServerData::TimeDifference()).count(), 90);
    // Exact equality needs an app clock that stands still between the two calls.
    EXPECT_EQ(ServerData::CorrectedTime() - app->GetClock().UtcNow(), ServerData::TimeDifference());
    EXPECT_TRUE(Data::UserData::PlayerAdvertisingInfo());
}

// Three starts in one test: the first fills the cache, the second has to live off it, and the
// third sees a single raised version. Clear() empties the record of requests but keeps the
// prepared answers, so each total covers one start.
TEST_F(ServerDataLoadStepTest, SecondStartDownloadsNoneAndRaisingOneVersionDownloadsOnlyThatTable) {
    ASSERT_EQ(RunStep(), State::SUCCESS);
    Start();
    backend->Clear();
    ASSERT_EQ(RunStep(), State::SUCCESS);
    // What is left are the requests without a cache entry: 23 - 12 = 11.
    EXPECT_EQ(backend->Total(), 11u);
    for (const char* route : CatalogueRoutes) EXPECT_EQ(backend->Count(route), 0) << route;
    for (const auto& route : TableRoutes) EXPECT_EQ(backend->Count(route), 0) << route;
    ASSERT_TRUE(ServerData::Characters().GetData());
    EXPECT_EQ(ServerData::Characters().GetData()->size(), 1u);
    EXPECT_TRUE(LogHas("+++++++++++++Load \"ProgressTiers\" From Prefs file. Ver. 1.0.0.1"));

    auto versions = DefaultVersions();
    versions["VantrelLab.Nivorn.Progress.ProgressTierModel"] = V(1, 0, 0, 2);
    backend->On("VersionsPlayer/GetAllVersions", VersionsJson(versions));
    Start();
    backend->Clear();
    ASSERT_EQ(RunStep(), State::SUCCESS);
    // The 11 uncached requests plus one download for the tiers.
    EXPECT_EQ(backend->Total(), 12u);
    EXPECT_EQ(backend->Count("ProgressLevelsPlayer/GetTiers"), 1);
    EXPECT_EQ(Prefs().GetString("ProgressTiersVersion"), "1.0.0.2");
    // Levels and tiers come from the same backend service but are versioned apart, so this entry
    // must not move with the other.
    EXPECT_EQ(Prefs().GetString("ProgressLevelsVersion"), "1.0.0.1");
    EXPECT_TRUE(LogHas("+++++++++++++ProgressTiers Prefs ver: 1.0.0.1Server ver: 1.0.0.2"));
    EXPECT_TRUE(LogHas("+++++++++++++Prefs Save Ver: 1.0.0.2"));
}

// Refusing the second version request leaves the catalogue chain whole and stops the tables chain
// before it can compare a version, so no table may be requested or stored.
TEST_F(ServerDataLoadStepTest, FailedVersionListOfTheTablesChainFailsAndWritesNoTable) {
    backend->RefuseCall("VersionsPlayer/GetAllVersions", 2);  // the first is the catalogue chain's
    EXPECT_EQ(RunStep(), State::FAILED);
    // The ticket price route is exempt from the zero count, since ticket prices also have a key
    // among the catalogues, whose chain did get its list. The tables' own key for them,
    // AllTicketsPrices, is still checked below.
    for (const auto& route : TableRoutes)
        if (route != "TicketsPlayer/GetPrices") {
            EXPECT_EQ(backend->Count(route), 0) << route;
        }
    for (const char* key : {"AllTicketsPrices", "AllAdvertisingList", "ProgressRanks", "ProgressLevels",
                            "ProgressTiers", "AllProducts", "AllProductsForReal"}) {
        EXPECT_FALSE(Prefs().HasKey(key)) << key;
        EXPECT_FALSE(Prefs().HasKey(std::string(key) + "Version")) << key;
    }
    // The runner re-arms the step; the repeat succeeds.
    step->ResetState();
    // The refusal covered one call only, so nothing has to be mended before this repeat.
    step->ProcessStep();
    StepUntil([&] { return step->state != State::IN_PROGRESS; });
    EXPECT_EQ(step->state, State::SUCCESS);
}

TEST_F(ServerDataLoadStepTest, FailedTableDownloadFailsTheStepAndKeepsTheOldCacheEntry) {
    ASSERT_EQ(RunStep(), State::SUCCESS);
    const std::string oldTiers = Prefs().GetString("ProgressTiers");
    auto versions = DefaultVersions();
    versions["VantrelLab.Nivorn.Progress.ProgressTierModel"] = V(1, 0, 0, 2);
    backend->On("VersionsPlayer/GetAllVersions", VersionsJson(versions));
    backend->Refuse("ProgressLevelsPlayer/GetTiers");
    Start();
    EXPECT_EQ(RunStep(), State::FAILED);
    // Text and version have to stay a pair. If the new version were written beside the old text,
    // the next start would take the old rows as current and not ask for the new ones.
    EXPECT_EQ(Prefs().GetString("ProgressTiers"), oldTiers);
    EXPECT_EQ(Prefs().GetString("ProgressTiersVersion"), "1.0.0.1");
}

// Covers two kinds of missing settings, a refused request and a list that comes back empty.
// Neither decides the state of the step, unlike a refused table.
TEST_F(ServerDataLoadStepTest, FailedSettingsRequestsLeaveConstantsAndTheStepStillSucceeds) {
    backend->Refuse("BattlesPlayer/GetSettings");
    backend->On("NicksPlayer/GetAllNicks", "[]");
    EXPECT_EQ(RunStep(), State::SUCCESS);
    // The usual reply makes this flag true and the victory count 3, so false and 0 show that no
    // battle settings were applied.
    EXPECT_FALSE(ServerData::Consts().Battle.IsAddChestVictory);
    EXPECT_FALSE(ServerData::Consts().Battle.IsAddChestDefeat);
    EXPECT_EQ(ServerData::Consts().Battle.VictoryForSpecialRewardCount, 0);
    EXPECT_TRUE(ServerData::Consts().Nickname.ZarnNicks.empty());
    // An empty pool falls back, with a log line.
    EXPECT_EQ(ServerData::Consts().Nickname.GetRandom(), "Zarn");
    EXPECT_TRUE(LogHas("nickname pool is empty"));
}

// Damages a different half of two cache entries: the ranks keep a good version with unreadable
// text, the weapons keep good text with an unreadable version. Either one has to count as a miss
// and lead to a request.
TEST_F(ServerDataLoadStepTest, UnreadableCacheIsAMissAndStaysUntilADownloadSucceeds) {
    ASSERT_EQ(RunStep(), State::SUCCESS);
    Prefs().SetString("ProgressRanks", "{not json");
    Prefs().SetString("VantrelLab.Nivorn.Weapons.WeaponItemModelVersion", "one.two");
    Prefs().Save();
    // With both downloads refused nothing can replace the damaged entries, which shows whether a
    // miss by itself would delete them.
    backend->Refuse("ProgressLevelsPlayer/GetRanks");
    backend->Refuse("WeaponPlayer/GetItems");
    Start();
    backend->Clear();
    EXPECT_EQ(RunStep(), State::FAILED);
    // One request proves that the damaged entry was not used; a cache hit would leave the count at
    // 0.
    EXPECT_EQ(backend->Count("ProgressLevelsPlayer/GetRanks"), 1);
    EXPECT_EQ(backend->Count("WeaponPlayer/GetItems"), 1);
    EXPECT_EQ(Prefs().GetString("ProgressRanks"), "{not json");
    EXPECT_EQ(Prefs().GetString("VantrelLab.Nivorn.Weapons.WeaponItemModelVersion"), "one.two");
    EXPECT_TRUE(LogHas("cannot be read"));
    EXPECT_TRUE(LogHas("is not a version"));

    // Lifts the refusals. The damaged entries are still stored, so this start misses again and now
    // overwrites them.
    backend->MendAll();
    Start();
    EXPECT_EQ(RunStep(), State::SUCCESS);
    EXPECT_EQ(Prefs().GetString("ProgressRanks"), "[]");
    EXPECT_EQ(Prefs().GetString("VantrelLab.Nivorn.Weapons.WeaponItemModelVersion"), "1.0.0.1");
}

// A catalogue or table that the backend answers with null (or an empty body) is a table without rows:
// the step succeeds, both cache keys are written, the next start reads the cache, and every query over
// the empty data answers "not found" instead of failing.
TEST_F(ServerDataLoadStepTest, ANullReplyIsAnEmptyTableThatIsCachedAndQueried) {
    // Both replies have to end the same way. The preferences are wiped at the top of each pass, so
    // the second one is a cold start too.
    for (const char* reply : {"null", ""}) {
        SCOPED_TRACE(std::string("reply \"") + reply + "\"");
        Prefs().DeleteAll();
        Prefs().Save();
        for (const char* route : CatalogueRoutes) backend->On(route, reply);
        for (const auto& route : TableRoutes) backend->On(route, reply);
        Start();
        backend->Clear();
        ASSERT_EQ(RunStep(), State::SUCCESS);
        EXPECT_EQ(backend->Total(), 23u);
        for (const auto& key : CacheKeys) {
            // The stored text is "null" even when the body was empty, so the cache holds one form
            // for both replies.
            EXPECT_EQ(Prefs().GetString(key), "null") << key;
            EXPECT_EQ(Prefs().GetString(key + "Version"), "1.0.0.1") << key;
        }
        EXPECT_TRUE(LogHas("came as null"));

        // The cached empty tables are current: nothing is downloaded again.
        Start();
        backend->Clear();
        ASSERT_EQ(RunStep(), State::SUCCESS);
        // 11 again means that a stored "null" is a hit. If it were read as a missing entry, all
        // twelve items would be downloaded at every start.
        EXPECT_EQ(backend->Total(), 11u);
        ASSERT_TRUE(ServerData::IsReady());

        using Data::ItemType;
        // A miss looks different by return type: pointer queries give nullptr and optional ones
        // give nullopt, while the rarity, random character and gold icon queries have no such
        // value and give Simple, 0 and 0.
        EXPECT_EQ(ServerData::GetItemModel(ItemType::Char, 0), nullptr);
        EXPECT_EQ(ServerData::GetItemModel(ItemType::Weapon, 1005), nullptr);
        EXPECT_EQ(ServerData::GetItemGuid(ItemType::Weapon, 1005), std::nullopt);
        EXPECT_EQ(ServerData::GetItemMaxLevelByID(ItemType::Char, 0), std::nullopt);
        EXPECT_EQ(ServerData::GetRarityByID(ItemType::Char, 0), Nv::RarityLevel::Simple);
        // The result is dereferenced without a check: a list query without matches gives an empty
        // list and not a null pointer.
        EXPECT_TRUE(ServerData::GetItemsByCategory(ItemType::Weapon, Nv::ClassCategory::Firearm)->empty());
        EXPECT_EQ(ServerData::Characters().GetRandomCharacterID(), 0);
        EXPECT_TRUE(ServerData::Characters().GetPowerChars(100).empty());
        EXPECT_EQ(ServerData::TicketPrices().GetTicketsToUpgrade(1, Nv::RarityLevel::Simple), std::nullopt);
        EXPECT_EQ(ServerData::TicketPrices().GetMaxLevelInRarity(Nv::RarityLevel::Simple), std::nullopt);
        EXPECT_EQ(ServerData::Chests().GetChest(Nv::Guid::New()), nullptr);
        EXPECT_EQ(ServerData::Mobs().GetMob(Nv::Guid::New()), nullptr);
        EXPECT_EQ(ServerData::GetProgressRankModel(1), nullptr);
        EXPECT_EQ(ServerData::TryGetOffer("gems_small"), nullptr);
        EXPECT_EQ(Data::CharsStaticLib::FindCharacterItemByID(0), nullptr);
        EXPECT_EQ(Data::CharsStaticLib::GetMaxHP(0, 0), std::nullopt);
        EXPECT_EQ(Data::ItemUtilites::GetGoldIcon(1000), 0);
    }
}

TEST_F(ServerDataLoadStepTest, OneCatalogueChainAtATime) {
    // Replies that never come hold the first chain at its version list.
    class Silent : public Nv::Client::Transport::INivornClient {
    public:
        // The callback is dropped without being called, so a request neither succeeds nor fails
        // and the chain stays at its first wait.
        void Send(std::string_view, const std::string&,
                  std::function<void(Nv::Client::Transport::NivornResult)>) override {}
    };
    Nv::Client::ServerSettings::SetCustomClient(std::make_shared<Silent>());
    // True means that a chain was started. The second call finds it unfinished and returns false,
    // so two chains do not write the same catalogues at once.
    EXPECT_TRUE(ServerData::LoadAllData());
    EXPECT_TRUE(ServerData::IsCatalogueChainRunning());
    EXPECT_FALSE(ServerData::LoadAllData());
    EXPECT_TRUE(LogHas("still running"));
}

// Calls LoadAllData() directly, without the step. A refused version list does not stop the
// catalogues: they are downloaded anyway and stored with version 0.0.
TEST_F(ServerDataLoadStepTest, WithoutAVersionListTheCataloguesAreStoredAsZero) {
    backend->Refuse("VersionsPlayer/GetAllVersions");
    ServerData::LoadAllData();
    StepUntil([] { return ServerData::IsReady(); });
    EXPECT_TRUE(LogHas("load data exception"));
    EXPECT_EQ(Prefs().GetString("VantrelLab.Nivorn.Weapons.WeaponItemModelVersion"), "0.0");
    // A cached copy with 0.0 is used while the list has no entry.
    Start();
    // The version list is still refused here, as neither Start() nor Clear() lifts a refusal.
    backend->Clear();
    ServerData::LoadAllData();
    StepUntil([] { return ServerData::IsReady(); });
    EXPECT_EQ(backend->Count("WeaponPlayer/GetItems"), 0);
    ASSERT_TRUE(ServerData::Weapons().GetData());
}

}  // namespace Quornix::Testing
