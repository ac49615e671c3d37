#pragma once
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Lifetime.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Engine {
class Collider;
class GameObject;
}  // namespace Quornix::Engine
namespace Quornix::UI {
class TweenPosition;
}

namespace Quornix::Battle {

// A grave of the local pool, put where a hero died: it falls onto the ground, and once landed it breaks
// under the first hero or the crab that touches it, then goes back to the pool. Each client keeps its
// own graves; the round's end breaks those still standing.
class GraveController : public Engine::Component {
public:
    static constexpr double ReturnDelay = 2;
    // The ground snap: from this high above the grave, this far down.
    static constexpr float SnapLift = 2;
    static constexpr float SnapDistance = 100;

    Engine::Ref<Engine::GameObject> grave;
    Engine::Ref<Engine::GameObject> brokenEffect;
    Engine::Ref<UI::TweenPosition> graveMover;
    // Parts by child name, taken when it wakes when no part is set (templates name them).
    std::string graveName, brokenEffectName;
    // The fall of the grave model, in its parent's space; none when the duration is 0 or below.
    Engine::Vector3 fallFrom{0, 3, 0};
    float fallDuration = 0.4f;

    void OnStopFalling();
    void DestroyGrave();
    bool CanBeDestroyed() const { return _canDestroyed; }
    bool Destroyed() const { return _destroyed; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerStay(Engine::Collider* other) override;

private:
    void Touch(Engine::Collider* other);
    void Land();
    Engine::Routine ReturnToPool();

    bool _canDestroyed = false;
    bool _destroyed = false;
    // Taken objects are placed after they wake, so the snap waits for the first frame after it.
    bool _placePending = false;
    Engine::Connection _roundEnd;
    Engine::Connection _fallEnd;
};

}  // namespace Quornix::Battle
