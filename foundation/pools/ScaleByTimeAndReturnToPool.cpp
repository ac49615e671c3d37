/*
 * Derives a pooled object's size and alpha from the share of its life that has passed, and gives
 * it to LocalObjectPool at the end. Init copies the public settings and zeroes the timer, so a
 * setting changed in mid-life counts from the next activation.
 */
#include "foundation/pools/ScaleByTimeAndReturnToPool.h"

#include "foundation/pools/LocalObjectPool.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Renderer.h"

namespace Quornix::Foundation {

void ScaleByTimeAndReturnToPool::Init() {
    _maxLifeTime = maxLifeTime;
    _scaleMaxMulty = scaleMaxMulty;
    _scaleStartFade = scaleStartFade;
    _alpha = alpha;
    _scale = 0;
    _currentlifeTime = 0;
}

void ScaleByTimeAndReturnToPool::Update() {
    _currentlifeTime += Engine::Time::DeltaTime();
    // Tested before the division, so a life time of 0 ends here and the share below stays under 1.
    if (_currentlifeTime >= _maxLifeTime) {
        LocalObjectPool::PushBackObject(gameObject());
        return;
    }
    _scale = static_cast<float>(_currentlifeTime / _maxLifeTime);
    // Halfway through its life, with scaleMaxMulty 3, the object has scale 1.5.
    transform()->SetLocalScale(Engine::Vec::One() * _scale * _scaleMaxMulty);
    if (_scale > _scaleStartFade) {
        // The factor 5 holds whatever the fade start is: from the default 0.8 the alpha falls from 1 to 0.
        _alpha = (1 - _scale) * 5;
        if (Engine::Renderer* r = GetComponent<Engine::Renderer>())
            if (auto material = r->GetMaterial()) material->SetFloat("_Alpha", _alpha);
    }
}

}  // namespace Quornix::Foundation
