// Preloaded into a program under measurement (the game or the bare SDL program): it notes the
// time of the first presented frame and the peak resident memory after `ORV_PROBE_FRAMES`
// frames, or, with `ORV_PROBE_IDLE_MS`, takes the focus from the window after the first frame
// and notes the processor time the program then spends in that many milliseconds. It writes
// one line to the file `ORV_PROBE_OUT` and ends the program there.

#include <SDL.h>

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

long long Now()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

long long CpuMicroseconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec
        + usage.ru_stime.tv_usec;
}

int EnvNumber(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

void Finish(long long firstFrame, long long idleCpu)
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    if (const char* out = std::getenv("ORV_PROBE_OUT")) {
        if (std::FILE* f = std::fopen(out, "w")) {
            std::fprintf(f, "%lld %ld %lld\n", firstFrame, usage.ru_maxrss, idleCpu);
            std::fclose(f);
        }
    }
    _exit(0);
}

long long g_first_frame = 0;
int g_frames = 0;

} // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window)
{
    using Swap = void (*)(SDL_Window*);
    static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    real(window);
    if (++g_frames == 1) {
        g_first_frame = Now();
        if (const int idle = EnvNumber("ORV_PROBE_IDLE_MS", 0); idle > 0) {
            SDL_Event lost {};
            lost.type = SDL_WINDOWEVENT;
            lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            lost.window.windowID = SDL_GetWindowID(window);
            SDL_PushEvent(&lost);
            std::thread([idle] {
                // The program settles into its inactive loop first.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                const long long start = CpuMicroseconds();
                std::this_thread::sleep_for(std::chrono::milliseconds(idle));
                Finish(g_first_frame, CpuMicroseconds() - start);
            }).detach();
            return;
        }
    }
    if (EnvNumber("ORV_PROBE_IDLE_MS", 0) == 0 && g_frames >= EnvNumber("ORV_PROBE_FRAMES", 1))
        Finish(g_first_frame, 0);
}
