/*
 * Drives the platform layer's DirectDraw 7 and Direct3D 7 interfaces and judges them by pixels
 * read back from the render target, by the returned HRESULTs and by counters of draws, GL calls
 * and present copies. The first fixture opens a scene on a 64 x 64 offscreen target and hands its
 * tests small helpers that draw quads and make textures. A derived fixture adds one fixed sequence
 * of draws, whose picture is compared between state shadowing on and off, new devices and
 * contexts, and recorded frames. The last tests present to the window and count copies. Every test
 * uses the same window, while shadowing, injected results, the test display and the trace are set
 * through free functions outside the fixtures' objects, so whoever changes them has to put them
 * back.
 */
#include "platform/D3D7.h"
#include "platform/DDraw7.h"
#include "platform/DDrawTesting.h"
#include "platform/GlRecording.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace platform;

namespace {

std::intptr_t TestProc(Window* w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp)
{
    return DefaultWindowProc(w, m, wp, lp);
}

// The lambda runs on the first call and its result is kept for the whole run, so the class is
// registered once and later tests get the same window. A null result would be kept too, which is
// why the callers check for it before using the window.
Window* SharedWindow()
{
    static Window* window = [] {
        RegisterWindowClass("D3DDevice7Test", TestProc);
        return CreateAppWindow("D3DDevice7Test", "D3DDevice7Test", WindowStyle::Popup, nullptr);
    }();
    return window;
}

// Handed to the device as raw memory, so the members must stay in the order the vertex format
// implies: position, normal, diffuse colour, then one pair of texture coordinates, 12 + 12 + 4 + 8
// = 36 bytes.
struct Vertex {
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t color;
    float u, v;
};

// Describes Vertex to the device. A change to one without the other makes the device read members
// at the wrong offsets.
constexpr std::uint32_t kFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// A windowed display of 64 x 64 with a depth buffer, drawn in clip space (identity matrices).
class D3DDevice7Test : public testing::Test
{
protected:
    // A failed ASSERT leaves this method at once, but googletest still runs TearDown, so the
    // pointers made so far are non-null and the rest stay null. The order matters: the z-buffer is
    // attached to the back surface before a device is created on it.
    void SetUp() override
    {
        ASSERT_NE(SharedWindow(), nullptr);
        ASSERT_EQ(DirectDrawCreateEx(nullptr, &dd, IID_IDirectDraw7, nullptr), DD_OK);
        ASSERT_EQ(dd->SetCooperativeLevel(SharedWindow(), DDSCL_NORMAL | DDSCL_FPUSETUP), DD_OK);
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
        desc.dwWidth = 64;
        desc.dwHeight = 64;
        ASSERT_EQ(dd->CreateSurface(&desc, &back, nullptr), DD_OK);
        DDSURFACEDESC2 z;
        z.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        z.ddsCaps.dwCaps = DDSCAPS_ZBUFFER;
        z.dwWidth = 64;
        z.dwHeight = 64;
        z.ddpfPixelFormat.dwFlags = DDPF_ZBUFFER;
        z.ddpfPixelFormat.dwZBufferBitDepth = 24;
        z.ddpfPixelFormat.dwZBitMask = 0xFFFFFF;
        ASSERT_EQ(dd->CreateSurface(&z, &depth, nullptr), DD_OK);
        ASSERT_EQ(back->AddAttachedSurface(depth), DD_OK);
        void* d3dOut = nullptr;
        ASSERT_EQ(dd->QueryInterface(IID_IDirect3D7, &d3dOut), DD_OK);
        d3d = static_cast<IDirect3D7*>(d3dOut);
        ASSERT_EQ(d3d->CreateDevice(IID_IDirect3DHALDevice, back, &device), DD_OK);
        ASSERT_EQ(device->SetRenderTarget(back, 0), DD_OK);
        // Lighting is on and back faces are culled by default in Direct3D 7. With both off, a
        // vertex colour reaches the target unlit and a test need not care about the winding of its
        // triangles.
        device->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
        device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        // The scene stays open for the whole test and TearDown ends it, so test bodies can clear
        // and draw without scene calls of their own.
        ASSERT_EQ(device->BeginScene(), DD_OK);
        // Opaque black and depth 1.0 are the background the tests count on: 0xFF000000 in a pixel
        // means that nothing was drawn there.
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), DD_OK);
    }

    // Releases what SetUp got as far as making, users before what they use. The counts of the
    // device, the back surface and the DirectDraw object must reach 0, so a test that keeps a
    // reference to one of them fails here. The pointers are not set back to null.
    void TearDown() override
    {
        if (device) {
            // The result is ignored because a test may have ended the scene itself or made the
            // device report lost surfaces.
            device->EndScene();
            EXPECT_EQ(device->Release(), 0u);
        }
        if (depth)
            depth->Release();
        if (back) {
            EXPECT_EQ(back->Release(), 0u);
        }
        if (d3d)
            d3d->Release();
        if (dd) {
            EXPECT_EQ(dd->Release(), 0u);
        }
        // An injected result that was not used up would otherwise answer a call in the next test.
        ClearInjectedResults();
    }

    // The rectangle's right and bottom edges are exclusive, so x + 1 and y + 1 select one pixel.
    // If nothing comes back the result is 0, which differs from the opaque colours the tests
    // expect and so shows as a mismatch.
    std::uint32_t Pixel(int x, int y)
    {
        std::vector<std::uint32_t> argb;
        EXPECT_EQ(device->ReadPixels(RECT { x, y, x + 1, y + 1 }, argb), DD_OK);
        return argb.empty() ? 0 : argb[0];
    }

    // Clip-space triangle fan of a quad from (x0, y0) to (x1, y1), y up.
    HRESULT DrawQuad(float x0, float y0, float x1, float y1, std::uint32_t color, float z = 0.5f)
    {
        // The corners go top left, top right, bottom left, bottom right, which is strip order:
        // triangles 0 1 2 and 1 2 3 cover the rectangle. The v coordinate is 0 at y1, the upper
        // edge, so the first row of a texture lands at the top.
        const Vertex v[4] = {
            { x0, y1, z, 0, 0, 1, color, 0, 0 },
            { x1, y1, z, 0, 0, 1, color, 1, 0 },
            { x0, y0, z, 0, 0, 1, color, 0, 1 },
            { x1, y0, z, 0, 0, 1, color, 1, 1 },
        };
        const std::uint16_t strip[4] = { 0, 1, 2, 3 };
        return device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, kFvf, v, 4, strip, 4, 0);
    }

    // A managed 2 x 2 texture of the device's first format, rows top first.
    IDirectDrawSurface7* MakeTexture(const std::uint32_t (&texels)[4])
    {
        // The caller owns the returned surface and releases it, after taking it off any stage it
        // was set on. The device has to exist already, since it supplies the pixel format.
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
        desc.dwWidth = 2;
        desc.dwHeight = 2;
        // Returning false ends the enumeration, so the first format offered stays in the
        // description.
        device->EnumTextureFormats([&](const DDPIXELFORMAT& f) {
            desc.ddpfPixelFormat = f;
            return false;
        });
        IDirectDrawSurface7* texture = nullptr;
        EXPECT_EQ(dd->CreateSurface(&desc, &texture, nullptr), DD_OK);
        // The staging surface keeps the texture's size and pixel format and differs in its caps:
        // it lies in system memory, where it can be locked and filled, and drops the texture
        // management flag.
        DDSURFACEDESC2 tempDesc = desc;
        tempDesc.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY | DDSCAPS_TEXTURE;
        tempDesc.ddsCaps.dwCaps2 = 0;
        IDirectDrawSurface7* temp = nullptr;
        EXPECT_EQ(dd->CreateSurface(&tempDesc, &temp, nullptr), DD_OK);
        DDSURFACEDESC2 locked;
        EXPECT_EQ(temp->Lock(nullptr, &locked, 0, nullptr), DD_OK);
        // Rows are copied one at a time because the surface's pitch may be larger than the 8 bytes
        // that two 32-bit texels take. Row 1 starts at texels + 2 in the source and at lPitch
        // bytes in the surface.
        for (int row = 0; row < 2; ++row)
            std::memcpy(static_cast<std::uint8_t*>(locked.lpSurface) + row * locked.lPitch, texels + 2 * row, 8);
        EXPECT_EQ(temp->Unlock(nullptr), DD_OK);
        EXPECT_EQ(texture->Blt(nullptr, temp, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        temp->Release();
        return texture;
    }

    // Gives 64 * 64 = 4096 values, row after row from the top, so pixel (x, y) is at index y * 64
    // + x. Two pictures can be compared as whole vectors.
    std::vector<std::uint32_t> Picture()
    {
        std::vector<std::uint32_t> argb;
        EXPECT_EQ(device->ReadPixels(RECT { 0, 0, 64, 64 }, argb), DD_OK);
        return argb;
    }

    IDirectDraw7* dd { nullptr };
    IDirect3D7* d3d { nullptr };
    IDirectDrawSurface7* back { nullptr };
    IDirectDrawSurface7* depth { nullptr };
    IDirect3DDevice7* device { nullptr };
};

// The viewport covers columns 0 to 31 and rows 0 to 15. Pixel (31, 15) is its last one, while (33,
// 1) lies to the right and (1, 17) below. With GL's bottom-left origin the red block would sit in
// rows 48 to 63 and (1, 1) would stay black.
TEST_F(D3DDevice7Test, ClearFillsOnlyTheViewportWithTopLeftOrigin)
{
    D3DVIEWPORT7 vp { 0, 0, 32, 16, 0.0f, 1.0f };
    ASSERT_EQ(device->SetViewport(&vp), DD_OK);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), DD_OK);
    EXPECT_EQ(Pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(31, 15), 0xFFFF0000u);
    EXPECT_EQ(Pixel(33, 1), 0xFF000000u);
    EXPECT_EQ(Pixel(1, 17), 0xFF000000u);
}

// Clip-space y from 0 to 1 maps to rows 31 down to 0. The centre of row 8 is at y = 1 - 2 * 8.5 /
// 64, about 0.73, inside the quad; row 56 is at about -0.77, outside it.
TEST_F(D3DDevice7Test, VertexColoursAreArgbAndClipSpaceYPointsUp)
{
    ASSERT_EQ(DrawQuad(-1, 0, 1, 1, 0xFF00FF00), DD_OK); // upper half
    EXPECT_EQ(Pixel(32, 8), 0xFF00FF00u);
    EXPECT_EQ(Pixel(32, 56), 0xFF000000u);
}

// The stored depth starts at 1.0 from SetUp's clear, so 0.5 passes. Then 0.7 fails against 0.5 and
// the pixel stays blue, and a second 0.5 has to replace it: a strict less-than test would leave
// blue there.
TEST_F(D3DDevice7Test, DepthTestUsesLessEqualAndClearsToOne)
{
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
    ASSERT_EQ(DrawQuad(-1, -1, 1, 1, 0xFF0000FF, 0.5f), DD_OK);
    ASSERT_EQ(DrawQuad(-1, -1, 1, 1, 0xFFFF0000, 0.7f), DD_OK); // behind: hidden
    EXPECT_EQ(Pixel(10, 10), 0xFF0000FFu);
    ASSERT_EQ(DrawQuad(-1, -1, 1, 1, 0xFF00FF00, 0.5f), DD_OK); // equal depth passes
    EXPECT_EQ(Pixel(10, 10), 0xFF00FF00u);
}

// Writes out the steps of MakeTexture with ASSERTs, so that the upload path is itself under test
// and the body stops at the first step that fails.
TEST_F(D3DDevice7Test, TextureUploadThroughSystemMemoryBlitIsSampledTopRowFirst)
{
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
    desc.dwWidth = 2;
    desc.dwHeight = 2;
    bool found = false;
    device->EnumTextureFormats([&](const DDPIXELFORMAT& f) {
        desc.ddpfPixelFormat = f;
        found = true;
        return false;
    });
    ASSERT_TRUE(found);
    IDirectDrawSurface7* texture = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &texture, nullptr), DD_OK);
    DDSURFACEDESC2 tempDesc = desc;
    tempDesc.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY | DDSCAPS_TEXTURE;
    tempDesc.ddsCaps.dwCaps2 = 0;
    IDirectDrawSurface7* temp = nullptr;
    ASSERT_EQ(dd->CreateSurface(&tempDesc, &temp, nullptr), DD_OK);
    DDSURFACEDESC2 locked;
    ASSERT_EQ(temp->Lock(nullptr, &locked, 0, nullptr), DD_OK);
    // Four different colours, so a flipped, rotated or repeated picture puts a wrong colour in at
    // least one of the corners probed below.
    const std::uint32_t texels[4] = { 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF };
    for (int row = 0; row < 2; ++row)
        std::memcpy(static_cast<std::uint8_t*>(locked.lpSurface) + row * locked.lPitch, texels + 2 * row, 8);
    ASSERT_EQ(temp->Unlock(nullptr), DD_OK);
    ASSERT_EQ(texture->Blt(nullptr, temp, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    temp->Release();

    ASSERT_EQ(device->SetTexture(0, texture), DD_OK);
    // The vertex colour is white, so modulating with it leaves the texel as it is and the expected
    // values can be the texels themselves.
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    ASSERT_EQ(DrawQuad(-1, -1, 1, 1, 0xFFFFFFFF), DD_OK);
    // Each texel covers 32 x 32 pixels. The centre of pixel 8 has u = 8.5 / 64, about 0.13, in the
    // first texel, and that of pixel 56 about 0.88, in the second. The probes keep well away from
    // the borders between texels.
    EXPECT_EQ(Pixel(8, 8), 0xFFFF0000u);  // top left: first texel
    EXPECT_EQ(Pixel(56, 8), 0xFF00FF00u); // top right
    EXPECT_EQ(Pixel(8, 56), 0xFF0000FFu); // bottom left: second row
    EXPECT_EQ(Pixel(56, 56), 0xFFFFFFFFu);
    // The texture is taken off the stage first so that the device holds no reference to it when
    // Release is expected to return 0.
    device->SetTexture(0, nullptr);
    EXPECT_EQ(texture->Release(), 0u);
}

// An alpha mask of 0 means a format without alpha: the mask is stored as 0 and the alpha flag is
// left out. The masks come in the order alpha, red, green, blue.
DDPIXELFORMAT RgbFormat(std::uint32_t bits, std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    DDPIXELFORMAT pf;
    pf.dwFlags = DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0);
    pf.dwRGBBitCount = bits;
    pf.dwRBitMask = r;
    pf.dwGBitMask = g;
    pf.dwBBitMask = b;
    pf.dwRGBAlphaBitMask = a;
    return pf;
}

// The 8-bit formats take their texels from a staging surface of their own layout or of the
// same with red and blue traded, and both draw the same picture; other layouts are refused.
TEST_F(D3DDevice7Test, TextureBlitTakesItsOwnLayoutOrTheRedFirstTwin)
{
    const DDPIXELFORMAT argb = RgbFormat(32, 0xFF000000, 0xFF0000, 0x00FF00, 0x0000FF);
    const DDPIXELFORMAT xrgb = RgbFormat(32, 0, 0xFF0000, 0x00FF00, 0x0000FF);
    const DDPIXELFORMAT abgr = RgbFormat(32, 0xFF000000, 0x0000FF, 0x00FF00, 0xFF0000);
    const DDPIXELFORMAT xbgr = RgbFormat(32, 0, 0x0000FF, 0x00FF00, 0xFF0000);
    const DDPIXELFORMAT rgb565 = RgbFormat(16, 0, 0xF800, 0x07E0, 0x001F);
    // The blit member is the result expected of the copy from staging to texture. Both surfaces
    // must be created even in the refused pairs, since it is the blit that refuses. In the fifth
    // pair red and blue are traded as in an accepted one, but the staging side has no alpha mask,
    // so the layouts are not twins.
    const struct {
        const char* name;
        DDPIXELFORMAT texture;
        DDPIXELFORMAT staging;
        HRESULT blit;
    } cases[] = {
        { "A8R8G8B8 from itself", argb, argb, DD_OK },
        { "A8R8G8B8 from A8B8G8R8", argb, abgr, DD_OK },
        { "X8R8G8B8 from itself", xrgb, xrgb, DD_OK },
        { "X8R8G8B8 from X8B8G8R8", xrgb, xbgr, DD_OK },
        { "A8R8G8B8 from X8B8G8R8", argb, xbgr, DDERR_UNSUPPORTED },
        { "A8R8G8B8 from R5G6B5", argb, rgb565, DDERR_UNSUPPORTED },
        { "R5G6B5 from A8B8G8R8", rgb565, abgr, DDERR_UNSUPPORTED },
    };
    // Colours as A, R, G, B words, rows top first.
    const std::uint32_t colours[4] = { 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00 };
    for (const auto& c : cases) {
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
        desc.dwWidth = 2;
        desc.dwHeight = 2;
        desc.ddpfPixelFormat = c.texture;
        IDirectDrawSurface7* texture = nullptr;
        ASSERT_EQ(dd->CreateSurface(&desc, &texture, nullptr), DD_OK) << c.name;
        DDSURFACEDESC2 tempDesc = desc;
        tempDesc.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY | DDSCAPS_TEXTURE;
        tempDesc.ddsCaps.dwCaps2 = 0;
        tempDesc.ddpfPixelFormat = c.staging;
        IDirectDrawSurface7* temp = nullptr;
        ASSERT_EQ(dd->CreateSurface(&tempDesc, &temp, nullptr), DD_OK) << c.name;
        DDSURFACEDESC2 locked;
        ASSERT_EQ(temp->Lock(nullptr, &locked, 0, nullptr), DD_OK) << c.name;
        // Texel k goes to row k / 2 and column k % 2, encoded in the staging surface's own layout,
        // so that each accepted case stands for the same four colours.
        for (int k = 0; k < 4; ++k) {
            const std::uint32_t v = colours[k];
            std::uint32_t texel = v;
            // A red mask of 0xFF puts red in the lowest byte. Alpha and green stay in place while
            // red and blue change sides: 0xFFFF0000 becomes 0xFF000000 | 0xFF = 0xFF0000FF.
            if (c.staging.dwRBitMask == 0xFF)
                texel = (v & 0xFF00FF00) | (v >> 16 & 0xFF) | (v & 0xFF) << 16;
            // The unused byte is written as 0 in layouts without alpha, and the picture is still
            // expected to match the opaque colours.
            if (c.staging.dwRGBAlphaBitMask == 0)
                texel &= 0xFFFFFF;
            auto* row = static_cast<std::uint8_t*>(locked.lpSurface) + (k / 2) * locked.lPitch;
            if (c.staging.dwRGBBitCount == 16) {
                // Keeps the top 5, 6 and 5 bits of red, green and blue and shifts them into the
                // 16-bit masks. Yellow 0xFFFFFF00 gives 0xF800 | 0x07E0 | 0 = 0xFFE0.
                const auto narrow = static_cast<std::uint16_t>((v >> 8 & 0xF800) | (v >> 5 & 0x07E0) | (v >> 3 & 0x1F));
                std::memcpy(row + (k % 2) * 2, &narrow, 2);
            } else {
                std::memcpy(row + (k % 2) * 4, &texel, 4);
            }
        }
        ASSERT_EQ(temp->Unlock(nullptr), DD_OK) << c.name;
        // EXPECT rather than ASSERT, so after a wrong result the surfaces are still released and
        // the remaining pairs still run.
        EXPECT_EQ(texture->Blt(nullptr, temp, nullptr, DDBLT_WAIT, nullptr), c.blit) << c.name;
        temp->Release();
        if (c.blit == DD_OK) {
            // Each accepted case draws the same four colours, so without this clear the picture of
            // the case before could hide a draw that did nothing.
            ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), DD_OK);
            ASSERT_EQ(device->SetTexture(0, texture), DD_OK);
            device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            ASSERT_EQ(DrawQuad(-1, -1, 1, 1, 0xFFFFFFFF), DD_OK);
            EXPECT_EQ(Pixel(8, 8), colours[0]) << c.name;
            EXPECT_EQ(Pixel(56, 8), colours[1]) << c.name;
            EXPECT_EQ(Pixel(8, 56), colours[2]) << c.name;
            EXPECT_EQ(Pixel(56, 56), colours[3]) << c.name;
            device->SetTexture(0, nullptr);
        }
        EXPECT_EQ(texture->Release(), 0u) << c.name;
    }
}

// The last argument of InjectResult is the number of calls let through first: with 1, the first
// draw succeeds, the second returns the injected error and the third succeeds again.
TEST_F(D3DDevice7Test, InjectedResultAnswersTheChosenCallOnce)
{
    InjectResult(DDrawCall::DrawIndexedPrimitive, DDERR_GENERIC, 1);
    EXPECT_EQ(DrawQuad(-1, -1, 1, 1, 0xFFFFFFFF), DD_OK);
    EXPECT_EQ(DrawQuad(-1, -1, 1, 1, 0xFFFFFFFF), DDERR_GENERIC);
    EXPECT_EQ(DrawQuad(-1, -1, 1, 1, 0xFFFFFFFF), DD_OK);
}

TEST_F(D3DDevice7Test, DesktopChangeWhileWindowedGivesWrongModeForGood)
{
    TestDisplay display;
    display.desktop = { 1280, 1024, 32, 60 };
    display.modes = { { 1280, 1024, 32, 60 } };
    SetTestDisplay(display);
    // The cooperative level is set again once the test display is in place, and the DD_OK that
    // follows is the baseline for the desktop change below.
    ASSERT_EQ(dd->SetCooperativeLevel(SharedWindow(), DDSCL_NORMAL), DD_OK);
    EXPECT_EQ(dd->TestCooperativeLevel(), DD_OK);
    // Size and colour depth both change while the display is windowed. From here on neither
    // RestoreAllSurfaces nor a new scene brings the device back.
    SetTestDesktop({ 800, 600, 16, 60 });
    EXPECT_EQ(dd->TestCooperativeLevel(), DDERR_WRONGMODE);
    EXPECT_EQ(dd->RestoreAllSurfaces(), DDERR_WRONGMODE);
    EXPECT_EQ(device->EndScene(), DDERR_SURFACELOST);
    EXPECT_EQ(device->BeginScene(), DDERR_SURFACELOST);
    // The test display is not part of the fixture and would stay in force for the tests after this
    // one.
    ClearTestDisplay();
}

} // namespace

namespace {

// The two textures share no texel value, so a draw with the wrong one bound shows. kWarm is opaque
// throughout, while two texels of kCool have alpha 0x80 and 0x40.
constexpr std::uint32_t kWarm[4] = { 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF };
constexpr std::uint32_t kCool[4] = { 0x80FFFF00, 0xFF00FFFF, 0x40FF00FF, 0xFF808080 };

// Has the layout of D3DFVF_XYZ | D3DFVF_DIFFUSE, 16 bytes. Without normal and texture coordinates,
// a draw with it after one with Vertex has to change the set of vertex arrays in use.
struct ColourVertex {
    float x, y, z;
    std::uint32_t color;
};

// Has the layout of D3DFVF_XYZ | D3DFVF_TEX1, 20 bytes, and carries neither a colour nor a normal.
struct TexturedVertex {
    float x, y, z;
    float u, v;
};

} // namespace

// Draws in every vertex format the device takes, each with a texture, blend, stage or sampler
// change before it or with nothing changed, over and over, so a skipped call shows somewhere.
class D3DDevice7ShadowTest : public D3DDevice7Test
{
protected:
    // Makes seven draws, a number the recording test checks, so a draw added or removed here has
    // to be counted there too. It starts with a clear and ends near the state it began with, which
    // lets it run repeatedly on one device. Stage 0 still holds warm at the end, so callers take
    // it off before releasing the texture.
    void DrawSequence(IDirectDrawSurface7* warm, IDirectDrawSurface7* cool)
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetTexture(0, warm);
        DrawQuad(-1, 0, 0, 1, 0xFFFFFFFF);
        DrawQuad(0, 0, 1, 1, 0xFF80FF80); // nothing changed but the colour
        device->SetTexture(0, cool);
        device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
        device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // Covers pixels 16 to 47 both ways and so overlaps the quads drawn before it, giving the
        // blend something to mix with.
        DrawQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0xC0FFFFFF);
        device->SetTexture(0, nullptr);
        // Drops the texture and switches to a smaller vertex format between two draws while
        // blending stays on, so arrays left enabled from the quad before would matter here.
        const ColourVertex coloured[3]
            = { { -1, -1, 0.5f, 0x800000FF }, { 0, -1, 0.5f, 0x80FF00FF }, { -1, 0, 0.5f, 0x8000FF00 } };
        const std::uint16_t triangle[3] = { 0, 1, 2 };
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_DIFFUSE, coloured, 3, triangle, 3, 0);
        device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
        device->SetTexture(0, warm);
        // Two textures are in use for this one draw. Afterwards the second stage is disabled but
        // keeps its texture until the end of the sequence.
        device->SetTexture(1, cool);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
        DrawQuad(0, -1, 1, 0, 0xFF404040);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        // Filter and address mode of stage 0 change while its texture stays the same, so a check
        // that looks at the bound texture alone would miss them. The mode changes for u alone; v
        // keeps the one it had.
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
        // No colour in the vertex: white; coordinates past the edge: clamped.
        const TexturedVertex textured[4] = { { 0, 0, 0.5f, -1, -1 }, { 0.5f, 0, 0.5f, 2, -1 },
            { 0, -0.5f, 0.5f, -1, 2 }, { 0.5f, -0.5f, 0.5f, 2, 2 } };
        const std::uint16_t strip[4] = { 0, 1, 2, 3 };
        device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZ | D3DFVF_TEX1, textured, 4, strip, 4, 0);
        // Goes back to the full vertex format with the linear filter and the clamping still in
        // force.
        DrawQuad(-1, -1, -0.5f, -0.5f, 0xFFFFFFFF);
        // Back to the state of the first draw, for a next round.
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_POINT);
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
        // No draw follows this in the sequence. The test that reuses texture names relies on that:
        // when it releases cool, the last draw has not yet seen the second stage emptied.
        device->SetTexture(1, nullptr);
    }

    // Shadowing is switched back on before the base class releases its objects, so a test that
    // ends early with it off does not change how later tests run.
    void TearDown() override
    {
        SetStateShadowing(true);
        D3DDevice7Test::TearDown();
    }
};

// The middle round, with shadowing off, is the reference. The first starts from a new device and
// the third from the state the reference round left, so a state wrongly taken as already sent
// shows in one of the two comparisons.
TEST_F(D3DDevice7ShadowTest, DrawsSendingOnlyChangedStateGiveThePictureOfDrawsSendingEverything)
{
    IDirectDrawSurface7* warm = MakeTexture(kWarm);
    IDirectDrawSurface7* cool = MakeTexture(kCool);
    DrawSequence(warm, cool); // from a new device's state
    const std::vector<std::uint32_t> fromNew = Picture();
    SetStateShadowing(false);
    DrawSequence(warm, cool);
    const std::vector<std::uint32_t> reference = Picture();
    SetStateShadowing(true);
    DrawSequence(warm, cool); // from the state the last round left
    const std::vector<std::uint32_t> fromKnown = Picture();
    device->SetTexture(0, nullptr);
    warm->Release();
    cool->Release();

    // Ties the reference to a known colour, as three equally empty pictures would also pass the
    // comparisons below. The first quad covers 32 x 32 pixels, so pixel (8, 8) has u and v of 8.5
    // / 32, about 0.27, and falls in the first texel.
    EXPECT_EQ(reference[8 * 64 + 8], 0xFFFF0000u); // the first draw's top-left texel
    EXPECT_EQ(fromNew, reference);
    EXPECT_EQ(fromKnown, reference);
}

// A new device on the same context, a new context, and a texture name GL hands out again
// after its texture was deleted while bound: each time what GL holds is not what the last
// draw sent.
TEST_F(D3DDevice7ShadowTest, ResetDeviceNewContextAndReusedTextureNamesDrawTheSamePicture)
{
    IDirectDrawSurface7* warm = MakeTexture(kWarm);
    IDirectDrawSurface7* cool = MakeTexture(kCool);
    DrawSequence(warm, cool);
    const std::vector<std::uint32_t> reference = Picture();
    device->SetTexture(0, nullptr);
    warm->Release();
    cool->Release();

    // The device is made again; its samplers are deleted and their names come back.
    device->EndScene();
    ASSERT_EQ(device->Release(), 0u);
    // If creating the next device fails, TearDown finds null here instead of a device that has
    // already been released.
    device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(IID_IDirect3DHALDevice, back, &device), DD_OK);
    // A new device starts with the default render states, so the settings SetUp made have to be
    // repeated. The clear is not needed, as DrawSequence begins with one.
    device->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(device->BeginScene(), DD_OK);
    warm = MakeTexture(kWarm);
    cool = MakeTexture(kCool);
    DrawSequence(warm, cool);
    EXPECT_EQ(Picture(), reference) << "after the device was made again";

    // Deleted while bound to unit 1; the next texture gets its name and is uploaded on unit 0.
    device->SetTexture(0, nullptr);
    cool->Release();
    // The replacement has the same size, format and texels as the texture just released, so the
    // expected picture stays the same and a difference points to what GL has bound.
    cool = MakeTexture(kCool);
    DrawSequence(warm, cool);
    EXPECT_EQ(Picture(), reference) << "after a bound texture's name was handed out again";
    device->SetTexture(0, nullptr);
    warm->Release();
    cool->Release();

    // The whole display and its context made again.
    TearDown();
    // Fills all the pointers with new objects, and the TearDown that googletest runs later
    // releases those. The reference picture was copied into a vector, so it outlives the old
    // display.
    SetUp();
    warm = MakeTexture(kWarm);
    cool = MakeTexture(kCool);
    DrawSequence(warm, cool);
    EXPECT_EQ(Picture(), reference) << "on a new context";
    device->SetTexture(0, nullptr);
    warm->Release();
    cool->Release();
}

// Lit without lights, a quad shows the material's emissive colour plus its ambient one under
// a white ambient light: from the device's first material on, and again when a material set
// before comes back.
TEST_F(D3DDevice7Test, MaterialsReachGlFromTheFirstOnAndWhenOneComesBack)
{
    device->SetRenderState(D3DRENDERSTATE_LIGHTING, 1);
    device->SetRenderState(D3DRENDERSTATE_AMBIENT, 0xFFFFFFFF);
    device->SetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    // Read before any SetMaterial, so it holds the device's initial material and lets the test put
    // that back later.
    D3DMATERIAL7 first;
    ASSERT_EQ(device->GetMaterial(&first), DD_OK);
    D3DMATERIAL7 red;
    red.emissive = { 1, 0, 0, 1 };
    red.diffuse = { 0, 0, 0, 1 };
    // Halves the ambient colour: 0.5 * 255 = 127.5, which is why the expected grey is 0x80 and a
    // difference of 1 is allowed.
    D3DMATERIAL7 dim = first;
    dim.ambient = { 0.5f, 0.5f, 0.5f, 1 };
    struct Step {
        const D3DMATERIAL7* material;
        std::uint32_t expected;
    };
    // A null material means drawing without calling SetMaterial, which tests the initial one. The
    // later steps set a different material, return to an earlier one and set the same one twice in
    // a row, so both a skipped change and a wrongly remembered one give a wrong colour.
    const Step steps[] = { { nullptr, 0xFFFFFFFF }, { &red, 0xFFFF0000 }, { &first, 0xFFFFFFFF }, { &dim, 0xFF808080 },
        { &dim, 0xFF808080 }, { &first, 0xFFFFFFFF } };
    for (const Step& step : steps) {
        if (step.material != nullptr) {
            ASSERT_EQ(device->SetMaterial(step.material), DD_OK);
        }
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        // The vertices have no normal and no colour, so the result rests on the material and the
        // ambient light.
        const TexturedVertex quad[4]
            = { { -1, 1, 0.5f, 0, 0 }, { 1, 1, 0.5f, 1, 0 }, { -1, -1, 0.5f, 0, 1 }, { 1, -1, 0.5f, 1, 1 } };
        const std::uint16_t strip[4] = { 0, 1, 2, 3 };
        ASSERT_EQ(
            device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZ | D3DFVF_TEX1, quad, 4, strip, 4, 0), DD_OK);
        const std::uint32_t pixel = Pixel(32, 32);
        // Compares blue, green and red one by one and leaves alpha out. A tolerance on the whole
        // word would not work, because a difference of 1 in red is 0x10000 there.
        for (int shift : { 0, 8, 16 }) {
            const int got = static_cast<int>((pixel >> shift) & 0xFF);
            const int want = static_cast<int>((step.expected >> shift) & 0xFF);
            EXPECT_NEAR(got, want, 1) << std::hex << pixel << " for " << step.expected;
        }
    }
}

// A frame recorded rather than issued: nothing of it reaches the target, a texture made and
// filled during it keeps its texels, and the frames after it draw what they would have drawn.
TEST_F(D3DDevice7ShadowTest, RecordedFrameReachesNoPixelAndLaterFramesDrawAsIfItHadBeenIssued)
{
    IDirectDrawSurface7* warm = MakeTexture(kWarm);
    IDirectDrawSurface7* cool = MakeTexture(kCool);
    DrawSequence(warm, cool);
    const std::vector<std::uint32_t> reference = Picture();
    // A colour that DrawSequence does not clear to. If its black clear or any of its draws got
    // through during recording, the picture would no longer equal this one.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
    const std::vector<std::uint32_t> before = Picture();

    StartGlRecording();
    EXPECT_TRUE(IsGlRecording());
    IDirectDrawSurface7* madeWhileRecording = MakeTexture(kWarm);
    DrawSequence(madeWhileRecording, cool);
    const GlRecord record = StopGlRecording();
    EXPECT_FALSE(IsGlRecording());

    EXPECT_EQ(Picture(), before);
    // One for each draw in DrawSequence. Making the texture adds none, and neither do the clear or
    // the state changes.
    EXPECT_EQ(record.draws, 7u);
    EXPECT_GT(record.calls, record.draws);
    EXPECT_EQ(record.presents, 0u);
    // The new texture's storage and texels, and the read-back above it, went to GL.
    EXPECT_GT(record.issued, 0u);

    // Uses the texture made during recording in place of warm. Both hold the kWarm texels, so the
    // picture equals the reference if the upload took effect and the state changed while recording
    // was not taken as already in GL.
    DrawSequence(madeWhileRecording, cool);
    EXPECT_EQ(Picture(), reference);
    device->SetTexture(0, nullptr);
    warm->Release();
    cool->Release();
    madeWhileRecording->Release();
}

// State set during a recorded frame and left so is in GL once recording stops.
TEST_F(D3DDevice7ShadowTest, StateLeftByARecordedFrameIsSentWhenRecordingStops)
{
    // The undo function must bring back exactly the state the plain picture was drawn with,
    // because the test compares with that picture again after each case.
    struct Case {
        const char* name;
        std::function<void(IDirect3DDevice7*)> set;
        std::function<void(IDirect3DDevice7*)> undo;
    };
    const Case cases[] = {
        { "blend",
            [](IDirect3DDevice7* d) {
                d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
                d->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
                d->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
            },
            [](IDirect3DDevice7* d) {
                d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
                d->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
                d->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO);
            } },
        { "stage operation", [](IDirect3DDevice7* d) { d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD); },
            [](IDirect3DDevice7* d) { d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE); } },
        { "sampler", [](IDirect3DDevice7* d) { d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR); },
            [](IDirect3DDevice7* d) { d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_POINT); } },
        { "viewport",
            [](IDirect3DDevice7* d) {
                // Clear stays within the viewport, so the right half keeps what was there before.
                // The comparison still holds, since the plain picture is on the target before both
                // the reference probe and the probe after the recording.
                const D3DVIEWPORT7 half { 0, 0, 32, 64, 0.0f, 1.0f };
                d->SetViewport(&half);
            },
            [](IDirect3DDevice7* d) {
                const D3DVIEWPORT7 whole { 0, 0, 64, 64, 0.0f, 1.0f };
                d->SetViewport(&whole);
            } },
        { "culling", [](IDirect3DDevice7* d) { d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CW); },
            [](IDirect3DDevice7* d) { d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE); } },
    };
    IDirectDrawSurface7* warm = MakeTexture(kWarm);
    // Alpha becomes the texel's times the vertex's. The texels of kWarm have alpha 0xFF and the
    // probe's quad 0x80, so the result is about one half and the blend case mixes visibly with the
    // background.
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetTexture(0, warm);
    // The quad covers pixels 8 to 55 and leaves a margin of the clear colour. Its corners run
    // clockwise on screen, so the culling case removes it, and the 2 x 2 texture is enlarged, so
    // the filter case shows.
    const auto probe = [&] {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF336699, 1.0f, 0);
        DrawQuad(-0.75f, -0.75f, 0.75f, 0.75f, 0x80408040);
        return Picture();
    };
    const std::vector<std::uint32_t> plain = probe();
    for (const Case& c : cases) {
        c.set(device);
        const std::vector<std::uint32_t> reference = probe();
        c.undo(device);
        // A case that leaves the picture unchanged would prove nothing, as the later comparison
        // would hold whether or not the state reached GL.
        ASSERT_NE(reference, plain) << c.name << " shows nowhere";
        // GL gets the plain state back before the recorded frame sets the case again.
        ASSERT_EQ(probe(), plain) << c.name;

        StartGlRecording();
        c.set(device);
        // Draws with the new state while nothing reaches the target. The picture it returns is not
        // needed.
        probe();
        StopGlRecording();
        // The state is not set again here, so the picture can match only if what was set during
        // recording has reached GL by this draw.
        EXPECT_EQ(probe(), reference) << c.name;
        c.undo(device);
        EXPECT_EQ(probe(), plain) << c.name << " undone";
    }
    device->SetTexture(0, nullptr);
    warm->Release();
}

namespace {

// A windowed display with a primary surface, as the engine makes it.
class WindowTargetTest : public testing::Test
{
protected:
    // Measures the window's client area, which is the size a target must have to be drawn into the
    // window directly. The trace is reset last, so each test counts present copies from 0.
    void SetUp() override
    {
        ASSERT_NE(SharedWindow(), nullptr);
        ASSERT_EQ(DirectDrawCreateEx(nullptr, &dd, IID_IDirectDraw7, nullptr), DD_OK);
        ASSERT_EQ(dd->SetCooperativeLevel(SharedWindow(), DDSCL_NORMAL), DD_OK);
        DDSURFACEDESC2 primaryDesc;
        primaryDesc.dwFlags = DDSD_CAPS;
        primaryDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        ASSERT_EQ(dd->CreateSurface(&primaryDesc, &primary, nullptr), DD_OK);
        void* d3dOut = nullptr;
        ASSERT_EQ(dd->QueryInterface(IID_IDirect3D7, &d3dOut), DD_OK);
        d3d = static_cast<IDirect3D7*>(d3dOut);
        RECT client;
        ASSERT_TRUE(GetClientRect(SharedWindow(), &client));
        width = static_cast<std::uint32_t>(client.right);
        height = static_cast<std::uint32_t>(client.bottom);
        ResetDDrawTrace();
    }

    // Releases what SetUp made. Devices and targets from MakeTarget belong to the test, which
    // releases them itself.
    void TearDown() override
    {
        if (d3d)
            d3d->Release();
        if (primary)
            primary->Release();
        if (dd) {
            EXPECT_EQ(dd->Release(), 0u);
        }
    }

    // A target with the engine's 24-bit depth and 8-bit stencil z-buffer and a device on it.
    IDirectDrawSurface7* MakeTarget(std::uint32_t w, std::uint32_t h, IDirect3DDevice7** device)
    {
        // Returns the target and passes the device out through the last parameter; the caller
        // releases both.
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
        desc.dwWidth = w;
        desc.dwHeight = h;
        IDirectDrawSurface7* target = nullptr;
        EXPECT_EQ(dd->CreateSurface(&desc, &target, nullptr), DD_OK);
        EXPECT_EQ(d3d->CreateDevice(IID_IDirect3DHALDevice, target, device), DD_OK);
        DDSURFACEDESC2 z;
        z.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        z.ddsCaps.dwCaps = DDSCAPS_ZBUFFER;
        z.dwWidth = w;
        z.dwHeight = h;
        z.ddpfPixelFormat.dwFlags = DDPF_ZBUFFER | DDPF_STENCILBUFFER;
        // The depth counts all bits of the format, stencil included: 32 - 8 leaves 24 for depth,
        // which matches the mask 0xFFFFFF.
        z.ddpfPixelFormat.dwZBufferBitDepth = 32;
        z.ddpfPixelFormat.dwStencilBitDepth = 8;
        z.ddpfPixelFormat.dwZBitMask = 0xFFFFFF;
        IDirectDrawSurface7* depth = nullptr;
        EXPECT_EQ(dd->CreateSurface(&z, &depth, nullptr), DD_OK);
        EXPECT_EQ(target->AddAttachedSurface(depth), DD_OK);
        // The attachment keeps the z-buffer alive for as long as the target needs it, so the local
        // reference can go.
        depth->Release();
        // The device was created before the target had a z-buffer, so the target is set again
        // after the attachment to make the device use it.
        EXPECT_EQ((*device)->SetRenderTarget(target, 0), DD_OK);
        (*device)->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
        (*device)->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        (*device)->SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
        return target;
    }

    // A frame: a near blue quad over the left half, then a far red one over everything, shown
    // at the window's size; what it drew, read back before the present.
    std::vector<std::uint32_t> Frame(
        IDirect3DDevice7* device, IDirectDrawSurface7* target, std::uint32_t w, std::uint32_t h)
    {
        EXPECT_EQ(device->BeginScene(), DD_OK);
        EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), DD_OK);
        const std::uint16_t strip[4] = { 0, 1, 2, 3 };
        auto quad = [&](float x1, float z, std::uint32_t colour) {
            const Vertex v[4] = { { -1, 1, z, 0, 0, 1, colour, 0, 0 }, { x1, 1, z, 0, 0, 1, colour, 1, 0 },
                { -1, -1, z, 0, 0, 1, colour, 0, 1 }, { x1, -1, z, 0, 0, 1, colour, 1, 1 } };
            EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, kFvf, v, 4, strip, 4, 0), DD_OK);
        };
        // Blue is drawn first and nearer, at 0.25 against 0.75, so red fails the depth test on the
        // left half. Without a working depth test the later red quad would cover both halves.
        quad(0, 0.25f, 0xFF0000FF);
        quad(1, 0.75f, 0xFFFF0000);
        EXPECT_EQ(device->EndScene(), DD_OK);
        std::vector<std::uint32_t> picture;
        // Samples one pixel near the top left and one near the bottom right, so the result holds
        // the left colour and then the right one. For a 64 x 32 target these are (2, 2) and (61,
        // 29).
        for (const POINT p :
            { POINT { 2, 2 }, POINT { static_cast<std::int32_t>(w) - 3, static_cast<std::int32_t>(h) - 3 } }) {
            std::vector<std::uint32_t> argb;
            EXPECT_EQ(device->ReadPixels(RECT { p.x, p.y, p.x + 1, p.y + 1 }, argb), DD_OK);
            picture.insert(picture.end(), argb.begin(), argb.end());
        }
        RECT screen { 0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height) };
        POINT origin {};
        ClientToScreen(SharedWindow(), &origin);
        // A blit to the primary takes screen coordinates in windowed mode, so the client rectangle
        // is moved by the window's origin. With an origin of (100, 50) and a client area of 640 x
        // 480 it becomes 100, 50, 740, 530.
        screen = RECT { origin.x, origin.y, origin.x + screen.right, origin.y + screen.bottom };
        // A null source rectangle means the whole target, which is stretched when its size differs
        // from the window's.
        EXPECT_EQ(primary->Blt(&screen, target, nullptr, 0, nullptr), DD_OK);
        return picture;
    }

    IDirectDraw7* dd { nullptr };
    IDirect3D7* d3d { nullptr };
    IDirectDrawSurface7* primary { nullptr };
    std::uint32_t width { 0 };
    std::uint32_t height { 0 };
};

// The depth test runs on the window's own depth; a target of another size, or one whose
// window changed size, is copied.
TEST_F(WindowTargetTest, TargetOfTheWindowsSizeIsShownWithoutACopyAndOthersAreCopied)
{
    const std::vector<std::uint32_t> expected = { 0xFF0000FF, 0xFFFF0000 }; // near quad wins on the left
    IDirect3DDevice7* device = nullptr;
    IDirectDrawSurface7* target = MakeTarget(width, height, &device);
    EXPECT_EQ(Frame(device, target, width, height), expected);
    // The second frame shows that the target can still be drawn into and shown without a copy
    // after it has been presented once.
    EXPECT_EQ(Frame(device, target, width, height), expected);
    EXPECT_EQ(GetDDrawTrace().presentCopies, 0u) << "drawn into the window";
    // After the present the picture is still what the target shows.
    std::vector<std::uint32_t> shown;
    EXPECT_EQ(device->ReadPixels(RECT { 2, 2, 3, 3 }, shown), DD_OK);
    EXPECT_EQ(shown, std::vector<std::uint32_t> { expected[0] });

    // A second target cannot share the window.
    IDirect3DDevice7* otherDevice = nullptr;
    // The first target is still alive and drawn into the window, so this one is copied although
    // its size fits. The trace is not reset within the test: the count goes to 1 here and to 2
    // with the small target.
    IDirectDrawSurface7* other = MakeTarget(width, height, &otherDevice);
    EXPECT_EQ(Frame(otherDevice, other, width, height), expected);
    EXPECT_EQ(GetDDrawTrace().presentCopies, 1u);
    otherDevice->Release();
    other->Release();

    device->Release();
    target->Release();

    // No other target is left by now, so it is the size alone that calls for the copy.
    IDirect3DDevice7* smallDevice = nullptr;
    IDirectDrawSurface7* small = MakeTarget(64, 32, &smallDevice);
    EXPECT_EQ(Frame(smallDevice, small, 64, 32), expected);
    EXPECT_EQ(GetDDrawTrace().presentCopies, 2u);
    smallDevice->Release();
    small->Release();
}

} // namespace

namespace {

// A flip chain whose mode is the window's size draws into the window; one of another mode is
// scaled over it by a copy.
TEST(FlipChainTest, BackBufferDrawsIntoTheWindowOnlyWhenTheModeIsTheWindowsSize)
{
    ASSERT_NE(SharedWindow(), nullptr);
    RECT client;
    ASSERT_TRUE(GetClientRect(SharedWindow(), &client));
    const std::uint32_t w = static_cast<std::uint32_t>(client.right);
    const std::uint32_t h = static_cast<std::uint32_t>(client.bottom);
    // The display offers the window's own size and half of it, so that both modes set in the loop
    // exist.
    TestDisplay display;
    display.desktop = { w, h, 32, 60 };
    display.modes = { { w, h, 32, 60 }, { w / 2, h / 2, 32, 60 } };
    SetTestDisplay(display);
    // Each divisor gets its own DirectDraw object and flip chain, all released at the end of the
    // round. With 1 the mode equals the window's size and no copy is expected; with 2 the back
    // buffer is half as wide and high and one copy is.
    for (const std::uint32_t divisor : { 1u, 2u }) {
        IDirectDraw7* dd = nullptr;
        ASSERT_EQ(DirectDrawCreateEx(nullptr, &dd, IID_IDirectDraw7, nullptr), DD_OK);
        ASSERT_EQ(dd->SetCooperativeLevel(SharedWindow(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
        ASSERT_EQ(dd->SetDisplayMode(w / divisor, h / divisor, 32, 60, 0), DD_OK);
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
        desc.dwBackBufferCount = 1;
        IDirectDrawSurface7* primary = nullptr;
        ASSERT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
        DDSCAPS2 caps;
        // GetAttachedSurface finds the back buffer by this flag. The reference it returns is
        // released separately from the primary's.
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        IDirectDrawSurface7* back = nullptr;
        ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
        void* d3dOut = nullptr;
        ASSERT_EQ(dd->QueryInterface(IID_IDirect3D7, &d3dOut), DD_OK);
        auto* d3d = static_cast<IDirect3D7*>(d3dOut);
        IDirect3DDevice7* device = nullptr;
        ASSERT_EQ(d3d->CreateDevice(IID_IDirect3DHALDevice, back, &device), DD_OK);
        ASSERT_EQ(device->BeginScene(), DD_OK);
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), DD_OK);
        std::vector<std::uint32_t> argb;
        ASSERT_EQ(device->ReadPixels(RECT { 1, 1, 2, 2 }, argb), DD_OK);
        EXPECT_EQ(argb, std::vector<std::uint32_t> { 0xFF00FF00 }) << divisor;
        ASSERT_EQ(device->EndScene(), DD_OK);
        // Reset just before the flip, so the count covers this one present.
        ResetDDrawTrace();
        ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT | DDFLIP_NOVSYNC), DD_OK);
        EXPECT_EQ(GetDDrawTrace().presentCopies, divisor == 1 ? 0u : 1u) << divisor;
        device->Release();
        d3d->Release();
        back->Release();
        primary->Release();
        EXPECT_EQ(dd->Release(), 0u);
    }
    ClearTestDisplay();
}

} // namespace
