/*
 * Turns a readable texture into PNG bytes in memory through libpng's simplified API. The pixels
 * are first copied into one tightly packed, top-down buffer, and libpng then runs twice over it,
 * once to learn the size and once to write. Each failure is logged and gives an empty optional.
 */
#include "platform/engine/rendering/PngEncoder.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/rendering/Texture2D.h"

namespace Quornix::Engine {

std::optional<std::string> EncodeToPNG(const Texture2D& texture) {
    const int width = texture.Width();
    const int height = texture.Height();
    if (width <= 0 || height <= 0 || !texture.IsReadable()) {
        Log::Error("[Rendering] An empty or unreadable texture has no PNG");
        return std::nullopt;
    }
    // The buffer's pixel stride and the PNG format both follow this flag, so they have to change
    // together.
    const bool alpha = texture.Format() != TextureFormat::RGB24;
    const int channels = alpha ? 4 : 3;
    const std::vector<Color32> pixels = texture.GetPixels32();
    // The texture's rows run from the bottom; a PNG's from the top.
    std::vector<unsigned char> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                    static_cast<std::size_t>(channels));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Color32& c = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(x)];
            // In a 2 x 3 RGBA texture, pixel x = 1, y = 0 goes to ((3 - 1 - 0) * 2 + 1) * 4 = byte
            // 20, the last pixel of the PNG's bottom row.
            unsigned char* out =
                &rows[(static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)) *
                      static_cast<std::size_t>(channels)];
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            if (alpha) out[3] = c.a;
        }
    // The simplified interface reports failures in the image record, without long jumps through our frames.
    png_image image;
    // libpng wants the record zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only computes the size; the row stride of 0 means rows without
    // padding.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), 0, nullptr)) {
        Log::Error(std::string("[Rendering] The PNG could not be sized: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    // `size` goes in as the capacity and comes back as the bytes written, hence the resize below.
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rows.data(), 0, nullptr)) {
        Log::Error(std::string("[Rendering] The PNG could not be written: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    bytes.resize(size);
    png_image_free(&image);
    return bytes;
}

}  // namespace Quornix::Engine
