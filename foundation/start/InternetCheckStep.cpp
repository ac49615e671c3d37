/*
 * Resolves the configured host without blocking and turns the answer into the step's state.
 * Failure fades the overlay in; a success or a reset fades it out. An answer that comes when the
 * step is no longer in progress is dropped.
 */
#include "foundation/start/InternetCheckStep.h"

#include "foundation/start/GameStartController.h"
#include "foundation/start/StartupSettings.h"
#include "platform/engine/core/AppServices.h"
#include "platform/ui/TweenAlpha.h"

namespace Quornix::Foundation {

InternetCheckStep::InternetCheckStep() {
    // With no runner yet, noInternetGO stays empty and the overlay methods below change only their
    // flag.
    if (GameStartController* runner = GameStartController::Instance()) noInternetGO = runner->noInternetGO;
    isNoNeedToShowProgress = true;
    ResetState();
}

void InternetCheckStep::ResetState() {
    state = State::READY_TO_START;
    HideOverlay();
}

void InternetCheckStep::ProcessStep() {
    state = State::IN_PROGRESS;
    // The lookup may outlast the step, so the callback holds a Ref and tests it before touching
    // anything.
    Engine::Ref<InternetCheckStep> self(this);
    Engine::AppServices::Current().ResolveHostAsync(StartupSettings::Current().internetCheckHost,
                                                    [self](Engine::HostLookup outcome) {
                                                        InternetCheckStep* step = self.Get();
                                                        if (!step || step->state != State::IN_PROGRESS)
                                                            return;
                                                        if (outcome == Engine::HostLookup::Resolved) {
                                                            step->HideOverlay();
                                                            step->state = State::SUCCESS;
                                                        } else {
                                                            step->ShowOverlay();
                                                            step->Fail();
                                                        }
                                                    });
}

void InternetCheckStep::ShowOverlay() {
    // Repeated failures leave the running animation alone instead of starting it again.
    if (_isInternetVFXActive) return;
    _isInternetVFXActive = true;
    if (UI::TweenAlpha* overlay = noInternetGO.Get()) {
        overlay->style = UI::TweenStyle::PingPong;
        overlay->PlayForward();
    }
}

void InternetCheckStep::HideOverlay() {
    if (!_isInternetVFXActive) return;
    _isInternetVFXActive = false;
    if (UI::TweenAlpha* overlay = noInternetGO.Get()) {
        // PingPong would swing back and forth without end; Once lets the reverse fade finish.
        overlay->style = UI::TweenStyle::Once;
        overlay->PlayReverse();
    }
}

}  // namespace Quornix::Foundation
