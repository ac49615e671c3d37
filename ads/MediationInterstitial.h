#pragma once
#include <functional>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

namespace Quornix::Ads {

// Listens to the mediation network's interstitials: a loaded one is shown at once.
class MediationInterstitial : public Engine::Component {
public:
    void LoadInterstitial(std::function<void()> succesAction, std::function<void()> failAction);

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void Succeed();

    std::function<void()> _succesCallback;
    std::function<void()> _failCallback;
    Engine::Connection ready, loadFailed, showSucceeded, showFailed, clicked, opened, closed;
};

}  // namespace Quornix::Ads
