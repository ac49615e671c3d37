/*
 * Keeps a texture's pixels in one row-major array of float colours and reads and writes them under
 * the rules of its format. Single-pixel access passes its coordinates through the wrap mode, while
 * block access must lie wholly inside the texture. Each write converts colours through Stored
 * first, so reads return what the format can hold. Writes mark the texture dirty until Apply,
 * which can also close it to further reads and writes.
 */
#include "platform/engine/rendering/Texture2D.h"

#include <cmath>

#include "platform/engine/core/Log.h"

namespace Quornix::Engine {

namespace {
// Maps any coordinate into [0, size). `size` must be above 0, so callers rule out an empty texture
// first.
int Wrap(int v, int size, TextureWrapMode mode) {
    switch (mode) {
        case TextureWrapMode::Clamp:
            return std::clamp(v, 0, size - 1);
        case TextureWrapMode::Mirror: {
            int period = size * 2;
            // The remainder of a negative number is negative in C++, hence the added period. With
            // size 4, v = 5 gives m = 5 and pixel 2; v = -1 gives m = 7 and pixel 0.
            int m = ((v % period) + period) % period;
            return m < size ? m : period - 1 - m;
        }
        case TextureWrapMode::MirrorOnce: {
            // Reflects once about the left edge, then clamps: with size 4, -1 gives 0, -3 gives 2
            // and -6 gives 3.
            int m = v < 0 ? -v - 1 : v;
            return std::clamp(m, 0, size - 1);
        }
        case TextureWrapMode::Repeat:
        default:
            return ((v % size) + size) % size;
    }
}
}  // namespace

Texture2D::Texture2D(int w, int h, TextureFormat f, bool mips) : format(f), mipChain(mips) {
    if (w < 1 || h < 1 || w > MaxSize || h > MaxSize) {
        Log::Error("Texture2D of " + std::to_string(w) + " x " + std::to_string(h) + " is not a valid size");
        // A refused size leaves `pixels` empty, which the single-pixel methods test for before
        // they index.
        w = h = 0;
    }
    width = w;
    height = h;
    // New textures are grey until written, not garbage.
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Stored(Color::Gray()));
}

int Texture2D::Index(int x, int y) const {
    return Wrap(y, height, wrapMode) * width + Wrap(x, width, wrapMode);
}

Color Texture2D::Stored(const Color& c) const {
    Color out = c;
    // The trip through Color32 rounds to 8 bits a channel; the half and float formats keep the
    // colour as given.
    if (format == TextureFormat::RGB24 || format == TextureFormat::RGBA32 ||
        format == TextureFormat::ARGB32 || format == TextureFormat::Alpha8)
        out = ToColor(ToColor32(c));
    if (format == TextureFormat::RGB24) out.a = 1;
    if (format == TextureFormat::Alpha8) out.r = out.g = out.b = 1;
    return out;
}

bool Texture2D::CheckReadable() const {
    if (readable) return true;
    Log::Error("Texture '" + name + "' is not readable");
    return false;
}

bool Texture2D::CheckBlock(int x, int y, int w, int h, std::size_t count) const {
    // A block of zero width or height passes when its corner is within the texture, and then
    // matches a count of 0.
    bool inside = x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= width && y + h <= height;
    if (inside && count == static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return true;
    Log::Error("Texture '" + name + "': pixel block does not fit the texture");
    return false;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (pixels.empty() || !CheckReadable()) return Color::Clear();
    return pixels[static_cast<std::size_t>(Index(x, y))];
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (pixels.empty() || !CheckReadable()) return;
    pixels[static_cast<std::size_t>(Index(x, y))] = Stored(color);
    dirty = true;
}

std::vector<Color> Texture2D::GetPixels() const {
    return GetPixels(0, 0, width, height);
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int w, int h) const {
    std::vector<Color> out;
    // Negative sizes count as 0 here so that the product stays valid; CheckBlock then refuses
    // them.
    if (!CheckReadable() ||
        !CheckBlock(x, y, w, h, static_cast<std::size_t>(std::max(0, w) * std::max(0, h))))
        return out;
    out.reserve(static_cast<std::size_t>(w * h));
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) out.push_back(pixels[static_cast<std::size_t>(j * width + i)]);
    return out;
}

bool Texture2D::SetPixels(const std::vector<Color>& colors) {
    return SetPixels(0, 0, width, height, colors);
}

bool Texture2D::SetPixels(int x, int y, int w, int h, const std::vector<Color>& colors) {
    // All checks come before the first write, so a refused block changes nothing.
    if (!CheckReadable() || !CheckBlock(x, y, w, h, colors.size())) return false;
    std::size_t k = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) pixels[static_cast<std::size_t>(j * width + i)] = Stored(colors[k++]);
    dirty = true;
    return true;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out;
    for (const Color& c : GetPixels()) out.push_back(ToColor32(c));
    return out;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    std::vector<Color> converted;
    converted.reserve(colors.size());
    for (const Color32& c : colors) converted.push_back(ToColor(c));
    // The count is checked there, against the whole texture.
    return SetPixels(converted);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (pixels.empty() || !CheckReadable()) return Color::Clear();
    // Pixel centres lie at half coordinates, hence the 0.5. With width 4, u = 0.5 gives x = 1.5,
    // an even blend of pixels 1 and 2.
    float x = u * static_cast<float>(width) - 0.5f;
    float y = v * static_cast<float>(height) - 0.5f;
    // Floor, not a plain cast, which would round -0.5 up to 0 and make the weight negative. At u =
    // 0 the neighbours are -1 and 0, and the wrap mode decides what -1 reads.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    Color bottom = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), fx);
    Color top = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), fx);
    return Color::Lerp(bottom, top, fy);
}

void Texture2D::Fill(const Color& color) {
    if (!CheckReadable()) return;
    std::fill(pixels.begin(), pixels.end(), Stored(color));
    dirty = true;
}

void Texture2D::Apply(bool, bool makeNoLongerReadable) {
    ++applyCount;
    dirty = false;
    // Nothing sets `readable` back to true, so this is final for the texture.
    if (makeNoLongerReadable) readable = false;
}

}  // namespace Quornix::Engine
