/*
 * Stands between the store and the backend. A purchase the store reports is answered with Pending,
 * its token is taken out of the receipt and sent to the backend in a coroutine, and only a
 * purchase credited now or earlier is confirmed to the store. The reward of a new credit then
 * waits for the reward manager and the menu's hub window, and the offers are told last. The two
 * pointers set by OnInitialized gate buying, restoring and product lookups, which do nothing or
 * give empty results before that.
 */
#include "store/purchases/Purchaser.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "backend/client/CallResult.h"
#include "backend/client/ResponseHelper.h"
#include "backend/client/ServerAPI.h"
#include "backend/records/ServerExceptions.h"
#include "data/ProfileController.h"
#include "data/UserData.h"
#include "foundation/util/SceneInstance.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/Log.h"
#include "platform/services/InAppPurchasing.h"
#include "platform/services/PlatformIdentity.h"
#include "store/StoreSeams.h"
#include "store/offers/OffersManager.h"
#include "store/rewards/RewardManager.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;
namespace Client = VantrelLab::Nivorn::Client;

namespace {
// The object of a JSON text with the named text fields; none when the text is not such an object.
std::optional<nlohmann::json> TextFields(const std::string& text, std::initializer_list<const char*> names) {
    // With exceptions turned off, malformed text parses to a discarded value, which is no object
    // either, so the one check below covers both cases.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    for (const char* name : names) {
        auto it = json.find(name);
        // A missing or null field passes; only a value of another type rejects the whole object.
        // An "orderId" of 7 instead of "7" thus yields none.
        if (it != json.end() && !it->is_string() && !it->is_null()) return std::nullopt;
    }
    return json;
}

// Missing, null and non-text fields all read as empty text, which as the next layer's JSON fails
// to parse.
std::string Field(const nlohmann::json& json, const char* name) {
    auto it = json.find(name);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

Purchaser* Purchaser::Instance() {
    return Foundation::GetInstance<Purchaser>();
}

void Purchaser::Awake() {
    if (!Instance()) Foundation::SetInstance(this);
}

void Purchaser::OnDestroy() {
    Foundation::ClearInstance(this);
}

// A failed initialisation leaves storeController null, so a retried start-up step gets through to
// the store again, while a call after success does nothing.
void Purchaser::Init() {
    if (!storeController) InitializeStore();
}

void Purchaser::InitializeStore() {
    if (IsInitialized()) return;
    Services::PurchaseConfiguration configuration;
    for (std::string_view id : kProductIds)
        configuration.AddProduct(std::string(id), Services::ProductType::Consumable);
    Services::InAppPurchasing::Current().Initialize(*this, configuration, Life().Watch());
}

// Null both before the store is up and for an id it does not list; the price then reads as 0 and
// the currency code as empty text.
const Services::Product* Purchaser::GetProduct(const std::string& itemId) const {
    if (!storeController) return nullptr;
    for (const auto& product : storeController->AllProducts())
        if (product.definition.id == itemId) return &product;
    return nullptr;
}

double Purchaser::GetProductPrice(const std::string& itemId) const {
    const Services::Product* product = GetProduct(itemId);
    return product ? product->metadata.localizedPrice : 0;
}

std::string Purchaser::GetProductISOCode(const std::string& itemId) const {
    const Services::Product* product = GetProduct(itemId);
    return product ? product->metadata.isoCurrencyCode : std::string();
}

// Only starts the purchase. The outcome arrives later through the listener methods, and a product
// that is unknown or cannot be bought now is dropped without a message.
void Purchaser::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) return;
    const Services::Product* product = storeController->WithId(productId);
    if (!product || !product->availableToPurchase) return;
    Engine::Log::Info("Purchasing product asychronously: '" + product->definition.id + "'");
    storeController->InitiatePurchase(product->definition.id);
}

void Purchaser::RestorePurchases() {
    if (!IsInitialized()) {
        Engine::Log::Info("RestorePurchases FAIL. Not initialized.");
        return;
    }
    const auto& platform = Services::PlatformIdentity::Current();
    if (!platform.IsApple()) {
        Engine::Log::Info("RestorePurchases FAIL. Not supported on this platform. Current = " +
                          platform.Name());
        return;
    }
    Engine::Log::Info("RestorePurchases started ...");
    extensionProvider->RestoreTransactions([](bool result) {
        Engine::Log::Info(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                          ". If no further messages, no purchases available to restore.");
    });
}

void Purchaser::OnInitialized(Services::IStoreController& controller,
                              Services::IExtensionProvider& extensions) {
    Engine::Log::Info("OnInitialized: PASS");
    // Both pointers are set before the event, so a handler already finds IsInitialized() true and
    // can look up products. They are borrowed from the store service and not deleted here.
    storeController = &controller;
    extensionProvider = &extensions;
    OnStoreInitialized.Invoke();
}

void Purchaser::OnInitializeFailed(Services::InitializationFailureReason reason) {
    Engine::Log::Info(std::string("OnInitializeFailed InitializationFailureReason:") +
                      Services::ToString(reason));
    OnStoreInitializeFailed.Invoke();
}

Services::PurchaseProcessingResult Purchaser::ProcessPurchase(const Services::PurchaseEventArgs& args) {
    StartCoroutine(CreditPurchase(args.purchasedProduct));
    // Confirmed only after the backend has credited it; until then the store reports it again.
    return Services::PurchaseProcessingResult::Pending;
}

void Purchaser::OnPurchaseFailed(const Services::Product&, Services::PurchaseFailureReason) {}

// Peels three nested JSON texts: the receipt's "payload" is itself JSON, and its "json" field is
// JSON again, holding the token. A failed layer makes the later ones none, so a receipt without
// "payload" reads as empty text, fails to parse and ends at the single error below.
std::optional<std::string> Purchaser::TokenOfReceipt(const std::string& receipt) {
    const auto full = TextFields(receipt, {"store", "transactionId", "payload"});
    const auto data = full ? TextFields(Field(*full, "payload"), {"json", "signature"}) : std::nullopt;
    const auto token =
        data ? TextFields(Field(*data, "json"), {"orderId", "packageName", "productId", "purchaseTime",
                                                 "purchaseState", "purchaseToken"})
             : std::nullopt;
    std::string value = token ? Field(*token, "purchaseToken") : std::string();
    if (value.empty()) {
        Engine::Log::Error("[IAP] The store's receipt is malformed; the purchase stays pending");
        return std::nullopt;
    }
    return value;
}

// Takes the product by value, as the coroutine runs on after the ProcessPurchase call that
// supplied it has returned. Each early exit but the one for a repeated purchase leaves the
// purchase unconfirmed.
Engine::Routine Purchaser::CreditPurchase(Services::Product product) {
    // Leaves the store's callback first, so Pending is returned before any confirmation can
    // follow.
    co_await Engine::NextFrame{};
    const std::string id = product.definition.id;
    if (!GetProduct(id)) {
        Engine::Log::Info("ProcessPurchase: FAIL. Unrecognized product: '" + id + "'");
        co_return;
    }
    // A product without a receipt ends silently; a malformed receipt has been logged by
    // TokenOfReceipt.
    const auto token = product.receipt ? TokenOfReceipt(*product.receipt) : std::nullopt;
    if (!token) co_return;
    std::shared_ptr<Client::IResponseHandler<std::shared_ptr<N::Offers::OfferPurchaseModel>>> handle;
    try {
        handle = Client::ServerAPI::Offers().BuyOfferAsync(*token, id);
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("[IAP] The purchase could not be sent; it stays pending: ") +
                           error.what());
        co_return;
    }
    co_await Client::ResponseHelper::WaitUntilComplete(handle, Client::kReplyWaitMs);
    if (handle->IsLoading()) {
        Engine::Log::Warning("[IAP] The backend did not answer for '" + id + "'; the purchase stays pending");
        co_return;
    }
    if (const auto& error = handle->Exception()) {
        // The backend has credited this purchase before, for instance when the app ended ahead of
        // the confirmation. Confirming stops the store from reporting it again; no reward is shown
        // and no event raised, as nothing new was credited.
        if (error->kind == N::Offers::PurchaseRepeatedException::KindName) {
            storeController->ConfirmPendingPurchase(product);
            co_return;
        }
        Engine::Log::Warning("[IAP] The backend refused '" + id +
                             "'; the purchase stays pending: " + error->message);
        co_return;
    }
    const auto& data = handle->Data();
    if (!data || !*data) {
        Engine::Log::Error("[IAP] The backend's answer for '" + id + "' holds no purchase; it stays pending");
        co_return;
    }
    const N::Offers::OfferPurchaseModel purchase = **data;
    // The local counts of this moment do not hold the credit; counts taken from the server later do.
    const Data::ProfileController* profiles = Data::UserData::profileController();
    // Read before the events and the wait for the menu, because counts fetched from the server in
    // between would already include the credit. Empty when there is no profile controller yet.
    const std::optional<int> grantedAt =
        profiles ? std::optional<int>(profiles->CountsRevision()) : std::nullopt;
    // Confirmed before the reward is presented: the credit already stands at the backend, so if
    // the app ends while waiting for the menu, the purchase itself is settled.
    storeController->ConfirmPendingPurchase(product);
    if (const auto& report = StoreSeams::Current().onRealProductBuy)
        report(id, product.metadata.localizedPriceString);
    Data::UserData::OnUpdateData().Invoke();
    OnRealProductBuy.Invoke();
    if (!RewardManager::Instance() || !MenuIsUp()) {
        // Reported at start-up, before the menu: shown, and so added to the local counts, once it is up.
        Engine::Log::Info("[IAP] The purchase of '" + id + "' is shown once the main menu is up");
        while (!RewardManager::Instance() || !MenuIsUp()) co_await Engine::NextFrame{};
    }
    // No wait lies between the last check of the manager and this call, so Instance() is not null
    // here.
    RewardManager::Instance()->ParseOfferPurchaseModel(purchase, grantedAt);
    if (ZarrnOffers::OffersManager* offers = ZarrnOffers::OffersManager::Instance())
        offers->DeleteAllOffersIfNeed(id);
}

// False without a window manager or with no window shown, which keeps CreditPurchase waiting.
bool Purchaser::MenuIsUp() {
    const Foundation::WindowManager* windows = Foundation::WindowManager::Instance();
    if (!windows) return false;
    const auto shown = windows->ShownWindows();
    return std::any_of(shown.begin(), shown.end(),
                       [](const Foundation::BaseWindow* w) { return w->IsHubWindow(); });
}

}  // namespace Quornix::Store
