#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/core/Lifetime.h"
#include "platform/services/MainThreadDelivery.h"
#include "platform/services/StoreTypes.h"

namespace Quornix::Services {

// One product as the store prices it (the test or settings catalogue).
struct StoreCatalogueEntry {
    std::string id;
    double price = 0;
    std::string priceText;
    std::string currency;
    std::string title;
    std::string description;
    bool available = true;
};

enum class PurchaseOutcome { Succeed, Cancel, Fail };

// What the store does with the next purchase started.
struct PurchaseScript {
    PurchaseOutcome outcome = PurchaseOutcome::Succeed;
    PurchaseFailureReason reason = PurchaseFailureReason::PaymentDeclined;
    // Replaces the receipt the store would build (a broken receipt, say).
    std::optional<std::string> receipt;
};

// A purchase the store has charged and not yet seen confirmed. The store keeps these across runs.
struct StorePurchase {
    std::string productId;
    std::string transactionId;
    std::string purchaseToken;
    std::string receipt;
};

enum class ConfirmationKind { ProcessedComplete, ConfirmedPending };

struct StoreConfirmation {
    std::string productId;
    std::string transactionId;
    ConfirmationKind kind;
};

struct PurchaseAttempt {
    std::string productId;
    // Empty when the store took it; else why it did not.
    std::optional<PurchaseFailureReason> failure;
};

// The phone platform's in-app purchase service, one per application. Callbacks reach the listener on
// the main thread at a later frame. Unconfirmed purchases are reported again at every initialisation.
class InAppPurchasing final : public IStoreController, public IExtensionProvider {
public:
    InAppPurchasing();
    ~InAppPurchasing() override;
    static InAppPurchasing& Current();

    // ---- the game's side ----
    // The listener must outlive the store or be watched through `listenerLife` (a component's life).
    void Initialize(IStoreListener& listener, const PurchaseConfiguration& configuration);
    void Initialize(IStoreListener& listener, const PurchaseConfiguration& configuration,
                    Engine::LifeWatch listenerLife);
    bool IsInitialized() const { return initialized; }

    const std::vector<Product>& AllProducts() const override { return products; }
    const Product* WithId(const std::string& id) const override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const Product& product) override;
    void RestoreTransactions(std::function<void(bool)> done) override;

    // ---- test and settings controls ----
    void SetCatalogue(std::vector<StoreCatalogueEntry> entries) { catalogue = std::move(entries); }
    const std::vector<StoreCatalogueEntry>& Catalogue() const { return catalogue; }
    // [{"id", "price", "priceText", "currency", "title"?, "description"?, "available"?}]; false and a logged
    // error (catalogue unchanged) when malformed.
    bool LoadCatalogue(const nlohmann::json& entries);
    // The next `count` initialisations fail with `reason`.
    void FailNextInitializations(InitializationFailureReason reason, int count = 1);
    // Scripts for the next purchases, in order; a purchase with no script succeeds.
    void ScriptNextPurchase(PurchaseScript script) { scripts.push_back(std::move(script)); }
    // A purchase charged in an earlier run and never confirmed.
    const StorePurchase& AddPendingPurchase(const std::string& productId);
    // The same, carried over from another application's store (a restart across applications).
    // One already held (by its transaction) is not added again.
    void AddPendingPurchase(StorePurchase purchase);
    const std::vector<StorePurchase>& PendingPurchases() const { return ledger; }
    const std::vector<StoreConfirmation>& Confirmations() const { return confirmations; }
    const std::vector<PurchaseAttempt>& PurchaseAttempts() const { return attempts; }
    int InitializeCount() const { return initializeCount; }
    int RestoreCount() const { return restoreCount; }
    // The app is closed and started again: the store forgets the listener and its initialisation and
    // drops callbacks not yet delivered, but keeps the unconfirmed purchases.
    void SimulateRestart();

private:
    void LoadLedger();
    void SaveLedger() const;
    void FinishInitialize();
    void FinishPurchase(const std::string& productId, PurchaseScript script);
    void FailPurchase(const std::string& productId, PurchaseFailureReason reason);
    void Report(const StorePurchase& purchase);
    Product CopyWithPurchase(const StorePurchase& purchase) const;
    StorePurchase MakePurchase(const std::string& productId);
    IStoreListener* LiveListener() const;
    bool HasUnconfirmed(const std::string& productId) const;

    std::unique_ptr<MainThreadDelivery> delivery;
    std::vector<StoreCatalogueEntry> catalogue;
    std::vector<ProductDefinition> configured;
    std::vector<Product> products;
    IStoreListener* listener = nullptr;
    std::optional<Engine::LifeWatch> listenerLife;
    bool initialized = false;
    bool initializing = false;
    std::optional<InitializationFailureReason> failReason;
    int failCount = 0;
    std::deque<PurchaseScript> scripts;
    std::vector<std::string> inFlight;
    // Kept in the app's data folder, so a kill or restart of the app loses none.
    std::vector<StorePurchase> ledger;
    std::filesystem::path ledgerFile;
    std::vector<StoreConfirmation> confirmations;
    std::vector<PurchaseAttempt> attempts;
    int initializeCount = 0;
    int restoreCount = 0;
    std::uint64_t nextOrder = 1;
    std::mt19937_64 tokenSource{0x51u};
};

}  // namespace Quornix::Services
