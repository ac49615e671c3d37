#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Battle {

// The sphere that shows the crab's radius in the local side's colour: growing to its full size while the
// crab walks, pulsing from nothing while it stands.
class GlowSphereController : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> glowSphere;
    float sphereSpeed = 8;
    float glowHeight = 3;
    Engine::Color enemyColor{1, 0.2f, 0.2f, 1};
    Engine::Color friendColor{0.2f, 0.5f, 1, 1};
    static constexpr float _sphereMaxSize = 16;

    void InitSphereColor(bool isFriend);
    void DisableSphere();
    float CurrentSize() const { return _sphereCurrentSize; }
    bool IsShown() const { return glowSphere && glowSphere->ActiveSelf(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnCrabMove(bool moving);
    static Engine::Routine Grow(Engine::Ref<GlowSphereController> self);
    static Engine::Routine Pulse(Engine::Ref<GlowSphereController> self);
    void Apply();

    float _sphereCurrentSize = 0;
    Engine::RoutineHandle _currentSphereMover;
    Engine::Connection moveConnection;
};

}  // namespace Quornix::Battle
