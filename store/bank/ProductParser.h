#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/OfferRecords.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Routine.h"
#include "store/offers/Offers.h"

namespace Quornix::Store::ZarrnOffers {

// Decides which of the backend's offers apply to the player and turns them, and the gem packs, into the
// client's records. Its backend calls run on the global routine host, so they outlive a scene.
class ProductParser {
public:
    static constexpr float kWaitMs = 100000;

    // The offer list has been reloaded (empty after a failure).
    Engine::Event<> OnOffersReady;
    // The gem packs have been reloaded (empty after a failure).
    Engine::Event<> OnGemsReady;
    // Whether a daily login gold is due, and how much.
    std::function<void(bool dailyRewardReady, int rewardCount)> OnReadyDailyGold;

    ProductParser();
    ~ProductParser();
    ProductParser(const ProductParser&) = delete;
    ProductParser& operator=(const ProductParser&) = delete;

    // Clears the offers and loads them again; a load still under way is dropped for the new one.
    void GetOffersFromServer();
    void GetProductsFromServer();
    void GetDailyGoldIfNeed();
    std::vector<std::shared_ptr<BaseProduct>>& GetAvailableProducts() { return _availableProducts; }

    // An offer of the backend as the client shows it; none for a payload that does not fit its kind.
    static std::shared_ptr<BaseOffer> CreateOffer(const VantrelLab::Nivorn::Offers::OfferModel& offer);
    static std::shared_ptr<BaseProduct> CreateProduct(const VantrelLab::Nivorn::Offers::OfferModel& offer);
    // "{price} {ISO code}" from the store.
    static std::string GetPrice(const std::string& itemID);

    using Conditions = VantrelLab::Nivorn::RecordCollection<VantrelLab::Nivorn::Offers::OfferCondition>;

    static OfferType GetOfferType(VantrelLab::Nivorn::Offers::OfferVariats kind);
    // Against the current profile's level.
    static bool IsOfferAvailable(const Conditions& conditions);
    // No conditions: available; else every start condition holds and no end condition does.
    static bool IsOfferAvailable(const Conditions& conditions, int currentLevel);
    // The player's value on the left; an unknown comparison never holds.
    static bool CheckCondition(const VantrelLab::Nivorn::Offers::OfferCondition& condition, int currentLevel);

    std::vector<std::shared_ptr<BaseOffer>>& GetAvailableOffers() { return availableOffers; }

    std::vector<std::shared_ptr<BaseOffer>> availableOffers;

private:
    struct Loads;
    static Engine::Routine LoadOffers(std::shared_ptr<Loads> loads, int generation);
    static Engine::Routine LoadProducts(std::shared_ptr<Loads> loads, int generation);
    static Engine::Routine LoadDailyGold(std::shared_ptr<Loads> loads);
    static void StartCoroutine(Engine::Routine routine);

    std::vector<std::shared_ptr<BaseProduct>> _availableProducts;
    // What the routines reach of the parser; cut off when the parser goes.
    std::shared_ptr<Loads> loads;
};

}  // namespace Quornix::Store::ZarrnOffers
