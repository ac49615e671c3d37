#pragma once
#include "platform/engine/core/Component.h"

namespace Quornix::Battle::Escort {

// A spot near the walking crab where the attackers' bots go to recover.
class SavePoint : public Engine::Component {
public:
    bool isEnable = false;
    float maxRadius = 2.2f;

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Battle::Escort
