#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/rendering/Animator.h"

namespace Quornix::Battle {

// The ship's gangway opens about a second after the battle starts.
class ShipOpenTrail : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> _animator;
    bool IsOpen() const { return _isTrailOpen; }

protected:
    void Start() override;

private:
    static Engine::Routine Open(Engine::Ref<ShipOpenTrail> self);
    float _openDelay = 0;
    bool _isTrailOpen = false;
    Engine::Connection startConnection;
};

}  // namespace Quornix::Battle
