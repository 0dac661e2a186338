#pragma once

#include "engine/render/RenderSettings.h"

#include "platform/DDrawTesting.h"

#include <cstdint>
#include <vector>

namespace rendertest {

// The application window every render test draws in, made once per test binary.
void EnsureApplication();

// A test desktop and mode list, and render settings, for the life of the scope; afterwards
// the real display, no injected results and the default settings are back.
class DisplayScope
{
public:
    explicit DisplayScope(
        const platform::TestDisplay& display, const RenderSettings& settings = WindowedSettings(256, 192));
    ~DisplayScope();
    DisplayScope(const DisplayScope&) = delete;
    DisplayScope& operator=(const DisplayScope&) = delete;

    static RenderSettings WindowedSettings(int width, int height);
    static RenderSettings FullScreenSettings(int width, int height, int bpp);
};

// 1024 x 768 x 32 with the usual mode list.
platform::TestDisplay StandardDisplay();
// 2560 x 1600 x 32 and 1024 x 768: windows of up to 1024 x 768 keep their whole client area.
platform::TestDisplay LargeDesktop();

// Pixels of the device's render target as ARGB, origin top-left.
std::uint32_t ReadPixel(int x, int y);

} // namespace rendertest
