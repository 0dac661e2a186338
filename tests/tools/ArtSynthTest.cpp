#include "tools/ArtSynth.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using artgen::Layer;
using artgen::Shape;
using Rgb = std::array<int, 3>;

const Color kBlack { 0.0f, 0.0f, 0.0f, 1.0f };
const Color kRed { 1.0f, 0.0f, 0.0f, 1.0f };
const Color kBlue { 0.0f, 0.0f, 1.0f, 1.0f };
const Color kWhite { 1.0f, 1.0f, 1.0f, 1.0f };
const std::string kFace = std::string(ORV_FONT_DIR) + "/DejaVuSans-Bold.ttf";

Image Paint(std::uint32_t width, std::uint32_t height, double viewWidth, double viewHeight,
    const std::vector<Layer>& layers, std::uint32_t bits = 24)
{
    Image image;
    std::string error;
    EXPECT_TRUE(artgen::PaintPicture(width, height, bits, viewWidth, viewHeight, kBlack, layers, image, error))
        << error;
    return image;
}

// Pixel (x, y) counted from the top, as the picture is seen.
Rgb At(const Image& image, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* p = image.GetRow(image.GetHeight() - 1 - y) + x * image.GetBytesPerPixel();
    return { p[0], p[1], p[2] };
}

bool IsBackground(const Rgb& c)
{
    return c[0] == 0 && c[1] == 0 && c[2] == 0;
}

Layer ShapeLayer(Shape shape)
{
    Layer layer;
    layer.shape = shape;
    layer.x = 32.0;
    layer.y = 32.0;
    layer.width = 48.0;
    layer.height = 40.0;
    layer.radius = shape == Shape::Panel ? 6.0 : 24.0;
    layer.inner = shape == Shape::Ring ? 12.0 : 9.0;
    layer.top = kRed;
    layer.bottom = kBlue;
    return layer;
}

struct Probe {
    std::uint32_t x;
    std::uint32_t y;
};

struct ShapeCase {
    const char* name;
    Shape shape;
    Probe nearTop;
    Probe nearBottom;
    std::vector<Probe> outside;
};

// Each shape covers its outline, shaded from its top colour to its bottom one, and leaves the
// background elsewhere: round a ring's hole, between a star's tips, beyond a panel's corners.
TEST(ArtSynthTest, ShapesFillTheirOutlineShadedTopToBottomAndLeaveTheRest)
{
    const ShapeCase cases[] = {
        { "panel", Shape::Panel, { 32, 14 }, { 32, 50 }, { { 32, 8 }, { 5, 32 }, { 8, 12 }, { 60, 60 } } },
        { "disc", Shape::Disc, { 32, 10 }, { 32, 54 }, { { 32, 5 }, { 12, 12 }, { 60, 32 } } },
        { "ring", Shape::Ring, { 32, 10 }, { 32, 54 }, { { 32, 32 }, { 36, 36 }, { 32, 5 } } },
        // Five tips, one straight up; between the two lower tips lies a notch.
        { "star", Shape::Star, { 32, 11 }, { 22, 44 }, { { 32, 52 }, { 12, 12 }, { 52, 12 } } },
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Image image = Paint(64, 64, 64, 64, { ShapeLayer(c.shape) });
        const Rgb top = At(image, c.nearTop.x, c.nearTop.y);
        const Rgb bottom = At(image, c.nearBottom.x, c.nearBottom.y);
        EXPECT_GT(top[0], top[2]) << "near the top: mostly its top colour";
        EXPECT_GT(bottom[2], bottom[0]) << "near the bottom: mostly its bottom colour";
        EXPECT_EQ(top[1], 0);
        for (const Probe& p : c.outside)
            EXPECT_TRUE(IsBackground(At(image, p.x, p.y))) << "at " << p.x << ", " << p.y;
    }
}

// An edge frames an opaque fill; over a clear fill only the edge's band is painted.
TEST(ArtSynthTest, AnEdgeFramesTheFillAndAloneOverAClearFill)
{
    for (const float fillAlpha : { 1.0f, 0.0f }) {
        SCOPED_TRACE(fillAlpha);
        Layer frame = ShapeLayer(Shape::Panel);
        frame.top = frame.bottom = Color { 0.0f, 1.0f, 0.0f, fillAlpha };
        frame.edge = kWhite;
        frame.edgeWidth = 4.0;
        const Image image = Paint(64, 64, 64, 64, { frame });
        EXPECT_EQ(At(image, 32, 14), (Rgb { 255, 255, 255 })) << "inside the top rim";
        EXPECT_EQ(At(image, 10, 32), (Rgb { 255, 255, 255 })) << "inside the left rim";
        EXPECT_EQ(At(image, 32, 32), fillAlpha > 0.0f ? (Rgb { 0, 255, 0 }) : (Rgb { 0, 0, 0 })) << "the middle";
        EXPECT_TRUE(IsBackground(At(image, 32, 9))) << "outside";
    }
}

// Shapes are laid out in view units from the top-left: a disc stays round on the screen
// however the picture's pixels are stretched, and one at the view's top lies in the top rows.
TEST(ArtSynthTest, TheViewMapsShapesFromTheTopLeftWhateverThePixelsAspect)
{
    Layer disc = ShapeLayer(Shape::Disc);
    disc.radius = 20.0;
    disc.x = 24.0;
    disc.y = 22.0;
    disc.top = disc.bottom = kWhite;
    const Image image = Paint(128, 32, 64, 64, { disc });
    int left = 1000;
    int right = -1;
    int top = 1000;
    int bottom = -1;
    for (std::uint32_t y = 0; y < 32; ++y) {
        for (std::uint32_t x = 0; x < 128; ++x) {
            if (At(image, x, y)[0] > 127) {
                left = std::min(left, static_cast<int>(x));
                right = std::max(right, static_cast<int>(x));
                top = std::min(top, static_cast<int>(y));
                bottom = std::max(bottom, static_cast<int>(y));
            }
        }
    }
    // 40 view units across: 80 pixels wide and 20 tall; centred at pixel (48, 11).
    EXPECT_NEAR(right - left + 1, 80, 2);
    EXPECT_NEAR(bottom - top + 1, 20, 2);
    EXPECT_NEAR((left + right + 1) / 2.0, 48.0, 1.0);
    EXPECT_NEAR((top + bottom + 1) / 2.0, 11.0, 1.0);
}

struct Ink {
    int left = 1000;
    int right = -1;
    int top = 1000;
    int bottom = -1;
    int count = 0;
};

// Where the letters' own colour (white) shows, and where their outline (red) does.
void Measure(const Image& image, Ink& letters, Ink& outline)
{
    for (std::uint32_t y = 0; y < image.GetHeight(); ++y) {
        for (std::uint32_t x = 0; x < image.GetWidth(); ++x) {
            const Rgb c = At(image, x, y);
            Ink* ink = c[1] > 200 ? &letters : c[0] > 200 && c[1] < 60 ? &outline : nullptr;
            if (ink == nullptr)
                continue;
            ink->left = std::min(ink->left, static_cast<int>(x));
            ink->right = std::max(ink->right, static_cast<int>(x));
            ink->top = std::min(ink->top, static_cast<int>(y));
            ink->bottom = std::max(ink->bottom, static_cast<int>(y));
            ++ink->count;
        }
    }
}

Layer TextLayer(const std::string& text)
{
    Layer layer;
    layer.shape = Shape::Text;
    layer.text = text;
    layer.face = kFace;
    layer.size = 30.0;
    layer.x = 110.0;
    layer.y = 40.0;
    layer.top = layer.bottom = kWhite;
    return layer;
}

// A line is centred by its ink on its layer's point, whole (no letter cut at the strip's
// start), and its outline surrounds the letters by about the edge's width and no further.
TEST(ArtSynthTest, TextIsCentredByItsInkAndOutlinedCloseAroundIt)
{
    Layer line = TextLayer("Orvalesca");
    line.edge = kRed;
    line.edgeWidth = 3.0;
    const Image image = Paint(256, 64, 256, 64, { line });
    Ink letters;
    Ink outline;
    Measure(image, letters, outline);
    ASSERT_GT(letters.count, 0);
    EXPECT_NEAR((letters.left + letters.right + 1) / 2.0, 110.0, 1.5);
    EXPECT_NEAR((letters.top + letters.bottom + 1) / 2.0, 40.0, 1.5);
    // Nine letters of a 30-pixel bold face: about 150 pixels; a lost letter would be far less.
    EXPECT_GT(letters.right - letters.left, 130);
    EXPECT_LT(letters.right - letters.left, 200);
    ASSERT_GT(outline.count, 0);
    EXPECT_NEAR(letters.left - outline.left, 3, 1);
    EXPECT_NEAR(outline.right - letters.right, 3, 1);
    EXPECT_NEAR(letters.top - outline.top, 3, 1);
    EXPECT_NEAR(outline.bottom - letters.bottom, 3, 1);
}

// Text is UTF-8: letters beyond ASCII get their own glyphs, and a broken sequence draws as a
// question mark.
TEST(ArtSynthTest, TextReadsUtf8AndDrawsABrokenSequenceAsAQuestionMark)
{
    const auto letters = [](const std::string& text) {
        const Image image = Paint(256, 64, 256, 64, { TextLayer(text) });
        std::vector<bool> mask;
        for (std::uint32_t y = 0; y < 64; ++y)
            for (std::uint32_t x = 0; x < 256; ++x)
                mask.push_back(At(image, x, y)[0] > 127);
        return mask;
    };
    const std::vector<bool> question = letters("?");
    EXPECT_NE(letters("\xD0\x96"), question) << "Cyrillic Zhe";
    EXPECT_NE(letters("\xC3\xA9"), letters("e")) << "e acute";
    EXPECT_EQ(letters("\xD0"), question) << "a lead byte without its continuation";
    EXPECT_EQ(letters("\x96"), question) << "a stray continuation byte";
}

TEST(ArtSynthTest, AFaceThatCannotBeReadFailsWithItsName)
{
    Layer line = TextLayer("Orvalesca");
    line.face = "/nonexistent/face.ttf";
    Image image;
    std::string error;
    EXPECT_FALSE(artgen::PaintPicture(64, 64, 24, 64, 64, kBlack, { line }, image, error));
    EXPECT_NE(error.find("/nonexistent/face.ttf"), std::string::npos) << error;
}

// With 32 bits the alpha is what the layers cover over a clear background.
TEST(ArtSynthTest, ThirtyTwoBitsKeepTheCoverageAsAlpha)
{
    Layer disc = ShapeLayer(Shape::Disc);
    Image image;
    std::string error;
    ASSERT_TRUE(artgen::PaintPicture(64, 64, 32, 64, 64, Color { 0.0f, 0.0f, 0.0f, 0.0f }, { disc }, image, error));
    ASSERT_EQ(image.GetBits(), 32u);
    const auto alpha = [&](std::uint32_t x, std::uint32_t y) { return image.GetRow(63 - y)[x * 4 + 3]; };
    EXPECT_EQ(alpha(32, 32), 255);
    EXPECT_EQ(alpha(2, 2), 0);
    int partial = 0;
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 64; ++x)
            partial += alpha(x, y) > 0 && alpha(x, y) < 255 ? 1 : 0;
    EXPECT_GT(partial, 40) << "the rim is smoothed";
}

} // namespace
