/*
 * Checks that textures store and return pixels according to their format, wrap mode and filtering,
 * and that invalid requests fail with a logged error instead of changing anything. Pixels are
 * written, read back and compared, with Apply clearing the pending state in between. The last test
 * also cuts sprites from a texture, then makes that texture unreadable, a step that comes last
 * because later reads return only the clear colour.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/Application.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/rendering/Texture2D.h"
#include "tests/platform/Near.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

TEST(Texture2D, PixelsSetReadBackInTheirFormatAndApplyIsCounted) {
    struct Case {
        TextureFormat format;
        Color expected;  // of (0.5, 0.25, 1, 0.5)
    };
    // Eight-bit channels round to the nearest step: 0.5 * 255 = 127.5 becomes 128 and 0.25 * 255 =
    // 63.75 becomes 64. Channels a format does not store read back as 1, while the float format
    // returns the values unchanged.
    for (Case c : {Case{TextureFormat::RGBA32, {128 / 255.0f, 64 / 255.0f, 1, 128 / 255.0f}},
                   Case{TextureFormat::RGB24, {128 / 255.0f, 64 / 255.0f, 1, 1}},
                   Case{TextureFormat::Alpha8, {1, 1, 1, 128 / 255.0f}},
                   Case{TextureFormat::RGBAFloat, {0.5f, 0.25f, 1, 0.5f}}}) {
        Texture2D t(4, 2, c.format);
        t.SetPixel(3, 1, {0.5f, 0.25f, 1, 0.5f});
        ExpectNear(t.GetPixel(3, 1), c.expected, 1e-6f,
                   "format " + std::to_string(static_cast<int>(c.format)));
    }
    Texture2D t(2, 2);
    EXPECT_FALSE(t.HasPendingChanges());
    // Pixels are listed row by row, so in a texture 2 wide the index is y * 2 + x: index 1 is (1,
    // 0) and index 2 is (0, 1).
    t.SetPixels32({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 0}});
    EXPECT_TRUE(t.HasPendingChanges());
    EXPECT_EQ(t.GetPixel(1, 0), Color::Green()) << "rows from the bottom-left";
    EXPECT_EQ(t.GetPixel(0, 1), Color::Blue());
    EXPECT_EQ(t.GetPixels32()[3], (Color32{0, 0, 0, 0}));
    t.Apply();
    // The second call has nothing pending and is still counted.
    t.Apply();
    EXPECT_EQ(t.ApplyCount(), 2);
    EXPECT_FALSE(t.HasPendingChanges());
}

TEST(Texture2D, BlocksWrapModesAndBilinearSampling) {
    Application app;
    app.GetLog().StartCapture();
    Texture2D t(4, 4, TextureFormat::RGBAFloat);
    t.Fill(Color::Black());
    EXPECT_TRUE(t.SetPixels(1, 1, 2, 2, std::vector<Color>(4, Color::White())));
    // A 2 by 2 block needs four colours, so three are refused. The next call has enough colours
    // but would reach column 5 of a texture 4 wide.
    EXPECT_FALSE(t.SetPixels(1, 1, 2, 2, std::vector<Color>(3, Color::White())));
    EXPECT_FALSE(t.SetPixels(3, 3, 2, 2, std::vector<Color>(4, Color::White())));
    EXPECT_TRUE(app.GetLog().Contains(LogLevel::Error, "does not fit"));
    // Two pixels of row 1: x = 0 lies outside the white block and x = 1 is its first column.
    auto block = t.GetPixels(0, 1, 2, 1);
    ASSERT_EQ(block.size(), 2u);
    EXPECT_EQ(block[0], Color::Black());
    EXPECT_EQ(block[1], Color::White());

    // The only red pixel in row 0, so reading red means that x was mapped to column 0. Repeat
    // takes 4 to 0, Clamp takes -3 to 0 and 9 to 3, and Mirror runs 0 1 2 3 3 2 1 0, so both -1
    // and 7 give 0.
    t.SetPixel(0, 0, Color::Red());
    struct Case {
        TextureWrapMode mode;
        int x;
        Color expected;
    };
    for (Case c :
         {Case{TextureWrapMode::Repeat, 4, Color::Red()}, Case{TextureWrapMode::Clamp, -3, Color::Red()},
          Case{TextureWrapMode::Clamp, 9, Color::Black()}, Case{TextureWrapMode::Mirror, -1, Color::Red()},
          Case{TextureWrapMode::Mirror, 7, Color::Red()}}) {
        t.wrapMode = c.mode;
        EXPECT_EQ(t.GetPixel(c.x, 0), c.expected) << "mode " << static_cast<int>(c.mode) << " x " << c.x;
    }

    Texture2D g(2, 1, TextureFormat::RGBAFloat);
    g.wrapMode = TextureWrapMode::Clamp;
    g.SetPixels({Color::Black(), Color::White()});
    // With two pixels the centres sit at u = 0.25 and u = 0.75, so u = 0.5 weighs black and white
    // equally.
    ExpectNear(g.GetPixelBilinear(0.5f, 0.5f), {0.5f, 0.5f, 0.5f, 1}, 1e-6f, "halfway between the centres");
    ExpectNear(g.GetPixelBilinear(0.25f, 0.5f), Color::Black(), 1e-6f, "on the first centre");
}

TEST(Texture2D, BadSizesUnreadableTexturesAndSprites) {
    Application app;
    app.GetLog().StartCapture();
    Texture2D bad(0, 10);
    EXPECT_EQ(bad.Width(), 0);
    EXPECT_EQ(bad.GetPixel(0, 0), Color::Clear());
    EXPECT_TRUE(app.GetLog().Contains(LogLevel::Error, "not a valid size"));

    auto t = std::make_shared<Texture2D>(64, 32);
    t->name = "Atlas";
    // The pivot is given as a fraction of the rectangle and reported in pixels: 0.5 * 32 = 16. At
    // 32 pixels per unit the sprite is 1 unit high, so its centre is 0.5 above the bottom pivot.
    auto sprite = Sprite::Create(t, {0, 0, 32, 32}, {0.5f, 0}, 32);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Pivot(), Vector2(16, 0));
    EXPECT_NEAR(sprite->GetBounds().center.y, 0.5f, 1e-6) << "a bottom pivot puts the sprite above it";
    // 40 + 32 = 72 runs past the width of 64, so no sprite is made.
    EXPECT_EQ(Sprite::Create(t, {40, 0, 32, 32}), nullptr);

    // The second argument gives up read access; from then on reading a pixel logs an error with
    // the texture's name and returns the clear colour.
    t->Apply(false, true);
    EXPECT_FALSE(t->IsReadable());
    EXPECT_EQ(t->GetPixel(0, 0), Color::Clear());
    EXPECT_TRUE(app.GetLog().Contains(LogLevel::Error, "'Atlas' is not readable"));
}

}  // namespace

}  // namespace Quornix::Testing
