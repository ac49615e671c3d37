#pragma once
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Foundation {
class RandomObjectsController;
}
namespace Quornix::Heroes {
class ObjectDamageHandler;
}

namespace Quornix::DevTools {

// Over a group of destructible props: a hit on any of them re-creates the map's random props a few
// seconds later, so testers always find whole props again. Hits meanwhile start no second reset.
class BattleTestExplosionModule : public Engine::Component {
public:
    static constexpr float ResetDelay = 3;

    Engine::Ref<Foundation::RandomObjectsController> _objectController;
    std::vector<Engine::Ref<Heroes::ObjectDamageHandler>> _explosionElements;

    int Resets() const { return resets; }
    bool Resetting() const { return resetting; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Collect();
    void Unsubscribe();
    void Bomb_Damaged();
    Engine::Routine ResetRoutine();

    std::vector<Engine::Connection> subscriptions;
    int resets = 0;
    bool resetting = false;
};

}  // namespace Quornix::DevTools
