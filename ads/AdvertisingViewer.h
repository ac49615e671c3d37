#pragma once

namespace Quornix::Ads {

// The front of the ad services. For now it only starts them: the mediation network with its rewarded
// video, offer wall and interstitial, and the video-ad service.
class AdvertisingViewer {
public:
    static AdvertisingViewer& Singleton();
    // Starts every service whose key is set; it does not wait for them.
    void StartInit();
    int InitCount() const { return initCount; }

private:
    int initCount = 0;
};

}  // namespace Quornix::Ads
