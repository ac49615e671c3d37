/*
 * Turns each listed prop's shadow picture and casts a ray down to find where on the decal ground
 * to paint it. The ground's collider and texture must exist first, so DecalsTextureAssign calls
 * this as its last step.
 */
#include "foundation/decals/ShadowToMap.h"

#include "foundation/decals/DecalsTextureAssign.h"
#include "foundation/decals/MapDecals.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"

namespace Quornix::Foundation {

void ShadowToMap::StartShadowStamping() {
    for (const auto& entry : drawingObjects) {
        TransformShadow* prop = entry.Get();
        if (!prop) continue;
        prop->RotateTexture();
        Engine::RaycastHit hit;
        // Starting 0.5 above the prop lets one standing exactly on the ground still hit it.
        const Engine::Vector3 origin = prop->transform()->Position() + Engine::Vector3(0, RayLift, 0);
        if (!Engine::Physics::Raycast(origin, Engine::Vec::Down(), hit, RayLength,
                                      Engine::LayerMask::OfLayer(DecalsTextureAssign::DecalLayer)))
            continue;
        if (auto* decals = hit.collider ? hit.collider->GetComponent<MapDecals>() : nullptr)
            decals->ShadowStamp(hit.textureCoord, prop->Texture);
    }
}

}  // namespace Quornix::Foundation
