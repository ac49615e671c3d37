#pragma once
#include <any>

#include "foundation/widgets/TweenScaleController.h"
#include "foundation/windows/BaseWindow.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/ui/Label.h"

namespace Quornix::Store {

// The new player level: "LEVEL n" on a shield the player taps away.
class LevelUpWindow : public Foundation::BaseWindow {
public:
    Engine::Ref<UI::Label> levelLabel, RankLabel;
    Engine::Ref<Foundation::TweenScaleController> scaleController;
    Engine::Ref<Engine::GameObject> mainShield;
    Engine::Ref<Engine::Collider> mainShieldCollider;

    static LevelUpWindow* ShowWindow();
    void OnShow(const std::any& windowData) override;
    void Hide() override;
    void ShieldBoxColliderSetActive();
    // The player's tap on the shield.
    void LevelShiedDisable();
};

}  // namespace Quornix::Store
