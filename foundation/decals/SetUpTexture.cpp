/*
 * Keeps a per-piece alpha mask that starts clear and gains alpha where explosions land. Awake
 * creates the mask, binds it to the material and caches the stamp pixels; both stamping methods
 * then walk the clipped area through MapDecals::ForEachStampPixel and upload the mask once at the
 * end.
 */
#include "foundation/decals/SetUpTexture.h"

#include <algorithm>

#include "foundation/decals/MapDecals.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/rendering/Renderer.h"

namespace Quornix::Foundation {

namespace {
void RaiseAlpha(Engine::Texture2D& mask, int x, int y, float by) {
    mask.SetPixel(x, y, {1, 1, 1, std::clamp(mask.GetPixel(x, y).a + by, 0.0f, 1.0f)});
}
}  // namespace

void SetUpTexture::Awake() {
    FilterTex = std::make_shared<Engine::Texture2D>(MaskSize, MaskSize, Engine::TextureFormat::Alpha8, false);
    FilterTex->name = "FilterTexture";
    FilterTex->filterMode = Engine::FilterMode::Point;
    FilterTex->wrapMode = Engine::TextureWrapMode::Clamp;
    // Each piece keeps its own holes, so the mask goes on the piece's own material.
    auto* renderer = GetComponent<Engine::Renderer>();
    if (auto material = renderer ? renderer->GetMaterial() : nullptr)
        material->SetTexture(MaskProperty, FilterTex);
    else
        Engine::Log::Warning("[Decals] " + Name() + " has no material for its hole mask");
    FilterTex->Fill(Engine::Color::Clear());
    FilterTex->Apply();
    // The stamps must be assigned before Awake, since later stamping reads these copies; a missing
    // stamp leaves an empty array.
    StampArray = Stamp ? Stamp->GetPixels() : std::vector<Engine::Color>{};
    StampArray_Dovakin = Stamp_Dovakin ? Stamp_Dovakin->GetPixels() : std::vector<Engine::Color>{};
}

void SetUpTexture::StampToTexture(const Engine::Vector2& uv, int numStamp) {
    const auto& stamp = numStamp == 1 ? Stamp_Dovakin : Stamp;
    const auto& pixels = numStamp == 1 ? StampArray_Dovakin : StampArray;
    if (!stamp || !FilterTex) return;
    MapDecals::ForEachStampPixel(FilterTex->Width(), FilterTex->Height(), stamp->Width(), stamp->Height(), uv,
                                 [&](int x, int y, std::size_t index) {
                                     // The area comes from the stamp texture but the alpha from
                                     // the cached array, hence the bounds check.
                                     if (index < pixels.size()) RaiseAlpha(*FilterTex, x, y, pixels[index].a);
                                 });
    FilterTex->Apply();
}

void SetUpTexture::BlackSpotToTexture(const Engine::Vector2& uv, int spotSize) {
    if (!FilterTex || spotSize <= 0) return;
    MapDecals::ForEachStampPixel(FilterTex->Width(), FilterTex->Height(), spotSize, spotSize, uv,
                                 [&](int x, int y, std::size_t) {
                                     // Drawn anew for each pixel, which gives a grainy spot; a
                                     // second spot on the same place brings it to about full
                                     // alpha.
                                     RaiseAlpha(*FilterTex, x, y, Engine::Random::RangeFloat(0.5f, 1));
                                 });
    FilterTex->Apply();
}

}  // namespace Quornix::Foundation
