#pragma once
#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "platform/engine/core/Event.h"

namespace Quornix::Ads {

// One shown rewarded video of the mediation network. It succeeds only when the network's reward came
// before the video closed; a video closed early or failing to show fails.
class RewardedVideoCallbackHandler {
public:
    RewardedVideoCallbackHandler(AdsManager::Callback success, AdsManager::Callback failure);
    bool IsVideoEnded = false;
    bool IsRewarded() const { return rewarded; }

private:
    void End(bool succeeded);

    AdsManager::Callback _successCallback;
    AdsManager::Callback _failureCallback;
    bool rewarded = false;
    Engine::Connection rewardedHandler, closedHandler, failedHandler;
};

// The ad mediation network: rewarded video and offer wall.
class MediationAdsManager : public AdsManager {
public:
    std::string _androidKeyApp;

    // The key in use, copied at initialisation.
    static std::string& AppKey();

    std::string ServiceName() const override { return "Mediation"; }
    bool IsSupportAndReady() const override;
    bool IsReady() const override;
    void Init(Callback callback) override;
    void Show(Callback success, Callback failure) override;
    // Throws on a platform without an app key.
    std::string GetAppKey() const;
    static void InitStatic(Callback callback);
    void OnApplicationPause(bool paused);

protected:
    void Start() override;
    void OnDestroy() override;
    // Its start subscribes to the network.
    bool WantsFrameCalls() const override { return true; }

private:
    std::shared_ptr<RewardedVideoCallbackHandler> _videoCallback;
    Engine::Connection availabilityHandler, pauseHandler;
};

}  // namespace Quornix::Ads
