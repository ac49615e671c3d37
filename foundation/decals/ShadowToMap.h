#pragma once
#include <vector>

#include "foundation/decals/TransformShadow.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Foundation {

// Stamps the baked shadows of the map's props onto the ground decal, each turned to its prop's heading.
class ShadowToMap : public Engine::Component {
public:
    static constexpr float RayLift = 0.5f;
    static constexpr float RayLength = 200;
    std::vector<Engine::Ref<TransformShadow>> drawingObjects;

    // For each listed prop: turn its picture, then stamp it where a ray straight down from the prop
    // meets the decal ground (layer 11 only); a prop with no decal ground below stamps nothing.
    void StartShadowStamping();

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
