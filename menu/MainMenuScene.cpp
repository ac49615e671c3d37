/*
 * Runs the main menu's opening steps in a coroutine and, beside it, a second coroutine that asks
 * the backend to turn old purchases into gems. The second is started without being awaited, so the
 * rate prompt does not wait for the server's answer. A positive gem amount leads first to the
 * guide's speech and then to the reward display.
 */
#include "menu/MainMenuScene.h"

#include "ads/RateUsManager.h"
#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "data/UserData.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/windows/SpeakerWindow.h"
#include "menu/MainMenuWindow.h"
#include "platform/engine/core/Log.h"
#include "store/CurrencyWidget.h"
#include "store/offers/OffersManager.h"
#include "store/rewards/RewardManager.h"

namespace Quornix::Menu {

namespace N = VantrelLab::Nivorn;

void MainMenuScene::Start() {
    StartCoroutine(StartRoutine());
}

Engine::Routine MainMenuScene::StartRoutine() {
    if (Store::CurrencyWidget* bar = Store::CurrencyWidget::Instance()) bar->Init();
    MainMenuWindow::ShowWindow();
    if (Store::ZarrnOffers::OffersManager* offers = Store::ZarrnOffers::OffersManager::Instance())
        offers->ShowAvailableOffers();
    CheckForRestorePurchase();
    co_await Engine::NextFrame{};
    Ads::RateUsManager::ShowRateUsIfNeed();
}

void MainMenuScene::CheckForRestorePurchase() {
    const auto* profiles = Data::UserData::profileController();
    const auto& profile = profiles ? profiles->CurrentProfile() : nullptr;
    // Without a profile, or with the reward already reclaimed, no request goes out.
    if (!profile || profile->RewardReclaimed) return;
    StartCoroutine(GetOldPurchases());
}

Engine::Routine MainMenuScene::GetOldPurchases() {
    const auto reply = co_await N::Client::SendAndWait(
        {"[Menu] ", "reclaim"}, [] { return N::Client::ServerAPI::Reclaim().ReclaimPurchasesCostInGems(); },
        kReclaimWaitMs);
    // Two tests, as the reply may hold no data at all, or data that is itself null.
    if (!reply.Data() || !*reply.Data()) co_return;
    const int gems = (*reply.Data())->GemAmount;
    // The flag is the backend's: a profile reloaded from it carries it; until then each menu load asks.
    if (gems <= 0) co_return;
    // The reward waits until the speech window is gone or inactive; if no window came up, the loop
    // ends at once and the reward follows directly.
    Engine::Ref<SpeakerWindow> speech(
        SpeakerWindow::ShowWindow(Foundation::RuntimeValues::GeneralTexts().RestoreOldPurchase));
    while (speech.Get() && !speech.Get()->IsInactive()) co_await Engine::NextFrame{};
    if (Store::RewardManager* rewards = Store::RewardManager::Instance())
        rewards->ShowCustomReward(Store::RewardType::Gems, gems);
}

}  // namespace Quornix::Menu
