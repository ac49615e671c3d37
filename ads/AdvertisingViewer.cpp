/*
 * Puts several ad services behind one component and sends each video request to a service that can
 * play it now. Ensure builds the object with the services and their keys, and StartInit then runs
 * a coroutine that waits for the internet and starts one more coroutine per service. Show takes
 * the first ready service in list order, while ShowSkipping looks for the VideoAdsManager alone.
 * In the editor no service is asked: requests succeed at once and readiness is always true.
 */
#include "ads/AdvertisingViewer.h"

#include "ads/MediationAdsManager.h"
#include "ads/MediationInterstitial.h"
#include "ads/MediationOfferwall.h"
#include "ads/VideoAdsManager.h"
#include "foundation/util/ConnectionState.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/services/PlatformIdentity.h"
#include "platform/services/ServiceConfig.h"

namespace Quornix::Ads {

namespace {
bool InEditor() {
    return Services::PlatformIdentity::Current().IsEditor();
}
}  // namespace

AdvertisingViewer* AdvertisingViewer::Singleton() {
    return Foundation::GetInstance<AdvertisingViewer>();
}

AdvertisingViewer& AdvertisingViewer::Ensure() {
    if (AdvertisingViewer* existing = Singleton()) return *existing;
    Engine::GameObject* go = Engine::GameObject::Create("Advertising");
    Engine::Object::DontDestroyOnLoad(go);
    const Services::ServiceSettings& settings = Services::ServiceConfig::Current().Settings();
    auto* mediation = go->AddComponent<MediationAdsManager>();
    // The keys are set while the object is being built, because the services need them by the time
    // StartInit leads to their Init.
    mediation->_androidKeyApp = settings.mediationAppKey;
    auto* video = go->AddComponent<VideoAdsManager>();
    video->_androidGameId = settings.videoGameId;
    go->AddComponent<MediationOfferwall>();
    go->AddComponent<MediationInterstitial>();
    auto* viewer = go->AddComponent<AdvertisingViewer>();
    // The mediation network first: it carries most of the rewarded videos.
    viewer->_adsServices = {Engine::Ref<AdsManager>(mediation), Engine::Ref<AdsManager>(video)};
    return *viewer;
}

void AdvertisingViewer::Awake() {
    // The last viewer made wins.
    Foundation::SetInstance(this);
}

void AdvertisingViewer::OnDestroy() {
    // An older viewer may be destroyed after a newer one has registered; the test keeps the newer
    // one registered.
    if (Singleton() == this) Foundation::ClearInstance(this);
}

void AdvertisingViewer::StartInit() {
    StartCoroutine(InitServices());
}

Engine::Routine AdvertisingViewer::InitServices() {
    // This stops initialisation in the Windows editor only, a narrower test than the InEditor
    // check used for showing videos.
    if (Services::PlatformIdentity::Current().Platform() == Services::RuntimePlatform::WindowsEditor)
        co_return;
    co_await WaitInternetConnection();
    // Counts the passes that got beyond the internet wait, not the services that came up.
    ++initCount;
    for (const auto& service : _adsServices) StartCoroutine(InitService(service));
}

Engine::Routine AdvertisingViewer::InitService(Engine::Ref<AdsManager> service) {
    // The service is held through a Ref and tested after the frame's wait, since it may have been
    // destroyed in between.
    co_await Engine::NextFrame{};
    if (!service) co_return;
    const std::string name = service->gameObject()->Name();
    try {
        // The name is captured by value, so the log line does not need the service to be alive
        // when the callback runs.
        service->Init([name] { Engine::Log::Info("_____ РЕКЛАМА: Сервис инициализирован " + name); });
    } catch (const std::exception&) {
        // A platform without a key leaves that service off; the others go on.
    }
}

Engine::Routine AdvertisingViewer::WaitInternetConnection() {
    Foundation::ConnectionState& connection = Foundation::ConnectionState::Current();
    // There is no limit on attempts: the services stay uninitialised until a check finds the
    // internet, with a pause between failed checks.
    while (true) {
        // One look-up at a time: a check asked for while one runs waits for that one.
        connection.Check();
        co_await Engine::WaitUntil{[&connection] { return !connection.IsChecking(); }};
        if (connection.IsInternetConnectionAvailable()) co_return;
        co_await Engine::WaitForSecondsRealtime{kInternetRetrySeconds};
    }
}

bool AdvertisingViewer::CheckInternetConnection() {
    return Foundation::ConnectionState::Current().IsInternetConnectionAvailable();
}

void AdvertisingViewer::Show(Callback successCallback, Callback exeptionCallbak) {
    if (!exeptionCallbak) exeptionCallbak = [] {};
    if (InEditor()) {
        if (successCallback) successCallback();
        return;
    }
    try {
        // The first ready service gets both callbacks and the search ends there; the next service
        // is not tried if that video then fails. With none ready, control falls through to the
        // failure callback.
        for (const auto& ref : _adsServices) {
            AdsManager* service = ref.Get();
            if (service && service->IsSupportAndReady()) {
                service->Show(std::move(successCallback), std::move(exeptionCallbak));
                return;
            }
        }
    } catch (const std::exception&) {
    }
    exeptionCallbak();
}

void AdvertisingViewer::ShowSkipping(Callback successCallback, Callback exceptionCallback) {
    if (!exceptionCallback) exceptionCallback = [] {};
    if (InEditor()) {
        if (successCallback) successCallback();
        return;
    }
    VideoAdsManager* video = nullptr;
    // The cast gives null for a missing service or one of another type, and the test on video
    // keeps the first match.
    for (const auto& ref : _adsServices)
        if (auto* candidate = dynamic_cast<VideoAdsManager*>(ref.Get()); candidate && !video)
            video = candidate;
    if (!video || !video->IsSupportAndReady()) {
        exceptionCallback();
        return;
    }
    video->ShowSkipped(std::move(successCallback), std::move(exceptionCallback));
}

bool AdvertisingViewer::IsAdReady() const {
    // Matches Show and ShowSkipping, which succeed in the editor without a service.
    if (InEditor()) return true;
    for (const auto& ref : _adsServices)
        if (const AdsManager* service = ref.Get(); service && service->IsSupportAndReady()) return true;
    return false;
}

}  // namespace Quornix::Ads
