// One play frame: the play screen in play (its update, with the board, the panel, the sand and
// the effects, and its render) on filled boards of about 80, 200 and 400 cells with 20 live
// particle systems, against a bare GL loop that draws what that frame drew, recorded from the
// engine's own draws. Both run in one process, alternately; "ratio" is the engine's median over
// the bare loop's and must stay at most 1.5. "cpu_ms" is the same engine frame with the display
// layer recording every GL call and giving none to GL (nor waiting for it): the engine's own
// CPU, under 1 ms at 400 cells. "gl_calls" and "gl_draws" count what the last such frame
// recorded; "gl_issued" the most calls any of them still gave to GL (object work), which a
// resting play frame has none of.

#include "bench/BenchDisplay.h"
#include "bench/GlDrawRecorder.h"
#include "engine/core/Random.h"
#include "engine/core/cMemoryStream.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/FontTable.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontResource.h"
#include "engine/gui/GUIFormResource.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUITextResource.h"
#include "engine/gui/SceneResource.h"
#include "engine/render/CameraManager.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/cModelResource.h"
#include "engine/render/cParticleResource.h"
#include "engine/render/cParticlesResource.h"
#include "engine/render/cShaderResource.h"
#include "engine/render/cTextureResource.h"
#include "engine/resources/cResourceManager.h"
#include "engine/sound/cSoundResource.h"
#include "game/board/CellManager.h"
#include "game/board/ChipManager.h"
#include "game/board/ConnectionManager.h"
#include "game/board/Emiter.h"
#include "game/board/ExplosionManager.h"
#include "game/board/LevelData.h"
#include "game/board/LevelResource.h"
#include "game/board/LinkManager.h"
#include "game/board/MoveLineManager.h"
#include "game/board/ParticleManager.h"
#include "game/board/Selector.h"
#include "game/flow/GameLayers.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/GamePanel.h"
#include "game/flow/GameScreen.h"
#include "game/flow/Profile.h"
#include "game/flow/Sand.h"
#include "platform/GlRecording.h"
#include "tools/LevelDescription.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kLiveEffects = 20;
// chip_select, totem_discard, totem_swap, chip_key: effects that emit for their whole cycle.
constexpr int kSteadyEffects[] = { 1, 7, 8, 9 };

std::vector<cResourcePtr<GUIFormResource>>& Forms()
{
    static std::vector<cResourcePtr<GUIFormResource>> forms;
    return forms;
}

std::string LevelFolder()
{
    static const std::string folder
        = (std::filesystem::temp_directory_path() / ("orv_play_bench_" + std::to_string(getpid()))).string();
    return folder;
}

// Square boards of side 9, 14 and 20 (81, 196 and 400 cells), written as level files.
bool WriteLevels()
{
    std::filesystem::create_directories(LevelFolder() + "/levels");
    for (const int side : { 9, 14, 20 }) {
        LevelData data;
        std::string error;
        const std::string description
            = "board grid " + std::to_string(side) + " " + std::to_string(side) + "\nat 0 0 k\n";
        if (!BuildLevelFromDescription(description, data, error))
            return false;
        cMemoryStream stream;
        data.Write(stream);
        std::ofstream out(LevelFolder() + "/levels/bench_" + std::to_string(side) + ".blf", std::ios::binary);
        out.write(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
        if (!out)
            return false;
    }
    return true;
}

bool Open()
{
    if (!WriteLevels())
        return false;
    cResourceManager* resources = cResourceManager::Instance();
    RegisterTextureResourceType(resources);
    RegisterShaderResourceType(resources);
    RegisterModelResourceType(resources);
    RegisterSceneResourceType(resources);
    RegisterFormResourceType(resources);
    RegisterParticleResourceType(resources);
    RegisterParticlesResourceType(resources);
    RegisterSoundResourceType(resources);
    RegisterFontResourceTypes(resources);
    RegisterTextResourceType(resources);
    resources->RegisterType("blf", &LevelResource::Create);
    resources->RegisterExtension("blf", "blf");
    resources->AddGroup(ORV_DATA_DIR);
    resources->AddGroup(LevelFolder());
    GUISystem* gui = GUISystem::Instance();
    gui->Init();
    gui->SetScreenSize(1024.0f, 768.0f);
    unsigned id = 0;
    for (const char* face : { "regular", "bold" }) {
        for (const int size : { 16, 20, 24, 32, 48 }) {
            cResourcePtr<GUIFontResource> font(std::string("fonts\\") + face + "_" + std::to_string(size));
            gui->GetFontTable()->SetFont(id++, cSharedPtr<GUIFont>(new GUIFont(font)));
        }
    }
    GameLogicConfig::Instance();
    CreateLayerWindows();
    Forms() = PreloadChipForms();
    ParticleManager::Instance();
    return true;
}

class PlayScene
{
public:
    // A repetition of the same board keeps the one already set up.
    bool Start(int side)
    {
        if (side == m_side)
            return true;
        m_side = side;
        m_profile.m_hints_shown.assign(Profile::HintCount, true);
        CurrentProfile = &m_profile;
        if (m_flow == nullptr) {
            m_flow = std::make_unique<GameLogic>();
            m_screen = new GameScreen(m_flow.get());
        }
        const auto& stages = GameLogicConfig::Instance()->m_stages;
        m_level = stages.empty() || stages[0].levels.empty() ? LevelRecord {} : stages[0].levels[0];
        m_level.fileName = "bench_" + std::to_string(side);
        m_level.time = 1.0e6f;
        RandomSetState(0);
        cTimerManager::Instance()->dt = kFrameSeconds;
        if (!m_screen->StartLevel(m_level))
            return false;
        m_screen->Show();
        GamePanel* panel = GamePanel::Instance();
        panel->m_stage_flow = m_flow.get();
        panel->Show();
        // The board full and resting, as play finds it.
        std::vector<Cell*> movers;
        for (int frame = 0; frame < 3000; ++frame) {
            movers.clear();
            MoveLineManager::Instance()->Refill(movers);
            ChipManager::Instance()->Update();
            CellManager::Instance()->UpdateBoardFlags();
            if (!CellManager::Instance()->IsAnyCellEmpty() && ChipManager::Instance()->m_all_idle)
                break;
        }
        m_screen->SetPhase(2);
        for (int i = 0; i < kLiveEffects; ++i) {
            if (Emiter* effect = ParticleManager::Instance()->Start(kSteadyEffects[i % 4])) {
                effect->GetSystem().m_loop = true;
                effect->GetSystem().m_position = Vector3(300.0f + 20.0f * static_cast<float>(i), 400.0f, 0.0f);
            }
        }
        // Effects and texts settle in the first frames.
        for (int i = 0; i < 10; ++i)
            EngineFrame();
        return CellManager::Instance()->GetCells().size() >= static_cast<std::size_t>(side * side);
    }

    void EngineFrame()
    {
        Frame();
        glFinish();
    }

    // Apart from EngineFrame so that a profiler can collect this frame alone
    // (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*RecordedFrame*').
    [[gnu::noinline]] void RecordedFrame() { Frame(); }

    void BareFrame(const std::vector<benchgl::Draw>& frame)
    {
        RenderSystem* system = RenderManager::Instance()->GetRenderSystem();
        system->BeginFrame();
        benchgl::DrawBare(frame);
        glFinish();
        system->EndFrame();
    }

    void Close()
    {
        delete m_screen;
        m_screen = nullptr;
        m_flow.reset();
        CurrentProfile = nullptr;
    }

private:
    Profile m_profile;
    std::unique_ptr<GameLogic> m_flow;
    GameScreen* m_screen { nullptr };
    LevelRecord m_level;
    int m_side { 0 };

    [[gnu::noinline]] static void Frame()
    {
        RenderManager* render = RenderManager::Instance();
        RenderSystem* system = render->GetRenderSystem();
        system->BeginFrame();
        render->GetCameraManager()->UpdateViewport();
        GUISystem::Instance()->Update();
        GUISystem::Instance()->Render();
        system->EndFrame();
    }
};

PlayScene& Scene()
{
    static PlayScene scene;
    return scene;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_PlayFrame(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    if (!Scene().Start(side)) {
        state.SkipWithError("the play screen could not start the bench level");
        return;
    }
    benchgl::g_frame.clear();
    benchgl::g_recording = true;
    Scene().EngineFrame();
    benchgl::g_recording = false;
    const std::vector<benchgl::Draw> recorded = benchgl::g_frame;

    std::vector<double> engine;
    std::vector<double> bare;
    std::vector<double> cpu;
    platform::GlRecord record;
    std::uint64_t issued = 0;
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Scene().EngineFrame();
        const auto t1 = Clock::now();
        Scene().BareFrame(recorded);
        const auto t2 = Clock::now();
        platform::StartGlRecording();
        Scene().RecordedFrame();
        const auto t3 = Clock::now();
        record = platform::StopGlRecording();
        issued = std::max(issued, record.issued);
        engine.push_back(ms(t0, t1));
        bare.push_back(ms(t1, t2));
        cpu.push_back(ms(t2, t3));
    }
    state.counters["cells"] = static_cast<double>(side * side);
    state.counters["draws"] = static_cast<double>(recorded.size());
    state.counters["engine_ms"] = Median(engine);
    state.counters["bare_ms"] = Median(bare);
    state.counters["engine_min_ms"] = *std::min_element(engine.begin(), engine.end());
    state.counters["bare_min_ms"] = *std::min_element(bare.begin(), bare.end());
    state.counters["cpu_ms"] = Median(cpu);
    state.counters["cpu_min_ms"] = *std::min_element(cpu.begin(), cpu.end());
    state.counters["gl_calls"] = static_cast<double>(record.calls);
    state.counters["gl_draws"] = static_cast<double>(record.draws);
    state.counters["gl_issued"] = static_cast<double>(issued);
    state.counters["ratio"] = Median(engine) / Median(bare);
}
BENCHMARK(BM_PlayFrame)->Arg(9)->Arg(14)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    bench::PrepareProcess();
    benchmark::Initialize(&argc, argv);
    {
        bench::BenchDisplay display(1024, 768);
        if (!Open()) {
            std::fprintf(stderr, "PlayFrameBench: the bench levels could not be written\n");
            return 1;
        }
        benchmark::RunSpecifiedBenchmarks();
        // The board and the panel let go of their windows and models while the GUI still stands.
        Scene().Close();
        delete ChipManager::Instance();
        delete MoveLineManager::Instance();
        delete LinkManager::Instance();
        delete Selector::Instance();
        delete GamePanel::Instance();
        delete Sand::Instance();
        delete ExplosionManager::Instance();
        delete ParticleManager::Instance();
        delete ConnectionManager::Instance();
        delete CellManager::Instance();
        Forms().clear();
    }
    std::filesystem::remove_all(LevelFolder());
    benchmark::Shutdown();
    return 0;
}
