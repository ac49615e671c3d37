#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Menu {

// The main-menu scene's start: the currency bar, the hub window, the offers, the restore of old purchases
// and the rate-the-app prompt, once per load of the scene.
class MainMenuScene : public Engine::Component {
public:
    static constexpr float kReclaimWaitMs = 100000;

    void CheckForRestorePurchase();

protected:
    void Start() override;
    bool WantsFrameCalls() const override { return true; }

private:
    Engine::Routine StartRoutine();
    Engine::Routine GetOldPurchases();
};

}  // namespace Quornix::Menu
