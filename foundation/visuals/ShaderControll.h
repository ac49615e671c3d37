#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Foundation {

// Keeps the colour of its mesh renderer's own material at `_color`, each frame.
class ShaderControll : public Engine::Component {
public:
    Engine::Color _color{0, 0, 0, 1};

protected:
    void Update() override;
};

}  // namespace Quornix::Foundation
