/*
 * Adds up frame time and, once it passes the interval, gives the line's material a random
 * horizontal texture offset between -1 and 1.
 */
#include "foundation/visuals/TextureOffset.h"

#include "platform/engine/core/Random.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Foundation {

void TextureOffset::Update() {
    // The frame that fires adds no delta time and drops the overshoot, so the real interval is
    // slightly longer than offsetTime.
    if (time > offsetTime) {
        time = 0;
        if (auto* line = lineRenderer.Get())
            if (auto material = line->GetMaterial())
                material->SetMainTextureOffset({Engine::Random::RangeFloat(-1, 1), 0});
    } else {
        time += static_cast<float>(Engine::Time::DeltaTime());
    }
}

}  // namespace Quornix::Foundation
