/*
 * Loads offers through the parser and shows them one by one over the main menu.
 * ShowAvailableOffers starts the requests, and the callbacks set in Awake receive the results:
 * loaded offers may start the ShowOffers coroutine, and daily gold goes to the reward manager. The
 * queueRun number ties a coroutine to its start, so raising it stops the older run. Other code
 * learns of changes through OffersReady and OffersBuyed.
 */
#include "store/offers/OffersManager.h"

#include <algorithm>

#include "data/UserData.h"
#include "foundation/util/SceneInstance.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "store/offers/OfferWindow.h"
#include "store/purchases/Purchaser.h"
#include "store/rewards/RewardManager.h"

namespace Quornix::Store::ZarrnOffers {

namespace N = VantrelLab::Nivorn;

OffersManager* OffersManager::Instance() {
    return Foundation::GetInstance<OffersManager>();
}

void OffersManager::Awake() {
    Foundation::SetInstance(this);
    // A parser set before Awake is kept. ShowAvailableOffers uses it without a check, so Awake has
    // to run first.
    if (!_productParser) _productParser = std::make_unique<ProductParser>();
    offersLoaded = _productParser->OnOffersReady.Connect([this] { OffersWasLoaded(); });
    _productParser->OnReadyDailyGold = [this](bool ready, int value) { ShowDailyReward(ready, value); };
    sceneLoaded = Engine::Application::Require().Scenes().SceneLoaded().Connect(
        [this](Engine::Scene& scene, Engine::LoadSceneMode) {
            if (scene.BuildIndex() == kMainMenuBuildIndex) ++_mainMenuEnterCount;
        });
}

void OffersManager::OnDestroy() {
    sceneLoaded.Disconnect();
    offersLoaded.Disconnect();
    Foundation::ClearInstance(this);
}

void OffersManager::ShowAvailableOffers() {
    _productParser->GetOffersFromServer();
    _productParser->GetDailyGoldIfNeed();
}

void OffersManager::BuyProduct(const std::string& offerID) {
    if (Purchaser* purchaser = Purchaser::Instance())
        purchaser->BuyProductID(offerID);
    else
        Engine::Log::Error("[Offers] No purchase manager buys " + offerID);
    // Raising queueRun makes a running ShowOffers see itself as stopped, so no further offer
    // window opens over the purchase.
    _showOffersProcess = false;
    ++queueRun;
}

// Buying one listed offer withdraws them all. An id that isn't listed, such as another product's,
// changes nothing and raises no event.
void OffersManager::DeleteAllOffersIfNeed(const std::string& offerID) {
    auto& offers = _productParser->availableOffers;
    const bool listed = std::any_of(offers.begin(), offers.end(),
                                    [&](const auto& offer) { return offer && offer->productID == offerID; });
    if (!listed) return;
    offers.clear();
    OffersBuyed.Invoke();
}

bool OffersManager::IsNeedShowOffers() const {
    const auto* profiles = Data::UserData::profileController();
    const bool tutorialDone =
        profiles && profiles->IsTutorialComplete(N::Tutorial::TutorialVariants::BattleAndChest);
    // True on the first menu entry and on each multiple of ENTER_COUNT_FOR_SHOW_OFFERS. The test
    // for more than 0 is needed because 0 % n is 0, which would count as a match before any entry.
    return tutorialDone &&
           (_mainMenuEnterCount == 1 ||
            (_mainMenuEnterCount > 0 && _mainMenuEnterCount % ENTER_COUNT_FOR_SHOW_OFFERS == 0));
}

void OffersManager::OffersWasLoaded() {
    if (IsNeedShowOffers()) {
        // A reload while windows are still due replaces the queue under way.
        _showOffersProcess = true;
        StartCoroutine(ShowOffers(++queueRun));
    }
    OffersReady.Invoke();
}

void OffersManager::ShowDailyReward(bool isHaveDailyReward, int value) {
    if (!isHaveDailyReward) return;
    if (RewardManager* rewards = RewardManager::Instance())
        rewards->ParseDayReward(value);
    else
        Engine::Log::Error("[Offers] No reward manager shows the daily gold of " + std::to_string(value));
}

// Run is the queueRun value at the start; once the two differ, this coroutine belongs to an older
// queue and winds down at its next check.
Engine::Routine OffersManager::ShowOffers(int run) {
    const auto stopped = [this, run] { return queueRun != run; };
    const auto topWindow = [] {
        Foundation::WindowManager* windows = Foundation::WindowManager::Instance();
        return windows ? windows->TopWindow() : nullptr;
    };
    co_await Engine::WaitForSeconds{1};
    // The list is read again after every wait: a purchase or a reload may have changed it meanwhile.
    for (std::size_t i = 0; !stopped() && i < AvailableOffers().size();) {
        co_await Engine::WaitUntil{[&] {
            const Foundation::BaseWindow* top = topWindow();
            return stopped() || (top && top->IsHubWindow());
        }};
        // The wait also ends when the queue is stopped, and the list may have shrunk meanwhile, so
        // both are checked again before indexing.
        if (stopped() || i >= AvailableOffers().size()) break;
        // The copied pointer keeps the offer alive if the list is cleared while its window is
        // open. The index moves on even if the window can't be shown, so one failure doesn't
        // repeat forever.
        const std::shared_ptr<BaseOffer> offer = AvailableOffers()[i++];
        if (OfferWindow::ShowWindow(offer)) ++offerWindowsShown;
        co_await Engine::WaitWhile{
            [&] { return !stopped() && dynamic_cast<OfferWindow*>(topWindow()) != nullptr; }};
        co_await Engine::WaitForSeconds{0.5f};
    }
    // A stopped run leaves the flag alone, as it may now describe the newer queue.
    if (!stopped()) _showOffersProcess = false;
}

}  // namespace Quornix::Store::ZarrnOffers
