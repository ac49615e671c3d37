/*
 * Looks up the mesh renderer anew each frame and writes _color to its material, doing nothing when
 * either is absent.
 */
#include "foundation/visuals/ShaderControll.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/rendering/MeshRenderer.h"

namespace Quornix::Foundation {

void ShaderControll::Update() {
    auto* renderer = GetComponent<Engine::MeshRenderer>();
    if (auto material = renderer ? renderer->GetMaterial() : nullptr) material->SetMainColor(_color);
}

}  // namespace Quornix::Foundation
