/*
 * Plays videos through the video service and reports each result to one of two callbacks. Init
 * prepares the service; Show and ShowSkipped differ in the zone and log text and both go through
 * ShowZone, which stores the callbacks and sets _isShowing. The service's result comes back to
 * ShowCallback, which clears that state. In between, IsSupportAndReady answers false, so callers
 * ask it before showing.
 */
#include "ads/VideoAdsManager.h"

#include <stdexcept>

#include "platform/engine/core/Log.h"
#include "platform/services/PlatformIdentity.h"

namespace Quornix::Ads {

using Services::VideoAds;

bool VideoAdsManager::IsSupportAndReady() const {
    if (_isShowing) return false;
    const VideoAds& service = VideoAds::Current();
    return service.IsSupported() && service.IsReady();
}

// Asks the service alone: a video now showing does not make this false by itself.
bool VideoAdsManager::IsReady() const {
    return VideoAds::Current().IsReady();
}

std::string VideoAdsManager::GetGameId() const {
    if (Services::PlatformIdentity::Current().Platform() == Services::RuntimePlatform::Android) {
        // An unset id throws here instead of reaching Initialize, and the exception also leaves
        // Init before its callback is called.
        if (_androidGameId.empty()) throw std::runtime_error("game id не задан");
        return _androidGameId;
    }
    throw std::runtime_error("для платформы не найден game id");
}

void VideoAdsManager::Init(Callback callback) {
    VideoAds& service = VideoAds::Current();
    const bool supported = service.IsSupported();
    Engine::Log::Info(std::string("Реклама: служба поддерживается: ") + (supported ? "True" : "False"));
    if (supported) {
        Engine::Log::Info("Реклама: Служба инициализируется: " + ServiceName());
        service.Initialize(GetGameId());
    }
    Engine::Log::Info(std::string("Реклама: служба инициализирована: ") +
                      (service.IsInitialized() ? "True" : "False") +
                      ", готова: " + (service.IsReady() ? "True" : "False"));
    Engine::Log::Info("Реклама: инициализация службы " + ServiceName() + " закончена");
    // Called for an unsupported service too, so it signals the end of the attempt and not success.
    if (callback) callback();
}

void VideoAdsManager::ShowZone(const std::string& zone, Callback success, Callback failure) {
    _successShowCallback = std::move(success);
    _failureShowCallback = std::move(failure);
    // Set before Show, since a result delivered during the call clears the flag; setting it
    // afterwards would leave it stuck at true.
    _isShowing = true;
    // The result can arrive after the manager is destroyed, so the lambda holds a Ref and checks
    // it instead of capturing a bare this.
    VideoAds::Current().Show(zone, [self = Engine::Ref<VideoAdsManager>(this)](Services::ShowResult result) {
        if (self) self->ShowCallback(result);
    });
}

void VideoAdsManager::Show(Callback success, Callback failure) {
    Engine::Log::Info("Реклама: Служба " + ServiceName() + " показывает рекламу");
    ShowZone(_rewardedZoneId, std::move(success), std::move(failure));
}

void VideoAdsManager::ShowSkipped(Callback success, Callback failure) {
    Engine::Log::Info("Реклама: Служба " + ServiceName() + " показывает пропускаемую рекламу");
    ShowZone(_skipZoneId, std::move(success), std::move(failure));
}

void VideoAdsManager::ShowCallback(Services::ShowResult result) {
    _isShowing = false;
    // A skipped or failed video is a failure the caller hears of.
    Callback callback = std::exchange(
        result == Services::ShowResult::Finished ? _successShowCallback : _failureShowCallback, nullptr);
    // Both fields are cleared before the call, so a callback that starts another video does not
    // have its new callbacks wiped here.
    _successShowCallback = _failureShowCallback = nullptr;
    if (callback) callback();
}

}  // namespace Quornix::Ads
