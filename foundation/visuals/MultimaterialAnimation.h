#pragma once
#include <memory>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/rendering/Material.h"

namespace Quornix::Foundation {

// Scrolls the main textures of a list of materials by smoothed frame time.
class MultimaterialAnimation : public Engine::Component {
public:
    struct MaterialItem {
        std::shared_ptr<Engine::Material> m;
        Engine::Vector2 speed{0};
    };
    std::vector<MaterialItem> Items;

protected:
    void Update() override;
};

}  // namespace Quornix::Foundation
