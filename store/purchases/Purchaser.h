#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Routine.h"
#include "platform/services/StoreTypes.h"

namespace Quornix::Store {

// The client's in-app purchase front and the store service's listener. Every purchase the store reports
// goes to the backend with its store token; only once the backend has credited it (now or before) is it
// confirmed to the store, so an uncredited purchase stays pending and comes back at the next start.
class Purchaser : public Engine::Component, public Services::IStoreListener {
public:
    // The store's receipt of a purchase and the two texts nested in it.
    struct ReceiptFull {
        std::string store, transactionId, payload;
    };
    struct ReceiptStoreData {
        std::string json, signature;
    };
    struct PurchaseToken {
        std::string orderId, packageName, productId, purchaseTime, purchaseState, purchaseToken;
    };
    // The purchase token of a receipt; none (with a logged reason) when any layer of it is malformed.
    static std::optional<std::string> TokenOfReceipt(const std::string& receipt);

    static constexpr std::array<std::string_view, 11> kProductIds = {
        "gems1",       "gems2",       "gems3",       "gems4",      "gems5",     "gems6",
        "chestoffer1", "chestoffer2", "chestoffer3", "goldoffer1", "cardoffer1"};

    // The first manager created; a second one does not replace it.
    static Purchaser* Instance();

    // Raised after each purchase the backend has credited.
    Engine::Event<> OnRealProductBuy;
    Engine::Event<> OnStoreInitialized;
    // The store could not initialise (no products, purchases unavailable).
    Engine::Event<> OnStoreInitializeFailed;

    void Init();
    bool IsInitialized() const { return storeController != nullptr && extensionProvider != nullptr; }
    const Services::Product* GetProduct(const std::string& itemId) const;
    double GetProductPrice(const std::string& itemId) const;
    std::string GetProductISOCode(const std::string& itemId) const;
    void BuyProductID(const std::string& productId);
    void RestorePurchases();

    void OnInitialized(Services::IStoreController& controller,
                       Services::IExtensionProvider& extensions) override;
    void OnInitializeFailed(Services::InitializationFailureReason reason) override;
    Services::PurchaseProcessingResult ProcessPurchase(const Services::PurchaseEventArgs& args) override;
    void OnPurchaseFailed(const Services::Product& product, Services::PurchaseFailureReason reason) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void InitializeStore();
    Engine::Routine CreditPurchase(Services::Product product);
    // The main menu's hub window is shown, under other windows or not.
    static bool MenuIsUp();

    Services::IStoreController* storeController = nullptr;
    Services::IExtensionProvider* extensionProvider = nullptr;
};

}  // namespace Quornix::Store
