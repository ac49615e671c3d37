/*
 * Joins the step's state to the purchase front's two store events, then starts the store unless it
 * is already up.
 */
#include "store/purchases/IAPStep.h"

#include "platform/engine/core/Log.h"
#include "store/purchases/Purchaser.h"

namespace Quornix::Store {

void IAPStep::ProcessStep() {
    state = State::IN_PROGRESS;
    Purchaser* purchaser = Purchaser::Instance();
    if (!purchaser) {
        Engine::Log::Error("[Start] There is no purchase manager in the scene");
        FailOnRequest();
        return;
    }
    // Both handlers are connected before Init, so an answer given during that call is heard too.
    successHandler = purchaser->OnStoreInitialized.Connect([this] { state = State::SUCCESS; });
    failureHandler = purchaser->OnStoreInitializeFailed.Connect([this] {
        if (state == State::IN_PROGRESS) FailOnRequest();
    });
    if (purchaser->IsInitialized())
        state = State::SUCCESS;
    else
        purchaser->Init();
}

}  // namespace Quornix::Store
