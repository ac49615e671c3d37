/*
 * Publishes the scene's offers manager and empties the shared offer list once one of its offers is
 * credited.
 */
#include "store/OffersManager.h"

#include <algorithm>

#include "foundation/util/SceneInstance.h"

namespace Quornix::Store::ZarrnOffers {

OffersManager* OffersManager::Instance() { return Foundation::GetInstance<OffersManager>(); }

void OffersManager::Awake() {
    Foundation::SetInstance(this);
    if (!_productParser) _productParser = std::make_unique<ProductParser>();
}

void OffersManager::OnDestroy() { Foundation::ClearInstance(this); }

void OffersManager::DeleteAllOffersIfNeed(const std::string& offerID) {
    auto& offers = _productParser->availableOffers;
    // Empty entries are skipped, and an unlisted ID leaves the list alone and raises no event.
    const bool listed = std::any_of(offers.begin(), offers.end(),
                                    [&](const auto& offer) { return offer && offer->productID == offerID; });
    if (!listed) return;
    // The list is emptied in place before the event, so listeners already see no offers.
    offers.clear();
    OffersBuyed.Invoke();
}

}  // namespace Quornix::Store::ZarrnOffers
