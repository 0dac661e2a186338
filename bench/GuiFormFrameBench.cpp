// One frame of the sample form "gui\samples\demo" through the engine (the GUI system's update
// and render inside the render system's frame) against a bare GL loop that draws what that
// frame drew: the same quads and glyph vertices, textures, samplers, texture matrices, blend
// states and matrices, recorded from the engine's own draw calls and replayed with the fewest
// state changes. Both run in one process, alternately, so their ratio holds on a noisy machine;
// the gap is the engine's CPU outside GL.
//
// The device layer's draws are counted by wrapping glDrawRangeElements at link time
// (-Wl,--wrap), which also lets one frame be recorded for the bare loop.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/core/cApplication.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/FontTable.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontResource.h"
#include "engine/gui/GUIFormResource.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUITextResource.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/gui/SceneResource.h"
#include "engine/render/CameraManager.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/cModelResource.h"
#include "engine/render/cShaderResource.h"
#include "engine/render/cTextureResource.h"
#include "engine/resources/cResourceManager.h"
#include "engine/sound/cSoundResource.h"
#include "platform/DDrawTesting.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" void __real_glDrawRangeElements(
    GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices);

namespace {

// Everything a recorded draw needs to be drawn again by plain GL.
struct Draw {
    GLenum mode { GL_TRIANGLES };
    GLuint end { 0 };
    std::vector<std::uint16_t> indices;
    std::vector<std::uint8_t> vertices;
    GLsizei stride { 0 };
    std::ptrdiff_t color_offset { -1 };
    std::ptrdiff_t uv_offset { -1 };
    std::ptrdiff_t normal_offset { -1 };
    float modelview[16] {};
    float projection[16] {};
    GLuint texture[2] { 0, 0 };
    GLuint sampler[2] { 0, 0 };
    float texture_matrix[2][16] {};
    bool blend { false };
    GLint blend_src { GL_ONE };
    GLint blend_dst { GL_ZERO };
};

std::uint64_t g_draws = 0;
bool g_recording = false;
std::vector<Draw> g_frame;

std::ptrdiff_t OffsetOf(GLenum enabled, GLenum pointer, const std::uint8_t* base)
{
    if (!glIsEnabled(enabled))
        return -1;
    void* at = nullptr;
    glGetPointerv(pointer, &at);
    return static_cast<const std::uint8_t*>(at) - base;
}

void Record(GLenum mode, GLuint end, GLsizei count, const void* indices)
{
    Draw draw;
    draw.mode = mode;
    draw.end = end;
    const auto* first = static_cast<const std::uint16_t*>(indices);
    draw.indices.assign(first, first + count);
    void* base = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &base);
    GLint stride = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &stride);
    draw.stride = stride;
    const auto* bytes = static_cast<const std::uint8_t*>(base);
    draw.vertices.assign(bytes, bytes + static_cast<std::size_t>(end + 1) * static_cast<std::size_t>(stride));
    draw.color_offset = OffsetOf(GL_COLOR_ARRAY, GL_COLOR_ARRAY_POINTER, bytes);
    draw.normal_offset = OffsetOf(GL_NORMAL_ARRAY, GL_NORMAL_ARRAY_POINTER, bytes);
    draw.uv_offset = OffsetOf(GL_TEXTURE_COORD_ARRAY, GL_TEXTURE_COORD_ARRAY_POINTER, bytes);
    glGetFloatv(GL_MODELVIEW_MATRIX, draw.modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, draw.projection);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (int unit = 0; unit < 2; ++unit) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        GLint name = 0;
        GLint sampler = 0;
        if (glIsEnabled(GL_TEXTURE_2D)) {
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
            glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
        }
        draw.texture[unit] = static_cast<GLuint>(name);
        draw.sampler[unit] = static_cast<GLuint>(sampler);
        glGetFloatv(GL_TEXTURE_MATRIX, draw.texture_matrix[unit]);
    }
    glActiveTexture(static_cast<GLenum>(active));
    draw.blend = glIsEnabled(GL_BLEND) == GL_TRUE;
    glGetIntegerv(GL_BLEND_SRC, &draw.blend_src);
    glGetIntegerv(GL_BLEND_DST, &draw.blend_dst);
    g_frame.push_back(std::move(draw));
}

} // namespace

extern "C" void __wrap_glDrawRangeElements(
    GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices)
{
    ++g_draws;
    if (g_recording && type == GL_UNSIGNED_SHORT)
        Record(mode, end, count, indices);
    __real_glDrawRangeElements(mode, start, end, count, type, indices);
}

namespace {

// Draws the recorded frame with plain GL, changing only the state that differs from the draw
// before.
void DrawBare(const std::vector<Draw>& frame)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Draw* last = nullptr;
    for (const Draw& draw : frame) {
        if (last == nullptr || std::memcmp(last->projection, draw.projection, sizeof draw.projection) != 0) {
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixf(draw.projection);
        }
        for (int unit = 0; unit < 2; ++unit) {
            const bool textureChanged = last == nullptr || last->texture[unit] != draw.texture[unit];
            const bool matrixChanged
                = last == nullptr || std::memcmp(last->texture_matrix[unit], draw.texture_matrix[unit], 64) != 0;
            if (!textureChanged && !matrixChanged && last->sampler[unit] == draw.sampler[unit])
                continue;
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            if (draw.texture[unit] == 0) {
                glDisable(GL_TEXTURE_2D);
                continue;
            }
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, draw.texture[unit]);
            glBindSampler(static_cast<GLuint>(unit), draw.sampler[unit]);
            if (matrixChanged) {
                glMatrixMode(GL_TEXTURE);
                glLoadMatrixf(draw.texture_matrix[unit]);
            }
        }
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(draw.modelview);
        if (last == nullptr || last->blend != draw.blend)
            draw.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        if (last == nullptr || last->blend_src != draw.blend_src || last->blend_dst != draw.blend_dst)
            glBlendFunc(static_cast<GLenum>(draw.blend_src), static_cast<GLenum>(draw.blend_dst));
        const std::uint8_t* base = draw.vertices.data();
        glVertexPointer(3, GL_FLOAT, draw.stride, base);
        if (draw.normal_offset >= 0) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, draw.stride, base + draw.normal_offset);
        } else {
            glDisableClientState(GL_NORMAL_ARRAY);
        }
        if (draw.color_offset >= 0) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, draw.stride, base + draw.color_offset);
        } else {
            glDisableClientState(GL_COLOR_ARRAY);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
        for (int unit = 0; unit < 2; ++unit) {
            glClientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            if (draw.uv_offset >= 0) {
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glTexCoordPointer(2, GL_FLOAT, draw.stride, base + draw.uv_offset);
            } else {
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            }
        }
        __real_glDrawRangeElements(
            draw.mode, 0, draw.end, static_cast<GLsizei>(draw.indices.size()), GL_UNSIGNED_SHORT, draw.indices.data());
        ++g_draws;
        last = &draw;
    }
}

// The demo form on a 1024 x 768 offscreen window, with the game's fonts, as the tests set it up.
class DemoScene
{
public:
    bool Open()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::string name = "GuiFormFrameBench " + std::to_string(getpid());
        if (!cApplication::Instance()->Create(WindowCreateInfo {}, name.c_str(), name.c_str()))
            return false;
        platform::TestDisplay display;
        display.desktop = { 1024, 768, 32, 60 };
        display.modes = { { 1024, 768, 32, 60 } };
        platform::SetTestDisplay(display);
        RenderSettings& settings = GetRenderSettings();
        settings.m_video_mode = VideoMode { 1024, 768, 32 };
        settings.video_fullscreen = false;
        settings.video_vsync = false;
        m_render = RenderManager::CreateInstance();
        cResourceManager* resources = cResourceManager::Instance();
        RegisterTextureResourceType(resources);
        RegisterShaderResourceType(resources);
        RegisterModelResourceType(resources);
        RegisterSceneResourceType(resources);
        RegisterFormResourceType(resources);
        RegisterSoundResourceType(resources);
        GUISystem* gui = GUISystem::Instance();
        resources->AddGroup(ORV_DATA_DIR);
        gui->Init();
        gui->SetScreenSize(1024.0f, 768.0f);
        unsigned id = 0;
        for (const char* face : { "regular", "bold" }) {
            for (const int size : { 16, 20, 24, 32, 48 }) {
                cResourcePtr<GUIFontResource> font(std::string("fonts\\") + face + "_" + std::to_string(size));
                gui->GetFontTable()->SetFont(id++, cSharedPtr<GUIFont>(new GUIFont(font)));
            }
        }
        m_form.Load("gui\\samples\\demo");
        if (!m_form)
            return false;
        m_form->CreateWindows(GUIWindowManager::Instance()->GetWindow("user"));
        cTimerManager::Instance()->dt = 1.0f / 60.0f;
        // Texts and hit boxes settle in the first frames.
        for (int i = 0; i < 3; ++i)
            EngineFrame();
        return true;
    }

    void EngineFrame()
    {
        // The edit box's caret blinks with the clock: held in its shown phase, every frame
        // draws the same models.
        cTimerManager::Instance()->GetMainTimer()->Reset(0.1f);
        RenderSystem* system = m_render->GetRenderSystem();
        system->BeginFrame();
        m_render->GetCameraManager()->UpdateViewport();
        GUISystem::Instance()->Update();
        GUISystem::Instance()->Render();
        glFinish();
        system->EndFrame();
    }

    void BareFrame(const std::vector<Draw>& frame)
    {
        RenderSystem* system = m_render->GetRenderSystem();
        system->BeginFrame();
        DrawBare(frame);
        glFinish();
        system->EndFrame();
    }

private:
    RenderManager* m_render { nullptr };
    cResourcePtr<GUIFormResource> m_form;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_GuiFormFrame(benchmark::State& state)
{
    static DemoScene scene;
    static const bool opened = scene.Open();
    if (!opened) {
        state.SkipWithError("the demo form could not be opened");
        return;
    }
    g_frame.clear();
    g_recording = true;
    scene.EngineFrame();
    g_recording = false;
    const std::vector<Draw> recorded = g_frame;

    std::vector<double> engine;
    std::vector<double> bare;
    std::uint64_t engineDraws = 0;
    std::uint64_t bareDraws = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        g_draws = 0;
        const auto t0 = Clock::now();
        scene.EngineFrame();
        const auto t1 = Clock::now();
        engineDraws += g_draws;
        g_draws = 0;
        scene.BareFrame(recorded);
        const auto t2 = Clock::now();
        bareDraws += g_draws;
        engine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        bare.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    const double frames = static_cast<double>(engine.size());
    const double engineMedian = Median(engine);
    const double bareMedian = Median(bare);
    state.counters["engine_ms"] = engineMedian;
    state.counters["bare_ms"] = bareMedian;
    state.counters["engine_min_ms"] = *std::min_element(engine.begin(), engine.end());
    state.counters["bare_min_ms"] = *std::min_element(bare.begin(), bare.end());
    state.counters["engine_draws"] = static_cast<double>(engineDraws) / frames;
    state.counters["bare_draws"] = static_cast<double>(bareDraws) / frames;
    // The floor: the engine's frame within 1.5 times the bare loop's at the median.
    state.counters["ratio"] = engineMedian / bareMedian;
}
BENCHMARK(BM_GuiFormFrame)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5);

} // namespace
