#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/rendering/ParticleSystem.h"

namespace Quornix::Heroes {

// The pooled dust clouds of a death: after a delay they move once to their target (or where the target
// stood) and play.
class CrashCloudsFollow : public Engine::Component {
public:
    static constexpr Engine::Vector3 HiddenPosition{0, -1000, 0};
    // The timer after the clouds went off: far below any delay, so they go off once in the object's life.
    static constexpr float Spent = -1000;

    Engine::Vector3 offset{0};
    Engine::Ref<Engine::ParticleSystem> clouds;
    float TimeDelay = 0;

    void SetTarget(Engine::Transform* target);
    bool Fired() const { return delayTimer < 0; }
    Engine::Transform* Target() const { return target.Get(); }

protected:
    void Update() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::Transform> target;
    Engine::Vector3 fallbackPosition = HiddenPosition;
    float delayTimer = 0;
};

}  // namespace Quornix::Heroes
