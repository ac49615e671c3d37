#pragma once
#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/rendering/Texture2D.h"

namespace Quornix::Foundation {

// A prop's shadow picture, turned to the prop's heading before it is stamped on the ground.
class TransformShadow : public Engine::Component {
public:
    // The shadow picture; replaced by the turned copy.
    std::shared_ptr<Engine::Texture2D> Texture;
    // The heading last used, whole degrees.
    int angle = 0;

    // Turns `Texture` by the prop's heading about the vertical axis.
    void RotateTexture();
    // A new texture of the same size turned by `angle` degrees about its centre; pixels turned in from
    // outside stay transparent.
    static std::shared_ptr<Engine::Texture2D> RotateImage(const Engine::Texture2D& originTexture, int angle);
    // The heading cut to whole degrees in [0, 360); float noise does not cut 90 to 89 or 0 to 359.
    static int WholeHeading(float degrees);

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
