#pragma once
#include "foundation/start/GameStartStep.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {
class TweenAlpha;
}

namespace Quornix::Foundation {

// A step the runner can use but does not list: resolves a well-known public host and shows the runner's
// connection-lost overlay while that fails. The lookup runs off the frame loop.
class InternetCheckStep : public GameStartStep {
public:
    Engine::Ref<UI::TweenAlpha> noInternetGO;

    InternetCheckStep();
    const char* DisplayName() const override { return "Internet"; }
    void ProcessStep() override;
    void ResetState() override;
    bool IsInternetVFXActive() const { return _isInternetVFXActive; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    void ShowOverlay();
    void HideOverlay();
    bool _isInternetVFXActive = false;
};

}  // namespace Quornix::Foundation
