#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "backend/client/ServerAPI.h"
#include "backend/records/ServerExceptions.h"
#include "platform/services/PurchaseSigning.h"
#include "store/bank/BankWindow.h"
#include "store/offers/OffersManager.h"
#include "tests/fixtures/client/StoreFixture.h"

namespace Quornix::Testing {
namespace {

using Services::InAppPurchasing;
using Services::PurchaseSigning::MakeToken;
using Services::PurchaseSigning::VerifyToken;

class RealMoneyPurchase : public StoreFixture {
protected:
    static InAppPurchasing& StoreService() { return InAppPurchasing::Current(); }
    static Store::Purchaser& Manager() { return *Store::Purchaser::Instance(); }

    // A new run of the client whose store still holds the purchases it never confirmed.
    void Relaunch(const std::vector<Services::StorePurchase>& carried) {
        NewClient();
        for (const auto& purchase : carried) StoreService().AddPendingPurchase(purchase);
        seenShowings = 0;
        shown.clear();
        ASSERT_TRUE(StepUntil([] {
            return Engine::Application::Require().Scenes().ActiveScene().BuildIndex() ==
                       Game::SceneSetup::kMainMenuScene &&
                   Data::UserData::IsReady();
        }));
    }
    std::vector<N::Offers::OfferPurchaseModel> ServerPurchases() {
        std::vector<N::Offers::OfferPurchaseModel> out;
        for (const auto& record : serverStore->Purchases(ProfileId()))
            if (auto read = N::ReadJson<N::Offers::OfferPurchaseModel>(record); read.value)
                out.push_back(*read.value);
        return out;
    }
    // One "OfferPlayer/BuyOffer" through the client; the failure's kind, or "" when it was credited.
    std::string BuyOffer(const std::string& token, const std::string& productId) {
        auto handle = N::Client::ServerAPI::Offers().BuyOfferAsync(token, productId);
        EXPECT_TRUE(StepUntil([&] { return !handle->IsLoading(); }));
        return handle->Exception() ? handle->Exception()->kind : std::string();
    }
    static std::string Sign(const std::string& key, const std::string& order, const std::string& product) {
        return *MakeToken(key, "00ff00ff", {order, product});
    }
};

TEST_F(RealMoneyPurchase, Gems3IsCreditedWithTheReceiptTokenBeforeItIsConfirmedAndShown) {
    Launch();
    const int gemsBefore = ServerProfile().HardCurrencyCount;
    std::vector<std::string> effects;
    auto onBuy = Manager().OnRealProductBuy.Connect([&] {
        // By the purchase event the backend has credited, the store is confirmed and analytics sent.
        effects.push_back("purchase event");
        EXPECT_EQ(ServerProfile().HardCurrencyCount, gemsBefore + 1200);
        EXPECT_EQ(StoreService().Confirmations().size(), 1u);
        EXPECT_EQ(Events("First Real Buy").size(), 1u);
        EXPECT_TRUE(shown.empty());
    });
    auto onData = Data::UserData::OnUpdateData().Connect([&] { effects.push_back("data updated"); });
    Manager().BuyProductID("gems3");
    ASSERT_TRUE(PlayUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(shown.front(), Store::RewardType::Gems);
    EXPECT_EQ(effects, (std::vector<std::string>{"data updated", "purchase event"}));

    ASSERT_EQ(StoreService().Confirmations().size(), 1u);
    const auto& confirmed = StoreService().Confirmations()[0];
    EXPECT_EQ(confirmed.kind, Services::ConfirmationKind::ConfirmedPending);
    const auto purchases = ServerPurchases();
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].ProductName, "gems3");
    EXPECT_EQ(purchases[0].OrderId, confirmed.transactionId);
    // The token the backend got is the store's signed one for this order and product.
    const auto claims = VerifyToken(kStoreSigningKey, purchases[0].Token.value_or(""));
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->orderId, confirmed.transactionId);
    EXPECT_EQ(claims->productId, "gems3");
    // The player's bought offers, as the offers manager asks for them.
    auto bought = N::Client::ServerAPI::Offers().GetPurchasedOffers();
    ASSERT_TRUE(StepUntil([&] { return !bought->IsLoading(); }));
    ASSERT_TRUE(bought->Data());
    ASSERT_EQ(bought->Data()->size(), 1u);
    EXPECT_EQ((*bought->Data())[0]->ProductName, "gems3");
    const auto analytics = Events("First Real Buy");
    ASSERT_EQ(analytics.size(), 1u);
    ASSERT_TRUE(analytics[0].parameters);
    EXPECT_EQ(analytics[0].parameters->at("Product :"), "gems3");
}

TEST_F(RealMoneyPurchase, AGemPackLeavesTheOffersAndACreditedOfferDropsThemOnce) {
    Launch();
    auto* offers = Store::ZarrnOffers::OffersManager::Instance();
    ASSERT_NE(offers, nullptr);
    auto offer = std::make_shared<Store::ZarrnOffers::BaseOffer>();
    offer->productID = "chestoffer1";
    offers->AvailableOffers().push_back(offer);
    int dropped = 0;
    auto onDropped = offers->OffersBuyed.Connect([&] { ++dropped; });

    Manager().BuyProductID("gems1");
    ASSERT_TRUE(PlayUntil([&] { return ServerPurchases().size() == 1u && !shown.empty(); }));
    ASSERT_TRUE(PlayUntil([&] { return StoreService().Confirmations().size() == 1u; }));
    EXPECT_TRUE(offers->IsAnyOffersAvailable());
    EXPECT_EQ(dropped, 0);

    Manager().BuyProductID("chestoffer1");
    ASSERT_TRUE(PlayUntil([&] { return dropped > 0; }));
    EXPECT_FALSE(offers->IsAnyOffersAvailable());
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(ServerPurchases().size(), 2u);
}

TEST_F(RealMoneyPurchase, APurchaseMadeWhileTheBackendIsDownIsCreditedOnceWhenTheStoreReportsItAgain) {
    Launch();
    const int gemsBefore = ServerProfile().HardCurrencyCount;
    backend.reset();
    Manager().BuyProductID("gems3");
    ASSERT_TRUE(StepUntil([] { return StoreService().PurchaseAttempts().size() == 1; }));
    Seconds(2);
    EXPECT_TRUE(StoreService().Confirmations().empty());
    const auto carried = StoreService().PendingPurchases();
    ASSERT_EQ(carried.size(), 1u);

    StartBackend();
    Relaunch(carried);
    ASSERT_TRUE(PlayUntil([] { return StoreService().Confirmations().size() == 1; }));
    EXPECT_EQ(ServerProfile().HardCurrencyCount, gemsBefore + 1200);
    EXPECT_EQ(ServerPurchases().size(), 1u);

    // The store reports the same purchase once more (its confirmation was lost): confirmed, no reward.
    Relaunch(carried);
    ASSERT_TRUE(PlayUntil([] { return StoreService().Confirmations().size() == 1; }));
    Seconds(2);
    EXPECT_EQ(ServerProfile().HardCurrencyCount, gemsBefore + 1200);
    EXPECT_EQ(ServerPurchases().size(), 1u);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(StoreService().PendingPurchases().empty());
}

TEST_F(RealMoneyPurchase, AChargedPurchaseTheClientNeverSentSurvivesItsEndAndIsCreditedOnceAtTheNextStart) {
    Launch();
    const int gemsBefore = ServerProfile().HardCurrencyCount;
    ASSERT_TRUE(Tap("BankButton"));
    // The gem packs come with the store's prices; the tab shows once they are there.
    ASSERT_TRUE(TapWhenThere("GemsButton", [] { return Within<Store::BankWindow>(); }));
    ASSERT_TRUE(Tap("BuyButton", ShownWindow<Store::BankWindow>()->gemsGrid->gameObject()));
    // The store has charged it; the client ends before its credit goes out.
    ASSERT_TRUE(StepUntil([] { return StoreService().PendingPurchases().size() == 1; }));
    const std::string product = StoreService().PendingPurchases()[0].productId;
    EXPECT_TRUE(ServerPurchases().empty());
    client.reset();

    // The next run's store has it from the data folder and reports it at its start-up.
    Launch();
    ASSERT_TRUE(FinishRewards());
    ASSERT_TRUE(StepUntil([] { return StoreService().PendingPurchases().empty(); }));
    ASSERT_EQ(StoreService().Confirmations().size(), 1u);
    EXPECT_EQ(StoreService().Confirmations()[0].productId, product);
    ASSERT_EQ(ServerPurchases().size(), 1u);
    EXPECT_GT(ServerProfile().HardCurrencyCount, gemsBefore);
    EXPECT_EQ(shown, (std::vector<Store::RewardType>{Store::RewardType::Gems})) << "shown in the menu";
    EXPECT_EQ(Data::UserData::CurrentGems(), ServerProfile().HardCurrencyCount);

    // Nothing is left for a third start.
    Launch();
    Seconds(3);
    EXPECT_TRUE(StoreService().PendingPurchases().empty());
    EXPECT_EQ(ServerPurchases().size(), 1u);
    EXPECT_EQ(Data::UserData::CurrentGems(), ServerProfile().HardCurrencyCount);
}

// The client's process dies by SIGKILL while a charged purchase is unconfirmed: before its credit went out,
// or after the backend credited it but before the store was told. The next start credits it once, confirms
// it once and the main menu shows the right gems.
enum class KillAt { ChargedNotSent, CreditedNotConfirmed };
class RealMoneyPurchaseKilled : public RealMoneyPurchase, public ::testing::WithParamInterface<KillAt> {};

TEST_P(RealMoneyPurchaseKilled, AChargedPurchaseLeftUnconfirmedIsCreditedOnceAtTheNextStart) {
    const bool sent = GetParam() == KillAt::CreditedNotConfirmed;
    // Gems before the purchase and the product bought, told by the child before it dies.
    struct Told {
        int gemsBefore = 0;
        char product[32] = {};
    } told;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The child runs the client with its backend inside, as the executable does, on the same folders, and
    // dies with both at the moment. No thread runs here when it forks: the backend stops first.
    backend.reset();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        const auto fail = [](int code) { ::_exit(code); };
        StartBackend();
        if (!backend) fail(9);
        NewClient();
        if (!StepUntil([] {
                return Engine::Application::Require().Scenes().ActiveScene().BuildIndex() ==
                           Game::SceneSetup::kMainMenuScene &&
                       Data::UserData::IsReady();
            }))
            fail(10);
        Told mine;
        mine.gemsBefore = Data::UserData::CurrentGems();
        if (!StepUntil([] { return Tap("BankButton"); })) fail(11);
        // The first gem pack, on the gems tab once it is there (an offer that pops up is closed).
        if (!StepUntil([] {
                Store::BankWindow* bank = ShownWindow<Store::BankWindow>();
                if (!bank) return false;
                if (Tap("BuyButton", bank->gemsGrid->gameObject())) return true;
                if (!Tap("GemsButton", bank->gameObject()))
                    if (Engine::GameObject* offer = Within<Store::OfferWindow>()) Tap("CloseButton", offer);
                return false;
            }))
            fail(12);
        if (!StepUntil([] { return StoreService().PendingPurchases().size() == 1; })) fail(14);
        const std::string product = StoreService().PendingPurchases()[0].productId;
        product.copy(mine.product, sizeof mine.product - 1);
        if (sent) {
            const std::string route(N::Client::ServerEnvironment::Offers::BuyOfferAsync);
            if (!StepUntil([&] { return client->transport->Answered(route) == 1; })) fail(15);
            if (!StoreService().Confirmations().empty() || StoreService().PendingPurchases().size() != 1)
                fail(16);
        } else if (client->transport->Answered(
                       std::string(N::Client::ServerEnvironment::Offers::BuyOfferAsync)) != 0) {
            fail(17);
        }
        if (::write(pipeEnds[1], &mine, sizeof mine) != static_cast<ssize_t>(sizeof mine)) fail(18);
        ::raise(SIGKILL);
        fail(19);
    }
    ::close(pipeEnds[1]);
    // A child that never gets there is killed after a bound, so the test fails instead of hanging.
    pollfd ready{pipeEnds[0], POLLIN, 0};
    if (::poll(&ready, 1, 60000) != 1) ::kill(child, SIGKILL);
    const ssize_t got = ::read(pipeEnds[0], &told, sizeof told);
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended otherwise: exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof told));
    const std::string product = told.product;
    StartBackend();

    Launch();
    ASSERT_TRUE(FinishRewards());
    ASSERT_TRUE(StepUntil([] { return StoreService().PendingPurchases().empty(); }));
    ASSERT_EQ(StoreService().Confirmations().size(), 1u) << "confirmed once";
    EXPECT_EQ(StoreService().Confirmations()[0].productId, product);
    ASSERT_EQ(ServerPurchases().size(), 1u) << "credited once";
    EXPECT_EQ(ServerPurchases()[0].ProductName, product);
    EXPECT_GT(ServerProfile().HardCurrencyCount, told.gemsBefore);
    // Credited at this start it is shown here; credited before the kill it came with the profile.
    EXPECT_EQ(shown, sent ? std::vector<Store::RewardType>{}
                          : std::vector<Store::RewardType>{Store::RewardType::Gems});
    EXPECT_EQ(Data::UserData::CurrentGems(), ServerProfile().HardCurrencyCount) << "the menu's gems";

    // Nothing is left for a third start.
    Launch();
    Seconds(3);
    EXPECT_TRUE(StoreService().PendingPurchases().empty());
    EXPECT_TRUE(StoreService().Confirmations().empty());
    EXPECT_EQ(ServerPurchases().size(), 1u);
    EXPECT_EQ(Data::UserData::CurrentGems(), ServerProfile().HardCurrencyCount);
}

INSTANTIATE_TEST_SUITE_P(Moments, RealMoneyPurchaseKilled,
                         ::testing::Values(KillAt::ChargedNotSent, KillAt::CreditedNotConfirmed),
                         [](const auto& info) {
                             return info.param == KillAt::ChargedNotSent ? "ChargedNotSent"
                                                                         : "CreditedNotConfirmed";
                         });

TEST_F(RealMoneyPurchase, TheBackendRefusesForgedAndMismatchedTokensAndAnswersARepeatByName) {
    Launch();
    const int gemsBefore = ServerProfile().HardCurrencyCount;
    struct Case {
        std::string token, product, kind;
    };
    const std::string good = Sign(kStoreSigningKey, "GPA.1-a", "gems3");
    const std::vector<Case> cases = {
        {Sign("another key", "GPA.2-b", "gems3"), "gems3", "WebException"},
        {Sign(kStoreSigningKey, "GPA.3-c", "gems1"), "gems3", "WebException"},
        {Sign(kStoreSigningKey, "GPA.4-d", "gems9"), "gems9", "WebException"},
        {"not-a-token", "gems3", "WebException"},
        {good, "gems3", ""},
        {good, "gems3", std::string(N::Offers::PurchaseRepeatedException::KindName)},
    };
    for (const auto& c : cases) EXPECT_EQ(BuyOffer(c.token, c.product), c.kind) << c.token;
    EXPECT_EQ(ServerProfile().HardCurrencyCount, gemsBefore + 1200);
    EXPECT_EQ(ServerPurchases().size(), 1u);
}

TEST_F(RealMoneyPurchase, AMalformedReceiptLeavesThePurchasePending) {
    Launch();
    const int gemsBefore = ServerProfile().HardCurrencyCount;
    for (const std::string& receipt :
         {std::string("{not json"), std::string(R"({"store":"GooglePlay","payload":"{\"json\":\"[]\"}"})")}) {
        Services::PurchaseScript script;
        script.receipt = receipt;
        StoreService().ScriptNextPurchase(script);
        Manager().BuyProductID("gems1");
        Seconds(1);
        EXPECT_TRUE(client->app.GetLog().Contains("[IAP] The store's receipt is malformed"));
        EXPECT_TRUE(StoreService().Confirmations().empty());
        // The pending one blocks a second purchase of the same product; take another next time.
        StoreService().SimulateRestart();
        Manager().Init();
        Seconds(1);
    }
    EXPECT_EQ(ServerProfile().HardCurrencyCount, gemsBefore);
}

TEST_F(RealMoneyPurchase, NothingIsBoughtBeforeTheStoreIsReadyAndAFailedStartIsRetried) {
    NewClient();
    StoreService().FailNextInitializations(Services::InitializationFailureReason::PurchasingUnavailable, 2);
    ASSERT_TRUE(StepUntil([] { return Store::Purchaser::Instance() != nullptr; }));
    Manager().BuyProductID("gems3");
    EXPECT_TRUE(StoreService().PurchaseAttempts().empty());
    ASSERT_TRUE(StepUntil([] {
        return Engine::Application::Require().Scenes().ActiveScene().BuildIndex() ==
               Game::SceneSetup::kMainMenuScene;
    }));
    EXPECT_EQ(StoreService().InitializeCount(), 3);
    EXPECT_TRUE(Manager().IsInitialized());
}

}  // namespace
}  // namespace Quornix::Testing
