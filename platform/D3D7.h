/*
 * Declares the numbers, records and classes through which the engine talks to the 3D device. An
 * IDirect3D7 is obtained from the display object's QueryInterface; it lists devices and depth
 * formats and creates an IDirect3DDevice7 on a surface. The device takes transforms, render
 * states, texture stages and material as separate calls, and draws refer to that state rather than
 * carrying it. Both classes are reference counted, and the device keeps its working state behind
 * an opaque pointer.
 */
#pragma once

// The 3D half of the display layer: a Direct3D-7-shaped device over the fixed-function
// pipeline of the GL compatibility profile. Matrices are 16 floats, row-major, used with row
// vectors; render and texture-stage states take the numbers below. The device draws into the
// surface it was created on and reads its pixels back for tests and screenshots.

#include "platform/DDraw7.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

extern const GUID IID_IDirect3DRGBDevice;
extern const GUID IID_IDirect3DRefDevice;
extern const GUID IID_IDirect3DHALDevice;
extern const GUID IID_IDirect3DTnLHalDevice;

// D3DDEVICEDESC7::dwDevCaps.
constexpr std::uint32_t D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;
constexpr std::uint32_t D3DDEVCAPS_HWRASTERIZATION = 0x80000;
// D3DPRIMCAPS::dwRasterCaps.
constexpr std::uint32_t D3DPRASTERCAPS_ZBUFFERLESSHSR = 0x8000;
// Render depths (dwDeviceRenderBitDepth).
constexpr std::uint32_t DDBD_16 = 0x400;
// The bits run against the depths: the deeper format has the smaller value, so these cannot be
// compared as sizes.
constexpr std::uint32_t DDBD_24 = 0x200;
constexpr std::uint32_t DDBD_32 = 0x100;

struct D3DPRIMCAPS {
    std::uint32_t dwRasterCaps { 0 };
};

struct D3DDEVICEDESC7 {
    std::uint32_t dwDevCaps { 0 };
    D3DPRIMCAPS dpcLineCaps;
    D3DPRIMCAPS dpcTriCaps;
    std::uint32_t dwDeviceRenderBitDepth { 0 };
    std::uint32_t dwDeviceZBufferBitDepth { 0 };
    std::uint32_t dwMaxTextureWidth { 0 };
    std::uint32_t dwMaxTextureHeight { 0 };
    std::uint32_t dwMaxAnisotropy { 0 };
    std::uint16_t wMaxTextureBlendStages { 0 };
    std::uint16_t wMaxSimultaneousTextures { 0 };
    GUID deviceGUID;
};

// The size defaults to zero while the depth range defaults to the full 0 to 1, so a caller has to
// fill in at least the width and height.
struct D3DVIEWPORT7 {
    std::uint32_t dwX { 0 };
    std::uint32_t dwY { 0 };
    std::uint32_t dwWidth { 0 };
    std::uint32_t dwHeight { 0 };
    float dvMinZ { 0.0f };
    float dvMaxZ { 1.0f };
};

// Colour as four floats, used by materials; clears take the packed D3DCOLOR word instead, so the
// two are not interchangeable.
struct D3DCOLORVALUE {
    float r { 0.0f };
    float g { 0.0f };
    float b { 0.0f };
    float a { 0.0f };
};

struct D3DMATERIAL7 {
    D3DCOLORVALUE diffuse;
    D3DCOLORVALUE ambient;
    D3DCOLORVALUE specular;
    D3DCOLORVALUE emissive;
    float power { 0.0f };
};

using D3DCOLOR = std::uint32_t; // ARGB, alpha in the top byte

// The values are not contiguous: the texture matrix sits at 16, so a table indexed directly by
// these numbers needs 17 slots.
enum D3DTRANSFORMSTATETYPE : std::uint32_t {
    D3DTRANSFORMSTATE_WORLD = 1,
    D3DTRANSFORMSTATE_VIEW = 2,
    D3DTRANSFORMSTATE_PROJECTION = 3,
    D3DTRANSFORMSTATE_TEXTURE0 = 16,
};

enum D3DRENDERSTATETYPE : std::uint32_t {
    D3DRENDERSTATE_ZENABLE = 7,
    D3DRENDERSTATE_ZWRITEENABLE = 14,
    D3DRENDERSTATE_SRCBLEND = 19,
    D3DRENDERSTATE_DESTBLEND = 20,
    D3DRENDERSTATE_CULLMODE = 22,
    D3DRENDERSTATE_ZFUNC = 23,
    D3DRENDERSTATE_ALPHABLENDENABLE = 27,
    D3DRENDERSTATE_LIGHTING = 137,
    D3DRENDERSTATE_AMBIENT = 139,
    D3DRENDERSTATE_COLORVERTEX = 141,
    D3DRENDERSTATE_NORMALIZENORMALS = 143,
    D3DRENDERSTATE_DIFFUSEMATERIALSOURCE = 145,
};

// Filter, addressing and coordinate settings belong to a texture stage here, not to the texture
// surface, so they stay with the stage when another texture is set on it.
enum D3DTEXTURESTAGESTATETYPE : std::uint32_t {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_TEXCOORDINDEX = 11,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
    D3DTSS_MAXANISOTROPY = 21,
    D3DTSS_TEXTURETRANSFORMFLAGS = 24,
};

// Render targets are created as GL_RGB8, where destination alpha reads as 1. D3DBLEND_DESTALPHA
// therefore weighs like D3DBLEND_ONE and D3DBLEND_INVDESTALPHA like D3DBLEND_ZERO.
enum D3DBLEND : std::uint32_t {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_SRCALPHASAT = 11,
};

// The name gives the winding that is thrown away, not the one that counts as the front.
enum D3DCULL : std::uint32_t {
    D3DCULL_NONE = 1,
    D3DCULL_CW = 2,
    D3DCULL_CCW = 3,
};

// The order matches GL's comparison constants, which start at GL_NEVER = 0x200: D3DCMP_LESSEQUAL
// is 4, and 0x200 + 4 - 1 is GL_LEQUAL, 0x203.
enum D3DCMPFUNC : std::uint32_t {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

enum D3DMATERIALCOLORSOURCE : std::uint32_t {
    D3DMCS_MATERIAL = 0,
    D3DMCS_COLOR1 = 1,
    D3DMCS_COLOR2 = 2,
};

// The numbering has gaps (9, 11, 14 and 15 are absent), so code that maps operations has to handle
// values without a name.
enum D3DTEXTUREOP : std::uint32_t {
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_MODULATE2X = 5,
    D3DTOP_MODULATE4X = 6,
    D3DTOP_ADD = 7,
    D3DTOP_ADDSIGNED = 8,
    D3DTOP_SUBTRACT = 10,
    D3DTOP_BLENDDIFFUSEALPHA = 12,
    D3DTOP_BLENDTEXTUREALPHA = 13,
    D3DTOP_BLENDCURRENTALPHA = 16,
};

// Texture-stage arguments, with the two modifier bits.
constexpr std::uint32_t D3DTA_DIFFUSE = 0x0;
constexpr std::uint32_t D3DTA_CURRENT = 0x1;
constexpr std::uint32_t D3DTA_TEXTURE = 0x2;
constexpr std::uint32_t D3DTA_TFACTOR = 0x3;
// Separates the source from its modifiers: 0x12 masked with 0xF gives 2, D3DTA_TEXTURE, and the
// remaining 0x10 is D3DTA_COMPLEMENT.
constexpr std::uint32_t D3DTA_SELECTMASK = 0xF;
constexpr std::uint32_t D3DTA_COMPLEMENT = 0x10;
constexpr std::uint32_t D3DTA_ALPHAREPLICATE = 0x20;

enum D3DTEXTUREADDRESS : std::uint32_t {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
};

// Anisotropic is 5 here but 3 in D3DTEXTUREMINFILTER, so a magnification value must not be passed
// on as a minification value.
enum D3DTEXTUREMAGFILTER : std::uint32_t {
    D3DTFG_POINT = 1,
    D3DTFG_LINEAR = 2,
    D3DTFG_ANISOTROPIC = 5,
};

enum D3DTEXTUREMINFILTER : std::uint32_t {
    D3DTFN_POINT = 1,
    D3DTFN_LINEAR = 2,
    D3DTFN_ANISOTROPIC = 3,
};

enum D3DTEXTUREMIPFILTER : std::uint32_t {
    D3DTFP_NONE = 1,
    D3DTFP_POINT = 2,
    D3DTFP_LINEAR = 3,
};

enum D3DTEXTURETRANSFORMFLAGS : std::uint32_t {
    D3DTTFF_DISABLE = 0,
    D3DTTFF_COUNT1 = 1,
    D3DTTFF_COUNT2 = 2,
    D3DTTFF_COUNT3 = 3,
    D3DTTFF_COUNT4 = 4,
};

// Six indices make two separate triangles as a list, but four as a strip, where each index after
// the second adds one. The values equal GL_TRIANGLES and GL_TRIANGLE_STRIP.
enum D3DPRIMITIVETYPE : std::uint32_t {
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
};

// Vertex format bits; the engine draws only position + normal + colour + one texture pair.
constexpr std::uint32_t D3DFVF_XYZ = 0x002;
// All four bits together are 0x152. Such a vertex takes 36 bytes: 12 for the position, 12 for the
// normal, 4 for the colour and 8 for the texture pair.
constexpr std::uint32_t D3DFVF_NORMAL = 0x010;
constexpr std::uint32_t D3DFVF_DIFFUSE = 0x040;
constexpr std::uint32_t D3DFVF_TEX1 = 0x100;

// The bits combine: 0x3 clears colour and depth in one call and leaves the stencil alone.
constexpr std::uint32_t D3DCLEAR_TARGET = 0x1;
constexpr std::uint32_t D3DCLEAR_ZBUFFER = 0x2;
constexpr std::uint32_t D3DCLEAR_STENCIL = 0x4;

class IDirect3DDevice7;
class Direct3DDeviceState;

class IDirect3D7 : public Counted
{
public:
    using DeviceCallback = std::function<bool(const char* description, const char* name, const D3DDEVICEDESC7& desc)>;
    using PixelFormatCallback = std::function<bool(const DDPIXELFORMAT& format)>;

    HRESULT EnumDevices(const DeviceCallback& callback);
    HRESULT EnumZBufferFormats(const GUID& device, const PixelFormatCallback& callback);
    HRESULT CreateDevice(const GUID& device, IDirectDrawSurface7* target, IDirect3DDevice7** out);

    explicit IDirect3D7(IDirectDraw7* directDraw);

protected:
    // Protected, so that an object ends through Release rather than through a direct delete or as
    // a local variable.
    ~IDirect3D7() override;

private:
    IDirectDraw7* m_direct_draw;
};

class IDirect3DDevice7 : public Counted
{
public:
    using PixelFormatCallback = IDirect3D7::PixelFormatCallback;

    HRESULT GetCaps(D3DDEVICEDESC7* out);
    HRESULT EnumTextureFormats(const PixelFormatCallback& callback);
    HRESULT SetViewport(const D3DVIEWPORT7* viewport);
    HRESULT GetViewport(D3DVIEWPORT7* viewport);
    HRESULT SetRenderTarget(IDirectDrawSurface7* target, std::uint32_t flags);
    HRESULT BeginScene();
    HRESULT EndScene();
    // Without rectangles the whole viewport is cleared.
    HRESULT Clear(
        std::uint32_t count, const RECT* rects, std::uint32_t flags, D3DCOLOR color, float z, std::uint32_t stencil);
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const float* matrix);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, float* matrix);
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, std::uint32_t* value);
    // States are kept per stage, so the same type set on stage 0 and stage 1 gives two independent
    // values.
    HRESULT SetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type, std::uint32_t value);
    HRESULT GetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type, std::uint32_t* value);
    HRESULT SetTexture(std::uint32_t stage, IDirectDrawSurface7* texture);
    HRESULT SetMaterial(const D3DMATERIAL7* material);
    HRESULT GetMaterial(D3DMATERIAL7* material);
    // Indices are 16-bit and count from the vertex pointer passed.
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, std::uint32_t fvf, const void* vertices,
        std::uint32_t vertexCount, const std::uint16_t* indices, std::uint32_t indexCount, std::uint32_t flags);

    // Pixels of the render target as ARGB words, row by row from the top; rect in target
    // pixels with the origin top-left. Waits for drawing to finish.
    HRESULT ReadPixels(const RECT& rect, std::vector<std::uint32_t>& argb);

    Direct3DDeviceState* State() const { return m_state; }

protected:
    // The constructor is protected and this friendship opens it to IDirect3D7, so a device comes
    // into being through CreateDevice.
    friend class IDirect3D7;
    IDirect3DDevice7(Direct3DDeviceState* state);
    ~IDirect3DDevice7() override;

private:
    Direct3DDeviceState* m_state;
};

} // namespace platform
