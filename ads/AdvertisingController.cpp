#include "ads/AdvertisingController.h"

#include "backend/client/ResponseHelper.h"
#include "backend/client/ServerAPI.h"
#include "foundation/start/BackendCall.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Quornix::Ads {

using Foundation::BackendCall;
using VantrelLab::Nivorn::Client::ResponseHelper;
using VantrelLab::Nivorn::Client::ServerAPI;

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
    auto handle =
        BackendCall::Try("Advertising settings", [] { return ServerAPI::Advertising().GetSettingsAsync(); });
    if (handle) co_await ResponseHelper::WaitUntilComplete(handle, BackendCall::kWaitMilliseconds);
    if (BackendCall::Failed(handle) || !handle->Data() || !*handle->Data()) {
        std::string error = "no answer";
        if (handle && handle->Exception()) error = handle->Exception()->message;
        Engine::Log::Error("Error on load advertising settings: '" + error + "'");
        exceptionCallBack.Invoke();
        co_return;
    }
    _adSettings = *handle->Data();
    succsessCallBack.Invoke();
}

}  // namespace Quornix::Ads
