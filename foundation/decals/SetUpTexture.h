#pragma once
#include <memory>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/rendering/Texture2D.h"

namespace Quornix::Foundation {

// The alpha mask of a destructible ground piece ("_FilTex" of its own material), into which explosions
// stamp holes.
class SetUpTexture : public Engine::Component {
public:
    static constexpr int MaskSize = 512;
    static constexpr const char* MaskProperty = "_FilTex";
    std::shared_ptr<Engine::Texture2D> Stamp, Stamp_Dovakin;  // 32 x 32
    // The stamps' pixels, read once on creation.
    std::vector<Engine::Color> StampArray, StampArray_Dovakin;
    std::shared_ptr<Engine::Texture2D> FilterTex;

    // Stamp 1 is `Stamp_Dovakin`, any other number `Stamp`; the mask's alpha only rises.
    void StampToTexture(const Engine::Vector2& uv, int numStamp);
    // A square of random alpha from 0.5 to 1 added per pixel.
    void BlackSpotToTexture(const Engine::Vector2& uv, int spotSize);

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
