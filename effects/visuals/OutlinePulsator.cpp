/*
 * Pulses an outline's width on the renderer's material, measuring time from the moment of
 * enabling; without a material the component switches itself off.
 */
#include "effects/visuals/OutlinePulsator.h"

#include "platform/engine/rendering/Material.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Effects {

void OutlinePulsator::OnEnable() {
    auto* renderer = GetComponent<Engine::Renderer>();
    _mat = renderer ? renderer->GetMaterial() : nullptr;
    if (!_mat) {
        SetEnabled(false);
        return;
    }
    _mat->SetColor(OutlineProperty, Engine::Color::White());
    _startValue = _mat->GetFloat(RangeProperty);
    // The swing is the room left above the starting width: from 0.02 it is 0.06, which at 0.16 per
    // second takes 0.375 seconds each way.
    _maxValue = MaxRange - _startValue;
    _startTime = static_cast<float>(Engine::Time::SinceStart());
}

void OutlinePulsator::FixedUpdate() {
    if (!_mat) return;
    const float elapsed = static_cast<float>(Engine::Time::SinceStart()) - _startTime;
    _mat->SetFloat(RangeProperty, _startValue + Engine::Mathf::PingPong(spead * elapsed, _maxValue));
}

}  // namespace Quornix::Effects
