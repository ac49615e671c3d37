#include "foundation/decals/MapDecals.h"

#include <array>
#include <cmath>

#include "platform/engine/Random.h"

namespace Quornix::Foundation {

std::shared_ptr<Engine::Texture2D> MapDecals::MakeDecalTexture() {
    auto texture =
        std::make_shared<Engine::Texture2D>(DecalSize, DecalSize, Engine::TextureFormat::RGBA32, false);
    texture->Fill(Engine::Color::Clear());
    texture->Apply();
    return texture;
}

void MapDecals::Stamp(Engine::Texture2D& target, const Engine::Texture2D& stamp, const Engine::Vector2& uv,
                      const Engine::Color* tint) {
    const int W = target.Width(), H = target.Height(), w = stamp.Width(), h = stamp.Height();
    if (!(std::isfinite(uv.x) && std::isfinite(uv.y)) || w <= 0 || h <= 0) return;
    const int x0 = static_cast<int>(uv.x * static_cast<float>(W)) - w / 2;
    const int y0 = static_cast<int>(uv.y * static_cast<float>(H)) - h / 2;
    const auto pixels = stamp.GetPixels();
    for (int x = x0; x < x0 + w; ++x) {
        for (int y = y0; y < y0 + h; ++y) {
            if (x < 0 || y < 0 || x >= W || y >= H) continue;
            const std::size_t index = static_cast<std::size_t>((x - x0) * h + (y - y0));
            if (index >= pixels.size()) continue;
            const Engine::Color s = pixels[index];
            const Engine::Color d = target.GetPixel(x, y);
            Engine::Color c = tint ? *tint : s;
            c.a = std::clamp(d.a + s.a, 0.0f, 1.0f);
            target.SetPixel(x, y,
                            {d.r + (c.r - d.r) * s.a, d.g + (c.g - d.g) * s.a, d.b + (c.b - d.b) * s.a,
                             d.a + (c.a - d.a) * s.a});
        }
    }
    target.Apply();
}

void MapDecals::SetBlood(const Engine::Vector2& uv, const Engine::Color& color) {
    const std::array<Engine::Texture2D*, 4> stamps = {blood.get(), blood1.get(), blood2.get(), blood3.get()};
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

std::shared_ptr<Engine::Texture2D> TransformShadow::RotateImage(const Engine::Texture2D& origin, int angle) {
    const int w = origin.Width(), h = origin.Height();
    auto out = std::make_shared<Engine::Texture2D>(w, h, Engine::TextureFormat::RGBA32, false);
    const double phi = angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(phi), s = std::sin(phi);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dy = y - h / 2, dx = x - w / 2;
            const int row = static_cast<int>(c * dy - s * dx + h / 2);
            const int col = static_cast<int>(s * dy + c * dx + w / 2);
            out->SetPixel(x, y,
                          row >= 0 && row < h && col >= 0 && col < w ? origin.GetPixel(col, row)
                                                                     : Engine::Color::Clear());
        }
    out->Apply();
    return out;
}

void SetUpTexture::Awake() {
    FilterTex = std::make_shared<Engine::Texture2D>(MaskSize, MaskSize, Engine::TextureFormat::RGBA32, false);
    FilterTex->Fill(Engine::Color::Clear());
    FilterTex->Apply();
}

void SetUpTexture::StampToTexture(const Engine::Vector2& uv, int numStamp) {
    const auto& stamp = numStamp == 1 ? Stamp_Dovakin : Stamp;
    if (!stamp || !FilterTex) return;
    const int W = FilterTex->Width(), H = FilterTex->Height(), w = stamp->Width(), h = stamp->Height();
    const int x0 = static_cast<int>(uv.x * static_cast<float>(W)) - w / 2;
    const int y0 = static_cast<int>(uv.y * static_cast<float>(H)) - h / 2;
    const auto pixels = stamp->GetPixels();
    for (int x = x0; x < x0 + w; ++x)
        for (int y = y0; y < y0 + h; ++y) {
            if (x < 0 || y < 0 || x >= W || y >= H) continue;
            const float a = pixels[static_cast<std::size_t>((x - x0) * h + (y - y0))].a;
            FilterTex->SetPixel(x, y, {1, 1, 1, std::clamp(FilterTex->GetPixel(x, y).a + a, 0.0f, 1.0f)});
        }
    FilterTex->Apply();
}

void SetUpTexture::BlackSpotToTexture(const Engine::Vector2& uv, int spotSize) {
    if (!FilterTex || spotSize <= 0) return;
    const int W = FilterTex->Width(), H = FilterTex->Height();
    const int x0 = static_cast<int>(uv.x * static_cast<float>(W)) - spotSize / 2;
    const int y0 = static_cast<int>(uv.y * static_cast<float>(H)) - spotSize / 2;
    for (int x = x0; x < x0 + spotSize; ++x)
        for (int y = y0; y < y0 + spotSize; ++y) {
            if (x < 0 || y < 0 || x >= W || y >= H) continue;
            const float r = Engine::Random::RangeFloat(0.5f, 1);
            FilterTex->SetPixel(x, y, {1, 1, 1, std::clamp(FilterTex->GetPixel(x, y).a + r, 0.0f, 1.0f)});
        }
    FilterTex->Apply();
}

}  // namespace Quornix::Foundation
