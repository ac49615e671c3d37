#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Routine.h"
#include "store/bank/ProductParser.h"
#include "store/offers/Offers.h"

namespace Quornix::Store::ZarrnOffers {

// The special offers that apply to the player; lives for the app's run. It reloads them on every
// main-menu start, shows them as offer windows on some of the menu's entries, and asks for the daily
// login gold.
class OffersManager : public Engine::Component {
public:
    static constexpr int ENTER_COUNT_FOR_SHOW_OFFERS = 3;
    static constexpr int kMainMenuBuildIndex = 2;

    static OffersManager* Instance();

    // The offer list has been (re)loaded.
    Engine::Event<> OffersReady;
    // The offers were dropped after one of them was credited.
    Engine::Event<> OffersBuyed;

    bool IsAnyOffersAvailable() const { return !_productParser->availableOffers.empty(); }
    // The parser's list itself, so holders see later changes.
    std::vector<std::shared_ptr<BaseOffer>>& AvailableOffers() { return _productParser->availableOffers; }

    // Reloads the offers, then asks for the daily gold.
    void ShowAvailableOffers();
    // Buys through the store and stops the offer windows.
    void BuyProduct(const std::string& offerID);
    // Once a listed offer is credited the player gets no more offers; a gem pack leaves them.
    void DeleteAllOffersIfNeed(const std::string& offerID);

    int MainMenuEnterCount() const { return _mainMenuEnterCount; }
    bool IsShowingOffers() const { return _showOffersProcess; }
    // Offer windows the queue has opened.
    int OfferWindowsShown() const { return offerWindowsShown; }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    bool IsNeedShowOffers() const;
    void OffersWasLoaded();
    void ShowDailyReward(bool isHaveDailyReward, int value);
    Engine::Routine ShowOffers(int run);

    std::unique_ptr<ProductParser> _productParser = std::make_unique<ProductParser>();
    // The queue that runs, by its number; a stopped or replaced queue ends at its next wait.
    bool _showOffersProcess = false;
    int queueRun = 0;
    int _mainMenuEnterCount = 0;
    int offerWindowsShown = 0;
    Engine::Connection sceneLoaded, offersLoaded;
};

}  // namespace Quornix::Store::ZarrnOffers
