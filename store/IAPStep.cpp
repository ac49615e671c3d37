/*
 * Runs store initialization as a start-up step, turning the purchaser's success and failure events
 * into the step's state.
 */
#include "store/IAPStep.h"

#include "platform/engine/core/Log.h"
#include "store/Purchaser.h"

namespace Quornix::Store {

void IAPStep::ProcessStep() {
    state = State::IN_PROGRESS;
    Purchaser* purchaser = Purchaser::Instance();
    if (!purchaser) {
        Engine::Log::Error("[Start] There is no purchase manager in the scene");
        FailOnRequest();
        return;
    }
    // Clears handlers from an earlier run so a repeated step does not react twice. Subscribing
    // comes before Init so that a result raised during that call is still caught.
    Unsubscribe();
    successHandler = purchaser->OnStoreInitialized.Add([this] { state = State::SUCCESS; });
    failureHandler = purchaser->OnStoreInitializeFailed.Add([this] {
        // A failure arriving after success does not undo it.
        if (state == State::IN_PROGRESS) FailOnRequest();
    });
    if (purchaser->IsInitialized())
        state = State::SUCCESS;
    else
        purchaser->Init();
}

void IAPStep::Unsubscribe() {
    if (Purchaser* purchaser = Purchaser::Instance()) {
        purchaser->OnStoreInitialized.Remove(successHandler);
        purchaser->OnStoreInitializeFailed.Remove(failureHandler);
    }
    successHandler = failureHandler = 0;
}

void IAPStep::OnDestroy() {
    Unsubscribe();
}

}  // namespace Quornix::Store
