/*
 * Advances each item's texture offset by its own speed times the frame time, skipping items
 * without a material; the position is kept in the material, not in the component.
 */
#include "foundation/visuals/MultimaterialAnimation.h"

#include "platform/engine/core/Time.h"

namespace Quornix::Foundation {

void MultimaterialAnimation::Update() {
    const float dt = static_cast<float>(Engine::Time::SmoothDeltaTime());
    for (auto& item : Items) {
        if (!item.m) continue;
        const Engine::Vector2 o = item.m->MainTextureOffset() + item.speed * dt;
        item.m->SetMainTextureOffset({Engine::Mathf::Repeat(o.x, 3) - 1, Engine::Mathf::Repeat(o.y, 3)});
    }
}

}  // namespace Quornix::Foundation
