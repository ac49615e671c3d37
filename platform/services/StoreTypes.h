#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Quornix::Services {

enum class ProductType { Consumable, NonConsumable, Subscription };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};

// How the listener answers a reported purchase.
enum class PurchaseProcessingResult { Complete, Pending };

const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

// What the store shows for a product in the player's currency.
struct ProductMetadata {
    double localizedPrice = 0;
    std::string localizedPriceString;
    std::string isoCurrencyCode;
    std::string localizedTitle;
    std::string localizedDescription;
};

// A store product as the controller lists it. A product handed to the listener with a purchase is a
// copy that carries that purchase's transaction id and receipt.
struct Product {
    ProductDefinition definition;
    bool availableToPurchase = false;
    ProductMetadata metadata;
    std::string transactionId;
    // JSON text {store, transactionId, payload}; payload is the JSON text {json, signature} and json the
    // platform's purchase data {orderId, packageName, productId, purchaseTime, purchaseState, purchaseToken}.
    std::optional<std::string> receipt;
    bool HasReceipt() const { return receipt.has_value(); }
};

struct PurchaseEventArgs {
    Product purchasedProduct;
};

// The products to register before initialising.
class PurchaseConfiguration {
public:
    PurchaseConfiguration& AddProduct(std::string id, ProductType type) {
        for (auto& p : products)
            if (p.id == id) return *this;
        products.push_back({std::move(id), type});
        return *this;
    }
    const std::vector<ProductDefinition>& Products() const { return products; }

private:
    std::vector<ProductDefinition> products;
};

class IStoreController {
public:
    virtual ~IStoreController() = default;
    virtual const std::vector<Product>& AllProducts() const = 0;
    // The first product whose id equals `id`, or null.
    virtual const Product* WithId(const std::string& id) const = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Confirms the purchase that `product` carries (its transaction id).
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// Platform extensions; only the Apple restore exists.
class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
    virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

}  // namespace Quornix::Services
