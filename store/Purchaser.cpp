/*
 * Registers the products in kProductIds as consumables, starts the purchasing service with this
 * object as its listener and keeps the two handles it gives back. Init is the way in, and the
 * service answers through OnInitialized or OnInitializeFailed, which pass the news on as events.
 * Purchases reported in the meantime are answered as pending.
 */
#include "store/Purchaser.h"

#include <string>

#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/Log.h"
#include "platform/services/InAppPurchasing.h"

namespace Quornix::Store {

Purchaser* Purchaser::Instance() {
    return Foundation::GetInstance<Purchaser>();
}

void Purchaser::Awake() {
    if (!Instance()) Foundation::SetInstance(this);
}

void Purchaser::OnDestroy() {
    Foundation::ClearInstance(this);
}

void Purchaser::Init() {
    // After a failed start the pointer is still null, so a later Init tries again.
    if (!storeController) InitializeStore();
}

void Purchaser::InitializeStore() {
    if (IsInitialized()) return;
    Services::PurchaseConfiguration configuration;
    for (std::string_view id : kProductIds)
        configuration.AddProduct(std::string(id), Services::ProductType::Consumable);
    Services::InAppPurchasing::Current().Initialize(*this, configuration, LifeToken());
}

void Purchaser::OnInitialized(Services::IStoreController& controller,
                              Services::IExtensionProvider& extensions) {
    Engine::Log::Info("OnInitialized: PASS");
    // Both pointers are set before the event goes out, so its listeners already find IsInitialized
    // true.
    storeController = &controller;
    extensionProvider = &extensions;
    OnStoreInitialized.Invoke();
}

void Purchaser::OnInitializeFailed(Services::InitializationFailureReason reason) {
    Engine::Log::Info(std::string("OnInitializeFailed InitializationFailureReason:") +
                      Services::ToString(reason));
    OnStoreInitializeFailed.Invoke();
}

Services::PurchaseProcessingResult Purchaser::ProcessPurchase(const Services::PurchaseEventArgs&) {
    // Confirmed only after the backend has credited it; until then the store reports it again.
    return Services::PurchaseProcessingResult::Pending;
}

void Purchaser::OnPurchaseFailed(const Services::Product&, Services::PurchaseFailureReason) {}

}  // namespace Quornix::Store
