/*
 * Runs the in-app store against a recording listener, from initialisation through purchase to
 * confirmation. The store answers at the next frame and never inside the call that asked, so a
 * test asks, steps once and then reads what the listener heard. A purchase stays pending until it
 * is confirmed, either by the listener's answer or by a later call, and is reported again after a
 * restart until then. Prices and availability come from a catalogue set before initialisation,
 * while the configuration says which products the game wants.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/core/Application.h"
#include "platform/services/InAppPurchasing.h"

using namespace Quornix;
using namespace Quornix::Services;

namespace Quornix::Testing {

namespace {

constexpr double Frame = 1.0 / 60.0;

// A listener that keeps what the store told it and answers as told.
struct Listener : IStoreListener {
    // Null until the store reports success. It points at the store itself, so the listener does
    // not own it.
    IStoreController* controller = nullptr;
    IExtensionProvider* extensions = nullptr;
    std::vector<std::string> calls;
    // Holds copies, so a product can still be read, or passed back for confirmation, after the
    // callback has ended.
    std::vector<Product> purchased;
    std::vector<InitializationFailureReason> initFailures;
    std::vector<std::pair<std::string, PurchaseFailureReason>> failures;
    // Pending by default, so a purchase waits for an explicit confirmation unless a test changes
    // the answer before stepping.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Pending;

    void OnInitialized(IStoreController& c, IExtensionProvider& e) override {
        controller = &c;
        extensions = &e;
        calls.push_back("initialized");
    }
    void OnInitializeFailed(InitializationFailureReason reason) override {
        initFailures.push_back(reason);
        calls.push_back("initializeFailed");
    }
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) override {
        purchased.push_back(args.purchasedProduct);
        calls.push_back("purchase " + args.purchasedProduct.definition.id);
        return answer;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
        failures.push_back({product.definition.id, reason});
        calls.push_back("failed " + product.definition.id);
    }
};

// Asks for four products, all consumable. Their ids match the catalogue the fixture sets, while
// gems9 in the tests is in neither.
PurchaseConfiguration Config() {
    PurchaseConfiguration config;
    for (const char* id : {"gems1", "gems2", "gems3", "chestoffer1"})
        config.AddProduct(id, ProductType::Consumable);
    return config;
}

class StoreTest : public ::testing::Test {
protected:
    // The last field says whether a product can be bought: chestoffer1 is known and priced but not
    // for sale, which is a different case from an unknown id.
    void SetUp() override {
        store.SetCatalogue({{"gems1", 0.99, "$0.99", "USD", "Handful", "", true},
                            {"gems2", 4.99, "$4.99", "USD", "Pouch", "", true},
                            {"gems3", 9.99, "$9.99", "USD", "Chest", "", true},
                            {"chestoffer1", 2.49, "$2.49", "USD", "Offer", "", false}});
    }
    void Initialise() {
        store.Initialize(listener, Config());
        app.Step(Frame);
        ASSERT_TRUE(store.IsInitialized());
        // Drops the "initialized" line so that tests compare only what follows. The other lists
        // are left alone.
        listener.calls.clear();
    }

    // Comes first because the store below is looked up in the current application.
    Engine::Application app;
    InAppPurchasing& store = InAppPurchasing::Current();
    Listener listener;
};

TEST_F(StoreTest, InitialisesAtTheNextFrameWithThePricedCatalogue) {
    store.Initialize(listener, Config());
    EXPECT_TRUE(listener.calls.empty()) << "never inside the call that asked";
    app.Step(Frame);
    ASSERT_EQ(listener.calls, std::vector<std::string>{"initialized"});
    ASSERT_EQ(listener.controller, &store);
    const auto& products = listener.controller->AllProducts();
    ASSERT_EQ(products.size(), 4u);
    // Products keep the order in which they were configured, so index 2 is gems3.
    EXPECT_EQ(products[2].definition.id, "gems3");
    const Product* gems3 = listener.controller->WithId("gems3");
    ASSERT_NE(gems3, nullptr);
    EXPECT_TRUE(gems3->availableToPurchase);
    EXPECT_DOUBLE_EQ(gems3->metadata.localizedPrice, 9.99);
    EXPECT_EQ(gems3->metadata.localizedPriceString, "$9.99");
    EXPECT_EQ(gems3->metadata.isoCurrencyCode, "USD");
    // A product that is not for sale is still found, only flagged; an id that was never configured
    // gives null.
    EXPECT_FALSE(listener.controller->WithId("chestoffer1")->availableToPurchase);
    EXPECT_EQ(listener.controller->WithId("gems9"), nullptr);
}

TEST_F(StoreTest, ScriptedInitialisationFailureThenSuccessOnRetry) {
    // Without a count this fails just one attempt, so the second Initialize, with nothing else
    // changed, succeeds.
    store.FailNextInitializations(InitializationFailureReason::PurchasingUnavailable);
    store.Initialize(listener, Config());
    app.Step(Frame);
    EXPECT_EQ(listener.initFailures, std::vector{InitializationFailureReason::PurchasingUnavailable});
    EXPECT_FALSE(store.IsInitialized());
    store.Initialize(listener, Config());
    app.Step(Frame);
    EXPECT_TRUE(store.IsInitialized());
}

TEST_F(StoreTest, NoProductInTheCatalogueFailsInitialisation) {
    // The four configured ids now match no entry, and the store reports a failure instead of
    // starting with nothing to sell.
    store.SetCatalogue({});
    store.Initialize(listener, Config());
    app.Step(Frame);
    EXPECT_EQ(listener.initFailures, std::vector{InitializationFailureReason::NoProductsAvailable});
}

TEST_F(StoreTest, PurchaseCarriesAReceiptWithTheTokenNestedTwice) {
    Initialise();
    store.InitiatePurchase("gems3");
    EXPECT_TRUE(listener.calls.empty());
    app.Step(Frame);
    ASSERT_EQ(listener.calls, std::vector<std::string>{"purchase gems3"});
    const Product& p = listener.purchased.at(0);
    ASSERT_TRUE(p.HasReceipt());
    auto receipt = nlohmann::json::parse(*p.receipt);
    EXPECT_EQ(receipt["store"], "GooglePlay");
    EXPECT_EQ(receipt["transactionId"], p.transactionId);
    // The payload is a string that holds JSON, and its "json" field is again such a string, so
    // each layer has to be parsed on its own. Reading purchaseToken straight from the payload
    // would not find it.
    auto payload = nlohmann::json::parse(receipt["payload"].get<std::string>());
    ASSERT_TRUE(payload["signature"].is_string());
    auto data = nlohmann::json::parse(payload["json"].get<std::string>());
    EXPECT_EQ(data["productId"], "gems3");
    // The order id, the transaction id in the receipt and the one on the product must be the same
    // value.
    EXPECT_EQ(data["orderId"], p.transactionId);
    for (const char* key : {"packageName", "purchaseTime", "purchaseState", "purchaseToken"})
        EXPECT_TRUE(data[key].is_string()) << key;
    ASSERT_EQ(store.PendingPurchases().size(), 1u);
    // The token in the receipt has to be the one the store holds for the pending purchase.
    EXPECT_EQ(data["purchaseToken"], store.PendingPurchases()[0].purchaseToken);
}

TEST_F(StoreTest, PendingPurchaseIsConfirmedLaterAndRecorded) {
    Initialise();
    store.InitiatePurchase("gems1");
    app.Step(Frame);
    ASSERT_EQ(store.PendingPurchases().size(), 1u);
    EXPECT_TRUE(store.Confirmations().empty());
    // Confirming works within the call, with no frame in between: the purchase leaves the pending
    // list and joins the confirmations.
    listener.controller->ConfirmPendingPurchase(listener.purchased.at(0));
    ASSERT_EQ(store.Confirmations().size(), 1u);
    EXPECT_EQ(store.Confirmations()[0].productId, "gems1");
    EXPECT_EQ(store.Confirmations()[0].transactionId, listener.purchased[0].transactionId);
    EXPECT_EQ(store.Confirmations()[0].kind, ConfirmationKind::ConfirmedPending);
    EXPECT_TRUE(store.PendingPurchases().empty());
    // Repeats the call with the same copy. Nothing is pending under it any more, so the count
    // stays at 1.
    listener.controller->ConfirmPendingPurchase(listener.purchased.at(0));
    EXPECT_EQ(store.Confirmations().size(), 1u) << "a second confirmation of the same purchase is ignored";
}

TEST_F(StoreTest, AnsweringCompleteConfirmsAtOnce) {
    // Set before the purchase is delivered, since the store acts on the value returned from
    // ProcessPurchase.
    listener.answer = PurchaseProcessingResult::Complete;
    Initialise();
    store.InitiatePurchase("gems2");
    app.Step(Frame);
    ASSERT_EQ(store.Confirmations().size(), 1u);
    // The kind records which way the purchase was confirmed, by the listener's answer here and by
    // a separate call in the test above.
    EXPECT_EQ(store.Confirmations()[0].kind, ConfirmationKind::ProcessedComplete);
    EXPECT_TRUE(store.PendingPurchases().empty());
}

TEST_F(StoreTest, UnconfirmedPurchasesAreReportedAgainAtEachInitialisation) {
    Initialise();
    store.InitiatePurchase("gems1");
    app.Step(Frame);
    const std::string transaction = listener.purchased.at(0).transactionId;
    const std::string receipt = *listener.purchased.at(0).receipt;

    // Run 0 hears the purchase and leaves it pending, so run 1 must hear it again, with the same
    // transaction and receipt. Run 1 confirms it, and the restart after the loop then reports
    // nothing but the initialisation.
    for (int run = 0; run < 2; ++run) {
        store.SimulateRestart();
        // Lives for one pass of the loop only. The next restart comes before any further step, so
        // no frame runs while the store could still reach a listener that is gone.
        Listener next;
        store.Initialize(next, Config());
        app.Step(Frame);
        ASSERT_EQ(next.calls, (std::vector<std::string>{"initialized", "purchase gems1"})) << "run " << run;
        EXPECT_EQ(next.purchased[0].transactionId, transaction);
        EXPECT_EQ(*next.purchased[0].receipt, receipt);
        if (run == 1) next.controller->ConfirmPendingPurchase(next.purchased[0]);
    }
    store.SimulateRestart();
    Listener last;
    store.Initialize(last, Config());
    app.Step(Frame);
    EXPECT_EQ(last.calls, std::vector<std::string>{"initialized"})
        << "confirmed purchases are not reported again";
}

TEST_F(StoreTest, PurchaseLeftFromAnEarlierRunIsReportedAtFirstInitialisation) {
    // Puts a purchase in place before any initialisation, as if an earlier run had ended without
    // confirming it. It is reported after "initialized", so the listener has its controller by
    // then.
    const StorePurchase seeded = store.AddPendingPurchase("gems2");
    store.Initialize(listener, Config());
    app.Step(Frame);
    ASSERT_EQ(listener.calls, (std::vector<std::string>{"initialized", "purchase gems2"}));
    EXPECT_EQ(listener.purchased[0].transactionId, seeded.transactionId);
}

TEST_F(StoreTest, RefusedAndScriptedFailuresReachTheListener) {
    struct Case {
        const char* name;
        std::optional<PurchaseScript> script;
        std::string product;
        PurchaseFailureReason reason;
    };
    // The first two cases script the outcome; the last two leave the script empty, so the store
    // itself has to refuse the product. An unknown id and one not for sale give the same reason.
    const std::vector<Case> cases = {
        {"cancel", PurchaseScript{PurchaseOutcome::Cancel, {}, std::nullopt}, "gems1",
         PurchaseFailureReason::UserCancelled},
        {"declined",
         PurchaseScript{PurchaseOutcome::Fail, PurchaseFailureReason::PaymentDeclined, std::nullopt}, "gems1",
         PurchaseFailureReason::PaymentDeclined},
        {"unknown id", std::nullopt, "gems9", PurchaseFailureReason::ProductUnavailable},
        {"not available", std::nullopt, "chestoffer1", PurchaseFailureReason::ProductUnavailable},
    };
    Initialise();
    for (const auto& c : cases) {
        // Emptied for each case, so a count of 1 means this case's failure alone.
        listener.failures.clear();
        listener.purchased.clear();
        if (c.script) store.ScriptNextPurchase(*c.script);
        store.InitiatePurchase(c.product);
        app.Step(Frame);
        ASSERT_EQ(listener.failures.size(), 1u) << c.name;
        // The listener gets the id that was asked for, even when no such product exists.
        EXPECT_EQ(listener.failures[0].first, c.product) << c.name;
        EXPECT_EQ(listener.failures[0].second, c.reason) << c.name;
        EXPECT_TRUE(listener.purchased.empty()) << c.name;
        EXPECT_TRUE(store.PendingPurchases().empty()) << c.name;
    }
}

TEST_F(StoreTest, PurchaseBeforeInitialisationFails) {
    // No listener has been given to the store yet, so the failure can be seen only in the recorded
    // attempts.
    store.InitiatePurchase("gems1");
    app.Step(Frame);
    EXPECT_TRUE(store.PendingPurchases().empty());
    ASSERT_EQ(store.PurchaseAttempts().size(), 1u);
    EXPECT_EQ(store.PurchaseAttempts()[0].failure, PurchaseFailureReason::PurchasingUnavailable);
}

TEST_F(StoreTest, AProductWithAnUnconfirmedPurchaseCannotBeBoughtAgain) {
    Initialise();
    store.InitiatePurchase("gems1");
    // Asked for in the same frame as the first, before the listener has heard of either. The first
    // goes through and only this one is refused.
    store.InitiatePurchase("gems1");
    app.Step(Frame);
    ASSERT_EQ(listener.failures.size(), 1u);
    EXPECT_EQ(listener.failures[0].second, PurchaseFailureReason::ExistingPurchasePending);
    // The purchase is still unconfirmed a frame later, so this is the second failure, while gems2
    // becomes the second pending purchase.
    store.InitiatePurchase("gems1");
    store.InitiatePurchase("gems2");
    app.Step(Frame);
    EXPECT_EQ(listener.failures.size(), 2u);
    EXPECT_EQ(store.PendingPurchases().size(), 2u) << "another product can still be bought";
}

TEST_F(StoreTest, ScriptedReceiptReplacesTheStoresOwn) {
    Initialise();
    // The text is not valid JSON on purpose: the store passes a scripted receipt on unchanged,
    // which lets a game's handling of bad receipts be tried.
    store.ScriptNextPurchase({PurchaseOutcome::Succeed, {}, std::string("{not json")});
    store.InitiatePurchase("gems1");
    app.Step(Frame);
    ASSERT_EQ(listener.purchased.size(), 1u);
    EXPECT_EQ(*listener.purchased[0].receipt, "{not json");
}

TEST_F(StoreTest, TokensAndReceiptsNeverReachTheLog) {
    // Capture starts before initialisation, so the whole path through purchase and confirmation is
    // covered.
    app.GetLog().StartCapture();
    Initialise();
    store.InitiatePurchase("gems1");
    app.Step(Frame);
    listener.controller->ConfirmPendingPurchase(listener.purchased.at(0));
    // Peels the same three layers as the receipt test, from the inside out: receipt, payload, then
    // the purchase data with the token.
    const std::string token = nlohmann::json::parse(
        nlohmann::json::parse(
            nlohmann::json::parse(*listener.purchased[0].receipt)["payload"].get<std::string>())["json"]
            .get<std::string>())["purchaseToken"];
    EXPECT_FALSE(app.GetLog().Contains(token));
    EXPECT_FALSE(app.GetLog().Contains(listener.purchased[0].transactionId));
    // The product id may be logged, and finding it shows that the purchase did write to the log.
    EXPECT_TRUE(app.GetLog().Contains("gems1"));
}

TEST_F(StoreTest, DestroyedListenerHearsNothing) {
    auto life = std::make_unique<Quornix::Engine::Lifetime>();
    auto owned = std::make_unique<Listener>();
    // The third argument ties the callbacks to an object's lifetime. Once that object is gone, the
    // store must drop the queued initialisation, and it does not count as initialised either.
    store.Initialize(*owned, Config(), life->Watch());
    // Ends before the listener does, so there is never a moment when the watch still holds and the
    // listener is gone.
    life.reset();
    owned.reset();
    app.Step(Frame);  // must not touch the destroyed listener
    EXPECT_FALSE(store.IsInitialized());
}

TEST_F(StoreTest, CatalogueLoadsFromJsonAndRejectsMalformedEntries) {
    // The price text is kept as written, with its comma and currency sign, and not rebuilt from
    // the number.
    EXPECT_TRUE(store.LoadCatalogue(nlohmann::json::parse(
        R"([{"id":"gems1","price":1.5,"priceText":"1,50 €","currency":"EUR","available":false}])")));
    ASSERT_EQ(store.Catalogue().size(), 1u);
    EXPECT_EQ(store.Catalogue()[0].priceText, "1,50 €");
    EXPECT_FALSE(store.Catalogue()[0].available);
    // A price given as text is refused, and so is a lone object where a list is expected. The
    // single entry from the first load has to remain after both.
    EXPECT_FALSE(store.LoadCatalogue(nlohmann::json::parse(R"([{"id":"gems1","price":"cheap"}])")));
    EXPECT_FALSE(store.LoadCatalogue(nlohmann::json::parse(R"({"id":"gems1"})")));
    EXPECT_EQ(store.Catalogue().size(), 1u) << "a rejected load keeps the catalogue";
}

TEST_F(StoreTest, RestoreAnswersAtTheNextFrame) {
    Initialise();
    // Empty until the answer comes, so the test can tell a missing answer from a false one.
    std::optional<bool> result;
    listener.extensions->RestoreTransactions([&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
    app.Step(Frame);
    EXPECT_EQ(result, true);
}

TEST(StorePerApplication, EachApplicationHasItsOwnStore) {
    Engine::Application a;
    InAppPurchasing& first = InAppPurchasing::Current();
    first.AddPendingPurchase("gems1");
    {
        // While b exists it is the current application, so the same lookup finds another store,
        // without the purchase left in the first.
        Engine::Application b;
        EXPECT_NE(&InAppPurchasing::Current(), &first);
        EXPECT_TRUE(InAppPurchasing::Current().PendingPurchases().empty());
    }
}

}  // namespace

}  // namespace Quornix::Testing
