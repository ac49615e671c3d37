/*
 * Keeps a scroll position in y, advanced by OffsetSpeed per second and wrapped to stay below 1,
 * and writes it to the material each frame; without a material only y advances.
 */
#include "foundation/visuals/AnimateNormalMapOffset.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/rendering/Renderer.h"

namespace Quornix::Foundation {

void AnimateNormalMapOffset::Awake() {
    if (auto* renderer = GetComponent<Engine::Renderer>()) mat = renderer->GetSharedMaterial();
}

void AnimateNormalMapOffset::Update() {
    y = Engine::Mathf::Repeat(y + static_cast<float>(Engine::Time::DeltaTime()) * OffsetSpeed, 1);
    if (mat) mat->SetTextureOffset("_BumpMap", {0, y});
}

}  // namespace Quornix::Foundation
