/*
 * Scales the object along a sine of the application clock, between minScale and maxScale. Awake
 * records the start time, which Update uses to shift the phase.
 */
#include "foundation/widgets/TutorialElementPulsation.h"

#include <cmath>
#include <numbers>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::UIScripts {

TutorialElementPulsation* TutorialElementPulsation::SetParametres(float speedValue, Engine::Vector3 min,
                                                                  Engine::Vector3 max) {
    // Returns the component itself so that calls can be chained.
    speed = speedValue;
    minScale = min;
    maxScale = max;
    return this;
}

void TutorialElementPulsation::Awake() {
    _startupTime = static_cast<float>(Engine::Application::Require().Time().time);
}

void TutorialElementPulsation::Update() {
    const float time = static_cast<float>(Engine::Application::Require().Time().time);
    // Maps the sine from -1..1 to 0..1. At speed 1 the first phase is -pi/2, so t starts at 0 and
    // the pulse begins at minScale.
    const float t = (std::sin(time * speed - (_startupTime + std::numbers::pi_v<float> / 2)) + 1) / 2;
    transform()->SetLocalScale(minScale + (maxScale - minScale) * t);
}

void TutorialElementPulsation::OnDisable() {
    // Without this the object would keep whatever scale the last frame gave it.
    transform()->SetLocalScale(minScale);
}

}  // namespace Quornix::UIScripts
