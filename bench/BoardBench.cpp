// The board's per-move and per-frame work on filled boards of 64 to 400 cells and on a ring:
// counting the runs, the no-more-moves search on a board without moves, one refill frame
// (the refill step and the chip update) and a whole refill from empty. Times are microseconds
// per call (per frame for the refill), the minimum of the repetitions; "budget" is that time
// over 100 us, a sixth of the 0.6 ms bare clear-and-swap floor, so it must stay under 1 at
// 400 cells.

#include "bench/BenchDisplay.h"
#include "bench/PairedTiming.h"
#include "engine/core/Random.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/GUIFormResource.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/SceneResource.h"
#include "engine/render/cModelResource.h"
#include "engine/render/cParticleResource.h"
#include "engine/render/cParticlesResource.h"
#include "engine/render/cShaderResource.h"
#include "engine/render/cTextureResource.h"
#include "engine/resources/cResourceManager.h"
#include "engine/sound/cSoundResource.h"
#include "game/board/Cell.h"
#include "game/board/CellManager.h"
#include "game/board/Chip.h"
#include "game/board/ChipManager.h"
#include "game/board/ConnectionManager.h"
#include "game/board/ExplosionManager.h"
#include "game/board/LevelResource.h"
#include "game/board/LinkManager.h"
#include "game/board/MoveLineManager.h"
#include "game/board/ParticleManager.h"
#include "game/flow/GameLayers.h"
#include "game/flow/GameLogicConfig.h"
#include "tools/LevelDescription.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr float kFrameSeconds = 0.02f;
constexpr int kMaxFrames = 2000;

// Boards by index: square grids of 64, 144, 256 and 400 cells, and four rings of 20.
std::string Description(int board, bool withoutMoves)
{
    const bool ring = board == 4;
    const int side = 8 + 4 * board;
    std::string text
        = ring ? "board ring 4 20\n" : "board grid " + std::to_string(side) + " " + std::to_string(side) + "\n";
    const int rows = ring ? 4 : side;
    const int columns = ring ? 20 : side;
    for (int a = 0; a < (ring ? rows : columns); ++a) {
        for (int b = 0; b < (ring ? columns : rows); ++b) {
            std::string marks = a == 0 && b == 0 ? "k" : "";
            // Four colours in a period of four along one way and two across: no swap lines
            // up three.
            if (withoutMoves)
                marks = std::to_string((b + 2 * (a % 2)) % 4 + 1) + marks;
            if (!marks.empty())
                text += "at " + std::to_string(a) + " " + std::to_string(b) + " " + marks + "\n";
        }
    }
    return text;
}

std::vector<cResourcePtr<GUIFormResource>>& Forms()
{
    static std::vector<cResourcePtr<GUIFormResource>> forms;
    return forms;
}

void OpenBoard()
{
    cResourceManager* resources = cResourceManager::Instance();
    RegisterTextureResourceType(resources);
    RegisterShaderResourceType(resources);
    RegisterModelResourceType(resources);
    RegisterSceneResourceType(resources);
    RegisterFormResourceType(resources);
    RegisterParticleResourceType(resources);
    RegisterParticlesResourceType(resources);
    RegisterSoundResourceType(resources);
    resources->RegisterType("blf", &LevelResource::Create);
    resources->RegisterExtension("blf", "blf");
    resources->AddGroup(ORV_DATA_DIR);
    GUISystem* gui = GUISystem::Instance();
    gui->Init();
    gui->SetScreenSize(1024.0f, 768.0f);
    GameLogicConfig::Instance();
    CreateLayerWindows();
    Forms() = PreloadChipForms();
    ParticleManager::Instance();
    SingletoneBase::MoveBefore(CellManager::Instance(), ChipManager::Instance());
}

// Set-up in the play screen's order; false when the level writer refuses the board.
bool BuildBoard(int board, bool withoutMoves)
{
    LevelData data;
    std::string error;
    if (!BuildLevelFromDescription(Description(board, withoutMoves), data, error))
        return false;
    const LevelRecord level;
    RandomSetState(0);
    ChipManager::Instance()->StartLevel(level, static_cast<unsigned>(data.cells.size()));
    ChipManager::Instance()->m_spawning_enabled = true;
    CellManager::Instance()->BuildCells(data.cells, level);
    ConnectionManager::Instance()->Load(data.connections, true);
    MoveLineManager::Instance()->Build(data.moveLines);
    LinkManager::Instance()->BuildLinks(data.links);
    CellManager::Instance()->BuildNeighbours();
    ExplosionManager::Instance()->Clear();
    cTimerManager::Instance()->dt = kFrameSeconds;
    return true;
}

int PlayableCells()
{
    int count = 0;
    for (const Cell* cell : CellManager::Instance()->GetCells())
        count += cell->IsPlayable() ? 1 : 0;
    return count;
}

std::vector<Cell*> g_movers;
// Seconds spent in the refill step itself, apart from the chips' own update.
double g_refill_seconds = 0.0;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RefillFrame()
{
    g_movers.clear();
    const auto start = std::chrono::steady_clock::now();
    MoveLineManager::Instance()->Refill(g_movers);
    g_refill_seconds += Seconds(start);
    ChipManager::Instance()->Update();
    CellManager::Instance()->UpdateBoardFlags();
}

bool Quiet()
{
    return !CellManager::Instance()->IsAnyCellEmpty() && ChipManager::Instance()->m_all_idle;
}

// Frames until the board is full and resting; the number of frames, 0 when it never settles.
int RefillFromEmpty()
{
    for (int frame = 1; frame <= kMaxFrames; ++frame) {
        RefillFrame();
        if (Quiet())
            return frame;
    }
    return 0;
}

// Every chip back to the pool.
void EmptyBoard()
{
    for (Cell* cell : CellManager::Instance()->GetCells()) {
        if (Chip* chip = cell->GetChip())
            chip->RemoveFromBoard();
    }
    ChipManager::Instance()->Update();
    CellManager::Instance()->UpdateBoardFlags();
}

void Report(benchmark::State& state, double seconds, int calls)
{
    const double us = seconds / calls * 1e6;
    state.SetIterationTime(seconds / calls);
    state.counters["us"] = us;
    state.counters["cells"] = PlayableCells();
    state.counters["budget"] = us / 100.0;
}

void BM_CountMatches(benchmark::State& state)
{
    if (!BuildBoard(static_cast<int>(state.range(0)), false) || RefillFromEmpty() == 0) {
        state.SkipWithError("the board does not fill");
        return;
    }
    constexpr int kCalls = 200;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int sum = 0;
        for (int i = 0; i < kCalls; ++i)
            sum += LinkManager::Instance()->CountMatches(false);
        benchmark::DoNotOptimize(sum);
        Report(state, Seconds(start), kCalls);
    }
}

void BM_NoMoreMoves(benchmark::State& state)
{
    if (!BuildBoard(static_cast<int>(state.range(0)), true) || RefillFromEmpty() == 0) {
        state.SkipWithError("the board does not fill");
        return;
    }
    if (!LinkManager::Instance()->NoMoreMoves()) {
        state.SkipWithError("the board has a move");
        return;
    }
    constexpr int kCalls = 50;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bool none = true;
        for (int i = 0; i < kCalls; ++i)
            none = LinkManager::Instance()->NoMoreMoves() && none;
        benchmark::DoNotOptimize(none);
        Report(state, Seconds(start), kCalls);
    }
}

// Each iteration refills the emptied board; the time is per frame, the first frame (every
// chip created and set falling) counted apart as "first_us", and the refill step without the
// chips' update as "refill_us".
void BM_RefillFrame(benchmark::State& state)
{
    if (!BuildBoard(static_cast<int>(state.range(0)), false)) {
        state.SkipWithError("the board does not build");
        return;
    }
    double first = 1e9;
    double refill = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        EmptyBoard();
        state.ResumeTiming();
        g_refill_seconds = 0.0;
        double total = 0.0;
        int frames = 0;
        for (; frames < kMaxFrames; ++frames) {
            const auto start = std::chrono::steady_clock::now();
            RefillFrame();
            const double seconds = Seconds(start);
            total += seconds;
            if (frames == 0)
                first = std::min(first, seconds);
            if (Quiet())
                break;
        }
        Report(state, total, frames + 1);
        refill = std::min(refill, g_refill_seconds / (frames + 1));
    }
    state.counters["first_us"] = first * 1e6;
    state.counters["refill_us"] = refill * 1e6;
}

void BM_RefillFromEmpty(benchmark::State& state)
{
    if (!BuildBoard(static_cast<int>(state.range(0)), false)) {
        state.SkipWithError("the board does not build");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        EmptyBoard();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const int frames = RefillFromEmpty();
        const double seconds = Seconds(start);
        Report(state, seconds, 1);
        state.counters["frames"] = frames;
    }
}

void Boards(benchmark::internal::Benchmark* b)
{
    bench::Repeated(b);
    b->Unit(benchmark::kMicrosecond)->DenseRange(0, 4)->Iterations(10);
}

BENCHMARK(BM_CountMatches)->Apply(Boards);
BENCHMARK(BM_NoMoreMoves)->Apply(Boards);
BENCHMARK(BM_RefillFrame)->Apply(Boards);
BENCHMARK(BM_RefillFromEmpty)->Apply(Boards);

} // namespace

int main(int argc, char** argv)
{
    bench::PrepareProcess();
    benchmark::Initialize(&argc, argv);
    {
        bench::BenchDisplay display(1024, 768);
        OpenBoard();
        benchmark::RunSpecifiedBenchmarks();
        // The board lets go of its windows and models while the GUI still stands.
        delete ChipManager::Instance();
        delete MoveLineManager::Instance();
        delete LinkManager::Instance();
        Forms().clear();
    }
    benchmark::Shutdown();
    return 0;
}
