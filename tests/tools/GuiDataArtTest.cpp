#include "tools/GuiDataSynth.h"

#include "engine/core/cMemoryStream.h"
#include "engine/render/Image.h"
#include "engine/render/TgaCodec.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

bool Write(const std::string& data, const std::string& pictures)
{
    const std::string description = data + "/art.gui";
    testsupport::WriteFile(description, "<form name=\"gui\\probe\"><pictures>" + pictures + "</pictures></form>");
    return guigen::WriteGuiData(data, description);
}

Image Read(const std::string& path)
{
    const std::string bytes = testsupport::ReadFile(path);
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.Seek(0, SEEK_FROM_START);
    Image image;
    TgaCodec codec;
    EXPECT_TRUE(codec.Load(image, stream)) << path;
    return image;
}

// An "art" picture is painted at its own size and depth from its layers, each layer given in
// the view's units: a disc at the view's top-left quarter lands in the picture's top-left.
TEST(GuiDataArtTest, AnArtPictureIsPaintedAtItsSizeAndDepthFromItsLayers)
{
    const std::string data = testsupport::MakeTempDir("gui_art");
    ASSERT_TRUE(Write(data, R"(<picture name="badge" kind="art" size="64 32" bits="32" view="200 100"
        color="0 0 0 1"><disc centre="50 25" radius="20" color="1 1 0 1"/>
        <text text="Ok" centre="150 75" size="30" color="1 1 1 1"/></picture>)"));
    const Image image = Read(data + "/gui/probe/badge.tga");
    ASSERT_EQ(image.GetWidth(), 64u);
    ASSERT_EQ(image.GetHeight(), 32u);
    ASSERT_EQ(image.GetBits(), 32u);
    // Row 0 is the bottom: the disc's middle at pixel (16, 8) from the top is row 23.
    const std::uint8_t* disc = image.GetRow(23) + 16 * 4;
    EXPECT_EQ(disc[0], 255);
    EXPECT_EQ(disc[1], 255);
    EXPECT_EQ(disc[2], 0);
    int lit = 0;
    for (std::uint32_t y = 0; y < 16; ++y)
        for (std::uint32_t x = 32; x < 64; ++x)
            lit += image.GetRow(y)[x * 4 + 2] > 127 ? 1 : 0;
    EXPECT_GT(lit, 20) << "the text in the bottom-right quarter";
}

// A description the painter cannot follow fails the build's step instead of writing a picture.
TEST(GuiDataArtTest, AnUnknownLayerOrAMissingFaceFailsWithoutAPicture)
{
    const char* const cases[] = {
        R"(<picture name="badge" kind="art" size="16 16"><blob centre="8 8"/></picture>)",
        R"(<picture name="badge" kind="art" size="16 16"><text text="A" face="no-such-face.ttf"/></picture>)",
    };
    for (const char* pictures : cases) {
        SCOPED_TRACE(pictures);
        const std::string data = testsupport::MakeTempDir("gui_art_bad");
        EXPECT_FALSE(Write(data, pictures));
        EXPECT_FALSE(std::filesystem::exists(data + "/gui/probe/badge.tga"));
    }
}

} // namespace
