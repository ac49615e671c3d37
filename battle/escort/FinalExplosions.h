#pragma once
#include <vector>

#include "heroes/DamageHandler.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Battle {

// The destructible props the castle's fall hits: each gets a hit of 0 damage with weapon 1 from nobody.
class FinalExplosions : public Engine::Component {
public:
    std::vector<Engine::Ref<Heroes::DamageHandler>> destroyingObjects;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Connection explosionConnection;
};

}  // namespace Quornix::Battle
