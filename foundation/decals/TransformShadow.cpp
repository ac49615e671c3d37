/*
 * Turns a shadow picture to its prop's heading in whole degrees. RotateTexture reads the heading,
 * has RotateImage build a turned copy and puts that copy in place of the original, so each further
 * call turns the already turned picture again.
 */
#include "foundation/decals/TransformShadow.h"

#include <cmath>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Foundation {

int TransformShadow::WholeHeading(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    constexpr float noise = 1e-3f;
    // The noise is added before the floor: 89.9995 becomes 90. The next line folds negatives and a
    // rounded-up 360 back into range: -90 gives 270, 360 gives 0.
    const int whole = static_cast<int>(std::floor(std::fmod(degrees, 360.0f) + noise));
    return ((whole % 360) + 360) % 360;
}

void TransformShadow::RotateTexture() {
    angle = WholeHeading(transform()->EulerAngles().y);
    if (!Texture) {
        Engine::Log::Warning("[Decals] " + Name() + " has no shadow picture");
        return;
    }
    Texture = RotateImage(*Texture, angle);
}

std::shared_ptr<Engine::Texture2D> TransformShadow::RotateImage(const Engine::Texture2D& origin, int angle) {
    const int w = origin.Width(), h = origin.Height();
    auto out = std::make_shared<Engine::Texture2D>(w, h, Engine::TextureFormat::RGBA32, false);
    out->name = origin.name;
    out->wrapMode = origin.wrapMode;
    out->filterMode = origin.filterMode;
    const double phi = angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(phi), s = std::sin(phi);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Works backwards from each output pixel to its source, so no gaps appear. At 90
            // degrees on a 32 x 32 picture, output (16, 20) reads source (20, 16).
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

}  // namespace Quornix::Foundation
