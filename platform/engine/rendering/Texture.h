/*
 * Holds what texture assets share: a size that only derived classes can set, and sampling settings
 * that callers may change at any time.
 */
#pragma once
#include "platform/engine/core/Resources.h"

namespace Quornix::Engine {

enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

// Base of the texture assets: size and sampling settings.
class Texture : public Asset {
public:
    int Width() const { return width; }
    int Height() const { return height; }
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;
    int anisoLevel = 1;

protected:
    // Both stay 0 when Texture2D refuses a size.
    int width = 0;
    int height = 0;
};

}  // namespace Quornix::Engine
