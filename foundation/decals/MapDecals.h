#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/rendering/Texture2D.h"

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
    // Visits the pixels of a w x h stamp centred at `uv` on a W x H target that lie inside the target,
    // x in the outer loop; `index` is the stamp pixel's place in its row-by-row array, whose rows run
    // along the target's x axis. A coordinate that is not finite visits nothing.
    static void ForEachStampPixel(int W, int H, int w, int h, const Engine::Vector2& uv,
                                  const std::function<void(int x, int y, std::size_t index)>& visit);
    // The decal ground among a ray's hits (nearest first) on the nearest surface, or none. The decal
    // mesh lies exactly on the terrain it was joined from, so both come back at one distance in either
    // order; a mark aimed at the terrain belongs on the decal ground.
    static constexpr float SameSurface = 1e-3f;
    static const Engine::RaycastHit* DecalHitOnNearestSurface(std::span<const Engine::RaycastHit> hits,
                                                              MapDecals** decals);
    // A fully transparent decal texture of the map: no mipmaps, point filtering, repeating.
    static std::shared_ptr<Engine::Texture2D> MakeDecalTexture();

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
