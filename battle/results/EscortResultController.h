#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Battle {

// The result scene of an escort battle, at its least: it leaves the room, tells the battle's outcome
// from the record the round left and goes back to the main menu.
class EscortResultController : public Engine::Component {
public:
    // Seconds the result stays before the menu comes back.
    float showSeconds = 2;

    bool IsVictory() const { return victory; }
    // Raised once the result has put the battle's chest into the chest slots.
    static Engine::Event<>& ChestGetted();

protected:
    void Start() override;

private:
    static Engine::Routine BackToMenu(Engine::Ref<EscortResultController> self);
    bool victory = false;
};

}  // namespace Quornix::Battle
