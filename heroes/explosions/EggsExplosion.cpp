/*
 * Throws a ring of pooled eggs when the effect is enabled, skipping the first enable. Awake
 * prepares the angle in radians, OnEnable starts the coroutine, and the coroutine launches the
 * eggs over several frames.
 */
#include "heroes/explosions/EggsExplosion.h"

#include <cmath>

#include "foundation/pools/LocalObjectPool.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Quornix::Heroes {

void EggsExplosion::Awake() {
    // Converts in place, so it must run just once per object: 360 becomes about 6.283.
    _fractionAngle = _fractionAngle * 3.14159265358979f / 180.0f;
}

void EggsExplosion::OnEnable() {
    if (!created) {
        created = true;  // the pool making the copy, not a burst
        return;
    }
    ++bursts;
    StartCoroutine(ThrowEggs());
}

Engine::Routine EggsExplosion::ThrowEggs() {
    // A count of 0 would divide by zero: one egg per step then.
    const float stepAngle = _fractionAngle / static_cast<float>(eggCount > 0 ? eggCount : 1);
    // With the defaults the step is 72 degrees, so the eggs leave at 72, 144, 216, 288 and 360.
    // When the pool gives no egg, its direction stays empty and the frame is still waited for.
    for (int i = 1; i <= EGGS_THROWN; ++i) {
        if (Engine::GameObject* egg = Foundation::LocalObjectPool::GetObjectFromPool(EGG_TEMPLATE)) {
            egg->transform()->SetParent(transform(), false);
            egg->transform()->SetLocalPosition(Engine::Vector3(0));
            egg->transform()->SetLocalRotation(Engine::Quat::Identity());
            const float angle = stepAngle * static_cast<float>(i);
            // Normalizing makes force the whole impulse: radius 0.8 and height 4 give about 0.98
            // up and 0.2 sideways.
            const Engine::Vector3 direction = Engine::Vec::Normalized(
                Engine::Vector3(std::sin(angle) * _radius, _height, std::cos(angle) * _radius));
            if (auto* body = egg->GetComponent<Engine::Rigidbody>())
                body->AddForce(direction * force, Engine::ForceMode::Impulse);
        }
        co_await Engine::NextFrame{};
    }
}

}  // namespace Quornix::Heroes
