#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Texture2D.h"

namespace Quornix::Foundation {

// Stamps marks (blood, explosions, shadows) into the map's ground decal texture at a texture
// coordinate; each stamp is uploaded once.
class MapDecals : public Engine::Component {
public:
    static constexpr int DecalSize = 1024;
    std::shared_ptr<Engine::Texture2D> blood, blood1, blood2, blood3;  // 16 x 16
    std::shared_ptr<Engine::Texture2D> boom;                           // 32 x 32
    std::shared_ptr<Engine::Texture2D> shadow;
    std::shared_ptr<Engine::Texture2D> BloodTex;

    // One random blood stamp in the colour's red, green and blue.
    void SetBlood(const Engine::Vector2& uv, const Engine::Color& color);
    void SetBoom(const Engine::Vector2& uv);
    void ShadowStamp(const Engine::Vector2& uv, const std::shared_ptr<Engine::Texture2D>& texture);

    // The stamping loop: pixels outside the target are skipped; alpha only rises, towards 1.
    static void Stamp(Engine::Texture2D& target, const Engine::Texture2D& stamp, const Engine::Vector2& uv,
                      const Engine::Color* tint);
    // A fully transparent decal texture of the map.
    static std::shared_ptr<Engine::Texture2D> MakeDecalTexture();

protected:
    bool WantsFrameCalls() const override { return false; }
};

// A prop's shadow picture, turned to the prop's heading before it is stamped.
struct TransformShadow {
    // A new texture of the same size turned by `angle` degrees about its centre; pixels turned in from
    // outside stay transparent.
    static std::shared_ptr<Engine::Texture2D> RotateImage(const Engine::Texture2D& originTexture, int angle);
};

// The alpha mask of a destructible ground piece, into which explosions stamp holes.
class SetUpTexture : public Engine::Component {
public:
    static constexpr int MaskSize = 512;
    std::shared_ptr<Engine::Texture2D> Stamp, Stamp_Dovakin;  // 32 x 32
    std::shared_ptr<Engine::Texture2D> FilterTex;

    void StampToTexture(const Engine::Vector2& uv, int numStamp);
    void BlackSpotToTexture(const Engine::Vector2& uv, int spotSize);

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
