/*
 * Draws quads through RenderSystem_D3D7 on a small windowed display and reads pixels and device
 * states back to check blending, culling, index ranges, texturing and error reports. SetUp makes
 * the display, then the render system, and begins a frame. A test calls SetQuad to fill the
 * buffers and make them current, sets its states and draws, mostly through DrawList. Tests that
 * need a clean background call BeginFrame again, which clears it. TearDown ends the frame and
 * destroys the system before the display it was made on.
 */
#include "engine/render/RenderSystem_D3D7.h"

#include "engine/render/IndexBufferHandle.h"
#include "engine/render/Vertex.h"
#include "engine/render/VertexBufferHandle.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

using namespace platform;
using rendertest::DisplayScope;
using rendertest::ReadPixel;

namespace {

constexpr int kSize = 64;

struct Rgba {
    float r, g, b, a;
};

// Splits a 0xAARRGGBB value into channels from 0 to 1: 0x80FF8040 gives red 1.0, green 0.502, blue
// 0.251 and alpha 0.502.
Rgba Unpack(std::uint32_t argb)
{
    return { ((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
        (argb >> 24) / 255.0f };
}

// Compares the three colour channels and leaves alpha out. The expected value is clamped because a
// blend sum can pass 1 while a pixel cannot: 1.0 + 0.2 is expected as 1.0. The default tolerance
// of two and a half steps of 1/255 leaves room for rounding.
void ExpectColor(std::uint32_t actual, Rgba expected, const std::string& what, float tolerance = 2.5f / 255.0f)
{
    const Rgba a = Unpack(actual);
    EXPECT_NEAR(a.r, std::clamp(expected.r, 0.0f, 1.0f), tolerance) << what;
    EXPECT_NEAR(a.g, std::clamp(expected.g, 0.0f, 1.0f), tolerance) << what;
    EXPECT_NEAR(a.b, std::clamp(expected.b, 0.0f, 1.0f), tolerance) << what;
}

// A 64 x 64 windowed display drawn in clip space (identity view and projection), cleared to
// a known colour, with the frame begun.
class RenderStatesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        scope = std::make_unique<DisplayScope>(
            rendertest::StandardDisplay(), DisplayScope::WindowedSettings(kSize, kSize));
        system = std::make_unique<RenderSystem_D3D7>();
        // The device exists only once the render system is constructed. With identity matrices the
        // positions given to SetQuad are already clip coordinates.
        m_device->SetTransform(D3DTRANSFORMSTATE_VIEW, Matrix4::Identity.m);
        m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, Matrix4::Identity.m);
        system->SetClearColor(Color { 0.2f, 0.4f, 0.6f, 1.0f });
        ASSERT_EQ(system->BeginFrame(), DD_OK);
    }

    void TearDown() override
    {
        // A failed ASSERT in SetUp skips the test body but still runs TearDown, so the system may
        // be null if construction did not get that far.
        if (system)
            system->EndFrame();
        system.reset();
        scope.reset();
    }

    // Four vertices of a quad in clip space (y up) with texture coordinates u0..u1, v0..v1
    // from the top left; the index list holds the two triangles, then a strip order.
    void SetQuad(float x0, float y0, float x1, float y1, std::uint32_t color, float u0 = 0, float v0 = 0, float u1 = 1,
        float v1 = 1)
    {
        vertices = std::make_unique<VertexBufferHandle>(4, 0);
        (*vertices)->Resize(4);
        auto* v = static_cast<Vertex*>(vertices->Lock(0, 4));
        // The order is top left, top right, bottom left, bottom right. The upper y1 goes with v0
        // because y grows upwards while v grows downwards.
        v[0] = Vertex { x0, y1, 0.5f, 0, 0, -1, color, u0, v0 };
        v[1] = Vertex { x1, y1, 0.5f, 0, 0, -1, color, u1, v0 };
        v[2] = Vertex { x0, y0, 0.5f, 0, 0, -1, color, u0, v1 };
        v[3] = Vertex { x1, y0, 0.5f, 0, 0, -1, color, u1, v1 };
        vertices->Unlock();
        // Entries 0 to 5 are two triangles that share the diagonal from vertex 1 to vertex 2.
        // Entries 6 to 9 are the strip, so strip draws start at index 6.
        const std::uint16_t list[10] = { 0, 1, 2, 2, 1, 3, 0, 1, 2, 3 };
        indices = std::make_unique<IndexBufferHandle>(10, 0, 0);
        indices->Write(0, 10, 2, list);
        (*vertices)->MakeCurrent();
        (*indices)->MakeCurrent();
    }

    // Draws a triangle list from index 0 over the four vertices of SetQuad; the default of two
    // primitives uses six indices and covers the quad.
    int DrawList(std::uint32_t primitives = 2) { return system->DrawIndexed(false, 0, 0, 4, 0, primitives); }

    // A 2 x 2 texture: red, green on the top row; blue, white below.
    IDirectDrawSurface7* MakeTexture()
    {
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
        desc.dwWidth = desc.dwHeight = 2;
        // The callback keeps the format it is given and returns false to end the enumeration, so
        // the first format listed is used. The texels below are written as 32-bit ARGB values and
        // need that format to match.
        m_device->EnumTextureFormats([&](const DDPIXELFORMAT& f) {
            desc.ddpfPixelFormat = f;
            return false;
        });
        IDirectDrawSurface7* texture = nullptr;
        EXPECT_EQ(m_directdraw->CreateSurface(&desc, &texture, nullptr), DD_OK);
        DDSURFACEDESC2 locked;
        EXPECT_EQ(texture->Lock(nullptr, &locked, 0, nullptr), DD_OK);
        const std::uint32_t texels[4] = { 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF };
        // Each row holds two texels, 8 bytes. Rows are copied one at a time because the surface
        // pitch may be larger than that.
        for (int row = 0; row < 2; ++row)
            std::memcpy(static_cast<std::uint8_t*>(locked.lpSurface) + row * locked.lPitch, texels + 2 * row, 8);
        texture->Unlock(nullptr);
        // The caller owns this reference: it unbinds the texture from the device and then calls
        // Release.
        return texture;
    }

    std::unique_ptr<DisplayScope> scope;
    std::unique_ptr<RenderSystem_D3D7> system;
    std::unique_ptr<VertexBufferHandle> vertices;
    std::unique_ptr<IndexBufferHandle> indices;
};

TEST_F(RenderStatesTest, BeginFrameClearsToTheClearColour)
{
    ExpectColor(ReadPixel(0, 0), { 0.2f, 0.4f, 0.6f, 1 }, "corner");
    ExpectColor(ReadPixel(kSize - 1, kSize - 1), { 0.2f, 0.4f, 0.6f, 1 }, "opposite corner");
}

TEST_F(RenderStatesTest, EachBlendPairCombinesSourceAndDestination)
{
    const Rgba src { 1.0f, 0x80 / 255.0f, 0x40 / 255.0f, 0x80 / 255.0f };
    const Rgba dst { 0.2f, 0.4f, 0.6f, 1.0f }; // the back buffer has no alpha: destination alpha is 1
    // Works out the expected factor of each blend code for one channel. 0 and 1 both mean one, 2
    // and 3 the destination colour and its inverse, 4 and 5 source alpha, 6 and 7 destination
    // alpha, 8 the saturated alpha, 9 and 10 the source colour and its inverse. Code 11 falls to
    // the default, zero.
    auto factor = [&](std::uint32_t f, int channel) {
        const float s[4] = { src.r, src.g, src.b, src.a };
        const float d[4] = { dst.r, dst.g, dst.b, dst.a };
        switch (f) {
        case 0:
        case 1:
            return 1.0f;
        case 2:
            return d[channel];
        case 3:
            return 1.0f - d[channel];
        case 4:
            return src.a;
        case 5:
            return 1.0f - src.a;
        case 6:
            return dst.a;
        case 7:
            return 1.0f - dst.a;
        case 8:
            // With destination alpha at 1 this is min(0.502, 0) = 0, so source factor 8 removes
            // the source completely here.
            return std::min(src.a, 1.0f - dst.a);
        case 9:
            return s[channel];
        case 10:
            return 1.0f - s[channel];
        default:
            return 0.0f;
        }
    };
    SetQuad(-1, -1, 1, 1, 0x80FF8040);
    system->SetAlphaBlend(true);
    for (std::uint32_t sf = 0; sf <= 11; ++sf) {
        for (std::uint32_t df : { 0u, 2u, 5u, 7u, 10u, 11u }) {
            // The clear restores the known destination colour; without it each pair would blend
            // over the result of the pair before.
            system->BeginFrame();
            system->SetBlendFunc(sf, df);
            ASSERT_EQ(DrawList(), DD_OK);
            Rgba expected;
            // For the pair 4/5, red is 1.0 * 0.502 + 0.2 * 0.498, about 0.60.
            expected.r = src.r * factor(sf, 0) + dst.r * factor(df, 0);
            expected.g = src.g * factor(sf, 1) + dst.g * factor(df, 1);
            expected.b = src.b * factor(sf, 2) + dst.b * factor(df, 2);
            ExpectColor(ReadPixel(32, 32), expected, "blend " + std::to_string(sf) + "/" + std::to_string(df));
            system->EndFrame();
        }
    }
}

TEST_F(RenderStatesTest, CullModesNameTheWindingSeenOnScreen)
{
    // Top left, top right, bottom left: clockwise on screen.
    SetQuad(-1, -1, 1, 1, 0xFFFFFFFF);
    struct Case {
        std::uint32_t mode;
        bool clockwiseDrawn;
        bool counterClockwiseDrawn;
    };
    // Mode 1 drops clockwise triangles, mode 2 drops counter-clockwise ones, and 0 draws both.
    // Mode 7 stands for a value outside these and must also draw both.
    for (const Case c :
        { Case { 0, true, true }, Case { 1, false, true }, Case { 2, true, false }, Case { 7, true, true } }) {
        system->SetCullMode(c.mode);
        system->BeginFrame();
        const std::uint16_t clockwise[3] = { 0, 1, 2 };
        const std::uint16_t reversed[3] = { 2, 3, 1 }; // bottom left, bottom right, top right: counter-clockwise
        // SetQuad winds both of its triangles clockwise. Rewriting the second in reverse order
        // lets a single draw show both windings, each in its own half of the quad.
        indices->Write(0, 3, 2, clockwise);
        indices->Write(3, 3, 2, reversed);
        ASSERT_EQ(DrawList(), DD_OK);
        EXPECT_EQ(ReadPixel(8, 8) == 0xFFFFFFFF, c.clockwiseDrawn) << "mode " << c.mode;          // upper-left triangle
        EXPECT_EQ(ReadPixel(56, 56) == 0xFFFFFFFF, c.counterClockwiseDrawn) << "mode " << c.mode; // lower-right
        system->EndFrame();
    }
}

TEST_F(RenderStatesTest, StripsAndListsUseTheirIndexCounts)
{
    SetQuad(-1, -1, 1, 1, 0xFFFF0000);
    // A list of one primitive draws three indices: only the upper-left triangle.
    ASSERT_EQ(DrawList(1), DD_OK);
    EXPECT_EQ(ReadPixel(8, 8), 0xFFFF0000u);
    EXPECT_NE(ReadPixel(56, 56), 0xFFFF0000u);
    // A list of two draws six: the whole quad.
    ASSERT_EQ(DrawList(2), DD_OK);
    EXPECT_EQ(ReadPixel(56, 56), 0xFFFF0000u);

    // Clears the red left by the lists; otherwise the two reads after the strip would pass on old
    // pixels.
    system->BeginFrame();
    // A strip of two primitives from index 6 draws four indices: the whole quad.
    ASSERT_EQ(system->DrawIndexed(true, 0, 0, 4, 6, 2), DD_OK);
    EXPECT_EQ(ReadPixel(8, 8), 0xFFFF0000u);
    EXPECT_EQ(ReadPixel(56, 56), 0xFFFF0000u);
    // Indices count from the first vertex passed: with first vertex 1, index 0 is vertex 1.
    EXPECT_EQ(system->DrawIndexed(true, 0, 1, 3, 6, 1), DD_OK);
}

TEST_F(RenderStatesTest, DrawBeyondTheBuffersIsRefused)
{
    SetQuad(-1, -1, 1, 1, 0xFFFF0000);
    // Four vertices counted from vertex 1 would end at vertex 4, but the buffer ends at vertex 3.
    EXPECT_EQ(system->DrawIndexed(false, 0, 1, 4, 0, 2), DDERR_INVALIDPARAMS);
    // Two list triangles starting at index 6 would read up to index 11, but only ten indices
    // exist.
    EXPECT_EQ(system->DrawIndexed(false, 0, 0, 4, 6, 2), DDERR_INVALIDPARAMS);
    EXPECT_EQ(system->DrawIndexed(true, 3, 0, 4, 0, 2), DDERR_INVALIDPARAMS);
    ExpectColor(ReadPixel(32, 32), { 0.2f, 0.4f, 0.6f, 1 }, "nothing drawn");
}

TEST_F(RenderStatesTest, ColouredDrawShowsTheObjectColourAndRestoresLightingAndBlending)
{
    SetQuad(-1, -1, 1, 1, 0xFF00FF00); // the vertex colour must not show
    system->DrawIndexedColored(false, 0, 0, 4, 0, 2, Color { 0.25f, 0.5f, 0.75f, 1.0f });
    ExpectColor(ReadPixel(32, 32), { 0.25f, 0.5f, 0.75f, 1 }, "opaque colour");
    system->DrawIndexedColored(false, 0, 0, 4, 0, 2, Color { 1.0f, 0.0f, 0.0f, 0.5f });
    // Half of the new colour plus half of the old: red 0.5 + 0.125 = 0.625, green 0.25, blue
    // 0.375.
    ExpectColor(ReadPixel(32, 32), { 0.625f, 0.25f, 0.375f, 1 }, "half transparent over the first");

    std::uint32_t value = 0;
    // A coloured draw must not carry its blending or lighting into later draws, so both are
    // expected off. The blend factors are expected to be source alpha and its inverse.
    m_device->GetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, 0u);
    m_device->GetRenderState(D3DRENDERSTATE_LIGHTING, &value);
    EXPECT_EQ(value, 0u);
    m_device->GetRenderState(D3DRENDERSTATE_SRCBLEND, &value);
    EXPECT_EQ(value, D3DBLEND_SRCALPHA);
    m_device->GetRenderState(D3DRENDERSTATE_DESTBLEND, &value);
    EXPECT_EQ(value, D3DBLEND_INVSRCALPHA);

    // The plain draw shows the vertex colours again.
    ASSERT_EQ(DrawList(), DD_OK);
    EXPECT_EQ(ReadPixel(32, 32), 0xFF00FF00u);
}

TEST_F(RenderStatesTest, TextureAddressModesWrapOrClamp)
{
    IDirectDrawSurface7* texture = MakeTexture();
    m_device->SetTexture(0, texture);
    // Filter 0 picks single texels, so the reads below can compare exact colours.
    system->SetTextureFilter(0, 0);
    // With coordinates up to 2, a texel is 16 pixels wide. Pixel 40 has u = 40.5 / 32 = 1.27,
    // which wraps to 0.27 in the first column. No address mode is set before this draw, so it
    // relies on wrapping being the initial state.
    SetQuad(-1, -1, 1, 1, 0xFFFFFFFF, 0, 0, 2, 2); // the texture twice across
    ASSERT_EQ(DrawList(), DD_OK);
    EXPECT_EQ(ReadPixel(40, 8), 0xFFFF0000u) << "wrapped back to the first texel";
    EXPECT_EQ(ReadPixel(40, 56), 0xFF0000FFu);

    system->SetTextureAddressU(0, false);
    system->SetTextureAddressV(0, false);
    ASSERT_EQ(DrawList(), DD_OK);
    EXPECT_EQ(ReadPixel(40, 8), 0xFF00FF00u) << "clamped to the last column";
    EXPECT_EQ(ReadPixel(8, 8), 0xFFFF0000u);
    // Here u = 20.5 / 32 = 0.64 lies in the second column by itself, while v = 40.5 / 32 = 1.27
    // clamps to the lower row: white.
    EXPECT_EQ(ReadPixel(20, 40), 0xFFFFFFFFu);
    m_device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(RenderStatesTest, TextureFiltersPointOrBlend)
{
    IDirectDrawSurface7* texture = MakeTexture();
    m_device->SetTexture(0, texture);
    SetQuad(-1, -1, 1, 1, 0xFFFFFFFF);
    // Clamping matters for the linear reads at row 0: there wrapping would mix the bottom row of
    // the texture into the top one.
    system->SetTextureAddressU(0, false);
    system->SetTextureAddressV(0, false);
    system->SetTextureFilter(0, 0);
    ASSERT_EQ(DrawList(), DD_OK);
    // Pixels 31 and 32 lie on either side of u = 0.5, so the colour changes between them without a
    // blend.
    EXPECT_EQ(ReadPixel(31, 8), 0xFFFF0000u);
    EXPECT_EQ(ReadPixel(32, 8), 0xFF00FF00u);

    // Texel centres lie at u = 0.25 and 0.75. Pixel 32 has u = 32.5 / 64 = 0.508, which gives
    // about 0.48 red and 0.52 green, inside the wider tolerance of 0.04.
    system->SetTextureFilter(0, 1);
    ASSERT_EQ(DrawList(), DD_OK);
    // Between the red and green texel of the top row: both in about equal parts.
    ExpectColor(ReadPixel(32, 0), { 0.5f, 0.5f, 0.0f, 1 }, "linear midpoint", 0.04f);

    system->SetTextureFilter(0, 3); // changes nothing
    ASSERT_EQ(DrawList(), DD_OK);
    ExpectColor(ReadPixel(32, 0), { 0.5f, 0.5f, 0.0f, 1 }, "filter 3 keeps linear", 0.04f);

    // Filter 2 turns on linear mip filtering; a texture without levels still draws.
    system->SetTextureFilter(0, 2);
    std::uint32_t mip = 0;
    m_device->GetTextureStageState(0, D3DTSS_MIPFILTER, &mip);
    EXPECT_EQ(mip, D3DTFP_LINEAR);
    ASSERT_EQ(DrawList(), DD_OK);
    ExpectColor(ReadPixel(32, 0), { 0.5f, 0.5f, 0.0f, 1 }, "linear with mip filtering", 0.04f);
    // Assigning the setting does not touch the device by itself, so filter 2 is set once more
    // before the magnification filter is read.
    GetRenderSettings().render_texture_anisotropy = 4;
    system->SetTextureFilter(0, 2);
    std::uint32_t mag = 0;
    m_device->GetTextureStageState(0, D3DTSS_MAGFILTER, &mag);
    EXPECT_EQ(mag, D3DTFG_ANISOTROPIC);
    m_device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(RenderStatesTest, TextureTransformOffsetShiftsTheCoordinates)
{
    IDirectDrawSurface7* texture = MakeTexture();
    m_device->SetTexture(0, texture);
    system->SetTextureFilter(0, 0);
    SetQuad(-1, -1, 1, 1, 0xFFFFFFFF);
    Matrix4 shift;
    shift(2, 0) = 0.5f; // offsets of two-coordinate transforms live in row 2
    system->SetTextureTransform(0, shift);
    ASSERT_EQ(DrawList(), DD_OK);
    // Pixel 8 has u = 0.13, shifted to 0.63 in the second column: green. Pixel 40 goes from 0.63
    // to 1.13 and wraps back to the first column: red. The lower row keeps its v, which shows that
    // only u is shifted.
    EXPECT_EQ(ReadPixel(8, 8), 0xFF00FF00u);
    EXPECT_EQ(ReadPixel(40, 8), 0xFFFF0000u);
    EXPECT_EQ(ReadPixel(8, 40), 0xFFFFFFFFu);
    m_device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(RenderStatesTest, ResetRenderStatesModulatesAlphaOnStageZeroOnly)
{
    system->ResetRenderStates();
    std::uint32_t op = 0;
    m_device->GetTextureStageState(0, D3DTSS_ALPHAOP, &op);
    EXPECT_EQ(op, D3DTOP_MODULATE);
    m_device->GetTextureStageState(1, D3DTSS_ALPHAOP, &op);
    EXPECT_EQ(op, D3DTOP_DISABLE);
    std::uint32_t flags = 0;
    m_device->GetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, &flags);
    EXPECT_EQ(flags, D3DTTFF_COUNT2);
    D3DMATERIAL7 material;
    m_device->GetMaterial(&material);
    EXPECT_FLOAT_EQ(material.ambient.r, 0.6f);
    EXPECT_FLOAT_EQ(material.emissive.a, 1.0f);
    // Unsetting a stage the device does not have does nothing.
    testing::internal::CaptureStderr();
    system->UnsetTexture(2);
    // Minus one turns into the largest 32-bit value, so it too lies past the last stage. The empty
    // log shows that neither call reported an error.
    system->UnsetTexture(static_cast<std::uint32_t>(-1));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(RenderStatesTest, FailedStateCallIsReportedAndTheFrameGoesOn)
{
    InjectResult(DDrawCall::SetRenderState, DDERR_SURFACELOST);
    testing::internal::CaptureStderr();
    system->SetZEnable(true);
    const std::string log = testing::internal::GetCapturedStderr();
    // The expected text quotes the failing call down to the name of its argument, so a rename
    // there has to be carried over to this string.
    EXPECT_NE(log.find("Error: Direct3D Subsystem (m_device->SetRenderState(D3DRENDERSTATE_ZENABLE, _enable )): Access "
                       "to the surface"),
        std::string::npos);
    // Closes the frame from SetUp and opens another to show that rendering continues; TearDown
    // ends the new one.
    EXPECT_EQ(system->EndFrame(), DD_OK);
    EXPECT_EQ(system->BeginFrame(), DD_OK);
}

} // namespace
