#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"

namespace Quornix::UI {
class Grid;
}

namespace Quornix::Heroes {

class CameraTPS;
class HealthBar;

// What heroes and effects show through the battle interface: damage numbers, the heroes' panels with
// their health bars and effect icons, the ulta button, and the battle cameras. The battle's interface
// root (UIRootGame) derives from it; outside a battle there is none and nothing is shown.
class BattleHud : public Engine::Component {
public:
    static BattleHud* Current();
    // The running battle's round has been decided; false outside a battle.
    static bool IsGameEnd();

    // The battle camera object (with its shaker) and the local hero's camera rig; absent outside battle.
    Engine::Ref<Engine::GameObject> MapCameraTPS;
    Engine::Ref<CameraTPS> CurrentCameraTPS;

    // A floating damage number over the position.
    virtual void ShowDamage(const Engine::Vector3& /*position*/, float /*damage*/) {}
    // The health bar of the hero's panel; the panel is made with the nickname when there is none yet.
    virtual HealthBar* HealthBarOf(std::int32_t /*viewId*/, const std::string& /*nickname*/) {
        return nullptr;
    }
    // Where the hero's effect icons go; none without a panel.
    virtual UI::Grid* EffectIconsOf(std::int32_t /*viewId*/) { return nullptr; }
    virtual void SetUltaButtonEnable(bool /*value*/) {}
    // The ulta button's object; none without a HUD button.
    virtual Engine::GameObject* UltaButtonObject() const { return nullptr; }
    // The ulta score kept for the hero category the player has chosen.
    virtual float GetUltaScore() const { return 0; }
    virtual void SaveUltaScores(float /*score*/) {}
    // The ulta button was pressed: the local player's hero requests its ulta.
    Engine::Event<> OnUltaStartButtonClick;
    virtual void OnUltaButtonClick() { OnUltaStartButtonClick.Invoke(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Heroes
