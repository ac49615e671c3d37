/*
 * Cuts a sprite out of a texture after checking the rectangle, and works out its size in world
 * units. Pixels stay the internal unit; only the bounds divide by pixelsPerUnit.
 */
#include "platform/engine/rendering/Sprite.h"

#include "platform/engine/core/Log.h"

namespace Quornix::Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       const Vector2& pivot, float pixelsPerUnit) {
    if (!texture) {
        Log::Error("Sprite::Create without a texture");
        return nullptr;
    }
    bool inside = rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 &&
                  rect.XMax() <= static_cast<float>(texture->Width()) &&
                  rect.YMax() <= static_cast<float>(texture->Height());
    // Written as a negation so that NaN is refused too; GetBounds divides by this value.
    if (!inside || !(pixelsPerUnit > 0)) {
        Log::Error("Sprite::Create: the rectangle does not lie within texture '" + texture->name + "'");
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = texture->name;
    // The name is copied first, because the move leaves `texture` null.
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivot = {pivot.x * rect.width, pivot.y * rect.height};
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

Bounds Sprite::GetBounds() const {
    Vector2 size = rect.Size() / pixelsPerUnit;
    // A 200 x 100 rectangle with pivot (0, 0) at 100 pixels per unit has size (2, 1) and centre
    // (1, 0.5).
    Vector2 centre = (rect.Size() * 0.5f - pivot) / pixelsPerUnit;
    return Bounds(Vector3(centre, 0), Vector3(size, 0));
}

}  // namespace Quornix::Engine
