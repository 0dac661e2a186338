// One frame of the sample form "gui\samples\demo" through the engine (the GUI system's update
// and render inside the render system's frame) against a bare GL loop that draws what that
// frame drew: the same quads and glyph vertices, textures, samplers, texture matrices, blend
// states and matrices, recorded from the engine's own draw calls and replayed with the fewest
// state changes. Both run in one process, alternately, so their ratio holds on a noisy machine;
// the gap is the engine's CPU outside GL.
//
// The device layer's draws are counted and one frame recorded for the bare loop by the GL draw
// recorder.

#include "bench/GlDrawRecorder.h"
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

namespace {

using benchgl::Draw;
using benchgl::DrawBare;
using benchgl::g_draws;
using benchgl::g_frame;
using benchgl::g_recording;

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
