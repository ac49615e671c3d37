#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/rendering/LineRenderer.h"

namespace Quornix::Foundation {

// Jitters the main texture of a line (a beam) sideways every `offsetTime` seconds.
class TextureOffset : public Engine::Component {
public:
    float time = 0;
    float offsetTime = 0.05f;
    Engine::Ref<Engine::LineRenderer> lineRenderer;

protected:
    void Update() override;
};

}  // namespace Quornix::Foundation
