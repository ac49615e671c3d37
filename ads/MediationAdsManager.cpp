/*
 * Plays rewarded videos through the mediation network and turns its separate events into one
 * success or failure call. Init picks the platform's key and passes it on with the user id; Show
 * then creates a handler that listens to the network until that video ends. The latest handler is
 * kept, and readiness depends on it, so a second video is not offered while one is running. The
 * component also forwards application pauses and checks offerwall credits on return to the main
 * menu.
 */
#include "ads/MediationAdsManager.h"

#include <stdexcept>

#include "ads/MediationOfferwall.h"
#include "data/ProfileController.h"
#include "data/UserData.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/services/AdMediation.h"
#include "platform/services/AppLifecycle.h"
#include "platform/services/PlatformIdentity.h"

namespace Quornix::Ads {

using Services::AdMediation;

namespace {
struct MediationKey {
    std::string appKey;
};
constexpr int kMainMenuBuildIndex = 2;
}  // namespace

// The reward event only sets a flag; the close event decides. Reward then close gives success, a
// close with no reward before it gives failure, and a failed show gives failure at once.
RewardedVideoCallbackHandler::RewardedVideoCallbackHandler(AdsManager::Callback success,
                                                           AdsManager::Callback failure)
    : _successCallback(std::move(success)), _failureCallback(std::move(failure)) {
    AdMediation& network = AdMediation::Current();
    rewardedHandler =
        network.RewardedVideoRewarded.Connect([this](const Services::AdPlacement&) { rewarded = true; });
    closedHandler = network.RewardedVideoClosed.Connect([this] { End(rewarded); });
    failedHandler = network.RewardedVideoShowFailed.Connect([this](const Services::AdError& error) {
        Engine::Log::Warning("Реклама: видео не показано: " + error.description);
        End(false);
    });
}

void RewardedVideoCallbackHandler::End(bool succeeded) {
    // Guards against a second ending event, so at most one callback runs, and only once.
    if (IsVideoEnded) return;
    IsVideoEnded = true;
    rewardedHandler.Disconnect();
    closedHandler.Disconnect();
    failedHandler.Disconnect();
    // The callback is moved to a local and the members are cleared before it runs. It may call
    // Show again, which replaces this handler, so no member is touched after the call.
    AdsManager::Callback callback = std::exchange(succeeded ? _successCallback : _failureCallback, nullptr);
    _successCallback = _failureCallback = nullptr;
    if (callback) callback();
}

// Returns a reference: Init writes the key through it and InitStatic reads it back.
std::string& MediationAdsManager::AppKey() {
    return Engine::AppStatic<MediationKey>::Get().appKey;
}

bool MediationAdsManager::IsSupportAndReady() const {
    return (!_videoCallback || _videoCallback->IsVideoEnded) &&
           AdMediation::Current().IsRewardedVideoAvailable();
}

// Reports on the offerwall, not on videos; IsSupportAndReady is the test for those.
bool MediationAdsManager::IsReady() const {
    return AdMediation::Current().IsOfferwallAvailable();
}

std::string MediationAdsManager::GetAppKey() const {
    if (Services::PlatformIdentity::Current().Platform() == Services::RuntimePlatform::Android) {
        if (_androidKeyApp.empty()) throw std::runtime_error("Реклама: appKey не задан");
        return _androidKeyApp;
    }
    throw std::runtime_error("Реклама: для платформы не найден appKey");
}

void MediationAdsManager::Init(Callback callback) {
    // GetAppKey throws on a missing key or another platform, before the network is touched. The
    // viewer catches this and leaves the service off.
    AppKey() = GetAppKey();
    InitStatic(std::move(callback));
}

void MediationAdsManager::InitStatic(Callback callback) {
    AdMediation& network = AdMediation::Current();
    const Data::ProfileController* profiles = Data::UserData::profileController();
    const auto profile = profiles ? profiles->CurrentProfile() : nullptr;
    // Without a loaded profile the id is an empty string, and initialisation still goes on.
    const std::string userId = profile ? profile->Id.ToString() : std::string();
    Engine::Log::Info("Реклама: id пользователя " + userId);
    network.SetUserId(userId);
    network.Init(AppKey(), {Services::AdUnit::RewardedVideo, Services::AdUnit::Offerwall});
    network.ValidateIntegration();
    if (callback) callback();
}

void MediationAdsManager::Start() {
    availabilityHandler = AdMediation::Current().RewardedVideoAvailabilityChanged.Connect([](bool available) {
        Engine::Log::Info(std::string("Реклама: видео доступно: ") + (available ? "True" : "False"));
    });
    // This handler captures the component, so OnDestroy has to disconnect it.
    pauseHandler = Services::AppLifecycle::Current().OnApplicationPause.Connect(
        [this](bool paused) { OnApplicationPause(paused); });
}

void MediationAdsManager::OnDestroy() {
    availabilityHandler.Disconnect();
    pauseHandler.Disconnect();
}

void MediationAdsManager::Show(Callback success, Callback failure) {
    Engine::Log::Info("Реклама: Служба " + ServiceName() + " показывает рекламу");
    // The handler must exist before the show call, or events raised during that call would be
    // missed.
    _videoCallback = std::make_shared<RewardedVideoCallbackHandler>(std::move(success), std::move(failure));
    AdMediation::Current().ShowRewardedVideo();
}

void MediationAdsManager::OnApplicationPause(bool paused) {
    AdMediation::Current().OnApplicationPause(paused);
    // Both pause and resume reach the network, but credits are looked up on resume alone, and only
    // in the scene with the menu's build index.
    if (paused) return;
    if (Engine::Application::Require().Scenes().ActiveScene().BuildIndex() == kMainMenuBuildIndex)
        MediationOfferwall::CheckNewOfferWallCredits();
}

}  // namespace Quornix::Ads
