/*
 * Sets up what render tests share: one application window for the process, a substitute display
 * with its settings, and a read-back of single pixels. A DisplayScope makes sure the application
 * exists before it installs the display, empties the DirectDraw trace and overwrites the global
 * render settings. Its destructor resets to defaults rather than to what it found, so scopes
 * should not be nested.
 */
#include "tests/engine/render/RenderTestSupport.h"

#include "engine/core/cApplication.h"
#include "engine/render/RenderSystem_D3D7.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace rendertest {

void EnsureApplication()
{
    // The static initialiser runs Create on the first call only; a failure is remembered too, so
    // later calls fail without a retry.
    static bool created = [] {
        // The instance lock is per class name: parallel test processes each need their own.
        const std::string name = "RenderTests " + std::to_string(getpid());
        return cApplication::Instance()->Create(WindowCreateInfo {}, name.c_str(), name.c_str());
    }();
    ASSERT_TRUE(created);
}

DisplayScope::DisplayScope(const platform::TestDisplay& display, const RenderSettings& settings)
{
    EnsureApplication();
    platform::SetTestDisplay(display);
    platform::ResetDDrawTrace();
    GetRenderSettings() = settings;
}

DisplayScope::~DisplayScope()
{
    platform::ClearInjectedResults();
    platform::ClearTestDisplay();
    GetRenderSettings() = RenderSettings {};
}

RenderSettings DisplayScope::WindowedSettings(int width, int height)
{
    RenderSettings s;
    s.m_video_mode = VideoMode { width, height, 32 };
    s.video_fullscreen = false;
    s.video_vsync = false;
    return s;
}

RenderSettings DisplayScope::FullScreenSettings(int width, int height, int bpp)
{
    RenderSettings s;
    s.m_video_mode = VideoMode { width, height, bpp };
    s.video_fullscreen = true;
    s.video_vsync = false;
    return s;
}

platform::TestDisplay StandardDisplay()
{
    platform::TestDisplay d;
    d.desktop = { 1024, 768, 32, 60 };
    d.modes = { { 640, 480, 32, 60 }, { 800, 600, 32, 60 }, { 1024, 768, 32, 60 }, { 800, 600, 16, 60 } };
    return d;
}

platform::TestDisplay LargeDesktop()
{
    platform::TestDisplay d;
    d.desktop = { 2560, 1600, 32, 60 };
    d.modes = { { 2560, 1600, 32, 60 }, { 1024, 768, 32, 60 } };
    return d;
}

std::uint32_t ReadPixel(int x, int y)
{
    std::vector<std::uint32_t> argb;
    // The rectangle's right and bottom are exclusive, so this covers one pixel. Without a device
    // or data the marker 0xDEADBEEF comes back.
    if (!m_device || platform::Failed(m_device->ReadPixels(platform::RECT { x, y, x + 1, y + 1 }, argb))
        || argb.empty())
        return 0xDEADBEEF;
    return argb[0];
}

} // namespace rendertest
