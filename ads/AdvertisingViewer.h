#pragma once
#include <functional>
#include <vector>

#include "ads/AdsManager.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Ads {

// The front of the ad services: readiness, rewarded and skippable videos. The services are asked each
// time in their registered order; every failure ends in the failure callback.
class AdvertisingViewer : public Engine::Component {
public:
    using Callback = std::function<void()>;
    // Waits between internet checks.
    static constexpr double kInternetRetrySeconds = 0.5;

    std::vector<Engine::Ref<AdsManager>> _adsServices;

    // The last viewer made; none before.
    static AdvertisingViewer* Singleton();
    // The viewer with its services on an object kept across scene loads, made when there is none.
    static AdvertisingViewer& Ensure();

    void StartInit();
    // Waits for the internet, then initialises every registered service.
    Engine::Routine InitServices();
    void Show(Callback successCallback, Callback exeptionCallbak);
    void ShowSkipping(Callback successCallback, Callback exceptionCallback);
    bool IsAdReady() const;
    // The last answer of the one internet check in flight, without waiting.
    static bool CheckInternetConnection();
    int InitCount() const { return initCount; }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    static Engine::Routine WaitInternetConnection();
    static Engine::Routine InitService(Engine::Ref<AdsManager> service);

    int initCount = 0;
};

}  // namespace Quornix::Ads
