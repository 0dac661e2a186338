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

#include "platform/gl/Direct3DDeviceState.h"

#include "platform/gl/GlIssue.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

GLenum BlendFactor(std::uint32_t blend)
{
    switch (blend) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

GLenum CompareFunc(std::uint32_t func)
{
    switch (func) {
    case D3DCMP_NEVER:
        return GL_NEVER;
    case D3DCMP_LESS:
        return GL_LESS;
    case D3DCMP_EQUAL:
        return GL_EQUAL;
    case D3DCMP_GREATER:
        return GL_GREATER;
    case D3DCMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
        return GL_GEQUAL;
    case D3DCMP_ALWAYS:
        return GL_ALWAYS;
    default:
        return GL_LEQUAL;
    }
}

struct CombineSource {
    GLenum source;
    GLenum operand;
};

CombineSource Argument(std::uint32_t arg, bool alpha)
{
    GLenum source = GL_PREVIOUS;
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
        source = GL_PRIMARY_COLOR;
        break;
    case D3DTA_TEXTURE:
        source = GL_TEXTURE;
        break;
    case D3DTA_TFACTOR:
        source = GL_CONSTANT;
        break;
    default:
        source = GL_PREVIOUS;
        break;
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
    const GLenum src[3] = { alpha ? GLenum(GL_SRC0_ALPHA) : GLenum(GL_SRC0_RGB),
        alpha ? GLenum(GL_SRC1_ALPHA) : GLenum(GL_SRC1_RGB), alpha ? GLenum(GL_SRC2_ALPHA) : GLenum(GL_SRC2_RGB) };
    const GLenum operand[3] = { alpha ? GLenum(GL_OPERAND0_ALPHA) : GLenum(GL_OPERAND0_RGB),
        alpha ? GLenum(GL_OPERAND1_ALPHA) : GLenum(GL_OPERAND1_RGB),
        alpha ? GLenum(GL_OPERAND2_ALPHA) : GLenum(GL_OPERAND2_RGB) };
    const GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
    auto set = [&](int slot, CombineSource s) {
        ORV_GL(glTexEnvi(GL_TEXTURE_ENV, src[slot], static_cast<GLint>(s.source)));
        ORV_GL(glTexEnvi(GL_TEXTURE_ENV, operand[slot], static_cast<GLint>(s.operand)));
    };
    float factor = 1.0f;
    GLenum mode = GL_MODULATE;
    switch (op) {
    case D3DTOP_DISABLE:
        // Alpha of a disabled alpha operation passes the previous stage's through.
        mode = GL_REPLACE;
        arg1 = D3DTA_CURRENT;
        break;
    case D3DTOP_SELECTARG1:
        mode = GL_REPLACE;
        break;
    case D3DTOP_SELECTARG2:
        mode = GL_REPLACE;
        arg1 = arg2;
        break;
    case D3DTOP_MODULATE2X:
        factor = 2.0f;
        break;
    case D3DTOP_MODULATE4X:
        factor = 4.0f;
        break;
    case D3DTOP_ADD:
        mode = GL_ADD;
        break;
    case D3DTOP_ADDSIGNED:
        mode = GL_ADD_SIGNED;
        break;
    case D3DTOP_SUBTRACT:
        mode = GL_SUBTRACT;
        break;
    case D3DTOP_BLENDDIFFUSEALPHA:
    case D3DTOP_BLENDTEXTUREALPHA:
    case D3DTOP_BLENDCURRENTALPHA:
        mode = GL_INTERPOLATE;
        break;
    default:
        break;
    }
    ORV_GL(glTexEnvi(GL_TEXTURE_ENV, combine, static_cast<GLint>(mode)));
    ORV_GL(glTexEnvf(GL_TEXTURE_ENV, scale, factor));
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

void ColorToFloats(D3DCOLOR c, float out[4])
{
    out[0] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(c & 0xFF) / 255.0f;
    out[3] = static_cast<float>(c >> 24) / 255.0f;
}

void Direct3DDeviceState::ApplyRenderState(D3DRENDERSTATETYPE state, std::uint32_t value)
{
    auto enable = [](GLenum cap, bool on) { ORV_GL(on ? glEnable(cap) : glDisable(cap)); };
    switch (state) {
    case D3DRENDERSTATE_ZENABLE:
        // Without a z-buffer there is nothing to test against, though a target on the window
        // has the window's depth behind it.
        enable(GL_DEPTH_TEST, value != 0 && target && target->GetImpl()->zBuffer);
        break;
    case D3DRENDERSTATE_ZWRITEENABLE:
        ORV_GL(glDepthMask(value ? GL_TRUE : GL_FALSE));
        break;
    case D3DRENDERSTATE_ZFUNC:
        ORV_GL(glDepthFunc(CompareFunc(value)));
        break;
    case D3DRENDERSTATE_SRCBLEND:
    case D3DRENDERSTATE_DESTBLEND:
        ORV_GL(glBlendFunc(
            BlendFactor(renderState[D3DRENDERSTATE_SRCBLEND]), BlendFactor(renderState[D3DRENDERSTATE_DESTBLEND])));
        break;
    case D3DRENDERSTATE_ALPHABLENDENABLE:
        enable(GL_BLEND, value != 0);
        break;
    case D3DRENDERSTATE_CULLMODE:
        // The picture is upright in GL's window space, so a winding seen on screen is the
        // same winding there: cull the clockwise faces by calling counter-clockwise front.
        enable(GL_CULL_FACE, value == D3DCULL_CW || value == D3DCULL_CCW);
        if (value == D3DCULL_CW || value == D3DCULL_CCW) {
            ORV_GL(glFrontFace(value == D3DCULL_CW ? GL_CCW : GL_CW));
            ORV_GL(glCullFace(GL_BACK));
        }
        break;
    case D3DRENDERSTATE_LIGHTING:
        enable(GL_LIGHTING, value != 0);
        colorMaterialDirty = true;
        break;
    case D3DRENDERSTATE_AMBIENT: {
        float c[4];
        ColorToFloats(value, c);
        ORV_GL(glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c));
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

namespace {

// Never destroyed: devices released by the singleton registry at exit still leave this list.
std::vector<Direct3DDeviceState*>& LiveDevices()
{
    static auto* devices = new std::vector<Direct3DDeviceState*>();
    return *devices;
}

// The render states that reach GL, in the order a new device sets them.
constexpr D3DRENDERSTATETYPE kSentStates[] = { D3DRENDERSTATE_ZENABLE, D3DRENDERSTATE_ZWRITEENABLE,
    D3DRENDERSTATE_ZFUNC, D3DRENDERSTATE_SRCBLEND, D3DRENDERSTATE_ALPHABLENDENABLE, D3DRENDERSTATE_CULLMODE,
    D3DRENDERSTATE_LIGHTING, D3DRENDERSTATE_AMBIENT, D3DRENDERSTATE_NORMALIZENORMALS };

} // namespace

Direct3DDeviceState::Direct3DDeviceState()
{
    LiveDevices().push_back(this);
}

Direct3DDeviceState::~Direct3DDeviceState()
{
    std::erase(LiveDevices(), this);
}

void Direct3DDeviceState::ApplyMaterial()
{
    ORV_GL(glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &material.ambient.r));
    ORV_GL(glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &material.specular.r));
    ORV_GL(glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &material.emissive.r));
    ORV_GL(glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material.power, 0.0f, 128.0f)));
    colorMaterialDirty = true;
}

void Direct3DDeviceState::Resend()
{
    if (!context || !context->alive || !target)
        return;
    context->shadow.Invalidate();
    glBindFramebuffer(GL_FRAMEBUFFER, target->GetImpl()->framebuffer);
    for (const D3DRENDERSTATETYPE state : kSentStates)
        ApplyRenderState(state, renderState[state]);
    ApplyViewport();
    ApplyMaterial();
    projectionDirty = modelViewDirty = true;
    for (Stage& stage : stages)
        stage.combineDirty = stage.samplerDirty = stage.matrixDirty = true;
}

void ResendDeviceStates()
{
    for (Direct3DDeviceState* device : LiveDevices())
        device->Resend();
}

void Direct3DDeviceState::ApplyViewport()
{
    const GLint y = static_cast<GLint>(TargetHeight()) - static_cast<GLint>(viewport.dwY + viewport.dwHeight);
    ORV_GL(glViewport(static_cast<GLint>(viewport.dwX), y, static_cast<GLsizei>(viewport.dwWidth),
        static_cast<GLsizei>(viewport.dwHeight)));
    ORV_GL(glDepthRange(viewport.dvMinZ, viewport.dvMaxZ));
}

void Direct3DDeviceState::PrepareDraw()
{
    if (projectionDirty) {
        ORV_GL(glMatrixMode(GL_PROJECTION));
        ORV_GL(glLoadMatrixf(projection));
        projectionDirty = false;
    }
    if (modelViewDirty) {
        ORV_GL(glMatrixMode(GL_MODELVIEW));
        ORV_GL(glLoadMatrixf(view));
        ORV_GL(glMultMatrixf(world));
        modelViewDirty = false;
    }
    if (colorMaterialDirty) {
        // Vertex colours feed the diffuse material only when the device says so.
        const bool fromVertex = renderState[D3DRENDERSTATE_LIGHTING] && renderState[D3DRENDERSTATE_COLORVERTEX]
            && renderState[D3DRENDERSTATE_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
        if (fromVertex) {
            ORV_GL(glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE));
            ORV_GL(glEnable(GL_COLOR_MATERIAL));
        } else {
            ORV_GL(glDisable(GL_COLOR_MATERIAL));
            ORV_GL(glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &material.diffuse.r));
        }
        colorMaterialDirty = false;
    }
    bool chainOn = true;
    for (std::uint32_t unit = 0; unit < kStageCount; ++unit) {
        Stage& stage = stages[unit];
        chainOn = chainOn && stage.state[D3DTSS_COLOROP] != D3DTOP_DISABLE;
        IDirectDrawSurface7::Impl* texture = stage.texture ? stage.texture->GetImpl() : nullptr;
        const bool on = chainOn && texture && texture->texture && texture->texture->Ensure();
        GlStateShadow& shadow = context->shadow;
        if (!on) {
            shadow.EnableTexture2D(unit, false);
            continue;
        }
        FlushTextureMemory(*texture);
        shadow.ActiveTexture(unit);
        shadow.EnableTexture2D(unit, true);
        shadow.BindTexture(texture->texture->name);
        if (stage.combineDirty) {
            ORV_GL(glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE));
            ApplyCombine(
                false, stage.state[D3DTSS_COLOROP], stage.state[D3DTSS_COLORARG1], stage.state[D3DTSS_COLORARG2]);
            ApplyCombine(
                true, stage.state[D3DTSS_ALPHAOP], stage.state[D3DTSS_ALPHAARG1], stage.state[D3DTSS_ALPHAARG2]);
            stage.combineDirty = false;
        }
        if (stage.samplerDirty) {
            if (!stage.sampler) {
                NoteIssuedCall();
                glGenSamplers(1, &stage.sampler);
            }
            const std::uint32_t mag = stage.state[D3DTSS_MAGFILTER];
            const bool minLinear = stage.state[D3DTSS_MINFILTER] != D3DTFN_POINT;
            const std::uint32_t mip = stage.state[D3DTSS_MIPFILTER];
            GLenum min = minLinear ? GL_LINEAR : GL_NEAREST;
            if (mip == D3DTFP_POINT)
                min = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
            else if (mip == D3DTFP_LINEAR)
                min = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
            ORV_GL(glSamplerParameteri(
                stage.sampler, GL_TEXTURE_MAG_FILTER, mag == D3DTFG_POINT ? GL_NEAREST : GL_LINEAR));
            ORV_GL(glSamplerParameteri(stage.sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(min)));
            auto wrap = [](std::uint32_t a) {
                return a == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE
                    : a == D3DTADDRESS_MIRROR ? GL_MIRRORED_REPEAT
                                              : GL_REPEAT;
            };
            ORV_GL(glSamplerParameteri(stage.sampler, GL_TEXTURE_WRAP_S, wrap(stage.state[D3DTSS_ADDRESSU])));
            ORV_GL(glSamplerParameteri(stage.sampler, GL_TEXTURE_WRAP_T, wrap(stage.state[D3DTSS_ADDRESSV])));
            const bool anisotropic = mag == D3DTFG_ANISOTROPIC || stage.state[D3DTSS_MINFILTER] == D3DTFN_ANISOTROPIC;
            const float anisotropy = anisotropic
                ? static_cast<float>(std::clamp<std::uint32_t>(stage.state[D3DTSS_MAXANISOTROPY], 1, 16))
                : 1.0f;
            ORV_GL(glSamplerParameterf(stage.sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy));
            stage.samplerDirty = false;
        }
        shadow.BindSampler(unit, stage.sampler);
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
            ORV_GL(glMatrixMode(GL_TEXTURE));
            ORV_GL(glLoadMatrixf(m));
            ORV_GL(glMatrixMode(GL_MODELVIEW));
            stage.matrixDirty = false;
        }
    }
}

} // namespace platform
