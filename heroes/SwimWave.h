/*
 * Moves an object up and down in a steady two-second cycle based on its height at Start, leaving x
 * and z to whatever else moves it.
 */
#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::Heroes {

// Bobs its object between start - 0.75 and start + 0.25.
class SwimWave : public Engine::Component {
protected:
    void Start() override { startPosition = transform()->Position(); }
    void Update() override {
        t += static_cast<float>(Engine::Time::DeltaTime());
        Engine::Vector3 p = transform()->Position();
        // At t = 0 this is start - 0.75, at 0.75 start itself, at 1 the top.
        p.y = startPosition.y + Engine::Mathf::PingPong(t, 1) - 0.75f;
        transform()->SetPosition(p);
    }

private:
    Engine::Vector3 startPosition{0};
    float t = 0;
};

}  // namespace Quornix::Heroes
