#pragma once
#include "battle/HitPanelController.h"
#include "effects/UltaController.h"
#include "heroes/BattleHud.h"

namespace Quornix::Battle {

// The battle interface root: ulta button, hit panel, the battle camera object (with its shaker) and the
// local hero's camera rig. Heroes and effects reach it as their battle HUD.
class UIRootGame : public Heroes::BattleHud {
public:
    static UIRootGame* Instance();

    Engine::Ref<Effects::UltaButtonController> ultaButtonController;
    Engine::Ref<HitPanelController> HitControl;

    void ShowDamage(const Engine::Vector3& position, float damage) override;
    Heroes::HealthBar* HealthBarOf(std::int32_t viewId, const std::string& nickname) override;
    UI::Grid* EffectIconsOf(std::int32_t viewId) override;
    void SetUltaButtonEnable(bool value) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Quornix::Battle
