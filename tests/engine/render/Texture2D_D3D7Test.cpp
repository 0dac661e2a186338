/*
 * Follows pictures from encoded files or memory to texture surfaces and on to pixels on the
 * screen. File tests write pictures with AddPicture, register them with OpenPictures, then fetch a
 * texture from the cache or a resource, bind it and draw a quad over the 64 x 64 screen. Other
 * tests build a Texture straight from an Image. Besides colours they check surface sizes, formats,
 * mip chains, byte counts, sharing in the cache and the rebuild after a display reset. The size
 * helpers are tested first, without a display.
 */
#include "engine/render/Texture2D_D3D7.h"

#include "engine/core/MathUtils.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/cTextureResource.h"
#include "engine/resources/cResourcePtr.h"
#include "tests/engine/render/TexturedQuadFixture.h"
#include "tools/ImageSynth.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Takes the expected colour from the generator's own cell colours and byte conversion, so a change
// to the generator's palette needs no change here.
Rgb CellRgb(std::uint32_t index)
{
    const Color c = imagegen::GridCellColor(index);
    return { imagegen::ColorByte(c.r), imagegen::ColorByte(c.g), imagegen::ColorByte(c.b) };
}

// An empty handle gives null, which lets the tests assert on one value. The cast is unchecked and
// relies on the device texture being the Direct3D 7 kind.
Texture2D_D3D7* DeviceTexture(const cSharedPtr<Texture>& texture)
{
    return texture ? static_cast<Texture2D_D3D7*>(texture->GetDeviceTexture()) : nullptr;
}

// Left half red, right half blue.
Image HalvesPicture(std::uint32_t width, std::uint32_t height)
{
    Image image;
    image.Create(width, height, 24);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Three bytes per pixel, red first. Byte 1, green, is not written here; the test that
            // draws this picture expects it to be 0.
            std::uint8_t* p = image.GetRow(y) + x * 3;
            p[0] = x < width / 2 ? 255 : 0;
            p[2] = x < width / 2 ? 0 : 255;
        }
    }
    return image;
}

TEST(TextureSizeTest, PowerOfTwoRoundingAndMipLevels)
{
    // Rounding goes to the nearer power, and a tie goes up: 90 is nearer 64, while 96 lies midway
    // between 64 and 128 and gives 128. The last pair shows that a value above the highest 32-bit
    // power comes down to it instead of overflowing; 0 stays 0.
    const std::uint32_t cases[][2] = { { 0, 0 }, { 1, 1 }, { 3, 4 }, { 20, 16 }, { 90, 64 }, { 96, 128 }, { 100, 128 },
        { 256, 256 }, { 65537, 65536 }, { 0x90000000u, 0x80000000u } };
    for (const auto& c : cases) {
        EXPECT_EQ(NearestPowerOfTwo(c[0]), c[1]) << c[0];
    }
    // Zero counts as a power of two here, in line with NearestPowerOfTwo(0) giving 0.
    EXPECT_TRUE(IsPowerOfTwo(0));
    EXPECT_TRUE(IsPowerOfTwo(65536));
    EXPECT_FALSE(IsPowerOfTwo(100));
    // The longer side sets the count: 256 halves eight times to reach 1, which makes nine levels.
    EXPECT_EQ(MipLevelCount(256, 64), 9u);
    EXPECT_EQ(MipLevelCount(1, 1), 1u);
}

class Texture2D_D3D7Test : public TexturedQuadFixture
{
};

TEST_F(Texture2D_D3D7Test, GeneratedTgaAndJpegDrawAsTexturedQuads)
{
    // 4 by 2 cells of 16 pixels make a 64 x 32 picture, already powers of two, so the surface
    // keeps that size.
    AddPicture("grid.tga", imagegen::EncodeTgaRunLength(imagegen::GridPicture(4, 2, 16)));
    AddPicture("photo.jpg", imagegen::EncodeJpeg(imagegen::GridPicture(2, 2, 16), 95));
    OpenPictures();

    const cSharedPtr<Texture> grid = TextureCache::Get("\\grid", "", false);
    ASSERT_NE(DeviceTexture(grid), nullptr);
    ASSERT_NE(DeviceTexture(grid)->GetSurface(), nullptr);
    EXPECT_EQ(DeviceTexture(grid)->GetWidth(), 64u);
    EXPECT_EQ(DeviceTexture(grid)->GetHeight(), 32u);
    grid->GetDeviceTexture()->Bind(0);
    DrawQuad();
    for (std::uint32_t row = 0; row < 2; ++row) {
        for (std::uint32_t column = 0; column < 4; ++column) {
            // The quad stretches the picture over the whole screen, so a cell covers 16 x 32
            // pixels. Reading at its middle, such as (8, 16) for cell 0, keeps clear of filtering
            // at the cell borders.
            ExpectRgb(rendertest::ReadPixel(column * 16 + 8, row * 32 + 16), CellRgb(row * 4 + column),
                "TGA cell " + std::to_string(row * 4 + column));
        }
    }

    const cSharedPtr<Texture> photo = TextureCache::Get("\\photo", "", false);
    ASSERT_NE(DeviceTexture(photo), nullptr);
    photo->GetDeviceTexture()->Bind(0);
    NewFrame();
    DrawQuad();
    for (std::uint32_t row = 0; row < 2; ++row) {
        for (std::uint32_t column = 0; column < 2; ++column) {
            // JPEG is lossy, so the tolerance is 8 instead of the default 3.
            ExpectRgb(rendertest::ReadPixel(column * 32 + 16, row * 32 + 16), CellRgb(row * 2 + column),
                "JPEG cell " + std::to_string(row * 2 + column), 8);
        }
    }
}

// Walks the registry of device objects and counts those of this type. The tests compare it with an
// earlier count, so textures that already exist do not matter.
std::size_t DeviceTextureCount()
{
    std::size_t count = 0;
    for (DeviceObject* object : DeviceObject::GetRegistry()) {
        count += dynamic_cast<Texture2D_D3D7*>(object) != nullptr ? 1 : 0;
    }
    return count;
}

// A "texture" resource's own texture is made only once it is asked for, and then shows the
// resource's picture.
TEST_F(Texture2D_D3D7Test, ResourceTextureIsMadeWhenFirstAskedFor)
{
    AddPicture("grid.tga", imagegen::EncodeTga(imagegen::GridPicture(4, 2, 16)));
    OpenPictures();
    const std::size_t before = DeviceTextureCount();
    cResourcePtr<cTextureResource> resource;
    resource.Load("\\grid");
    ASSERT_NE(resource.Get(), nullptr);
    ASSERT_NE(resource->GetImage(), nullptr);
    // Loading the resource decodes its image but must not create a device texture; the first
    // GetTexture call below does that.
    EXPECT_EQ(DeviceTextureCount(), before) << "nothing asked for it yet";

    ASSERT_NE(resource->GetTexture(), nullptr);
    auto* device = static_cast<Texture2D_D3D7*>(resource->GetTexture()->GetDeviceTexture());
    EXPECT_EQ(DeviceTextureCount(), before + 1);
    ASSERT_NE(device->GetSurface(), nullptr);
    EXPECT_EQ(device->GetWidth(), 64u);
    device->Bind(0);
    DrawQuad();
    for (std::uint32_t cell = 0; cell < 8; ++cell) {
        ExpectRgb(rendertest::ReadPixel((cell % 4) * 16 + 8, (cell / 4) * 32 + 16), CellRgb(cell),
            "cell " + std::to_string(cell));
    }
    // A second request must return the same device texture. Unload then drops it, which brings the
    // registry count back to where it began.
    EXPECT_EQ(resource->GetTexture()->GetDeviceTexture(), device) << "made once";
    resource->Unload();
    EXPECT_EQ(resource->GetTexture(), nullptr);
    EXPECT_EQ(DeviceTextureCount(), before);
}

TEST_F(Texture2D_D3D7Test, ColourAndAlphaPicturesComposeIntoOneBlendedTexture)
{
    // Solid yellow without alpha, so transparency in the composed texture can come from the spot
    // picture alone. The 32-pixel spot matches its size and the 16-pixel one does not.
    AddPicture("colour.tga", imagegen::EncodeTga(imagegen::SolidPicture(32, 32, 24, Color(1, 1, 0, 1))));
    AddPicture("spot.tga", imagegen::EncodeTga(imagegen::SpotPicture(32)));
    AddPicture("small_spot.tga", imagegen::EncodeTga(imagegen::SpotPicture(16)));
    OpenPictures();

    const cSharedPtr<Texture> blended = TextureCache::Get("\\colour", "\\spot", false);
    ASSERT_NE(DeviceTexture(blended), nullptr);
    DDSURFACEDESC2 desc;
    DeviceTexture(blended)->GetSurface()->GetSurfaceDesc(&desc);
    EXPECT_NE(desc.ddpfPixelFormat.dwFlags & DDPF_ALPHAPIXELS, 0u) << "a picture with alpha gets an alpha format";
    // Four bytes per texel with alpha; the mismatched pair below gets three, since it has no alpha
    // channel.
    EXPECT_EQ(DeviceTexture(blended)->GetByteSize(), 32u * 32u * 4u);

    // The clear colour has to be set before NewFrame, which clears with it. Blue then shows
    // wherever the texture is transparent.
    System()->SetClearColor(Color(0, 0, 1, 1));
    NewFrame();
    System()->SetAlphaBlend(true);
    System()->SetBlendFunc(4, 5);
    blended->GetDeviceTexture()->Bind(0);
    DrawQuad();
    ExpectRgb(rendertest::ReadPixel(32, 32), { 255, 255, 0 }, "opaque centre", 12);
    ExpectRgb(rendertest::ReadPixel(0, 0), { 0, 0, 255 }, "transparent corner", 12);

    // An alpha picture of another size is not used: the texture is the colour picture alone.
    const cSharedPtr<Texture> mismatched = TextureCache::Get("\\colour", "\\small_spot", false);
    DeviceTexture(mismatched)->GetSurface()->GetSurfaceDesc(&desc);
    EXPECT_EQ(desc.ddpfPixelFormat.dwFlags & DDPF_ALPHAPIXELS, 0u);
    EXPECT_EQ(DeviceTexture(mismatched)->GetByteSize(), 32u * 32u * 3u);
}

// Level 0 is resampled to the surface: a 100-pixel-wide picture fills the whole of its
// 128-texel surface instead of leaving the last columns empty.
TEST_F(Texture2D_D3D7Test, LevelZeroIsResampledToTheSurface)
{
    // The sides round separately: 100 becomes 128 and 20 becomes 16.
    const Image picture = HalvesPicture(100, 20);
    const Texture texture("halves", &picture, false);
    auto* device = static_cast<Texture2D_D3D7*>(texture.GetDeviceTexture());
    EXPECT_EQ(device->GetWidth(), 128u);
    EXPECT_EQ(device->GetHeight(), 16u);
    device->Bind(0);
    DrawQuad();
    ExpectRgb(rendertest::ReadPixel(8, 32), { 255, 0, 0 }, "left");
    // Screen column 62 falls near texel 125 of 128, beyond the picture's original 100 columns, so
    // it is blue only if the picture was stretched to the full width.
    ExpectRgb(rendertest::ReadPixel(62, 32), { 0, 0, 255 }, "right edge");

    // Grey pictures upload as colour without reading past their one byte per pixel.
    Image grey;
    grey.Create(8, 8, 8);
    grey.Fill(Color(0.5f, 0.5f, 0.5f, 1));
    const Texture greyTexture("grey", &grey, true);
    greyTexture.GetDeviceTexture()->Bind(0);
    NewFrame();
    DrawQuad();
    ExpectRgb(rendertest::ReadPixel(30, 30), { 127, 127, 127 }, "grey");
}

TEST_F(Texture2D_D3D7Test, MipChainHasEveryLevelAtItsSize)
{
    const Image picture = imagegen::PatternPicture(256, 64, 24);
    const Texture texture("chain", &picture, true);
    auto* device = static_cast<Texture2D_D3D7*>(texture.GetDeviceTexture());
    ASSERT_NE(device->GetSurface(), nullptr);
    EXPECT_EQ(device->GetLevelCount(), 9u);
    // Both sides halve from level to level, but a side that has reached 1 stays there: 8 x 2, 4 x
    // 1, 2 x 1, 1 x 1.
    const std::uint32_t sizes[][2]
        = { { 256, 64 }, { 128, 32 }, { 64, 16 }, { 32, 8 }, { 16, 4 }, { 8, 2 }, { 4, 1 }, { 2, 1 }, { 1, 1 } };
    std::uint32_t bytes = 0;
    IDirectDrawSurface7* level = device->GetSurface();
    for (const auto& size : sizes) {
        ASSERT_NE(level, nullptr) << size[0] << "x" << size[1];
        DDSURFACEDESC2 desc;
        level->GetSurfaceDesc(&desc);
        EXPECT_EQ(desc.dwWidth, size[0]);
        EXPECT_EQ(desc.dwHeight, size[1]);
        // Three bytes per texel: the nine levels hold 21847 texels, so the sum is 65541 bytes.
        bytes += size[0] * size[1] * 3;
        DDSCAPS2 caps;
        caps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP;
        IDirectDrawSurface7* next = nullptr;
        // GetAttachedSurface adds a reference, which is given back at once. The pointer stays
        // usable because the chain itself keeps the level alive while the texture exists. At the
        // last level next stays null, which ends the walk.
        if (Succeeded(level->GetAttachedSurface(&caps, &next)) && next != nullptr) {
            next->Release();
        }
        level = next;
    }
    EXPECT_EQ(level, nullptr);
    EXPECT_EQ(device->GetByteSize(), bytes);
}

TEST_F(Texture2D_D3D7Test, ShowMipMapsPaintsTheReducedLevelsRed)
{
    const Image green = imagegen::SolidPicture(256, 256, 24, Color(0, 1, 0, 1));
    // The setting matters while the texture is being made, so it is on just for the constructor.
    // It is global and is switched off again so that later textures are not painted.
    GetRenderSettings().render_show_mip_maps = true;
    const Texture texture("levels", &green, true);
    GetRenderSettings().render_show_mip_maps = false;
    texture.GetDeviceTexture()->Bind(0);
    System()->SetTextureFilter(0, 2);
    // 256 texels across 64 pixels is four texels to a pixel, so a reduced level is sampled.
    DrawQuad();
    ExpectRgb(rendertest::ReadPixel(32, 32), { 255, 0, 0 }, "minified to the reduced levels");
    // An eighth of 256 is 32 texels across 64 pixels, so the texture is magnified and level 0 is
    // sampled.
    DrawQuad(0, 0, 0.125f, 0.125f);
    ExpectRgb(rendertest::ReadPixel(32, 32), { 0, 255, 0 }, "magnified: level 0 unchanged");
}

TEST_F(Texture2D_D3D7Test, TexturePixelsAreIdenticalAfterAReset)
{
    AddPicture("pattern.tga", imagegen::EncodeTga(imagegen::PatternPicture(32, 32, 24)));
    AddPicture("spot.tga", imagegen::EncodeTga(imagegen::SpotPicture(32)));
    OpenPictures();
    const cSharedPtr<Texture> texture = TextureCache::Get("\\pattern", "\\spot", true);
    IDirectDrawSurface7* before = DeviceTexture(texture)->GetSurface();
    ASSERT_NE(before, nullptr);
    // Creating the surface again must be a no-op while one exists, otherwise the pointer taken
    // above would no longer match.
    DeviceTexture(texture)->CreateSurface(nullptr);
    EXPECT_EQ(DeviceTexture(texture)->GetSurface(), before) << "a texture with a surface keeps it";

    // Sets the filter and binds the texture on every call, because the device state from the first
    // drawing cannot be relied on after the reset.
    auto draw = [&] {
        NewFrame();
        System()->SetTextureFilter(0, 0);
        texture->GetDeviceTexture()->Bind(0);
        DrawQuad();
        return ReadScreen();
    };
    const std::vector<std::uint32_t> first = draw();
    // The texture handle is held across the reset; the surface behind it is made again. Comparing
    // whole screens also covers the alpha picture and the mip levels' source data being composed
    // as before.
    ResetDisplay();
    ASSERT_NE(DeviceTexture(texture)->GetSurface(), nullptr) << "rebuilt from its pictures";
    const std::vector<std::uint32_t> second = draw();
    EXPECT_EQ(first, second);
}

TEST_F(Texture2D_D3D7Test, CacheSharesOneTexturePerNamesAndMipFlag)
{
    AddPicture("a.tga", imagegen::EncodeTga(imagegen::SolidPicture(4, 4, 24, Color(1, 0, 0, 1))));
    OpenPictures();
    const cSharedPtr<Texture> first = TextureCache::Get("\\a", "", true);
    EXPECT_EQ(TextureCache::Get("\\a", "", true).Get(), first.Get());
    // The mip flag is part of the key, so the same name with another flag is a different texture.
    EXPECT_NE(TextureCache::Get("\\a", "", false).Get(), first.Get());
    EXPECT_TRUE(TextureCache::Get("", "", false).IsEmpty());
    // The two entries are the mipped and unmipped textures. The empty name added none, and the
    // unmipped one still counts although its temporary handle is gone.
    EXPECT_EQ(TextureCache::Instance()->GetCount(), 2u);
    EXPECT_EQ(first->GetDeviceTexture()->GetName(), "\\a");
}

} // namespace
