#pragma once
#include <memory>

#include "ai/EscortBrains.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace Quornix::UI {
class Joystick;
}

namespace Quornix::AI {

class EscortBot;

// Plays this client's own hero as a bot would, through the on-screen controls: the attack brain thinks on
// a stand-in object that follows the hero, and what it wants (where to walk, which way to face) becomes a
// finger on the joystick and a drag on the touch pad. The hero moves only as a player's finger moves it.
class HeroPilot : public Engine::Component {
public:
    static constexpr int JoystickFinger = 101;
    static constexpr int TouchpadFinger = 102;
    // Turns smaller than this are left alone; the touch pad would not see the drag.
    static constexpr float TurnDeadZone = 3;

    // Thinks for the hero (on this object) as a fighter of that team with that weapon.
    void SetUp(int team, int weaponId);
    BotEscortBehaviourModel* Brain() const { return brain.Get(); }
    const Engine::Vector2& LastStick() const { return lastStick; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Stick(const Engine::Vector3& wanted);
    void Turn(float degrees);
    Engine::Vector2 Screen();

    std::shared_ptr<EscortBot> record;
    Engine::Ref<Engine::GameObject> standIn;
    Engine::Ref<BotEscortBehaviourModel> brain;
    Engine::Ref<UI::Joystick> router;
    bool stickDown = false, padDown = false;
    Engine::Vector2 stickBase{300, 300};
    Engine::Vector2 padAt{0};
    Engine::Vector2 lastStick{0};
};

}  // namespace Quornix::AI
