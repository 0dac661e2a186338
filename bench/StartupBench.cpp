// The whole program against a bare SDL2 + GL program, both started afresh each time with the
// first-frame probe preloaded: exec to the first presented frame, peak resident memory
// through the first ten frames, and processor time while the window is inactive.

#include "bench/PairedTiming.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string g_bin;  // the folder of the programs and the probe
std::string g_home; // the user folder the game runs with

struct ProbeResult {
    double firstFrameSeconds { 0 }; // after exec
    double peakMiB { 0 };
    double idleCpuSeconds { 0 };
    bool ok { false };
};

long long Now()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

ProbeResult RunProbed(const std::string& program, const std::vector<std::string>& probeSettings)
{
    const std::string out = g_home + "/probe.txt";
    std::filesystem::remove(out);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind("LD_PRELOAD=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("HOME=" + g_home);
    env.push_back("XDG_DATA_HOME=" + g_home + "/data");
    env.push_back("LD_PRELOAD=" + g_bin + "/liborv_first_frame_probe.so");
    env.push_back("ORV_PROBE_OUT=" + out);
    if (!getenv("SDL_VIDEODRIVER"))
        env.push_back("SDL_VIDEODRIVER=offscreen");
    if (!getenv("SDL_AUDIODRIVER"))
        env.push_back("SDL_AUDIODRIVER=dummy");
    env.insert(env.end(), probeSettings.begin(), probeSettings.end());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = g_bin + "/" + program;
    char* argv[] = { path.data(), nullptr };

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The game finds its data beside itself.
    posix_spawn_file_actions_addchdir_np(&actions, g_bin.c_str());
    pid_t pid = 0;
    const long long start = Now();
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ProbeResult result;
    if (spawned != 0)
        return result;
    int status = 0;
    waitpid(pid, &status, 0);
    long long firstFrame = 0;
    long peakKiB = 0;
    long long idleMicroseconds = 0;
    std::ifstream in(out);
    if (in >> firstFrame >> peakKiB >> idleMicroseconds) {
        result.firstFrameSeconds = double(firstFrame - start) / 1e9;
        result.peakMiB = double(peakKiB) / 1024.0;
        result.idleCpuSeconds = double(idleMicroseconds) / 1e6;
        result.ok = true;
    }
    return result;
}

constexpr const char* kGame = "orvalesca2";
constexpr const char* kFloor = "orv_minimal_gl";

// The game's first frame is the start-up logo's; it may take twice the bare program plus the
// 200 ms its loading is allowed.
void BM_StartToFirstFrame(benchmark::State& state)
{
    // Caches warm, the way a player's second start finds them.
    RunProbed(kGame, { "ORV_PROBE_FRAMES=1" });
    RunProbed(kFloor, { "ORV_PROBE_FRAMES=1" });
    double project = std::numeric_limits<double>::infinity();
    double floor = project;
    for (auto _ : state) {
        const ProbeResult a = RunProbed(kGame, { "ORV_PROBE_FRAMES=1" });
        const ProbeResult b = RunProbed(kFloor, { "ORV_PROBE_FRAMES=1" });
        if (!a.ok || !b.ok) {
            state.SkipWithError("a program ended before its first frame");
            return;
        }
        project = std::min(project, a.firstFrameSeconds);
        floor = std::min(floor, b.firstFrameSeconds);
        state.SetIterationTime(a.firstFrameSeconds);
    }
    state.counters["project_ms"] = project * 1e3;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["ratio"] = project / floor;
    state.counters["limit_ms"] = (2 * floor + 0.2) * 1e3;
}
BENCHMARK(BM_StartToFirstFrame)->Apply(bench::Repeated)->Iterations(10);

void BM_PeakMemoryThroughTenFrames(benchmark::State& state)
{
    double project = 0;
    double floor = 0;
    for (auto _ : state) {
        const ProbeResult a = RunProbed(kGame, { "ORV_PROBE_FRAMES=10" });
        const ProbeResult b = RunProbed(kFloor, { "ORV_PROBE_FRAMES=10" });
        if (!a.ok || !b.ok) {
            state.SkipWithError("a program ended before its tenth frame");
            return;
        }
        project = std::max(project, a.peakMiB);
        floor = std::max(floor, b.peakMiB);
        state.SetIterationTime(a.firstFrameSeconds);
    }
    state.counters["project_MiB"] = project;
    state.counters["floor_MiB"] = floor;
    state.counters["extra_MiB"] = project - floor;
}
BENCHMARK(BM_PeakMemoryThroughTenFrames)->Apply(bench::Repeated)->Iterations(2);

// Processor time a second of wall time, the window without the focus after its first frame,
// against the bare program blocked in SDL_WaitEvent.
void BM_InactiveWindow(benchmark::State& state)
{
    constexpr int kIdleMs = 2000;
    const std::string idle = "ORV_PROBE_IDLE_MS=" + std::to_string(kIdleMs);
    double project = std::numeric_limits<double>::infinity();
    double floor = project;
    for (auto _ : state) {
        const ProbeResult a = RunProbed(kGame, { idle });
        const ProbeResult b = RunProbed(kFloor, { idle });
        if (!a.ok || !b.ok) {
            state.SkipWithError("a program ended before it went idle");
            return;
        }
        project = std::min(project, a.idleCpuSeconds);
        floor = std::min(floor, b.idleCpuSeconds);
        state.SetIterationTime(a.idleCpuSeconds);
    }
    state.counters["project_cpu_pct"] = project / (kIdleMs / 1000.0) * 100;
    state.counters["floor_cpu_pct"] = floor / (kIdleMs / 1000.0) * 100;
}
BENCHMARK(BM_InactiveWindow)->Apply(bench::Repeated)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    g_bin = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    g_home = (std::filesystem::temp_directory_path() / ("orv_bench_home_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(g_home);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(g_home);
    return 0;
}
