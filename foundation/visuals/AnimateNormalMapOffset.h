#pragma once
#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/rendering/Material.h"

namespace Quornix::Foundation {

// Scrolls the normal map ("_BumpMap") of its renderer's shared material upwards.
class AnimateNormalMapOffset : public Engine::Component {
public:
    std::shared_ptr<Engine::Material> mat;
    float y = 0, OffsetSpeed = 1;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Quornix::Foundation
