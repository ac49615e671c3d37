/*
 * Paints marks into one shared ground texture at a texture coordinate, usually taken from a ray
 * hit. Blood, explosions and shadows all go through Stamp, which blends pixel by pixel over the
 * area ForEachStampPixel clips to the target. Without BloodTex or a stamp picture, a mark is
 * dropped.
 */
#include "foundation/decals/MapDecals.h"

#include <array>
#include <cmath>

#include "platform/engine/core/Random.h"
#include "platform/engine/physics/Collider.h"

namespace Quornix::Foundation {

std::shared_ptr<Engine::Texture2D> MapDecals::MakeDecalTexture() {
    auto texture =
        std::make_shared<Engine::Texture2D>(DecalSize, DecalSize, Engine::TextureFormat::RGBA32, false);
    texture->name = "DecalTexture";
    texture->filterMode = Engine::FilterMode::Point;
    texture->wrapMode = Engine::TextureWrapMode::Repeat;
    texture->Fill(Engine::Color::Clear());
    texture->Apply();
    return texture;
}

void MapDecals::ForEachStampPixel(int W, int H, int w, int h, const Engine::Vector2& uv,
                                  const std::function<void(int, int, std::size_t)>& visit) {
    if (!(std::isfinite(uv.x) && std::isfinite(uv.y)) || w <= 0 || h <= 0) return;
    // Far outside the texture nothing lands; this also keeps the conversion below in range.
    if (std::fabs(uv.x) > 1e6f || std::fabs(uv.y) > 1e6f) return;
    // The stamp's lower corner: on a 1024 target a 16-pixel stamp at 0.5 starts at 512 - 8 = 504
    // and covers 504 to 519. At 0 it starts at -8, so only 0 to 7 are visited, and the index still
    // counts from -8 to pick the matching stamp half.
    const int x0 = static_cast<int>(uv.x * static_cast<float>(W)) - w / 2;
    const int y0 = static_cast<int>(uv.y * static_cast<float>(H)) - h / 2;
    for (int x = std::max(x0, 0); x < x0 + w && x < W; ++x)
        for (int y = std::max(y0, 0); y < y0 + h && y < H; ++y)
            visit(x, y, static_cast<std::size_t>((x - x0) * h + (y - y0)));
}

void MapDecals::Stamp(Engine::Texture2D& target, const Engine::Texture2D& stamp, const Engine::Vector2& uv,
                      const Engine::Color* tint) {
    const auto pixels = stamp.GetPixels();
    ForEachStampPixel(target.Width(), target.Height(), stamp.Width(), stamp.Height(), uv,
                      [&](int x, int y, std::size_t index) {
                          // The index comes from the stamp's width and height, so a shorter pixel
                          // array must not be read past its end.
                          if (index >= pixels.size()) return;
                          const Engine::Color s = pixels[index];
                          const Engine::Color d = target.GetPixel(x, y);
                          Engine::Color c = tint ? *tint : s;
                          // The summed alpha replaces the tint's own, and the blend below weights
                          // it by s.a again: 0.5 on an empty pixel gives 0.25, on 0.5 it gives
                          // 0.75. A stamp pixel with alpha 0 changes nothing.
                          c.a = std::clamp(d.a + s.a, 0.0f, 1.0f);
                          target.SetPixel(x, y,
                                          {d.r + (c.r - d.r) * s.a, d.g + (c.g - d.g) * s.a,
                                           d.b + (c.b - d.b) * s.a, d.a + (c.a - d.a) * s.a});
                      });
    target.Apply();
}

void MapDecals::SetBlood(const Engine::Vector2& uv, const Engine::Color& color) {
    const std::array<Engine::Texture2D*, 4> stamps = {blood.get(), blood1.get(), blood2.get(), blood3.get()};
    // The range must match the four slots; an empty slot leaves no mark for that call.
    auto* stamp = stamps[static_cast<std::size_t>(Engine::Random::RangeInt(0, 4))];
    if (BloodTex && stamp) Stamp(*BloodTex, *stamp, uv, &color);
}

void MapDecals::SetBoom(const Engine::Vector2& uv) {
    if (BloodTex && boom) Stamp(*BloodTex, *boom, uv, nullptr);
}

void MapDecals::ShadowStamp(const Engine::Vector2& uv, const std::shared_ptr<Engine::Texture2D>& texture) {
    shadow = texture;
    if (BloodTex && texture) Stamp(*BloodTex, *texture, uv, nullptr);
}

const Engine::RaycastHit* MapDecals::DecalHitOnNearestSurface(std::span<const Engine::RaycastHit> hits,
                                                              MapDecals** decals) {
    for (const auto& hit : hits) {
        // Relies on the nearest-first order: with the first hit at 10, one at 10.0005 still counts
        // and one at 10.002 ends the search. An empty span never reaches front().
        if (hit.distance > hits.front().distance + SameSurface) break;
        if (auto* found = hit.collider ? hit.collider->GetComponent<MapDecals>() : nullptr) {
            if (decals) *decals = found;
            return &hit;
        }
    }
    return nullptr;
}

}  // namespace Quornix::Foundation
