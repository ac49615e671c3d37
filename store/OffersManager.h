#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "store/ProductParser.h"

namespace Quornix::Store::ZarrnOffers {

// The special offers that apply to the player; lives for the app's run.
class OffersManager : public Engine::Component {
public:
    static constexpr int ENTER_COUNT_FOR_SHOW_OFFERS = 3;

    static OffersManager* Instance();

    // The offer list has been (re)loaded.
    Engine::Event<> OffersReady;
    // The offers were dropped after one of them was credited.
    Engine::Event<> OffersBuyed;

    bool IsAnyOffersAvailable() const { return !_productParser->availableOffers.empty(); }
    // The parser's list itself, so holders see later changes.
    std::vector<std::shared_ptr<BaseOffer>>& AvailableOffers() { return _productParser->availableOffers; }

    // Once a listed offer is credited the player gets no more offers; a gem pack leaves them.
    void DeleteAllOffersIfNeed(const std::string& offerID);

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    std::unique_ptr<ProductParser> _productParser = std::make_unique<ProductParser>();
    int _mainMenuEnterCount = 0;
};

}  // namespace Quornix::Store::ZarrnOffers
