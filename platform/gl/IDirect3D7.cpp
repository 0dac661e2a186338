/*
 * Lists the 3D devices and depth formats on offer and builds a device on a render target.
 * CreateDevice matches the GUID against the same table that EnumDevices walks, checks the target,
 * and then fills a Direct3DDeviceState that the new IDirect3DDevice7 owns. The defaults are
 * written both to that state and, where an Apply method is called, to GL, because the device's
 * setters later compare new values with the stored ones. The target's framebuffer has to be bound
 * and the shadow invalidated before those defaults go out.
 */
#include "platform/D3D7.h"

#include "platform/gl/Direct3DDeviceState.h"

#include <algorithm>
#include <cstring>

namespace platform {

const GUID IID_IDirect3DRGBDevice { 0x4f7c0010, 0x0d70, 0x11d4, { 0x9a, 0x01, 0, 0, 0, 0, 1, 0 } };
const GUID IID_IDirect3DRefDevice { 0x4f7c0011, 0x0d70, 0x11d4, { 0x9a, 0x01, 0, 0, 0, 0, 1, 1 } };
const GUID IID_IDirect3DHALDevice { 0x4f7c0012, 0x0d70, 0x11d4, { 0x9a, 0x01, 0, 0, 0, 0, 1, 2 } };
const GUID IID_IDirect3DTnLHalDevice { 0x4f7c0013, 0x0d70, 0x11d4, { 0x9a, 0x01, 0, 0, 0, 0, 1, 3 } };

namespace {

struct DeviceKind {
    const char* description;
    const char* name;
    const GUID* guid;
    std::uint32_t devCaps;
};

// IID_IDirect3DRefDevice has no row here, so it is not enumerated and CreateDevice answers
// DDERR_INVALIDPARAMS for it.
const DeviceKind kDevices[] = {
    { "Software rasterizer over the GL pipeline", "RGB Emulation", &IID_IDirect3DRGBDevice, 0 },
    { "Hardware rasterizer over the GL pipeline", "Direct3D HAL", &IID_IDirect3DHALDevice, D3DDEVCAPS_HWRASTERIZATION },
    { "Hardware transform and lighting over the GL pipeline", "Direct3D T&L HAL", &IID_IDirect3DTnLHalDevice,
        D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_HWTRANSFORMANDLIGHT },
};

D3DDEVICEDESC7 DescribeDevice(const DeviceKind& kind)
{
    // Used both for enumeration and for the created device, so GetCaps on the device reports what
    // the enumeration promised, including raster caps added by a test display.
    D3DDEVICEDESC7 desc;
    desc.dwDevCaps = kind.devCaps;
    if (const TestDisplay* test = FindTestDisplay())
        desc.dpcTriCaps.dwRasterCaps |= test->extraRasterCaps;
    desc.dwDeviceRenderBitDepth = DDBD_16 | DDBD_24 | DDBD_32;
    desc.dwDeviceZBufferBitDepth = DDBD_16 | DDBD_24 | DDBD_32;
    desc.dwMaxTextureWidth = 4096;
    desc.dwMaxTextureHeight = 4096;
    desc.dwMaxAnisotropy = 16;
    desc.wMaxTextureBlendStages = kStageCount;
    desc.wMaxSimultaneousTextures = kStageCount;
    desc.deviceGUID = *kind.guid;
    return desc;
}

DDPIXELFORMAT ZFormat(std::uint32_t depth, std::uint32_t mask, std::uint32_t stencilBits)
{
    DDPIXELFORMAT pf;
    // A nonzero stencil size adds the flag and a mask for the top byte, which fits 8 bits of
    // stencil above a 24-bit depth mask, as in ZFormat(32, 0xFFFFFF, 8).
    pf.dwFlags = DDPF_ZBUFFER | (stencilBits ? DDPF_STENCILBUFFER : 0);
    pf.dwZBufferBitDepth = depth;
    pf.dwStencilBitDepth = stencilBits;
    pf.dwZBitMask = mask;
    pf.dwStencilBitMask = stencilBits ? 0xFF000000u : 0;
    return pf;
}

} // namespace

IDirect3D7::IDirect3D7(IDirectDraw7* directDraw)
    : m_direct_draw(directDraw)
{
    // The reference keeps the display object, and with it the GL context, alive for as long as
    // this interface exists.
    m_direct_draw->AddRef();
}

IDirect3D7::~IDirect3D7()
{
    m_direct_draw->Release();
}

HRESULT IDirect3D7::EnumDevices(const DeviceCallback& callback)
{
    for (const DeviceKind& kind : kDevices)
        if (!callback(kind.description, kind.name, DescribeDevice(kind)))
            break;
    return DD_OK;
}

HRESULT IDirect3D7::EnumZBufferFormats(const GUID&, const PixelFormatCallback& callback)
{
    const DDPIXELFORMAT formats[] = { ZFormat(16, 0xFFFF, 0), ZFormat(24, 0xFFFFFF, 0), ZFormat(32, 0xFFFFFF, 8) };
    for (const DDPIXELFORMAT& f : formats)
        if (!callback(f))
            break;
    return DD_OK;
}

HRESULT IDirect3D7::CreateDevice(const GUID& device, IDirectDrawSurface7* target, IDirect3DDevice7** out)
{
    *out = nullptr;
    if (HRESULT injected = TakeInjectedResult(DDrawCall::CreateDevice))
        return injected;
    const DeviceKind* kind = nullptr;
    for (const DeviceKind& k : kDevices)
        if (*k.guid == device)
            kind = &k;
    if (!kind || !target)
        return DDERR_INVALIDPARAMS;
    IDirectDrawSurface7::Impl& t = *target->GetImpl();
    // The kind says how the surface was built, the cap what it was requested for; both must allow
    // 3D. A back buffer of a flip chain passes, as CreateSurface keeps DDSCAPS_3DDEVICE in its
    // caps.
    if (t.kind != SurfaceKind::RenderTarget || !(t.desc.ddsCaps.dwCaps & DDSCAPS_3DDEVICE))
        return DDERR_INVALIDCAPS;
    if (!t.context || !t.context->alive)
        return DDERR_SURFACELOST;

    auto* state = new Direct3DDeviceState;
    state->context = t.context;
    state->desc = DescribeDevice(*kind);
    target->AddRef();
    state->target = target;
    auto* created = new IDirect3DDevice7(state);
    DDrawTrace& trace = MutableTrace();
    trace.createdDevice = device;
    ++trace.devicesCreated;

    // The device starts with the defaults the engine expects of a new device.
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    // An earlier device on this context may have left any state behind.
    t.context->shadow.Invalidate();
    glShadeModel(GL_SMOOTH);
    const std::pair<D3DRENDERSTATETYPE, std::uint32_t> defaults[] = {
        { D3DRENDERSTATE_ZENABLE, t.zBuffer ? 1u : 0u },
        { D3DRENDERSTATE_ZWRITEENABLE, 1 },
        { D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL },
        { D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE },
        { D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO },
        { D3DRENDERSTATE_ALPHABLENDENABLE, 0 },
        { D3DRENDERSTATE_CULLMODE, D3DCULL_CCW },
        { D3DRENDERSTATE_LIGHTING, 1 },
        { D3DRENDERSTATE_AMBIENT, 0 },
        { D3DRENDERSTATE_NORMALIZENORMALS, 0 },
        { D3DRENDERSTATE_COLORVERTEX, 1 },
        { D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1 },
    };
    // Applied directly instead of through SetRenderState, which sends nothing when the stored
    // value is already equal and so could leave GL with an earlier device's setting.
    for (const auto& [rs, value] : defaults) {
        state->renderState[rs] = value;
        state->ApplyRenderState(rs, value);
    }
    // Stage 0 multiplies the texture with the current colour and takes alpha from the texture; the
    // later stages start disabled. These values are stored here without a GL call.
    for (std::uint32_t i = 0; i < kStageCount; ++i) {
        auto& s = state->stages[i].state;
        s[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s[D3DTSS_TEXCOORDINDEX] = i;
        s[D3DTSS_ADDRESSU] = s[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        s[D3DTSS_MAGFILTER] = D3DTFG_POINT;
        s[D3DTSS_MINFILTER] = D3DTFN_POINT;
        s[D3DTSS_MIPFILTER] = D3DTFP_NONE;
        s[D3DTSS_MAXANISOTROPY] = 1;
        s[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
    }
    // Elements 0, 5, 10 and 15 are the diagonal of a 4x4 matrix. The others are not written, so a
    // new state must already hold zeros there for this to give the identity.
    for (float* m : { state->world, state->view, state->projection })
        m[0] = m[5] = m[10] = m[15] = 1.0f;
    for (auto& stage : state->stages)
        stage.matrix[0] = stage.matrix[5] = stage.matrix[10] = stage.matrix[15] = 1.0f;
    state->material.diffuse = { 1, 1, 1, 1 };
    state->material.ambient = { 1, 1, 1, 1 };
    state->ApplyMaterial();
    // The first viewport covers the whole target with depth 0 to 1. Clear also clips to it, so an
    // untouched viewport lets a clear reach every pixel.
    state->viewport = D3DVIEWPORT7 { 0, 0, t.desc.dwWidth, t.desc.dwHeight, 0.0f, 1.0f };
    state->ApplyViewport();
    *out = created;
    return DD_OK;
}

} // namespace platform
