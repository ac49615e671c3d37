#pragma once
#include "battle/HitPanelController.h"
#include "effects/UltaController.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace Quornix::Heroes {
class CameraTPS;
}

namespace Quornix::Battle {

// The battle interface root: ulta button, hit panel, the battle camera object (with its shaker) and the
// local hero's camera rig.
class UIRootGame : public Engine::Component {
public:
    static UIRootGame* Instance();
    // The running mode's round-decided flag; false without a mode.
    static bool IsGameEnd();

    Engine::Ref<Effects::UltaButtonController> ultaButtonController;
    Engine::Ref<HitPanelController> HitControl;
    // Absent outside battle.
    Engine::Ref<Engine::GameObject> MapCameraTPS;
    Engine::Ref<Heroes::CameraTPS> CurrentCameraTPS;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Battle
