#pragma once
#include <gtest/gtest.h>

#include "ads/AdvertisingViewer.h"
#include "ads/MediationAdsManager.h"
#include "ads/VideoAdsManager.h"
#include "platform/services/AdMediation.h"
#include "platform/services/VideoAds.h"
#include "tests/store/StoreFixture.h"

namespace Quornix::Testing {

// The client at its main menu with the ad front of its start scene keyed, so that the stand-ins answer.
class AdsStoreFixture : public StoreFixture {
protected:
    void StartAds() {
        Ads::AdvertisingViewer* viewer = Ads::AdvertisingViewer::Singleton();
        ASSERT_TRUE(viewer);
        for (const auto& service : viewer->_adsServices) {
            if (auto* mediation = dynamic_cast<Ads::MediationAdsManager*>(service.Get()))
                mediation->_androidKeyApp = "0123abcd";
            if (auto* video = dynamic_cast<Ads::VideoAdsManager*>(service.Get()))
                video->_androidGameId = "1234567";
        }
        viewer->StartInit();
        ASSERT_TRUE(StepUntil([] {
            return Services::AdMediation::Current().IsInitialized() &&
                   Services::VideoAds::Current().IsInitialized();
        }));
    }
};

}  // namespace Quornix::Testing
