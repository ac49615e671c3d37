#include "ads/LoadAdvertisingSettingsStep.h"

#include "ads/AdvertisingController.h"

namespace Quornix::Ads {

void LoadAdvertisingSettingsStep::ProcessStep() {
    state = State::IN_PROGRESS;
    AdvertisingController& controller = AdvertisingController::Ensure();
    // A repeated run subscribes again; the handlers of the last run go first.
    Unsubscribe();
    exceptionHandler = controller.exceptionCallBack.Add([this] { OnExeption(); });
    successHandler = controller.succsessCallBack.Add([this] { OnSuccses(); });
    controller.UpdateData();
}

void LoadAdvertisingSettingsStep::Unsubscribe() {
    if (AdvertisingController* controller = AdvertisingController::Instance()) {
        controller->succsessCallBack.Remove(successHandler);
        controller->exceptionCallBack.Remove(exceptionHandler);
    }
    successHandler = exceptionHandler = 0;
}

void LoadAdvertisingSettingsStep::OnDestroy() {
    Unsubscribe();
}

}  // namespace Quornix::Ads
