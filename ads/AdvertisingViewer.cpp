#include "ads/AdvertisingViewer.h"

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/services/AdMediation.h"
#include "platform/services/ServiceConfig.h"
#include "platform/services/VideoAds.h"

namespace Quornix::Ads {

AdvertisingViewer& AdvertisingViewer::Singleton() {
    return Engine::AppStatic<AdvertisingViewer>::Get();
}

void AdvertisingViewer::StartInit() {
    ++initCount;
    const Services::ServiceSettings& settings = Services::ServiceConfig::Current().Settings();
    if (settings.mediationAppKey.empty())
        Engine::Log::Info("[Ads] No mediation key is set; the mediation network stays off");
    else
        Services::AdMediation::Current().Init(
            settings.mediationAppKey,
            {Services::AdUnit::RewardedVideo, Services::AdUnit::Offerwall, Services::AdUnit::Interstitial});
    if (settings.videoGameId.empty())
        Engine::Log::Info("[Ads] No video-ad game id is set; the video-ad service stays off");
    else
        Services::VideoAds::Current().Initialize(settings.videoGameId);
}

}  // namespace Quornix::Ads
