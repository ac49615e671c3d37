#pragma once
#include <memory>

#include "platform/engine/core/Bounds.h"
#include "platform/engine/core/Rect.h"
#include "platform/engine/rendering/Texture2D.h"

namespace Quornix::Engine {

// A rectangle of a texture with a pivot, as shown by 2D renderers and widgets.
class Sprite final : public Asset {
public:
    // `rect` in pixels of `texture`; `pivot` normalised within it. None (and logged) when the texture is
    // missing or the rectangle leaves it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);

    const std::shared_ptr<Texture2D>& GetTexture() const { return texture; }
    const Rect& GetRect() const { return rect; }
    // In pixels from the rectangle's bottom-left corner.
    Vector2 Pivot() const { return pivot; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    // In world units around the pivot.
    Bounds GetBounds() const;

private:
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot{0};
    float pixelsPerUnit = 100;
};

}  // namespace Quornix::Engine
