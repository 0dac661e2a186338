#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

Image MakeImage(std::uint32_t width, std::uint32_t height, std::uint32_t bits, const std::vector<std::uint8_t>& pixels)
{
    Image image;
    image.Create(width, height, bits);
    EXPECT_EQ(image.GetPixels().size(), pixels.size());
    image.GetPixels() = pixels;
    return image;
}

// A picture whose every byte differs, so that a resampler reading the wrong pixel shows.
Image Ramp(std::uint32_t width, std::uint32_t height, std::uint32_t bits)
{
    Image image;
    image.Create(width, height, bits);
    for (std::size_t k = 0; k < image.GetPixels().size(); ++k) {
        image.GetPixels()[k] = static_cast<std::uint8_t>(k * 7 + 3);
    }
    return image;
}

TEST(ImageTest, CreateSizesThePixelsAndZeroSizeIsEmpty)
{
    Image image;
    image.Create(3, 2, 24);
    EXPECT_EQ(image.GetPixels().size(), 18u);
    EXPECT_FALSE(image.IsEmpty());
    image.Create(0, 5, 32);
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(image.GetHeight(), 5u);
}

// A decoder hands over pixels it filled; a count that does not fit the size would let a reader
// of the rows run past them.
TEST(ImageTest, AdoptedPixelsMustFitTheSize)
{
    Image image = MakeImage(1, 1, 8, { 9 });
    image.Adopt(2, 1, 24, { 1, 2, 3, 4, 5, 6 });
    EXPECT_EQ(image.GetWidth(), 2u);
    EXPECT_EQ(image.GetBits(), 24u);
    EXPECT_EQ(image.GetPixels(), (std::vector<std::uint8_t> { 1, 2, 3, 4, 5, 6 }));
    for (std::vector<std::uint8_t> wrong : { std::vector<std::uint8_t> { 1, 2, 3 }, std::vector<std::uint8_t> {} }) {
        Image other = MakeImage(1, 1, 8, { 9 });
        other.Adopt(2, 1, 24, std::move(wrong));
        EXPECT_TRUE(other.IsEmpty());
        EXPECT_EQ(other.GetWidth(), 0u);
        EXPECT_EQ(other.GetBits(), 0u);
    }
}

TEST(ImageTest, DepthConversionsKeepColoursAndGreyWeightsKeepWhite)
{
    const Image rgb = MakeImage(2, 2, 24, { 255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255 });
    Image rgba;
    Image copy = rgb;
    copy.ConvertDepth(32, &rgba);
    EXPECT_EQ(copy.GetPixels(), rgb.GetPixels()) << "an output image leaves the source alone";
    ASSERT_EQ(rgba.GetBits(), 32u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(rgba.GetPixels()[k * 4 + 3], 255);
    }
    rgba.ConvertDepth(24);
    EXPECT_EQ(rgba.GetPixels(), rgb.GetPixels());

    Image grey;
    copy.ConvertDepth(8, &grey);
    EXPECT_EQ(grey.GetPixels(), (std::vector<std::uint8_t> { 255, 56, 180, 18 }));

    const Image withAlpha = MakeImage(1, 1, 32, { 1, 2, 3, 77 });
    Image alphaOnly;
    Image(withAlpha).ConvertDepth(8, &alphaOnly);
    EXPECT_EQ(alphaOnly.GetPixels(), (std::vector<std::uint8_t> { 77 }));

    // Grey widens to equal channels with an opaque alpha.
    Image wide = MakeImage(1, 1, 8, { 90 });
    wide.ConvertDepth(32);
    EXPECT_EQ(wide.GetPixels(), (std::vector<std::uint8_t> { 90, 90, 90, 255 }));

    // An unknown depth gives zero pixels of that depth.
    Image odd = rgb;
    odd.ConvertDepth(16);
    EXPECT_EQ(odd.GetBits(), 16u);
    EXPECT_EQ(odd.GetPixels(), std::vector<std::uint8_t>(8, 0));
}

TEST(ImageTest, OperationsOnAnEmptyImageLeaveTheOutputAlone)
{
    Image empty;
    Image output = MakeImage(1, 1, 8, { 42 });
    empty.ConvertDepth(32, &output);
    empty.FlipVertical(&output);
    empty.Fill(Color(1, 1, 1, 1), &output);
    empty.MergeAlpha(output, &output);
    empty.Resize(4, 4, ImageFilter::Box, output);
    EXPECT_EQ(output.GetPixels(), (std::vector<std::uint8_t> { 42 }));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(ImageTest, FlipAndFill)
{
    Image image = MakeImage(1, 3, 8, { 1, 2, 3 });
    image.FlipVertical();
    EXPECT_EQ(image.GetPixels(), (std::vector<std::uint8_t> { 3, 2, 1 }));

    Image rgb;
    rgb.Create(2, 1, 24);
    rgb.Fill(Color(1, 0, 0, 1));
    EXPECT_EQ(rgb.GetPixels(), (std::vector<std::uint8_t> { 255, 0, 0, 255, 0, 0 }));
    Image rgba;
    rgba.Create(1, 1, 32);
    rgba.Fill(Color(0.5f, 0.25f, 0.0f, 0.1f));
    EXPECT_EQ(rgba.GetPixels(), (std::vector<std::uint8_t> { 127, 63, 0, 25 }));
    Image grey;
    grey.Create(1, 1, 8);
    grey.Fill(Color(1, 1, 1, 1));
    EXPECT_EQ(grey.GetPixels(), (std::vector<std::uint8_t> { 255 }));
    // Values out of range keep their low byte, and absurd ones do not overflow.
    rgb.Fill(Color(2.0f, -1.0f, 1e30f, 0));
    EXPECT_EQ(rgb.GetPixels()[0], static_cast<std::uint8_t>(510 & 0xFF));
    EXPECT_EQ(rgb.GetPixels()[1], static_cast<std::uint8_t>(-255 & 0xFF));
    EXPECT_EQ(rgb.GetPixels()[2], 0);
}

TEST(ImageTest, MergeAlphaTakesTheChannelByTheAlphaPicturesDepth)
{
    const Image colour = MakeImage(2, 1, 24, { 10, 20, 30, 40, 50, 60 });
    struct Case {
        Image alpha;
        std::uint8_t first, second;
    } cases[] = {
        { MakeImage(2, 1, 8, { 7, 9 }), 7, 9 },
        { MakeImage(2, 1, 24, { 1, 2, 3, 4, 5, 6 }), 3, 6 },
        { MakeImage(2, 1, 32, { 1, 2, 3, 4, 5, 6, 7, 8 }), 4, 8 },
    };
    for (const Case& c : cases) {
        Image merged;
        Image(colour).MergeAlpha(c.alpha, &merged);
        EXPECT_EQ(merged.GetPixels(), (std::vector<std::uint8_t> { 10, 20, 30, c.first, 40, 50, 60, c.second }))
            << c.alpha.GetBits();
    }

    // An alpha picture of another size is resized to the colour picture first.
    Image big = MakeImage(2, 2, 24, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 });
    big.MergeAlpha(MakeImage(1, 1, 8, { 200 }));
    ASSERT_EQ(big.GetBits(), 32u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(big.GetPixels()[k * 4 + 3], 200);
    }
}

TEST(ImageTest, BoxFilterHalvesWithRoundedMeans)
{
    const Image square = MakeImage(4, 4, 8, { 0, 2, 10, 20, 4, 6, 30, 41, 100, 100, 1, 1, 100, 101, 1, 2 });
    Image half;
    square.Resize(2, 2, ImageFilter::Box, half);
    EXPECT_EQ(half.GetPixels(), (std::vector<std::uint8_t> { 3, 25, 100, 1 }));

    const Image column = MakeImage(1, 4, 24, { 0, 0, 0, 3, 3, 3, 10, 20, 30, 11, 21, 31 });
    Image shorter;
    column.Resize(1, 2, ImageFilter::Box, shorter);
    EXPECT_EQ(shorter.GetPixels(), (std::vector<std::uint8_t> { 2, 2, 2, 11, 21, 31 }));
}

// The filters read their neighbours through clamped coordinates: every target size, from a
// single pixel up, must stay inside the source (the sanitizer build checks the reads).
TEST(ImageTest, EveryFilterStaysInsideBothPicturesAtAnySize)
{
    const std::uint32_t sizes[][2] = { { 1, 1 }, { 1, 7 }, { 7, 1 }, { 2, 3 }, { 16, 9 } };
    const ImageFilter filters[]
        = { ImageFilter::Nearest, ImageFilter::Bilinear, ImageFilter::Bicubic, ImageFilter::Box };
    for (const auto& from : sizes) {
        const Image source = Ramp(from[0], from[1], 32);
        for (const auto& to : sizes) {
            for (ImageFilter filter : filters) {
                Image out;
                source.Resize(to[0], to[1], filter, out);
                EXPECT_EQ(out.GetPixels().size(), std::size_t(to[0]) * to[1] * 4);
            }
        }
    }
}

TEST(ImageTest, ResamplersKeepCornersAndInterpolateBetween)
{
    // 3 x 1 grey ramp 0, 100, 200 stretched to 5 x 1.
    const Image ramp = MakeImage(3, 1, 8, { 0, 100, 200 });
    Image nearest, bilinear, bicubic;
    ramp.Resize(5, 1, ImageFilter::Nearest, nearest);
    ramp.Resize(5, 1, ImageFilter::Bilinear, bilinear);
    ramp.Resize(5, 1, ImageFilter::Bicubic, bicubic);
    EXPECT_EQ(nearest.GetPixels(), (std::vector<std::uint8_t> { 0, 0, 100, 100, 200 }));
    EXPECT_EQ(bilinear.GetPixels(), (std::vector<std::uint8_t> { 0, 50, 100, 150, 200 }));
    // The cubic here is sharper than a linear ramp between the edge-clamped samples.
    EXPECT_EQ(bicubic.GetPixels(), (std::vector<std::uint8_t> { 0, 37, 100, 162, 200 }));

    // 2 x 2 to 3 x 3: the centre is the mean of four, rows interpolate too.
    const Image square = MakeImage(2, 2, 8, { 0, 200, 100, 40 });
    Image grown;
    square.Resize(3, 3, ImageFilter::Bilinear, grown);
    EXPECT_EQ(grown.GetPixels()[0], 0);
    EXPECT_EQ(grown.GetPixels()[2], 200);
    EXPECT_EQ(grown.GetPixels()[4], 85); // (0 + 200 + 100 + 40) / 4, in 8-bit fractions
    // Bicubic overshoot past a hard edge is clamped to the byte range instead of wrapping.
    const Image edge = MakeImage(4, 1, 8, { 0, 0, 255, 255 });
    Image sharp;
    edge.Resize(7, 1, ImageFilter::Bicubic, sharp);
    EXPECT_EQ(sharp.GetPixels(), (std::vector<std::uint8_t> { 0, 0, 0, 127, 255, 255, 255 }));
}

TEST(ImageTest, ResizeToTheSameSizeCopiesAndAnUnknownFilterGivesZeros)
{
    const Image source = Ramp(3, 3, 24);
    Image out;
    source.Resize(3, 3, static_cast<ImageFilter>(9), out);
    EXPECT_EQ(out.GetPixels(), source.GetPixels());
    source.Resize(2, 2, static_cast<ImageFilter>(9), out);
    EXPECT_EQ(out.GetPixels(), std::vector<std::uint8_t>(12, 0));

    Image inPlace = source;
    inPlace.ResizeInPlace(6, 6, ImageFilter::Nearest);
    EXPECT_EQ(inPlace.GetWidth(), 6u);
    EXPECT_EQ(inPlace.GetRow(5)[15], source.GetRow(2)[6]);
}

} // namespace
