#include "ads/AdvertisingController.h"

#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Ads {

namespace Client = VantrelLab::Nivorn::Client;
using Client::ServerAPI;

AdvertisingController* AdvertisingController::Instance() {
    return Foundation::GetInstance<AdvertisingController>();
}

AdvertisingController& AdvertisingController::Ensure() {
    if (AdvertisingController* existing = Instance()) return *existing;
    return *Engine::GameObject::Create("AdvertisingController")->AddComponent<AdvertisingController>();
}

void AdvertisingController::Awake() {
    Engine::Object::DontDestroyOnLoad(gameObject());
    if (Instance()) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    Foundation::SetInstance(this);
}

void AdvertisingController::OnDestroy() {
    Foundation::ClearInstance(this);
}

void AdvertisingController::UpdateData() {
    StartCoroutine(LoadSettingsData());
}

Engine::Routine AdvertisingController::LoadSettingsData() {
    const auto reply = co_await Client::SendAndWait(
        {"[Start] ", "Advertising settings"}, [] { return ServerAPI::Advertising().GetSettingsAsync(); });
    if (!reply.Data() || !*reply.Data()) {
        std::string error = "no answer";
        if (reply.Failure() == Client::CallFailure::Exception) error = reply.Error()->message;
        Engine::Log::Error("Error on load advertising settings: '" + error + "'");
        exceptionCallBack.Invoke();
        co_return;
    }
    _adSettings = *reply.Data();
    succsessCallBack.Invoke();
}

}  // namespace Quornix::Ads
