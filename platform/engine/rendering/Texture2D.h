#pragma once
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/rendering/Texture.h"

namespace Quornix::Engine {

// The engine's numbers for the formats the client uses.
enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5, RGBAHalf = 17, RGBAFloat = 20 };

// A texture with pixels held in memory. Byte formats keep 8 bits a channel (a pixel set reads back
// rounded to 1/255); RGB24 has no alpha (reads 1); Alpha8 keeps only alpha (red, green and blue read 1).
// Coordinates outside the texture follow the wrap mode.
class Texture2D final : public Texture {
public:
    static constexpr int MaxSize = 4096;

    // A size outside [1, MaxSize] is logged and gives an empty (0 x 0) texture.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    TextureFormat Format() const { return format; }
    bool MipChain() const { return mipChain; }
    bool IsReadable() const { return readable; }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    // Row by row from the bottom-left pixel.
    std::vector<Color> GetPixels() const;
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    // False (and logged) when the count does not match the texture or block.
    bool SetPixels(const std::vector<Color>& colors);
    bool SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
    std::vector<Color32> GetPixels32() const;
    bool SetPixels32(const std::vector<Color32>& colors);
    // Samples at normalised coordinates between the four nearest pixel centres.
    Color GetPixelBilinear(float u, float v) const;
    // Every pixel set to `color` (a manifest's plain textures).
    void Fill(const Color& color);

    // Sends the pixels to the graphics card: here counted. Afterwards, when asked, reads are refused.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    int ApplyCount() const { return applyCount; }
    // Pixels changed since the last Apply.
    bool HasPendingChanges() const { return dirty; }

private:
    int Index(int x, int y) const;
    Color Stored(const Color& c) const;
    bool CheckReadable() const;
    bool CheckBlock(int x, int y, int w, int h, std::size_t count) const;

    TextureFormat format;
    bool mipChain;
    bool readable = true;
    bool dirty = false;
    int applyCount = 0;
    std::vector<Color> pixels;
};

}  // namespace Quornix::Engine
