#pragma once
#include <array>
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/services/StoreTypes.h"

namespace Quornix::Store {

// The client's in-app purchase front and the store service's listener. For now it registers the store
// products and initialises the service; purchases stay pending with the store until the crediting lands.
class Purchaser : public Engine::Component, public Services::IStoreListener {
public:
    static constexpr std::array<std::string_view, 11> kProductIds = {
        "gems1",       "gems2",       "gems3",       "gems4",      "gems5",     "gems6",
        "chestoffer1", "chestoffer2", "chestoffer3", "goldoffer1", "cardoffer1"};

    // The first manager created; a second one does not replace it.
    static Purchaser* Instance();

    Engine::Event<> OnStoreInitialized;
    // The store could not initialise (no products, purchases unavailable).
    Engine::Event<> OnStoreInitializeFailed;

    void Init();
    bool IsInitialized() const { return storeController != nullptr && extensionProvider != nullptr; }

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

    Services::IStoreController* storeController = nullptr;
    Services::IExtensionProvider* extensionProvider = nullptr;
};

}  // namespace Quornix::Store
