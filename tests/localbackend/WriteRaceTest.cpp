// Writing routes raced against paid ones on one profile: each route reads and writes in one transaction,
// so no reply's change is lost or undone by another route writing an older copy back.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <thread>

#include "backend/records/Records.h"
#include "app/localbackend/ProfileStore.h"
#include "platform/services/PurchaseSigning.h"
#include "tests/fixtures/localbackend/LocalBackendFixture.h"

namespace Quornix::Testing {
namespace {

using N::Client::CookieAction;

constexpr int kRounds = 12;
constexpr std::int32_t kTestCurrency = 10000;  // what the debug route credits, gold and gems each
constexpr std::int32_t kNickPrice = 50;        // the fixture data's price of a second nickname
constexpr const char* kSigningKey = "write-race-signing-key";

// Gold and gems a call credits; negative where it charges.
struct Effect {
    std::int32_t gold = 0;
    std::int32_t gems = 0;
};

class WriteRaceTest : public LocalBackendFixture {
protected:
    void SetUp() override {
        debugBackend = true;
        purchaseSigningKey = kSigningKey;
        StartBackend();
        profileId = SignInWithNewProfile("racer");
        const auto cookie = N::Client::ServerSettings::Cookie();
        ASSERT_TRUE(cookie);
        session = cookie->substr(0, cookie->find(';'));
    }
    N::Profile Profile() {
        return Call<N::Profile>("ProfilesPlayer/GetCurrentProfile").value_or(N::Profile{});
    }
    int Status(const std::string& route, const std::string& body) {
        const auto reply = Post(route, body, session);
        return reply ? reply->status : 0;
    }
    N::Guid profileId;
    std::string session;
};

TEST_F(WriteRaceTest, EveryWritingRouteKeepsThePaidChangesMadeMeanwhile) {
    const auto slots = Call<N::RecordList<N::Slots::SlotProfileRelation>>("SlotsPlayer/GetSlotCharacters");
    ASSERT_TRUE(slots);
    const auto filled =
        std::find_if(slots->begin(), slots->end(), [](const auto& row) { return row && row->CharacterId; });
    ASSERT_NE(filled, slots->end());
    const auto& slot = **filled;
    // The rank table the backend serves, in rank order: experience a route grants may reach ranks that
    // reward gold or gems.
    std::ifstream ranksFile(LocalBackend::LocalBackendOptions::DefaultGameDataDir() / "ranks.json");
    const N::Json ranks = N::Json::parse(ranksFile, nullptr, false);
    ASSERT_TRUE(ranks.is_array());
    const auto rankRewards = [&](std::int32_t from, std::int32_t to) {
        Effect rewards;
        for (std::int32_t rank = from + 1; rank <= to; ++rank) {
            const N::Json& row = ranks.at(static_cast<std::size_t>(rank));
            const N::Json event = row.value("Event", N::Json());
            if (event == "AddGold") rewards.gold += row.value("SoftReward", 0);
            if (event == "AddGems") rewards.gems += row.value("HardReward", 0);
        }
        return rewards;
    };
    const auto catalogueRow = [](const char* file, std::string_view name) {
        std::ifstream in(LocalBackend::LocalBackendOptions::DefaultGameDataDir() / file);
        for (const auto& row : N::Json::parse(in, nullptr, false))
            if (row.value("Name", "") == name) return row;
        ADD_FAILURE() << "no " << name << " in " << file;
        return N::Json::object();
    };
    const N::Json gold500 = catalogueRow("products.json", "gold_500");
    const N::Json chestProduct = catalogueRow("products.json", "chest_simple");
    const N::Json chestAdvert = catalogueRow("advertising.json", "CHESTS");
    // A chest bought open gives its content for its price; the price of a fresh chest, the clock standing,
    // is measured alone first (its content and ranks reached taken out).
    const auto addChest = [&] {
        const auto added = Post("ChestsPlayer/AddChest", "{}", session);
        if (!added || added->status != 200) return std::string();
        return std::to_string(N::Json::parse(added->body, nullptr, false).value("Slot", -100));
    };
    const auto content = [](const N::Json& reply) {
        return Effect{reply.value("SoftCurrencyCount", 0), reply.value("HardCurrencyCount", 0)};
    };
    std::int32_t chestPrice = 0;
    {
        const N::Profile before = Profile();
        const auto bought = Post("ChestsPlayer/BuyChest", addChest(), session);
        ASSERT_TRUE(bought && bought->status == 200) << (bought ? bought->body : "no reply");
        const N::Profile after = Profile();
        const Effect gained = content(N::Json::parse(bought->body, nullptr, false));
        chestPrice = before.HardCurrencyCount + gained.gems + rankRewards(before.Rank, after.Rank).gems -
                     after.HardCurrencyCount;
        ASSERT_GT(chestPrice, 0);
    }
    // Purchases of the store before this one, for the reclaim route to give back.
    {
        const auto store = LocalBackend::ProfileStore::Open(
            dataDir / LocalBackend::LocalBackend::StoreFileName, [](std::string_view) {});
        ASSERT_TRUE(store);
        const auto account = store->OwnerOf(profileId);
        ASSERT_TRUE(account);
        const N::Guid gemPack =
            N::Guid::Parse(catalogueRow("offers.json", "Gems 500").value("Id", "")).value();
        ASSERT_TRUE(store->AddOldPurchase(*account, gemPack));
        ASSERT_TRUE(store->AddOldPurchase(*account, gemPack));
    }
    // A chest in the first general slot, being opened; its slot, or empty when a step was refused.
    const auto openingChest = [&] {
        if (Status("ChestsPlayer/ClearChests", "{}") != 200) return std::string();
        const std::string slot = addChest();
        if (slot.empty() || Status("ChestsPlayer/SwitchOpeningChest", slot) != 200) return std::string();
        return slot;
    };
    // Each upgrade is paid with the cards the debug route hands out and the gold of the price table's row
    // for the level the reply shows.
    std::ifstream ticketPricesFile(LocalBackend::LocalBackendOptions::DefaultGameDataDir() /
                                   "ticket-prices.json");
    const N::Json ticketPrices = N::Json::parse(ticketPricesFile, nullptr, false);
    const auto upgradePrice = [&](const N::Json& reply) {
        // The reply names the rarity by number, the table by name.
        const auto rarity = N::ReadJsonValue<N::RarityLevel>(
                                reply.value("Item", N::Json::object()).value("Rarity", N::Json()))
                                .value;
        const N::Json level = reply.value("Level", N::Json::object()).value("LevelNumber", N::Json());
        for (const auto& row : ticketPrices)
            if (rarity && N::ReadJsonValue<N::RarityLevel>(row.value("Rarity", N::Json())).value == rarity &&
                row.value("Level", N::Json()) == level)
                return Effect{-row.value("CurrencyValue", 0), 0};
        ADD_FAILURE() << "no price for the upgrade to level " << level.dump();
        return Effect{};
    };
    const auto upgradeOf = [&](std::string id) {
        return [this, id] { return Status("TicketsPlayer/AddTestCards", "{}") == 200 ? id : std::string(); };
    };
    // The reply to a rank bought is the profile: the experience it gained since the call before, at the
    // settings' gems per experience, is what it cost.
    std::ifstream settingsFile(LocalBackend::LocalBackendOptions::DefaultGameDataDir() / "settings.json");
    const auto gemsPerExp = N::Json::parse(settingsFile, nullptr, false)
                                .value("ProgressRankSettings", N::Json::object())
                                .value("RankUpGemsPerExp", 0.0F);
    ASSERT_GT(gemsPerExp, 0.0F);
    std::int32_t expBefore = 0;  // the experience before the route's next call; the racer alone adds to it
    const auto rankPrice = [&](const N::Json& reply) {
        const std::int32_t exp = reply.value("Exp", 0);
        const float gained = static_cast<float>(exp - expBefore);
        expBefore = exp;
        return Effect{0,
                      -static_cast<std::int32_t>(std::nearbyint(static_cast<double>(gemsPerExp * gained)))};
    };
    // Each real-money purchase with an order of its own, signed as the store signs it.
    int order = 0;
    const auto offerOf = [&](std::string product) {
        return [&order, product] {
            const auto token = Services::PurchaseSigning::MakeToken(
                kSigningKey, "0a0b0c0d", {"GPA.race-" + std::to_string(++order), product});
            return token ? N::WriteJson(N::Billing::BuyProductRequest{*token, product}) : std::string();
        };
    };
    const auto offerReward = [](const N::Json& reply) {
        const N::Json reward = N::Json::parse(reply.value("RewardJson", ""), nullptr, false);
        return Effect{reward.value("GoldAmount", 0), reward.value("GemAmount", 0)};
    };
    ASSERT_TRUE(slot.WeaponId);
    const auto fixed = [](std::string body) { return [body] { return body; }; };
    const auto nothing = [](const N::Json&) { return Effect{}; };
    struct Case {
        const char* route;
        std::function<std::string()> body;  // made for each call; empty sends nothing
        // What one accepted call credits (negative: charges), read from its reply where it says.
        std::function<Effect(const N::Json& reply)> effect;
    };
    const Case cases[] = {
        {"ProfilesPlayer/SaveLastLoginDate", fixed("{}"), nothing},
        {"TutorialPlayer/SetProfileTutorialProgress",
         fixed(N::WriteJson(N::Tutorial::TutorialState(N::Tutorial::TutorialVariants::BattleAndChest, true))),
         nothing},
        {"SlotsPlayer/SetCharacterInSlot",
         fixed(N::WriteJson(N::Slots::SetCharacterInSlotRequest(*slot.CharacterId, slot.Category))), nothing},
        {"EconomicsPlayer/StoreRatingReward", fixed("{}"),
         [](const N::Json& reply) { return Effect{0, reply.value("GemAmount", 0)}; }},
        {"ChestsPlayer/SwitchOpeningChest", fixed("0"), nothing},
        // The battle the rating is for, reported first.
        {"EloPlayer/RatingCalculate",
         [&] { return Status("BattlesPlayer/Victory", "{}") == 200 ? std::string("1000") : std::string(); },
         nothing},
        {"ProfilesPlayer/AddTestCurrency", fixed("{}"),
         [](const N::Json&) { return Effect{kTestCurrency, kTestCurrency}; }},
        {"ProgressLevelsPlayer/UpgradeToNextMilestoneRank", fixed("{}"), rankPrice},
        {"BattlesPlayer/Victory", fixed("{}"), nothing},
        {"BattlesPlayer/Defeat", fixed("{}"), nothing},
        {"BattlesPlayer/IncreaseSpecialChestCounter", fixed("{}"), nothing},
        {"ProgressLevelsPlayer/AddTestScores", fixed("20"), nothing},
        {"AdvertisingPlayer/ViewAds", fixed(N::Json(chestAdvert.value("Id", "")).dump()), nothing},
        {"ChestsPlayer/AddChest", fixed("{}"), nothing},
        {"ChestsPlayer/ClearChests", fixed("{}"), nothing},
        {"OfferPlayer/CheckLoginRewards", fixed("{}"), nothing},  // no daily gold bought: nothing to collect
        {"EconomicsPlayer/BuyProduct", fixed(N::Json(gold500.value("Id", "")).dump()),
         [&](const N::Json&) { return Effect{gold500.value("Value", 0), -gold500.value("Price", 0)}; }},
        {"EconomicsPlayer/BuyProduct", fixed(N::Json(chestProduct.value("Id", "")).dump()),
         [&](const N::Json& reply) {  // a chest opened at once: its content is in the purchase
             Effect gained = content(N::Json::parse(reply.value("RewardJson", ""), nullptr, false));
             gained.gems -= chestProduct.value("Price", 0);
             return gained;
         }},
        {"ChestsPlayer/BuyChest", addChest,
         [&](const N::Json& reply) {
             Effect gained = content(reply);
             gained.gems -= chestPrice;
             return gained;
         }},
        {"SlotsPlayer/SetWeaponInSlot",
         fixed(N::WriteJson(N::Slots::SetWeaponInSlotRequest(*slot.WeaponId, slot.Category))), nothing},
        {"TicketsPlayer/UpgradeCharacter", upgradeOf(N::WriteJson(*slot.CharacterId)), upgradePrice},
        {"TicketsPlayer/UpgradeWeapon", upgradeOf(N::WriteJson(*slot.WeaponId)), upgradePrice},
        // An advert of the chest placement watched for each call, past the pause between adverts.
        {"ChestsPlayer/ReduceWaitingTime",
         [&] {
             AdvanceServerClock(std::chrono::hours(5));
             const std::string advert = N::Json(chestAdvert.value("Id", "")).dump();
             return Status("AdvertisingPlayer/ViewAds", advert) == 200 ? openingChest() : std::string();
         },
         nothing},
        // A chest whose opening time has passed.
        {"ChestsPlayer/OpenChest",
         [&] {
             const std::string slot = openingChest();
             AdvanceServerClock(std::chrono::hours(4));
             return slot;
         },
         content},
        {"OfferPlayer/BuyOffer", offerOf("gems1"), offerReward},
        {"OfferPlayer/BuyOffer", offerOf("goldoffer1"), offerReward},
        {"ReclaimPlayer/ReclaimPurchases", fixed("{}"),
         [](const N::Json& reply) { return Effect{0, reply.value("GemAmount", 0)}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        const N::Profile before = Profile();
        expBefore = before.Exp;
        Effect expected;
        int accepted = 0;
        std::thread racer([&] {
            for (int i = 0; i < kRounds; ++i) {
                const std::string body = c.body();
                if (body.empty()) continue;
                const auto reply = Post(c.route, body, session);
                if (!reply || reply->status != 200) continue;
                ++accepted;
                const Effect effect = c.effect(N::Json::parse(reply->body, nullptr, false));
                expected.gold += effect.gold;
                expected.gems += effect.gems;
            }
        });
        // The paid side: credits and a charged nickname in turn.
        std::int32_t paidGold = 0;
        std::int32_t paidGems = 0;
        bool changedName = before.IsChangedName;
        for (int i = 0; i < kRounds; ++i) {
            if (Status("ProfilesPlayer/AddTestCurrency", "{}") == 200) {
                paidGold += kTestCurrency;
                paidGems += kTestCurrency;
            }
            const std::string nick = "\"Racer" + std::to_string(i) + "\"";
            if (Status("NicksPlayer/ChangeNick", nick) == 200) {
                if (changedName) paidGems -= kNickPrice;
                changedName = true;
            }
        }
        racer.join();
        const N::Profile after = Profile();
        const Effect ranked = rankRewards(before.Rank, after.Rank);
        EXPECT_EQ(after.HardCurrencyCount, before.HardCurrencyCount + paidGems + expected.gems + ranked.gems);
        EXPECT_EQ(after.SoftCurrencyCount, before.SoftCurrencyCount + paidGold + expected.gold + ranked.gold);
        EXPECT_EQ(after.Name, "Racer" + std::to_string(kRounds - 1));
        EXPECT_GT(accepted, 0) << "the route never wrote";
    }
}

}  // namespace
}  // namespace Quornix::Testing
