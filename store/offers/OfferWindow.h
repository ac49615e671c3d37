/*
 * Declares the offer window and its pads, one for each kind of offer content. The window works
 * with pads through OfferWindowPad, so after choosing one it needs only SetActive and SetData.
 * OfferCurrencyWidgets is mixed into the chest and hero pads, which both show gold and gems, while
 * OfferColors gives the window its rarity colours. Widget references are public for the template
 * to set, and the code checks them for null before use.
 */
#pragma once
#include <any>
#include <memory>
#include <string_view>

#include "foundation/windows/BaseWindow.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/ui/Label.h"
#include "platform/ui/TweenScale.h"
#include "platform/ui/UITexture.h"
#include "platform/ui/Widget.h"
#include "store/offers/OfferContentSettings.h"
#include "store/offers/Offers.h"

namespace Quornix::Store {

// One pad of the offer window, for one kind of offer.
class OfferWindowPad : public Engine::Component {
public:
    // Does nothing by default; a pad for a new kind of offer overrides it and must cope with
    // content of the wrong kind.
    virtual void SetData(const ZarrnOffers::BaseOffer&) {}
    void SetActive(bool value) { gameObject()->SetActive(value); }

protected:
    bool WantsFrameCalls() const override { return false; }
};

// A card count of the chest pad.
class OfferWindowCardItem : public Engine::Component {
public:
    Engine::Ref<UI::UITexture> _cardImage;
    Engine::Ref<UI::Label> _cardsCount;

protected:
    bool WantsFrameCalls() const override { return false; }
};

// The gold and gems granted at once with a chest or hero offer.
struct OfferCurrencyWidgets {
    Engine::Ref<Engine::GameObject> _gemsWidget, _goldWidget;
    Engine::Ref<UI::Label> _gemsCount, _goldCount;
    // Const because it changes the widgets referred to, not the references themselves. Gold and
    // gems are handled apart, so either can be hidden alone.
    void Show(const ZarrnOffers::InstantCurrency& currency) const;
};

// Shows a chest's picture, its currency and up to three card counts. Green, blue and purple stand
// for the Simple, Middle and Epic rarities.
class OfferWindowChest : public OfferWindowPad, public OfferCurrencyWidgets {
public:
    static constexpr std::string_view MAIN_TEXTURES_PATH = "UI/Textures/OfferWindow/";
    static constexpr std::string_view PURPLE_CHEST = "purple_chest_offer";
    static constexpr std::string_view BLUE_CHEST = "blue_chest_offer";
    Engine::Ref<UI::UITexture> _chestImage;
    Engine::Ref<OfferWindowCardItem> _greenCard, _blueCard, _purpleCard;
    void SetData(const ZarrnOffers::BaseOffer& offer) override;
};

// Shows a hero as a live 3D model beside the currency. It follows window changes from Awake to
// OnDestroy, to switch its camera on and off.
class OfferWindowItem : public OfferWindowPad, public OfferCurrencyWidgets {
public:
    Engine::Ref<Engine::GameObject> _charPoint;
    Engine::Ref<Engine::Camera> _cameraFor3D;
    void SetData(const ZarrnOffers::BaseOffer& offer) override;
    // The hero model shown; none before an offer or when its template is missing.
    Engine::GameObject* Model() const { return model.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The handler behind this connection captures the pad, so OnDestroy must disconnect it.
    Engine::Connection topWindow;
    Engine::Ref<Engine::GameObject> model;
};

// Shows daily gold as three separate texts: the gold given at once, the number of days and the
// total of the daily payments. It has no currency widgets, as DailyGoldOffer carries no
// InstantCurrency.
class OfferWindowGold : public OfferWindowPad {
public:
    static constexpr std::string_view MAXIMUM_DAY_COUNT_KEY = "ui.offers.goldoffer.eventually";
    Engine::Ref<UI::Label> _instantGoldValue, _dayCountFull, _goldMaximum;
    void SetData(const ZarrnOffers::BaseOffer& offer) override;
};

// One special offer up close, coloured by its rarity, with a buy button.
class OfferWindow : public Foundation::BaseWindow, public OfferColors {
public:
    static constexpr std::string_view DISCOUNT_KEY = "ui.offers.sale";
    // The payload OnShow looks for by exact type; settings of another type count as no offer.
    struct OfferWindowShowSettings {
        std::shared_ptr<ZarrnOffers::BaseOffer> offerData;
    };

    Engine::Ref<UI::Label> _header;
    Engine::Ref<UI::Widget> _headerBackground, _contentBackground;
    Engine::Ref<GradientTexture> _generalBackground;
    Engine::Ref<UI::Widget> _flashBackground;
    Engine::Ref<OfferWindowChest> _chestPad;
    Engine::Ref<OfferWindowItem> _itemPad;
    Engine::Ref<OfferWindowGold> _goldPad;
    Engine::Ref<UI::Label> _discountValue, _priceValue;
    Engine::Ref<UI::TweenScale> _showScaler;

    static OfferWindow* ShowWindow(std::shared_ptr<ZarrnOffers::BaseOffer> offer);
    void OnShow(const std::any& windowData) override;
    void OnHide() override;
    void OnButtonBuyClick();
    void BuyProduct();

    const std::shared_ptr<ZarrnOffers::BaseOffer>& CurrentOffer() const { return _currentOffer; }
    OfferWindowPad* CurrentTab() const { return _currentTab.Get(); }

private:
    // Shared with the offers list, which may be cleared while the window is open. OnShow replaces
    // it and Hide leaves it, so CurrentOffer can still return the last offer after closing.
    std::shared_ptr<ZarrnOffers::BaseOffer> _currentOffer;
    Engine::Ref<OfferWindowPad> _currentTab;
};

}  // namespace Quornix::Store
