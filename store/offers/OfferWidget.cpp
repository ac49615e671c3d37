/*
 * Slides, hides and pulses the offers button in answer to events. Start subscribes to the offers
 * manager and the window manager: loaded offers slide the button in, and a purchase plays the same
 * tween backwards. A change of the top window drives the effect object and, while the menu is on
 * top and offers exist, the pulse counter.
 */
#include "store/offers/OfferWidget.h"

#include "foundation/windows/WindowManager.h"
#include "store/bank/BankWindow.h"
#include "store/offers/OffersManager.h"

namespace Quornix::Store {

using ZarrnOffers::OffersManager;

void OfferWidget::Start() {
    if (OffersManager* offers = OffersManager::Instance()) {
        offersReady = offers->OffersReady.Connect([this] { ShowIfNeed(); });
        offersBought = offers->OffersBuyed.Connect([this] {
            if (UI::TweenPosition* move = _moveTweener.Get()) move->PlayReverse();
        });
        // Offers loaded before the menu's first frame are not missed.
        if (offers->IsAnyOffersAvailable()) ShowIfNeed();
    }
    if (Foundation::WindowManager* windows = Foundation::WindowManager::Instance())
        topWindow = windows->OnSomeWindowVisible.Connect(
            [this](Foundation::BaseWindow* top) { CheckTopWindow(top); });
}

// The handlers capture this, so they must be disconnected before the widget is gone.
void OfferWidget::OnDestroy() {
    offersReady.Disconnect();
    topWindow.Disconnect();
    offersBought.Disconnect();
}

void OfferWidget::ShowIfNeed() {
    const OffersManager* offers = OffersManager::Instance();
    if (offers && offers->IsAnyOffersAvailable()) {
        if (UI::TweenPosition* move = _moveTweener.Get()) move->PlayForward();
    } else {
        gameObject()->SetActive(false);
    }
    _showMainWindowCount = 0;
}

void OfferWidget::CheckTopWindow(Foundation::BaseWindow* top) {
    const bool menuOnTop = top && top->IsHubWindow();
    if (Engine::GameObject* vfx = _vfx.Get()) vfx->SetActive(menuOnTop);
    const OffersManager* offers = OffersManager::Instance();
    if (!menuOnTop || !offers || !offers->IsAnyOffersAvailable()) return;
    UI::TweenScale* pulse = _scaleTweener.Get();
    // Ends a ping-pong started on an earlier showing, which would otherwise go on repeating.
    if (pulse && pulse->Enabled()) {
        pulse->ResetToBeginning();
        pulse->style = UI::TweenStyle::Once;
    }
    // The counter goes 0, 1, 2, 3: three showings only raise it, and the fourth finds 3, starts
    // the pulse and returns it to 0.
    if (_showMainWindowCount == SHOW_MAIN_WINDOW_COUNT) {
        if (pulse) {
            pulse->style = UI::TweenStyle::PingPong;
            pulse->PlayForward();
        }
        _showMainWindowCount = 0;
    } else {
        ++_showMainWindowCount;
    }
}

void OfferWidget::OnClickButton() {
    BankWindow::ShowWindow(CategoryType::Offers);
}

}  // namespace Quornix::Store
