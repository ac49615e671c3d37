#include "foundation/visuals/AnimateNormalMapOffset.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Time.h"

namespace Quornix::Foundation {

void AnimateNormalMapOffset::Awake() {
    if (auto* renderer = GetComponent<Engine::Renderer>()) mat = renderer->GetSharedMaterial();
}

void AnimateNormalMapOffset::Update() {
    y = Engine::Mathf::Repeat(y + static_cast<float>(Engine::Time::DeltaTime()) * OffsetSpeed, 1);
    if (mat) mat->SetTextureOffset("_BumpMap", {0, y});
}

}  // namespace Quornix::Foundation
