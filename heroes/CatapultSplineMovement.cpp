/*
 * Carries a hero along a spline while its sideways offset widens from the take-off spot towards
 * the landing spot. EnableSplineMovement fixes both offsets and reports the start to
 * PlayerLogicRoot; Update then advances a factor from 0 to 1, reports the landing and switches the
 * component off.
 */
#include "heroes/CatapultSplineMovement.h"

#include <algorithm>
#include <cmath>

#include "heroes/PlayerLogicRoot.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Spline.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::Heroes {

void CatapultSplineMovement::Awake() {
    // Every hero carries the component; it runs only during a flight.
    SetEnabled(false);
}

void CatapultSplineMovement::EnableSplineMovement(float radiusOfEnd, Engine::Spline* spline) {
    if (!spline) return;
    SetEnabled(true);
    _movementSpline.Reset(spline);
    _logicRoot.Reset(GetComponent<PlayerLogicRoot>());
    splineCurrentFactor = 0;
    if (PlayerLogicRoot* root = _logicRoot.Get()) root->StartFlight();
    _offset = transform()->Position() - spline->GetPoint(0);
    _offset.y = StartHeight;
    const float m = glm::length(_offset);
    // With radius 3 and an offset of length 1 the extra distance is drawn from 0.1 to 2, so the
    // landing offset is at most 3. When 0.1 or less is left, 0.1 is used.
    const float d = radiusOfEnd - m <= LeastSpread ? LeastSpread
                                                   : Engine::Random::RangeFloat(LeastSpread, radiusOfEnd - m);
    const Engine::Vector3 direction = m > 0 ? _offset / m : Engine::Vector3(0);
    _maxOffset = _offset + direction * d;
}

void CatapultSplineMovement::Update() {
    Engine::Spline* spline = _movementSpline.Get();
    if (!spline) {
        SetEnabled(false);
        return;
    }
    const float p = splineCurrentFactor;
    const float length = spline->Length();
    // Full speed at both ends, 85 per cent at p = 0.25.
    const float pace = speed * (1 + (0.5f - std::abs(0.5f - p)) * -2 * MidSlowdown);
    // A path of no length or a hero of no speed lands at once rather than hanging in the air.
    const float step =
        length > 0 && pace > 0 ? static_cast<float>(Engine::Time::DeltaTime()) / (length / pace) : 1;
    splineCurrentFactor = std::min(1.0f, p + step);
    const float blend = std::clamp(p, 0.0f, 1.0f);
    transform()->SetPosition(spline->GetPoint(splineCurrentFactor) + _offset +
                             (_maxOffset - _offset) * blend);
    if (splineCurrentFactor >= 1) {
        if (PlayerLogicRoot* root = _logicRoot.Get()) root->EndFlight();
        SetEnabled(false);
    }
}

}  // namespace Quornix::Heroes
