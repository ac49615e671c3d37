#include "ads/LoadAdvertisingSettingsStep.h"

#include "ads/AdvertisingController.h"

namespace Quornix::Ads {

void LoadAdvertisingSettingsStep::ProcessStep() {
    state = State::IN_PROGRESS;
    AdvertisingController& controller = AdvertisingController::Ensure();
    // A repeated run subscribes again; the handlers of the last run go.
    exceptionHandler = controller.exceptionCallBack.Connect([this] { OnExeption(); });
    successHandler = controller.succsessCallBack.Connect([this] { OnSuccses(); });
    controller.UpdateData();
}

}  // namespace Quornix::Ads
