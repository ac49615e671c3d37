#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Heroes {
class PlayerDamageHandler;
class WeaponSystem;
}  // namespace Quornix::Heroes
namespace Quornix::Effects::Ulta {
class UltaController;
}

namespace Quornix::DevTools {

class TestBattlePanel;

// Put on every hero on the master client: carries the panel's test commands to its hero, the player
// commands to player heroes and the bot commands to bots, so one press acts on every such hero once.
// It also shows the immediate-mode "StartBotUlta" button.
class BattleTestEventReceiver : public Engine::Component {
public:
    static constexpr float HIT_ME_DAMAGE = 100;
    static constexpr int TestWeaponId = 1000;
    static constexpr float LethalDamage = 1e9f;
    static constexpr const char* UltaButtonLabel = "StartBotUlta";

    // Takes the hero's parts and the scene's panel.
    void Init(bool isBotLogic);
    bool IsBotLogic() const { return _isBotLogic; }

    void HitMe();
    void KillMe();
    void StartUlta();
    void ChangeWeapon(int weaponId);
    void ChangeBotWeapon(int weaponId);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Ref<Heroes::PlayerDamageHandler> _damageHandler;
    Engine::Ref<TestBattlePanel> _testPanel;
    Engine::Ref<Effects::Ulta::UltaController> _ultaController;
    Engine::Ref<Heroes::WeaponSystem> _weaponSystem;
    bool _isBotLogic = false;
    Engine::Connection hit, kill, ulta, weapon, botWeapon;
};

}  // namespace Quornix::DevTools
