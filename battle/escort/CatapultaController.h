#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Lifetime.h"

namespace Quornix::Battle::Escort {

class CatapultaActivateLogic;

// The escort map's catapult as the mode sees it: the launch pad is switched off at the third stage and
// the throw of the crab is played at the fourth.
class CatapultaController : public Engine::Component {
public:
    // Shows or hides the launch pad; hidden, it launches nobody.
    void SetActive(bool active);
    void ActivateCatapulta();

    // The launch pad; the first one under the catapult when the template names none.
    Engine::Ref<CatapultaActivateLogic> catapultaActivateLogic;

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Battle::Escort
