/*
 * Switches the button's highlight as the top window changes and opens the offer wall on a click.
 * Start subscribes to the window manager, whose event feeds CheckForTopWindow; a click goes to the
 * shared MediationOfferwall, which checks availability itself.
 */
#include "ads/OfferwallWidget.h"

#include "ads/MediationOfferwall.h"
#include "foundation/windows/WindowManager.h"
#include "platform/services/PlatformIdentity.h"

namespace Quornix::Ads {

void OfferwallWidget::Start() {
    if (Foundation::WindowManager* manager = Foundation::WindowManager::Instance())
        topWindowHandler = manager->OnSomeWindowVisible.Connect(
            [this](Foundation::BaseWindow* top) { CheckForTopWindow(top); });
}

void OfferwallWidget::OnDestroy() {
    // The handler captures this and must not outlive the widget.
    topWindowHandler.Disconnect();
}

void OfferwallWidget::CheckForTopWindow(Foundation::BaseWindow* topWindow) {
    if (Engine::GameObject* vfx = _vfx.Get())
        // The main menu's window is the hub window.
        vfx->SetActive(topWindow && topWindow->IsHubWindow());
}

void OfferwallWidget::OnClickButton() {
    if (Services::PlatformIdentity::Current().IsEditor()) return;
    if (MediationOfferwall* offerwall = MediationOfferwall::instance()) offerwall->ShowOfferwall();
}

}  // namespace Quornix::Ads
