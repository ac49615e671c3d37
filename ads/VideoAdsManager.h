#pragma once
#include <string>

#include "ads/AdsManager.h"
#include "platform/services/VideoAds.h"

namespace Quornix::Ads {

// The video-ad service: rewarded and skippable videos. Only a video watched to the end succeeds.
class VideoAdsManager : public AdsManager {
public:
    bool _isShowing = false;
    std::string _androidGameId;
    std::string _skipZoneId = "video";
    std::string _rewardedZoneId = "rewardedVideo";

    std::string ServiceName() const override { return "VideoAds"; }
    bool IsSupportAndReady() const override;
    bool IsReady() const override;
    void Init(Callback callback) override;
    void Show(Callback success, Callback failure) override;
    void ShowSkipped(Callback success, Callback failure);
    void ShowCallback(Services::ShowResult result);
    // Throws on a platform without a game id.
    std::string GetGameId() const;

private:
    void ShowZone(const std::string& zone, Callback success, Callback failure);

    Callback _successShowCallback = [] {};
    Callback _failureShowCallback = [] {};
};

}  // namespace Quornix::Ads
