/*
 * Declares the card for one special offer, with three content sections of which Init shows at most
 * one. The card shares ownership of its offer, so its clicks keep working after the parser has
 * cleared its list.
 */
#pragma once
#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UITexture.h"
#include "platform/ui/Widget.h"
#include "store/offers/OfferContentSettings.h"
#include "store/offers/Offers.h"

namespace Quornix::Store {

// A special offer's card on the bank's offers pad.
class ProductOffer : public Engine::Component {
public:
    Engine::Ref<UI::Label> _header;
    Engine::Ref<UI::Widget> _contentBackground;
    Engine::Ref<GradientTexture> _generalBackground;
    Engine::Ref<UI::Label> _discountValue, _priceValue;
    // Optional: without it Init takes its colours from default-built settings.
    Engine::Ref<OfferContentSettings> _settings;
    Engine::Ref<Engine::GameObject> _chestItem;
    Engine::Ref<UI::UITexture> _chesTexture;
    Engine::Ref<Engine::GameObject> _goldItem;
    // Used by gold offers only; the second label receives the total over all days.
    Engine::Ref<UI::Label> _dayCountFull, _goldPerDay;
    Engine::Ref<Engine::GameObject> _cardItem;
    Engine::Ref<UI::UITexture> _cardTexture, _cardBackground;
    Engine::Ref<UI::Sprite> _iconCategory;

    void Init(std::shared_ptr<ZarrnOffers::BaseOffer> data);
    // The offer up close in its window.
    void ShowInfo();
    void OnBuyOffer();

    const std::shared_ptr<ZarrnOffers::BaseOffer>& Data() const { return _data; }

protected:
    // The card changes only through Init and clicks, so it declines frame calls.
    bool WantsFrameCalls() const override { return false; }

private:
    // Null until Init receives an offer, and ShowInfo and OnBuyOffer check for that.
    std::shared_ptr<ZarrnOffers::BaseOffer> _data;
};

}  // namespace Quornix::Store
