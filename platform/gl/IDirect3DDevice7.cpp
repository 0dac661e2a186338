// The 3D device: state calls go to its Direct3DDeviceState, draws and clears to GL.

#include "platform/gl/Direct3DDeviceState.h"
#include "platform/gl/GlIssue.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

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

} // namespace

// Takes ownership of the state: the destructor releases the surfaces it refers to and deletes it.
IDirect3DDevice7::IDirect3DDevice7(Direct3DDeviceState* state)
    : m_state(state)
{}

IDirect3DDevice7::~IDirect3DDevice7()
{
    for (auto& stage : m_state->stages) {
        if (stage.texture)
            stage.texture->Release();
        // Samplers belong to the GL context, so they are deleted only while it is alive. The
        // texture and target references are dropped either way, since surfaces can outlive the
        // context.
        if (stage.sampler && m_state->context->alive) {
            NoteIssuedCall();
            glDeleteSamplers(1, &stage.sampler);
            m_state->context->shadow.ForgetSampler(stage.sampler);
        }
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
    // These are the layouts UploadTextureLevel can tell apart by their masks, and the order is the
    // one in which the callback sees them. Returning false from the callback ends the list early.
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
    // With the context gone the viewport is still remembered, so GetViewport answers correctly,
    // but nothing is sent to GL.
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
    // The new target is referenced before the old one is released. Setting the current target
    // again would otherwise risk dropping its last reference before it is taken back.
    target->AddRef();
    m_state->target->Release();
    m_state->target = target;
    // The answer is needed, so this goes to GL even while the layer records.
    NoteIssuedCall();
    glBindFramebuffer(GL_FRAMEBUFFER, target->GetImpl()->framebuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return DDERR_INVALIDSURFACETYPE;
    m_state->ApplyViewport();
    // Goes straight to ApplyRenderState because the stored value has not changed and
    // SetRenderState would return early. The new target may differ from the old one in having a
    // depth buffer.
    m_state->ApplyRenderState(D3DRENDERSTATE_ZENABLE, m_state->renderState[D3DRENDERSTATE_ZENABLE]);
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
    // A scene is just this flag: no GL call marks its start. DrawIndexedPrimitive refuses to work
    // outside it, while Clear does not look at it.
    m_state->inScene = true;
    return DD_OK;
}

HRESULT IDirect3DDevice7::EndScene()
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::EndScene))
        return injected;
    if (!m_state->Usable()) {
        // Losing the surfaces in the middle of a scene also ends it. If the flag stayed set, the
        // first BeginScene after a restore would fail with D3DERR_SCENE_IN_SCENE.
        m_state->inScene = false;
        return DDERR_SURFACELOST;
    }
    if (!m_state->inScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    m_state->inScene = false;
    return DD_OK;
}

HRESULT IDirect3DDevice7::Clear(
    std::uint32_t count, const RECT* rects, std::uint32_t flags, D3DCOLOR color, float z, std::uint32_t stencil)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::Clear))
        return injected;
    if (!m_state->Usable())
        return DDERR_SURFACELOST;
    const IDirectDrawSurface7::Impl& t = *m_state->target->GetImpl();
    GLbitfield mask = 0;
    // Each request sets its clear value first and adds its bit to the mask, so that a single
    // glClear per rectangle handles colour, depth and stencil together.
    if (flags & D3DCLEAR_TARGET) {
        float c[4];
        ColorToFloats(color, c);
        ORV_GL(glClearColor(c[0], c[1], c[2], c[3]));
        mask |= GL_COLOR_BUFFER_BIT;
    }
    // Without a depth buffer the depth and stencil requests have nothing to clear.
    if ((flags & D3DCLEAR_ZBUFFER) && t.zBuffer) {
        ORV_GL(glClearDepth(z));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_STENCIL) && t.zBuffer && t.zBuffer->GetImpl()->hasStencil) {
        ORV_GL(glClearStencil(static_cast<GLint>(stencil)));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // Reached with an empty mask when, for example, only depth was asked for on a target without a
    // depth buffer. That counts as success and leaves the target's shown flag alone.
    if (mask == 0)
        return DD_OK;
    // The target is about to hold a picture that has not been presented, so ReadPixels must read
    // the back buffer of a window target again.
    m_state->target->GetImpl()->shown = false;
    // A clear writes depth whatever the depth-write state says.
    ORV_GL(glDepthMask(GL_TRUE));
    // glClear ignores the GL viewport but obeys the scissor box, so the scissor is what limits the
    // clear to the viewport and to the caller's rectangles.
    ORV_GL(glEnable(GL_SCISSOR_TEST));
    const D3DVIEWPORT7& vp = m_state->viewport;
    const std::int32_t height = static_cast<std::int32_t>(t.desc.dwHeight);
    // Cuts a rectangle down to the viewport before clearing it. With a viewport of 100 to 300
    // across, a rectangle from 50 to 200 clears 100 to 200; one from 0 to 80 ends up with right
    // below left and is skipped.
    auto clearRect = [&](std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
        left = std::max<std::int32_t>(left, static_cast<std::int32_t>(vp.dwX));
        top = std::max<std::int32_t>(top, static_cast<std::int32_t>(vp.dwY));
        right = std::min<std::int32_t>(right, static_cast<std::int32_t>(vp.dwX + vp.dwWidth));
        bottom = std::min<std::int32_t>(bottom, static_cast<std::int32_t>(vp.dwY + vp.dwHeight));
        if (right <= left || bottom <= top)
            return;
        // Rectangles count rows from the top, GL from the bottom. On a target 480 high, top 10 and
        // bottom 30 give a scissor box starting at 450 and 20 rows high.
        ORV_GL(glScissor(left, height - bottom, right - left, bottom - top));
        ORV_GL(glClear(mask));
    };
    if (count == 0 || !rects) {
        clearRect(0, 0, static_cast<std::int32_t>(t.desc.dwWidth), height);
    } else {
        for (std::uint32_t i = 0; i < count; ++i)
            clearRect(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
    }
    ORV_GL(glDisable(GL_SCISSOR_TEST));
    // Puts back the depth mask the application asked for. SetRenderState would not repair it
    // later, as it skips a value equal to the stored one.
    ORV_GL(glDepthMask(m_state->renderState[D3DRENDERSTATE_ZWRITEENABLE] ? GL_TRUE : GL_FALSE));
    return DD_OK;
}

HRESULT IDirect3DDevice7::SetTransform(D3DTRANSFORMSTATETYPE state, const float* matrix)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::SetTransform))
        return injected;
    if (!matrix)
        return DDERR_INVALIDPARAMS;
    // The matrix is only copied and a dirty flag raised; no GL call happens here. World and view
    // share one flag because GL combines them in a single model-view matrix.
    float* destination = nullptr;
    if (state == D3DTRANSFORMSTATE_WORLD || state == D3DTRANSFORMSTATE_VIEW) {
        destination = state == D3DTRANSFORMSTATE_WORLD ? m_state->world : m_state->view;
        m_state->modelViewDirty = true;
    } else if (state == D3DTRANSFORMSTATE_PROJECTION) {
        destination = m_state->projection;
        m_state->projectionDirty = true;
    } else if (state >= D3DTRANSFORMSTATE_TEXTURE0 && state < D3DTRANSFORMSTATE_TEXTURE0 + 8) {
        // Direct3D has eight texture transforms but the device has kStageCount stages. A matrix
        // for a stage beyond those is accepted and dropped, whereas GetTransform answers
        // DDERR_INVALIDPARAMS for it.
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
    // Skipping equal values relies on the stored state matching what GL was given, which
    // CreateDevice sets up by applying its defaults through ApplyRenderState.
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
    // Sorts the change into the group it affects: sampler settings, texture matrix or the
    // combining of stages. Nothing is sent here, so several changes to a group between two draws
    // cost one flag. A type without a case of its own counts as a combine change.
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
    // Referenced before the old texture is released, so setting the same texture again cannot free
    // it. A null texture empties the stage.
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
    // GL holds the device's material from its start on: the same one again sends nothing.
    if (std::memcmp(&m_state->material, material, sizeof *material) == 0)
        return DD_OK;
    m_state->material = *material;
    if (m_state->context->alive)
        m_state->ApplyMaterial();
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
    // Position is required, and any bit outside these four is refused, because the offsets worked
    // out below know no other vertex parts and would be wrong for a vertex that had them.
    if ((fvf & D3DFVF_XYZ) == 0 || (fvf & ~(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1)) != 0)
        return D3DERR_INVALIDVERTEXTYPE;
    if (type != D3DPT_TRIANGLELIST && type != D3DPT_TRIANGLESTRIP)
        return D3DERR_INVALIDPRIMITIVETYPE;
    if (!vertices || !indices || vertexCount == 0)
        return DDERR_INVALIDPARAMS;
    if (indexCount == 0)
        return DD_OK;

    // State goes out before the vertex pointers are set and the draw is issued, since the setters
    // above may have only raised dirty flags.
    m_state->PrepareDraw();
    m_state->target->GetImpl()->shown = false;
    const auto* base = static_cast<const std::uint8_t*>(vertices);
    // A vertex is packed in a fixed order: position 12 bytes, normal 12, diffuse 4, texture
    // coordinates 8. With all parts the offsets are 0, 12, 24 and 28 and the stride 36. Without a
    // normal, diffuse moves to 12, the coordinates to 16 and the stride becomes 24.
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
    GlStateShadow& shadow = m_state->context->shadow;
    // The pointers are sent after all parts have been added up, as each array needs the full
    // stride. A part missing from the vertex leaves its pointer null, which turns that array off.
    shadow.VertexPointer(stride, base);
    shadow.NormalPointer(stride, normal);
    shadow.ColorPointer(stride, diffuse);
    // Every stage reads the one coordinate pair of the vertex.
    for (std::uint32_t unit = 0; unit < kStageCount; ++unit)
        shadow.TexCoordPointer(unit, stride, uv);
    // While recording, the draw is counted instead of issued. State and pointers have already gone
    // through the same path as for a real draw.
    if (g_gl_recording) {
        ++g_gl_record.calls;
        ++g_gl_record.draws;
        return DD_OK;
    }
    // The range end is inclusive, so 4 vertices give 0 to 3, and no index may go beyond it. GL
    // reads the client arrays during this call, so vertices and indices need not outlive it.
    glDrawRangeElements(type == D3DPT_TRIANGLESTRIP ? GL_TRIANGLE_STRIP : GL_TRIANGLES, 0, vertexCount - 1,
        static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
    return DD_OK;
}

HRESULT IDirect3DDevice7::ReadPixels(const RECT& rect, std::vector<std::uint32_t>& argb)
{
    // Cleared first, so a failed read leaves the caller with an empty vector and no old pixels.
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
    NoteIssuedCall();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
    // A window target that has been presented has its picture in the front buffer; one drawn to
    // since then has it in the back buffer. The read buffer is set back to GL_BACK afterwards for
    // later reads.
    if (t.onWindow)
        glReadBuffer(t.shown ? GL_FRONT : GL_BACK);
    glReadPixels(rect.left, height - rect.bottom, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, upsideDown.data());
    if (t.onWindow)
        glReadBuffer(GL_BACK);
    argb.resize(upsideDown.size());
    // GL returns the bottom row first, so rows are copied in reverse. For 3 rows, output row 0
    // comes from row 2 and output row 2 from row 0.
    for (std::int32_t row = 0; row < h; ++row)
        std::memcpy(&argb[static_cast<std::size_t>(row) * w], &upsideDown[static_cast<std::size_t>(h - 1 - row) * w],
            w * sizeof(std::uint32_t));
    return DD_OK;
}

} // namespace platform
