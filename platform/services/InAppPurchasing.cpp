/*
 * Acts as a store inside the process: it matches the game's products against a catalogue, plays
 * scripted purchases and reports the results to a listener. Public requests queue work on the
 * delivery queue, and the Finish methods later carry it out. A charged purchase enters the ledger,
 * which is saved before the listener hears of it, and leaves when ProcessPurchase returns Complete
 * or ConfirmPendingPurchase names it. Whatever remains is reported again after a successful
 * initialisation, so a listener can see the same transaction more than once.
 */
#include "platform/services/InAppPurchasing.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Time.h"
#include "platform/services/PurchaseSigning.h"
#include "platform/services/ServiceConfig.h"

namespace Quornix::Services {

namespace {
using Engine::Log;

// Enough of a transaction id to tell purchases apart in the log; tokens and receipts are never logged.
std::string Tail(const std::string& id) {
    // An id of four characters or fewer is returned whole; "GPA.3307-ab12" becomes "...ab12".
    return id.size() <= 4 ? id : "..." + id.substr(id.size() - 4);
}

std::string Hex(std::mt19937_64& source, int digits) {
    constexpr const char* hex = "0123456789abcdef";
    std::string out;
    // One draw per digit. The source yields 64-bit values and 16 divides their range evenly, so
    // the remainder favours no digit.
    for (int i = 0; i < digits; ++i) out.push_back(hex[source() % 16]);
    return out;
}

std::int64_t NowMilliseconds() {
    auto* app = Engine::Application::Current();
    // The application's clock comes first, so purchase times follow it; the system clock serves
    // only when there is no application.
    auto now = app ? app->GetClock().UtcNow() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
}
}  // namespace

const char* ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    return "Unknown";
}

const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

// The store's own record of charged purchases not yet confirmed, in the app's data folder.
static std::filesystem::path LedgerFile() {
    auto* app = Engine::Application::Current();
    // An empty path means the ledger lives in memory only: LoadLedger and SaveLedger both return
    // early on it.
    if (!app || app->Settings().dataFolder.empty()) return {};
    return app->Settings().dataFolder / "store-purchases.json";
}

InAppPurchasing::InAppPurchasing()
    : delivery(std::make_unique<MainThreadDelivery>()), ledgerFile(LedgerFile()) {
    LoadLedger();
}

// Reads the record whole or not at all. Entries gather in a local list and reach the ledger only
// once each has proved complete: if the second of three lacks its receipt, the ledger stays empty
// and the file with all three is moved aside.
void InAppPurchasing::LoadLedger() {
    std::error_code ec;
    if (ledgerFile.empty() || !std::filesystem::exists(ledgerFile, ec)) return;
    std::ifstream in(ledgerFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions turned off, bad text parses to a discarded value. That is not an array, so
    // an empty or cut-off file takes the same path as a wrong shape.
    const nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
    std::vector<StorePurchase> read;
    bool sound = stored.is_array();
    for (const auto& e : sound ? stored : nlohmann::json::array()) {
        const auto field = [&e](const char* key) -> std::optional<std::string> {
            // The object check must come first, as find by key is meaningful only on an object;
            // other values fall through to the missing-field result.
            const auto it = e.is_object() ? e.find(key) : e.end();
            if (it == e.end() || !it->is_string()) return std::nullopt;
            return it->get<std::string>();
        };
        auto product = field("productId"), transaction = field("transactionId");
        auto token = field("purchaseToken"), receipt = field("receipt");
        if (!product || !transaction || !token || !receipt) {
            sound = false;
            break;
        }
        read.push_back({*product, *transaction, *token, *receipt});
    }
    if (!sound) {
        // Kept aside for a look, never overwritten; the store starts without unconfirmed purchases.
        Log::Error("[IAP] The store's record of unconfirmed purchases is unreadable; kept as " +
                   ledgerFile.filename().string() + ".bad");
        std::filesystem::rename(ledgerFile, ledgerFile.string() + ".bad", ec);
        return;
    }
    ledger = std::move(read);
}

void InAppPurchasing::SaveLedger() const {
    if (ledgerFile.empty()) return;
    nlohmann::json stored = nlohmann::json::array();
    for (const auto& p : ledger)
        stored.push_back({{"productId", p.productId},
                          {"transactionId", p.transactionId},
                          {"purchaseToken", p.purchaseToken},
                          {"receipt", p.receipt}});
    // Written aside and moved over, so a kill leaves the old record or the new one, never half of one.
    const std::filesystem::path temporary = ledgerFile.string() + ".tmp";
    {
        // The inner block closes the stream before the rename. Flushing first lets a failed write
        // show in the stream state, and the early return then leaves the previous record in place.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << stored.dump();
        out.flush();
        if (!out) {
            Log::Error("[IAP] The store's record of unconfirmed purchases could not be written");
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, ledgerFile, ec);
    if (ec)
        Log::Error("[IAP] The store's record of unconfirmed purchases could not be replaced: " +
                   ec.message());
}

// Adds a ready-made purchase without telling the listener; it is reported after the next
// successful initialisation that lists its product. The transaction id is the key, so adding the
// same one twice changes nothing.
void InAppPurchasing::AddPendingPurchase(StorePurchase purchase) {
    const bool known = std::any_of(ledger.begin(), ledger.end(),
                                   [&](const auto& p) { return p.transactionId == purchase.transactionId; });
    if (known) return;
    ledger.push_back(std::move(purchase));
    SaveLedger();
}
InAppPurchasing::~InAppPurchasing() = default;

InAppPurchasing& InAppPurchasing::Current() {
    return Engine::AppStatic<InAppPurchasing>::Get();
}

void InAppPurchasing::Initialize(IStoreListener& l, const PurchaseConfiguration& configuration) {
    // A watch left from an earlier listener must not decide whether the new one is alive.
    listenerLife.reset();
    listener = &l;
    configured = configuration.Products();
    ++initializeCount;
    // The listener and products were already replaced above, and FinishInitialize reads them when
    // it runs. Two calls before then therefore give one answer, sent to the second listener with
    // the second product list.
    if (initializing) {
        Log::Warning("[IAP] Initialisation asked while one is running; the running one answers");
        return;
    }
    initializing = true;
    delivery->Deliver([this] { FinishInitialize(); });
}

void InAppPurchasing::Initialize(IStoreListener& l, const PurchaseConfiguration& configuration,
                                 Engine::LifeWatch life) {
    // This call clears the watch, so the new one has to be stored after it.
    Initialize(l, configuration);
    listenerLife = std::move(life);
}

IStoreListener* InAppPurchasing::LiveListener() const {
    // Without a watch the raw pointer is taken as alive, so a listener passed that way must
    // outlive its use here.
    if (listenerLife && !listenerLife->Alive()) return nullptr;
    return listener;
}

void InAppPurchasing::FinishInitialize() {
    initializing = false;
    IStoreListener* target = LiveListener();
    // Returning here leaves the products, the initialized flag and any planned failures as they
    // were.
    if (!target) {
        Log::Warning("[IAP] Initialisation finished with no listener left");
        return;
    }
    std::optional<InitializationFailureReason> failure;
    if (failCount > 0) {
        --failCount;
        failure = failReason;
    }
    std::vector<Product> made;
    if (!failure) {
        // Each configured product is kept, even one the catalogue lacks, which stays with the
        // Product defaults. If the catalogue repeats an id, the first entry wins.
        for (const auto& def : configured) {
            Product product;
            product.definition = def;
            auto it =
                std::find_if(catalogue.begin(), catalogue.end(), [&](auto& e) { return e.id == def.id; });
            if (it != catalogue.end()) {
                product.availableToPurchase = it->available;
                product.metadata = {it->price, it->priceText, it->currency, it->title, it->description};
            }
            made.push_back(std::move(product));
        }
        // One purchasable product is enough for success. An empty product list also ends here,
        // since none_of is true for an empty range.
        if (std::none_of(made.begin(), made.end(), [](auto& p) { return p.availableToPurchase; }))
            failure = InitializationFailureReason::NoProductsAvailable;
    }
    if (failure) {
        // A failed repeat initialisation also takes away the products of an earlier successful
        // one, so purchases are refused until a later one succeeds.
        initialized = false;
        products.clear();
        Log::Warning(std::string("[IAP] Initialisation failed: ") + ToString(*failure));
        target->OnInitializeFailed(*failure);
        return;
    }
    // The state is complete before OnInitialized runs, so the listener may look up products or
    // start a purchase from inside that call.
    products = std::move(made);
    initialized = true;
    Log::Info("[IAP] Initialised with " + std::to_string(products.size()) + " products");
    target->OnInitialized(*this, *this);
    // Unconfirmed purchases come back at every initialisation until the game confirms them.
    auto unconfirmed = ledger;
    // The loop walks a copy because Report can erase from the ledger. Purchases whose product is
    // not in the current list are passed over and stay in the ledger.
    for (const auto& purchase : unconfirmed)
        if (WithId(purchase.productId)) Report(purchase);
}

const Product* InAppPurchasing::WithId(const std::string& id) const {
    // The pointer refers into the product list and must not be kept across an initialisation or
    // SimulateRestart, which replace or empty that list.
    for (const auto& p : products)
        if (p.definition.id == id) return &p;
    return nullptr;
}

bool InAppPurchasing::HasUnconfirmed(const std::string& productId) const {
    return std::any_of(ledger.begin(), ledger.end(), [&](auto& p) { return p.productId == productId; });
}

void InAppPurchasing::InitiatePurchase(const std::string& productId) {
    std::optional<PurchaseFailureReason> refusal;
    // Before a successful initialisation the product list is empty and this gives null; the
    // initialized check comes first below so that the refusal names the real cause.
    const Product* product = WithId(productId);
    if (!initialized)
        refusal = PurchaseFailureReason::PurchasingUnavailable;
    else if (!product || !product->availableToPurchase)
        refusal = PurchaseFailureReason::ProductUnavailable;
    else if (std::find(inFlight.begin(), inFlight.end(), productId) != inFlight.end() ||
             HasUnconfirmed(productId))
        refusal = PurchaseFailureReason::ExistingPurchasePending;
    // A refusal is recorded at once but reported through the queue, like other results. It returns
    // before the script queue is touched, so the next script stays for the next accepted purchase.
    if (refusal) {
        attempts.push_back({productId, refusal});
        delivery->Deliver([this, productId, reason = *refusal] { FailPurchase(productId, reason); });
        return;
    }
    PurchaseScript script;
    if (!scripts.empty()) {
        script = std::move(scripts.front());
        scripts.pop_front();
    }
    // Marked before the work is queued: a second request for this product in the meantime is
    // refused as pending, while other products can still be bought.
    inFlight.push_back(productId);
    delivery->Deliver([this, productId, script = std::move(script)] { FinishPurchase(productId, script); });
}

void InAppPurchasing::FinishPurchase(const std::string& productId, PurchaseScript script) {
    // InitiatePurchase lets a product in only once, so there is one entry to remove. Removing it
    // before the listener is called allows a retry from inside OnPurchaseFailed.
    inFlight.erase(std::find(inFlight.begin(), inFlight.end(), productId));
    if (script.outcome != PurchaseOutcome::Succeed) {
        auto reason =
            script.outcome == PurchaseOutcome::Cancel ? PurchaseFailureReason::UserCancelled : script.reason;
        attempts.push_back({productId, reason});
        FailPurchase(productId, reason);
        return;
    }
    attempts.push_back({productId, std::nullopt});
    StorePurchase purchase = MakePurchase(productId);
    // A scripted receipt replaces only the receipt text; the transaction id and token stay as
    // generated.
    if (script.receipt) purchase.receipt = *script.receipt;
    // Recorded and saved before the report, so if the process dies while the listener is granting
    // the goods, the purchase is still there to report at the next start.
    ledger.push_back(purchase);
    SaveLedger();
    Log::Info("[IAP] Purchase of '" + productId + "' charged, transaction " + Tail(purchase.transactionId));
    Report(purchase);
}

void InAppPurchasing::FailPurchase(const std::string& productId, PurchaseFailureReason reason) {
    Log::Info("[IAP] Purchase of '" + productId + "' failed: " + ToString(reason));
    IStoreListener* target = LiveListener();
    if (!target) return;
    Product product;
    // The listener gets a product in either case: the known one, or one carrying just the id when
    // the list does not have it.
    if (const Product* known = WithId(productId))
        product = *known;
    else
        product.definition.id = productId;
    target->OnPurchaseFailed(product, reason);
}

Product InAppPurchasing::CopyWithPurchase(const StorePurchase& purchase) const {
    // The lookup is dereferenced unchecked, so the product must be in the list; Report checks that
    // before calling.
    Product product = *WithId(purchase.productId);
    product.transactionId = purchase.transactionId;
    product.receipt = purchase.receipt;
    return product;
}

void InAppPurchasing::Report(const StorePurchase& purchase) {
    IStoreListener* target = LiveListener();
    if (!target || !initialized || !WithId(purchase.productId)) return;
    PurchaseEventArgs args{CopyWithPurchase(purchase)};
    // Any other result leaves the purchase in the ledger, where it blocks another purchase of the
    // same product until ConfirmPendingPurchase removes it.
    if (target->ProcessPurchase(args) != PurchaseProcessingResult::Complete) return;
    auto it = std::find_if(ledger.begin(), ledger.end(),
                           [&](auto& p) { return p.transactionId == purchase.transactionId; });
    if (it == ledger.end()) return;  // confirmed from inside the listener already
    // The purchase argument is read again after this erase, so callers must pass a copy and not a
    // reference to a ledger entry.
    ledger.erase(it);
    SaveLedger();
    confirmations.push_back(
        {purchase.productId, purchase.transactionId, ConfirmationKind::ProcessedComplete});
}

void InAppPurchasing::ConfirmPendingPurchase(const Product& product) {
    if (!initialized) {
        Log::Warning("[IAP] Confirmation of '" + product.definition.id + "' before initialisation ignored");
        return;
    }
    // Both ids must match, so the game has to confirm with the product it got from
    // ProcessPurchase; one from WithId does not carry the transaction id.
    auto it = std::find_if(ledger.begin(), ledger.end(), [&](auto& p) {
        return p.transactionId == product.transactionId && p.productId == product.definition.id;
    });
    if (it == ledger.end()) {
        Log::Warning("[IAP] Confirmation of '" + product.definition.id + "' names no unconfirmed purchase");
        return;
    }
    // The entry is copied into the confirmations and the log before the erase, which invalidates
    // the iterator.
    confirmations.push_back({it->productId, it->transactionId, ConfirmationKind::ConfirmedPending});
    Log::Info("[IAP] Purchase of '" + it->productId + "' confirmed, transaction " + Tail(it->transactionId));
    ledger.erase(it);
    SaveLedger();
}

void InAppPurchasing::RestoreTransactions(std::function<void(bool)> done) {
    ++restoreCount;
    // Consumables are never restored; the platform only reports that the restore ran.
    delivery->Deliver([done = std::move(done), ok = initialized] {
        if (done) done(ok);
    });
}

StorePurchase InAppPurchasing::MakePurchase(const std::string& productId) {
    // Without an application the settings stay null, and the key, package name and store name
    // below use their fallbacks.
    const ServiceSettings* settings = nullptr;
    if (Engine::Application::Current()) settings = &ServiceConfig::Current().Settings();
    StorePurchase purchase;
    purchase.productId = productId;
    const std::uint64_t order = nextOrder++;
    // The order number keeps the first group different for each purchase this object makes: order
    // 7 gives "GPA.3307-" followed by hex groups of 4, 4 and 5 digits.
    purchase.transactionId = "GPA." + std::to_string(3300 + order) + "-" + Hex(tokenSource, 4) + "-" +
                             Hex(tokenSource, 4) + "-" + Hex(tokenSource, 5);
    const std::string key = settings ? settings->storeSigningKey : std::string();
    const std::string nonce = Hex(tokenSource, 24);
    // The token is made from the transaction id, which must be set by now. If no token can be
    // made, the nonce itself takes its place.
    purchase.purchaseToken =
        PurchaseSigning::MakeToken(key, nonce, {purchase.transactionId, productId}).value_or(nonce);
    nlohmann::json data = {{"orderId", purchase.transactionId},
                           {"packageName", settings ? settings->packageName : std::string()},
                           {"productId", productId},
                           {"purchaseTime", std::to_string(NowMilliseconds())},
                           {"purchaseState", "0"},
                           {"purchaseToken", purchase.purchaseToken}};
    // The signature covers the exact text stored under "json". The data must not change between
    // the two dumps, or the signature would belong to other text.
    nlohmann::json payload = {{"json", data.dump()},
                              {"signature", PurchaseSigning::Sign(key, data.dump()).value_or("")}};
    // The payload is embedded as text, and its "json" field is text again, so a reader has to
    // parse three times to reach the order data.
    nlohmann::json receipt = {{"store", settings ? settings->storeName : std::string("GooglePlay")},
                              {"transactionId", purchase.transactionId},
                              {"payload", payload.dump()}};
    purchase.receipt = receipt.dump();
    return purchase;
}

const StorePurchase& InAppPurchasing::AddPendingPurchase(const std::string& productId) {
    ledger.push_back(MakePurchase(productId));
    SaveLedger();
    // The reference points into the ledger, so copy what you need before the next purchase or
    // confirmation changes it.
    return ledger.back();
}

void InAppPurchasing::FailNextInitializations(InitializationFailureReason reason, int count) {
    // A new call replaces the earlier plan instead of adding to it. With a count of 2, the next
    // two initialisations that still have a listener fail, and the third goes on to the catalogue.
    failReason = reason;
    failCount = count;
}

bool InAppPurchasing::LoadCatalogue(const nlohmann::json& entries) {
    if (!entries.is_array()) {
        Log::Error("[IAP] Store catalogue is not a list");
        return false;
    }
    std::vector<StoreCatalogueEntry> loaded;
    for (const auto& e : entries) {
        // Each presence check stands before the read of that key, because indexing a const object
        // with a missing key is undefined.
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string() || !e.contains("price") ||
            !e["price"].is_number() || !e.contains("priceText") || !e["priceText"].is_string() ||
            !e.contains("currency") || !e["currency"].is_string()) {
            Log::Error("[IAP] Store catalogue entry needs id, price, priceText and currency: " + e.dump());
            return false;
        }
        StoreCatalogueEntry entry;
        entry.id = e["id"].get<std::string>();
        entry.price = e["price"].get<double>();
        entry.priceText = e["priceText"].get<std::string>();
        entry.currency = e["currency"].get<std::string>();
        // The optional fields are skipped when absent or of the wrong type, leaving the entry's
        // default, while a fault in a required field rejects the whole list.
        if (auto t = e.find("title"); t != e.end() && t->is_string()) entry.title = t->get<std::string>();
        if (auto d = e.find("description"); d != e.end() && d->is_string())
            entry.description = d->get<std::string>();
        if (auto a = e.find("available"); a != e.end() && a->is_boolean()) entry.available = a->get<bool>();
        loaded.push_back(std::move(entry));
    }
    // Swapped in only after all entries passed, so a rejected list leaves the old catalogue.
    // Products already handed out keep their old prices until the next initialisation.
    catalogue = std::move(loaded);
    return true;
}

// Clears what belongs to a running session. The ledger, catalogue, scripts and recorded counts
// stay, so unconfirmed purchases come back once the game initialises again.
void InAppPurchasing::SimulateRestart() {
    delivery = std::make_unique<MainThreadDelivery>();
    listener = nullptr;
    listenerLife.reset();
    initialized = false;
    initializing = false;
    products.clear();
    configured.clear();
    inFlight.clear();
}

}  // namespace Quornix::Services
