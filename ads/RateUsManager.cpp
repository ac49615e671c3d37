/*
 * Asks for a store rating, sends the player to the store page and shows a gem reward after the
 * return. ShowRateUsIfNeed opens the window, whose review button sets an app-wide waiting flag and
 * opens the link. The pause handler connected in Awake notices the return and starts the claim
 * coroutine, which asks the server, marks the local profile as rated and then shows the reward.
 */
#include "ads/RateUsManager.h"

#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/Application.h"
#include "platform/services/AppLifecycle.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "store/rewards/RewardManager.h"

namespace Quornix::Ads {

namespace N = VantrelLab::Nivorn;

namespace {
// Set by the review button for the rest of the app run.
struct WaitForRate {
    bool value = false;
};

// Gives null both without a profile controller and without a current profile, so callers need one
// check.
std::shared_ptr<N::Profile> CurrentProfile() {
    const Data::ProfileController* profiles = Data::UserData::profileController();
    return profiles ? profiles->CurrentProfile() : nullptr;
}
}  // namespace

// The battle count must be exactly 1: at 0 or 2 the prompt stays away. Without a profile the
// answer is false before level and battle count are read.
bool RateUsManager::IsNeedShowRateUs() {
    const auto profile = CurrentProfile();
    return profile && !profile->isGoogleStoreRatingSet && Data::UserData::CurrentLevel() >= LEVEL_FOR_RATE_US &&
           Data::UserData::BattleCountInOneGame() == 1;
}

void RateUsManager::ShowRateUsIfNeed() {
    if (!IsNeedShowRateUs()) return;
    RateUsWindow::ShowWindow();
    SpeakerWindow::ShowWindow(UI::Localization::Get(RATE_US_BEFORE_KEY));
}

void RateUsManager::WaitForComplete() {
    Engine::AppStatic<WaitForRate>::Get().value = true;
}

bool RateUsManager::IsWaitingForRate() {
    const auto* wait = Engine::AppStatic<WaitForRate>::Find();
    // A null from Find counts as not waiting.
    return wait && wait->value;
}

void RateUsManager::Awake() {
    // Once the reward is granted a return from the store claims no more.
    resumeHandler = Services::AppLifecycle::Current().OnApplicationPause.Connect([this](bool paused) {
        const auto profile = CurrentProfile();
        // A claim that brought no data leaves the profile unrated and the waiting flag set, so the
        // next return to the app tries again.
        if (!paused && IsWaitingForRate() && profile && !profile->isGoogleStoreRatingSet) RateUsComplete();
    });
}

void RateUsManager::OnDestroy() {
    // The handler captures this, so it must be gone before the component is.
    resumeHandler.Disconnect();
}

void RateUsManager::RateUsComplete() {
    StartCoroutine(GetRateRewardFromServer());
}

Engine::Routine RateUsManager::GetRateRewardFromServer() {
    const auto reply = co_await N::Client::SendAndWait(
        {"[RateUs] ", "rating reward"},
        [] { return N::Client::ServerAPI::Economics().GetStoreRatingRewardAsync(); }, kClaimWaitMs);
    if (!reply.Data() || !*reply.Data()) co_return;
    // The profile is fetched anew because it may have changed during the wait. It is marked before
    // the reward is shown, so that leaving and returning during the speech starts no second claim.
    if (const auto profile = CurrentProfile()) profile->isGoogleStoreRatingSet = true;
    co_await ShowRewardForRate((*reply.Data())->GemAmount);
}

Engine::Routine RateUsManager::ShowRewardForRate(int gemAmount) {
    // The Ref is looked up again each frame, so a window that never opened or no longer exists
    // ends the wait instead of blocking the reward.
    Engine::Ref<SpeakerWindow> speech(SpeakerWindow::ShowWindow(UI::Localization::Get(RATE_US_REWARD_KEY)));
    while (speech.Get() && !speech.Get()->IsInactive()) co_await Engine::NextFrame{};
    if (Store::RewardManager* rewards = Store::RewardManager::Instance())
        rewards->ShowCustomReward(Store::RewardType::Gems, gemAmount);
}

RateUsWindow* RateUsWindow::ShowWindow() {
    auto* manager = Foundation::WindowManager::Instance();
    return manager ? manager->ShowWindow<RateUsWindow>() : nullptr;
}

void RateUsWindow::Awake() {
    BaseWindow::Awake();
    showWidget = false;
    // Buttons are wired here and not in OnShow, where each further show would add another handler.
    if (UI::Button* b = reviewButton.Get()) b->onClick.Add([this] { OnReviewButtonClick(); });
    if (UI::Button* b = laterButton.Get()) b->onClick.Add([this] { OnLaterButtonClick(); });
}

void RateUsWindow::OnShow(const std::any& windowData) {
    BaseWindow::OnShow(windowData);
    // This amount comes from the server constants, while the reward shown after a claim uses the
    // amount in the reply.
    if (UI::Label* label = _rewardCount.Get())
        label->text = std::to_string(Data::ServerData::Consts().RateUsGemReward);
}

void RateUsWindow::OnReviewButtonClick() {
    Hide();
    // The flag is set before the link opens, because opening the store can pause the app and the
    // handler must find the flag on the return.
    RateUsManager::WaitForComplete();
    Services::LinkOpener::Current().Open(STORE_URL);
}

void OpenStorePage::OpenStore() {
    Services::LinkOpener::Current().Open(Android);
}

}  // namespace Quornix::Ads
