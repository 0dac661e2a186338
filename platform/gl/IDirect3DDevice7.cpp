// The 3D device over the GL fixed-function pipeline.
//
// Render states are applied to GL when they are set, skipping values that did not change;
// texture-stage states, transforms and the lighting colour source are gathered and applied
// at the next draw, so a burst of state calls between two draws costs one GL update. The
// mapping follows the device rules the engine was written against: row-vector matrices are
// loaded as they are (view first, then world); the viewport's origin is top-left; a clear
// without rectangles clears the viewport; culling names the winding seen on screen; each
// stage is a GL_COMBINE texture unit with a sampler object for its filters and addressing;
// a texture transform with two coordinates keeps its offsets in row 2, GL wants them in row 3.

#include "platform/gl/SurfaceImpl.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {

const GUID IID_IDirect3DRGBDevice { 0x4f7c0010, 0x0d70, 0x11d4, { 0x9a, 0x01, 0, 0, 0, 0, 1, 0 } };
const GUID IID_IDirect3DRefDevice { 0x4f7c0011, 0x0d70, 0x11d4, { 0x9a, 0x01, 0, 0, 0, 0, 1, 1 } };
const GUID IID_IDirect3DHALDevice { 0x4f7c0012, 0x0d70, 0x11d4, { 0x9a, 0x01, 0, 0, 0, 0, 1, 2 } };
const GUID IID_IDirect3DTnLHalDevice { 0x4f7c0013, 0x0d70, 0x11d4, { 0x9a, 0x01, 0, 0, 0, 0, 1, 3 } };

namespace {

constexpr std::uint32_t kStageCount = 2;
constexpr std::uint32_t kRenderStateCount = 256;
constexpr std::uint32_t kStageStateCount = 32;

struct DeviceKind {
    const char* description;
    const char* name;
    const GUID* guid;
    std::uint32_t devCaps;
};

const DeviceKind kDevices[] = {
    { "Software rasterizer over the GL pipeline", "RGB Emulation", &IID_IDirect3DRGBDevice, 0 },
    { "Hardware rasterizer over the GL pipeline", "Direct3D HAL", &IID_IDirect3DHALDevice, D3DDEVCAPS_HWRASTERIZATION },
    { "Hardware transform and lighting over the GL pipeline", "Direct3D T&L HAL", &IID_IDirect3DTnLHalDevice,
        D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_HWTRANSFORMANDLIGHT },
};

D3DDEVICEDESC7 DescribeDevice(const DeviceKind& kind)
{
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
    pf.dwFlags = DDPF_ZBUFFER | (stencilBits ? DDPF_STENCILBUFFER : 0);
    pf.dwZBufferBitDepth = depth;
    pf.dwStencilBitDepth = stencilBits;
    pf.dwZBitMask = mask;
    pf.dwStencilBitMask = stencilBits ? 0xFF000000u : 0;
    return pf;
}

DDPIXELFORMAT TextureFormat(std::uint32_t bits, std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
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

GLenum BlendFactor(std::uint32_t blend)
{
    switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
    }
}

GLenum CompareFunc(std::uint32_t func)
{
    switch (func) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    case D3DCMP_ALWAYS: return GL_ALWAYS;
    default: return GL_LEQUAL;
    }
}

void ColorToFloats(D3DCOLOR c, float out[4])
{
    out[0] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(c & 0xFF) / 255.0f;
    out[3] = static_cast<float>(c >> 24) / 255.0f;
}

struct CombineSource {
    GLenum source;
    GLenum operand;
};

CombineSource Argument(std::uint32_t arg, bool alpha)
{
    GLenum source = GL_PREVIOUS;
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: source = GL_PRIMARY_COLOR; break;
    case D3DTA_TEXTURE: source = GL_TEXTURE; break;
    case D3DTA_TFACTOR: source = GL_CONSTANT; break;
    default: source = GL_PREVIOUS; break;
    }
    const bool complement = (arg & D3DTA_COMPLEMENT) != 0;
    GLenum operand;
    if (alpha || (arg & D3DTA_ALPHAREPLICATE))
        operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    else
        operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
    return { source, operand };
}

// One channel group (colour or alpha) of a texture unit from a stage's operation.
void ApplyCombine(bool alpha, std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2)
{
    const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum src[3] = { alpha ? GLenum(GL_SRC0_ALPHA) : GLenum(GL_SRC0_RGB), alpha ? GLenum(GL_SRC1_ALPHA) : GLenum(GL_SRC1_RGB),
        alpha ? GLenum(GL_SRC2_ALPHA) : GLenum(GL_SRC2_RGB) };
    const GLenum operand[3] = { alpha ? GLenum(GL_OPERAND0_ALPHA) : GLenum(GL_OPERAND0_RGB),
        alpha ? GLenum(GL_OPERAND1_ALPHA) : GLenum(GL_OPERAND1_RGB), alpha ? GLenum(GL_OPERAND2_ALPHA) : GLenum(GL_OPERAND2_RGB) };
    const GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
    auto set = [&](int slot, CombineSource s) {
        glTexEnvi(GL_TEXTURE_ENV, src[slot], static_cast<GLint>(s.source));
        glTexEnvi(GL_TEXTURE_ENV, operand[slot], static_cast<GLint>(s.operand));
    };
    float factor = 1.0f;
    GLenum mode = GL_MODULATE;
    switch (op) {
    case D3DTOP_DISABLE:
        // Alpha of a disabled alpha operation passes the previous stage's through.
        mode = GL_REPLACE;
        arg1 = D3DTA_CURRENT;
        break;
    case D3DTOP_SELECTARG1: mode = GL_REPLACE; break;
    case D3DTOP_SELECTARG2: mode = GL_REPLACE; arg1 = arg2; break;
    case D3DTOP_MODULATE2X: factor = 2.0f; break;
    case D3DTOP_MODULATE4X: factor = 4.0f; break;
    case D3DTOP_ADD: mode = GL_ADD; break;
    case D3DTOP_ADDSIGNED: mode = GL_ADD_SIGNED; break;
    case D3DTOP_SUBTRACT: mode = GL_SUBTRACT; break;
    case D3DTOP_BLENDDIFFUSEALPHA:
    case D3DTOP_BLENDTEXTUREALPHA:
    case D3DTOP_BLENDCURRENTALPHA: mode = GL_INTERPOLATE; break;
    default: break;
    }
    glTexEnvi(GL_TEXTURE_ENV, combine, static_cast<GLint>(mode));
    glTexEnvf(GL_TEXTURE_ENV, scale, factor);
    set(0, Argument(arg1, alpha));
    set(1, Argument(arg2, alpha));
    if (mode == GL_INTERPOLATE) {
        const std::uint32_t weight = op == D3DTOP_BLENDDIFFUSEALPHA ? D3DTA_DIFFUSE
            : op == D3DTOP_BLENDTEXTUREALPHA                        ? D3DTA_TEXTURE
                                                                    : D3DTA_CURRENT;
        set(2, Argument(weight | D3DTA_ALPHAREPLICATE, true));
    }
}

} // namespace

// ---- device state -------------------------------------------------------------------------

class Direct3DDeviceState {
public:
    struct Stage {
        std::array<std::uint32_t, kStageStateCount> state {};
        IDirectDrawSurface7* texture { nullptr }; // referenced
        float matrix[16] {};
        GLuint sampler { 0 };
        bool combineDirty { true };
        bool samplerDirty { true };
        bool matrixDirty { true };
    };

    std::shared_ptr<GlContext> context;
    IDirectDrawSurface7* target { nullptr }; // referenced
    D3DDEVICEDESC7 desc;
    D3DVIEWPORT7 viewport;
    bool inScene { false };
    float world[16] {};
    float view[16] {};
    float projection[16] {};
    bool modelViewDirty { true };
    bool projectionDirty { true };
    bool colorMaterialDirty { true };
    std::array<std::uint32_t, kRenderStateCount> renderState {};
    std::array<Stage, kStageCount> stages;
    D3DMATERIAL7 material;
    std::uint32_t enabledTexCoords { 0 }; // bit per unit

    bool Usable() const { return context && context->alive && target && !target->GetImpl()->lost; }
    std::uint32_t TargetHeight() const { return target->GetImpl()->desc.dwHeight; }

    void ApplyRenderState(D3DRENDERSTATETYPE state, std::uint32_t value);
    void ApplyViewport();
    void PrepareDraw();
};

void Direct3DDeviceState::ApplyRenderState(D3DRENDERSTATETYPE state, std::uint32_t value)
{
    auto enable = [](GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); };
    switch (state) {
    case D3DRENDERSTATE_ZENABLE:
        enable(GL_DEPTH_TEST, value != 0);
        break;
    case D3DRENDERSTATE_ZWRITEENABLE:
        glDepthMask(value ? GL_TRUE : GL_FALSE);
        break;
    case D3DRENDERSTATE_ZFUNC:
        glDepthFunc(CompareFunc(value));
        break;
    case D3DRENDERSTATE_SRCBLEND:
    case D3DRENDERSTATE_DESTBLEND:
        glBlendFunc(BlendFactor(renderState[D3DRENDERSTATE_SRCBLEND]), BlendFactor(renderState[D3DRENDERSTATE_DESTBLEND]));
        break;
    case D3DRENDERSTATE_ALPHABLENDENABLE:
        enable(GL_BLEND, value != 0);
        break;
    case D3DRENDERSTATE_CULLMODE:
        // The picture is upright in GL's window space, so a winding seen on screen is the
        // same winding there: cull the clockwise faces by calling counter-clockwise front.
        enable(GL_CULL_FACE, value == D3DCULL_CW || value == D3DCULL_CCW);
        if (value == D3DCULL_CW || value == D3DCULL_CCW) {
            glFrontFace(value == D3DCULL_CW ? GL_CCW : GL_CW);
            glCullFace(GL_BACK);
        }
        break;
    case D3DRENDERSTATE_LIGHTING:
        enable(GL_LIGHTING, value != 0);
        colorMaterialDirty = true;
        break;
    case D3DRENDERSTATE_AMBIENT: {
        float c[4];
        ColorToFloats(value, c);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
        break;
    }
    case D3DRENDERSTATE_NORMALIZENORMALS:
        enable(GL_NORMALIZE, value != 0);
        break;
    case D3DRENDERSTATE_COLORVERTEX:
    case D3DRENDERSTATE_DIFFUSEMATERIALSOURCE:
        colorMaterialDirty = true;
        break;
    default:
        break;
    }
}

void Direct3DDeviceState::ApplyViewport()
{
    const GLint y = static_cast<GLint>(TargetHeight()) - static_cast<GLint>(viewport.dwY + viewport.dwHeight);
    glViewport(static_cast<GLint>(viewport.dwX), y, static_cast<GLsizei>(viewport.dwWidth), static_cast<GLsizei>(viewport.dwHeight));
    glDepthRange(viewport.dvMinZ, viewport.dvMaxZ);
}

void Direct3DDeviceState::PrepareDraw()
{
    if (projectionDirty) {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection);
        projectionDirty = false;
    }
    if (modelViewDirty) {
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(view);
        glMultMatrixf(world);
        modelViewDirty = false;
    }
    if (colorMaterialDirty) {
        // Vertex colours feed the diffuse material only when the device says so.
        const bool fromVertex = renderState[D3DRENDERSTATE_LIGHTING] && renderState[D3DRENDERSTATE_COLORVERTEX]
            && renderState[D3DRENDERSTATE_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
        if (fromVertex) {
            glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
            glEnable(GL_COLOR_MATERIAL);
        } else {
            glDisable(GL_COLOR_MATERIAL);
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &material.diffuse.r);
        }
        colorMaterialDirty = false;
    }
    bool chainOn = true;
    for (std::uint32_t unit = 0; unit < kStageCount; ++unit) {
        Stage& stage = stages[unit];
        chainOn = chainOn && stage.state[D3DTSS_COLOROP] != D3DTOP_DISABLE;
        IDirectDrawSurface7::Impl* texture = stage.texture ? stage.texture->GetImpl() : nullptr;
        const bool on = chainOn && texture && texture->texture && texture->texture->Ensure();
        glActiveTexture(GL_TEXTURE0 + unit);
        if (!on) {
            glDisable(GL_TEXTURE_2D);
            continue;
        }
        FlushTextureMemory(*texture);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture->texture->name);
        if (stage.combineDirty) {
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            ApplyCombine(false, stage.state[D3DTSS_COLOROP], stage.state[D3DTSS_COLORARG1], stage.state[D3DTSS_COLORARG2]);
            ApplyCombine(true, stage.state[D3DTSS_ALPHAOP], stage.state[D3DTSS_ALPHAARG1], stage.state[D3DTSS_ALPHAARG2]);
            stage.combineDirty = false;
        }
        if (stage.samplerDirty) {
            if (!stage.sampler)
                glGenSamplers(1, &stage.sampler);
            const std::uint32_t mag = stage.state[D3DTSS_MAGFILTER];
            const bool minLinear = stage.state[D3DTSS_MINFILTER] != D3DTFN_POINT;
            const std::uint32_t mip = stage.state[D3DTSS_MIPFILTER];
            GLenum min = minLinear ? GL_LINEAR : GL_NEAREST;
            if (mip == D3DTFP_POINT)
                min = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
            else if (mip == D3DTFP_LINEAR)
                min = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
            glSamplerParameteri(stage.sampler, GL_TEXTURE_MAG_FILTER, mag == D3DTFG_POINT ? GL_NEAREST : GL_LINEAR);
            glSamplerParameteri(stage.sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(min));
            auto wrap = [](std::uint32_t a) {
                return a == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : a == D3DTADDRESS_MIRROR ? GL_MIRRORED_REPEAT : GL_REPEAT;
            };
            glSamplerParameteri(stage.sampler, GL_TEXTURE_WRAP_S, wrap(stage.state[D3DTSS_ADDRESSU]));
            glSamplerParameteri(stage.sampler, GL_TEXTURE_WRAP_T, wrap(stage.state[D3DTSS_ADDRESSV]));
            const bool anisotropic = mag == D3DTFG_ANISOTROPIC || stage.state[D3DTSS_MINFILTER] == D3DTFN_ANISOTROPIC;
            const float anisotropy = anisotropic ? static_cast<float>(std::clamp<std::uint32_t>(stage.state[D3DTSS_MAXANISOTROPY], 1, 16)) : 1.0f;
            glSamplerParameterf(stage.sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
            stage.samplerDirty = false;
        }
        glBindSampler(unit, stage.sampler);
        if (stage.matrixDirty) {
            float m[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
            const std::uint32_t flags = stage.state[D3DTSS_TEXTURETRANSFORMFLAGS];
            if (flags == D3DTTFF_COUNT2) {
                // (u, v) meets the matrix as (u, v, 1) here and as (s, t, 0, 1) in GL, and only
                // two coordinates come out: no division by a fourth.
                for (int c = 0; c < 2; ++c) {
                    m[c] = stage.matrix[c];
                    m[4 + c] = stage.matrix[4 + c];
                    m[12 + c] = stage.matrix[8 + c];
                }
            } else if (flags != D3DTTFF_DISABLE) {
                std::memcpy(m, stage.matrix, sizeof m);
            }
            glMatrixMode(GL_TEXTURE);
            glLoadMatrixf(m);
            glMatrixMode(GL_MODELVIEW);
            stage.matrixDirty = false;
        }
    }
}

// ---- Direct3D object ----------------------------------------------------------------------

IDirect3D7::IDirect3D7(IDirectDraw7* directDraw)
    : m_directDraw(directDraw)
{
    m_directDraw->AddRef();
}

IDirect3D7::~IDirect3D7()
{
    m_directDraw->Release();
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
    for (GLenum cap : { GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY })
        glEnableClientState(cap);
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
    for (const auto& [rs, value] : defaults) {
        state->renderState[rs] = value;
        state->ApplyRenderState(rs, value);
    }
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
    for (float* m : { state->world, state->view, state->projection })
        m[0] = m[5] = m[10] = m[15] = 1.0f;
    for (auto& stage : state->stages)
        stage.matrix[0] = stage.matrix[5] = stage.matrix[10] = stage.matrix[15] = 1.0f;
    state->material.diffuse = { 1, 1, 1, 1 };
    state->material.ambient = { 1, 1, 1, 1 };
    state->viewport = D3DVIEWPORT7 { 0, 0, t.desc.dwWidth, t.desc.dwHeight, 0.0f, 1.0f };
    state->ApplyViewport();
    *out = created;
    return DD_OK;
}

// ---- device -------------------------------------------------------------------------------

IDirect3DDevice7::IDirect3DDevice7(Direct3DDeviceState* state)
    : m_state(state)
{
}

IDirect3DDevice7::~IDirect3DDevice7()
{
    for (auto& stage : m_state->stages) {
        if (stage.texture)
            stage.texture->Release();
        if (stage.sampler && m_state->context->alive)
            glDeleteSamplers(1, &stage.sampler);
    }
    if (m_state->target)
        m_state->target->Release();
    delete m_state;
}

HRESULT IDirect3DDevice7::GetCaps(D3DDEVICEDESC7* out)
{
    *out = m_state->desc;
    return DD_OK;
}

HRESULT IDirect3DDevice7::EnumTextureFormats(const PixelFormatCallback& callback)
{
    const DDPIXELFORMAT formats[] = {
        TextureFormat(32, 0xFF000000, 0xFF0000, 0x00FF00, 0x0000FF), // A8R8G8B8
        TextureFormat(32, 0, 0xFF0000, 0x00FF00, 0x0000FF),          // X8R8G8B8
        TextureFormat(16, 0, 0xF800, 0x07E0, 0x001F),                // R5G6B5
        TextureFormat(16, 0x8000, 0x7C00, 0x03E0, 0x001F),           // A1R5G5B5
        TextureFormat(16, 0xF000, 0x0F00, 0x00F0, 0x000F),           // A4R4G4B4
    };
    for (const DDPIXELFORMAT& f : formats)
        if (!callback(f))
            break;
    return DD_OK;
}

HRESULT IDirect3DDevice7::SetViewport(const D3DVIEWPORT7* viewport)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::SetViewport))
        return injected;
    const auto& t = m_state->target->GetImpl()->desc;
    if (!viewport || viewport->dwX + viewport->dwWidth > t.dwWidth || viewport->dwY + viewport->dwHeight > t.dwHeight)
        return DDERR_INVALIDPARAMS;
    m_state->viewport = *viewport;
    if (m_state->context->alive)
        m_state->ApplyViewport();
    return DD_OK;
}

HRESULT IDirect3DDevice7::GetViewport(D3DVIEWPORT7* viewport)
{
    *viewport = m_state->viewport;
    return DD_OK;
}

HRESULT IDirect3DDevice7::SetRenderTarget(IDirectDrawSurface7* target, std::uint32_t)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::SetRenderTarget))
        return injected;
    if (!target || target->GetImpl()->kind != SurfaceKind::RenderTarget)
        return DDERR_INVALIDPARAMS;
    if (!m_state->context->alive)
        return DDERR_SURFACELOST;
    target->AddRef();
    m_state->target->Release();
    m_state->target = target;
    glBindFramebuffer(GL_FRAMEBUFFER, target->GetImpl()->framebuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return DDERR_INVALIDSURFACETYPE;
    m_state->ApplyViewport();
    return DD_OK;
}

HRESULT IDirect3DDevice7::BeginScene()
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::BeginScene))
        return injected;
    if (!m_state->Usable())
        return DDERR_SURFACELOST;
    if (m_state->inScene)
        return D3DERR_SCENE_IN_SCENE;
    m_state->inScene = true;
    return DD_OK;
}

HRESULT IDirect3DDevice7::EndScene()
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::EndScene))
        return injected;
    if (!m_state->Usable()) {
        m_state->inScene = false;
        return DDERR_SURFACELOST;
    }
    if (!m_state->inScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    m_state->inScene = false;
    return DD_OK;
}

HRESULT IDirect3DDevice7::Clear(std::uint32_t count, const RECT* rects, std::uint32_t flags, D3DCOLOR color, float z, std::uint32_t stencil)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::Clear))
        return injected;
    if (!m_state->Usable())
        return DDERR_SURFACELOST;
    const IDirectDrawSurface7::Impl& t = *m_state->target->GetImpl();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        float c[4];
        ColorToFloats(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    // Without a depth buffer the depth and stencil requests have nothing to clear.
    if ((flags & D3DCLEAR_ZBUFFER) && t.zBuffer) {
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_STENCIL) && t.zBuffer && t.zBuffer->GetImpl()->hasStencil) {
        glClearStencil(static_cast<GLint>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask == 0)
        return DD_OK;
    // A clear writes depth whatever the depth-write state says.
    glDepthMask(GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    const D3DVIEWPORT7& vp = m_state->viewport;
    const std::int32_t height = static_cast<std::int32_t>(t.desc.dwHeight);
    auto clearRect = [&](std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
        left = std::max<std::int32_t>(left, static_cast<std::int32_t>(vp.dwX));
        top = std::max<std::int32_t>(top, static_cast<std::int32_t>(vp.dwY));
        right = std::min<std::int32_t>(right, static_cast<std::int32_t>(vp.dwX + vp.dwWidth));
        bottom = std::min<std::int32_t>(bottom, static_cast<std::int32_t>(vp.dwY + vp.dwHeight));
        if (right <= left || bottom <= top)
            return;
        glScissor(left, height - bottom, right - left, bottom - top);
        glClear(mask);
    };
    if (count == 0 || !rects) {
        clearRect(0, 0, static_cast<std::int32_t>(t.desc.dwWidth), height);
    } else {
        for (std::uint32_t i = 0; i < count; ++i)
            clearRect(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(m_state->renderState[D3DRENDERSTATE_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    return DD_OK;
}

HRESULT IDirect3DDevice7::SetTransform(D3DTRANSFORMSTATETYPE state, const float* matrix)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::SetTransform))
        return injected;
    if (!matrix)
        return DDERR_INVALIDPARAMS;
    float* destination = nullptr;
    if (state == D3DTRANSFORMSTATE_WORLD || state == D3DTRANSFORMSTATE_VIEW) {
        destination = state == D3DTRANSFORMSTATE_WORLD ? m_state->world : m_state->view;
        m_state->modelViewDirty = true;
    } else if (state == D3DTRANSFORMSTATE_PROJECTION) {
        destination = m_state->projection;
        m_state->projectionDirty = true;
    } else if (state >= D3DTRANSFORMSTATE_TEXTURE0 && state < D3DTRANSFORMSTATE_TEXTURE0 + 8) {
        const std::uint32_t stage = state - D3DTRANSFORMSTATE_TEXTURE0;
        if (stage >= kStageCount)
            return DD_OK;
        destination = m_state->stages[stage].matrix;
        m_state->stages[stage].matrixDirty = true;
    } else {
        return DDERR_INVALIDPARAMS;
    }
    std::memcpy(destination, matrix, 16 * sizeof(float));
    return DD_OK;
}

HRESULT IDirect3DDevice7::GetTransform(D3DTRANSFORMSTATETYPE state, float* matrix)
{
    const float* source = state == D3DTRANSFORMSTATE_WORLD ? m_state->world
        : state == D3DTRANSFORMSTATE_VIEW                  ? m_state->view
        : state == D3DTRANSFORMSTATE_PROJECTION            ? m_state->projection
        : (state >= D3DTRANSFORMSTATE_TEXTURE0 && state < D3DTRANSFORMSTATE_TEXTURE0 + kStageCount)
        ? m_state->stages[state - D3DTRANSFORMSTATE_TEXTURE0].matrix
        : nullptr;
    if (!source)
        return DDERR_INVALIDPARAMS;
    std::memcpy(matrix, source, 16 * sizeof(float));
    return DD_OK;
}

HRESULT IDirect3DDevice7::SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::SetRenderState))
        return injected;
    if (state >= kRenderStateCount)
        return DDERR_INVALIDPARAMS;
    if (m_state->renderState[state] == value)
        return DD_OK;
    m_state->renderState[state] = value;
    if (m_state->context->alive)
        m_state->ApplyRenderState(state, value);
    return DD_OK;
}

HRESULT IDirect3DDevice7::GetRenderState(D3DRENDERSTATETYPE state, std::uint32_t* value)
{
    if (state >= kRenderStateCount)
        return DDERR_INVALIDPARAMS;
    *value = m_state->renderState[state];
    return DD_OK;
}

HRESULT IDirect3DDevice7::SetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type, std::uint32_t value)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::SetTextureStageState))
        return injected;
    if (stage >= kStageCount || type >= kStageStateCount)
        return DDERR_INVALIDPARAMS;
    auto& s = m_state->stages[stage];
    if (s.state[type] == value)
        return DD_OK;
    s.state[type] = value;
    switch (type) {
    case D3DTSS_ADDRESSU:
    case D3DTSS_ADDRESSV:
    case D3DTSS_MAGFILTER:
    case D3DTSS_MINFILTER:
    case D3DTSS_MIPFILTER:
    case D3DTSS_MAXANISOTROPY:
        s.samplerDirty = true;
        break;
    case D3DTSS_TEXTURETRANSFORMFLAGS:
        s.matrixDirty = true;
        break;
    default:
        s.combineDirty = true;
        break;
    }
    return DD_OK;
}

HRESULT IDirect3DDevice7::GetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type, std::uint32_t* value)
{
    if (stage >= kStageCount || type >= kStageStateCount)
        return DDERR_INVALIDPARAMS;
    *value = m_state->stages[stage].state[type];
    return DD_OK;
}

HRESULT IDirect3DDevice7::SetTexture(std::uint32_t stage, IDirectDrawSurface7* texture)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::SetTexture))
        return injected;
    if (stage >= kStageCount)
        return DDERR_INVALIDPARAMS;
    if (texture && texture->GetImpl()->kind != SurfaceKind::Texture)
        return DDERR_INVALIDSURFACETYPE;
    auto& s = m_state->stages[stage];
    if (texture)
        texture->AddRef();
    if (s.texture)
        s.texture->Release();
    s.texture = texture;
    return DD_OK;
}

HRESULT IDirect3DDevice7::SetMaterial(const D3DMATERIAL7* material)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::SetMaterial))
        return injected;
    if (!material)
        return DDERR_INVALIDPARAMS;
    m_state->material = *material;
    if (m_state->context->alive) {
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &material->ambient.r);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &material->specular.r);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &material->emissive.r);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material->power, 0.0f, 128.0f));
        m_state->colorMaterialDirty = true;
    }
    return DD_OK;
}

HRESULT IDirect3DDevice7::GetMaterial(D3DMATERIAL7* material)
{
    *material = m_state->material;
    return DD_OK;
}

HRESULT IDirect3DDevice7::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, std::uint32_t fvf, const void* vertices,
    std::uint32_t vertexCount, const std::uint16_t* indices, std::uint32_t indexCount, std::uint32_t)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::DrawIndexedPrimitive))
        return injected;
    if (!m_state->Usable())
        return DDERR_SURFACELOST;
    if (!m_state->inScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    if ((fvf & D3DFVF_XYZ) == 0 || (fvf & ~(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1)) != 0)
        return D3DERR_INVALIDVERTEXTYPE;
    if (type != D3DPT_TRIANGLELIST && type != D3DPT_TRIANGLESTRIP)
        return D3DERR_INVALIDPRIMITIVETYPE;
    if (!vertices || !indices || vertexCount == 0)
        return DDERR_INVALIDPARAMS;
    if (indexCount == 0)
        return DD_OK;

    m_state->PrepareDraw();
    const auto* base = static_cast<const std::uint8_t*>(vertices);
    GLsizei stride = 12;
    const std::uint8_t* normal = nullptr;
    const std::uint8_t* diffuse = nullptr;
    const std::uint8_t* uv = nullptr;
    if (fvf & D3DFVF_NORMAL) {
        normal = base + stride;
        stride += 12;
    }
    if (fvf & D3DFVF_DIFFUSE) {
        diffuse = base + stride;
        stride += 4;
    }
    if (fvf & D3DFVF_TEX1) {
        uv = base + stride;
        stride += 8;
    }
    glVertexPointer(3, GL_FLOAT, stride, base);
    if (normal) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, normal);
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
        glNormal3f(0.0f, 0.0f, 0.0f);
    }
    if (diffuse) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, diffuse);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // Every stage reads the one coordinate pair of the vertex.
    for (std::uint32_t unit = 0; unit < kStageCount; ++unit) {
        glClientActiveTexture(GL_TEXTURE0 + unit);
        if (uv) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, stride, uv);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    glDrawRangeElements(type == D3DPT_TRIANGLESTRIP ? GL_TRIANGLE_STRIP : GL_TRIANGLES, 0, vertexCount - 1,
        static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
    return DD_OK;
}

HRESULT IDirect3DDevice7::ReadPixels(const RECT& rect, std::vector<std::uint32_t>& argb)
{
    argb.clear();
    if (!m_state->context->alive)
        return DDERR_SURFACELOST;
    const IDirectDrawSurface7::Impl& t = *m_state->target->GetImpl();
    const std::int32_t height = static_cast<std::int32_t>(t.desc.dwHeight);
    if (rect.left < 0 || rect.top < 0 || rect.right > static_cast<std::int32_t>(t.desc.dwWidth) || rect.bottom > height
        || rect.right <= rect.left || rect.bottom <= rect.top)
        return DDERR_INVALIDRECT;
    const std::int32_t w = rect.right - rect.left;
    const std::int32_t h = rect.bottom - rect.top;
    std::vector<std::uint32_t> upsideDown(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
    glReadPixels(rect.left, height - rect.bottom, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, upsideDown.data());
    argb.resize(upsideDown.size());
    for (std::int32_t row = 0; row < h; ++row)
        std::memcpy(&argb[static_cast<std::size_t>(row) * w], &upsideDown[static_cast<std::size_t>(h - 1 - row) * w], w * sizeof(std::uint32_t));
    return DD_OK;
}

} // namespace platform
