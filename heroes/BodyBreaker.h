#pragma once
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Quornix::Heroes {

// The loose body parts of a skin, hidden while the hero lives. At a headless or bursting death the
// breaker leaves the skin, shows the parts and throws them; three seconds later it puts them away and
// goes back under the skin.
class BodyBreaker : public Engine::Component {
public:
    enum class CacheMode { All = 0, OnlyHead = 1 };
    static constexpr double ReturnDelay = 3;

    float FORCE_MAX = 4;
    float UPWARD_FACTOR = 4;
    // The head comes first.
    std::vector<Engine::Ref<Engine::Rigidbody>> parts;

    void BreakAwayHead();
    void BreakBody();
    // (+-U(1, forceMax), upward, +-U(1, forceMax)), each sign by its own coin toss.
    static Engine::Vector3 RandomImpulse(float forceMax, float upward);

    bool IsBroken() const { return broken; }

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void Cache(CacheMode mode);
    void Throw(int part);
    void Return();

    Engine::Ref<Engine::Transform> parentBeforeBreak;
    int cachedCount = 0;
    std::vector<Engine::Vector3> cachedPositions;
    std::vector<Engine::Quaternion> cachedRotations;
    bool broken = false;
    Engine::RoutineHandle returnRoutine;
};

}  // namespace Quornix::Heroes
