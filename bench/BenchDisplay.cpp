/*
 * Prepares a benchmark process for drawing: environment and allocator first, then the application
 * window, and last a render manager owned by the display object.
 */
#include "bench/BenchDisplay.h"

#include "engine/core/cApplication.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderSettings.h"
#include "platform/AllocatorTuning.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace bench {

void PrepareProcess()
{
    // The final 0 keeps a value already in the environment, so a driver picked by the caller wins.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::TuneAllocator();
}

BenchDisplay::BenchDisplay(int width, int height)
{
    // The process id keeps the names of benchmarks running side by side apart.
    const std::string name = "orv_bench " + std::to_string(getpid());
    cApplication::Instance()->Create(WindowCreateInfo {}, name.c_str(), name.c_str());
    RenderSettings settings;
    settings.m_video_mode = VideoMode { width, height, 32 };
    settings.video_fullscreen = false;
    settings.video_vsync = false;
    // The settings are stored before the render manager is created.
    GetRenderSettings() = settings;
    m_manager.reset(RenderManager::CreateInstance());
}

// Defaulted here, where RenderManager is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
BenchDisplay::~BenchDisplay() = default;

} // namespace bench
