#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

// Holds presents to the display's refresh rate where the driver will not wait for the vertical
// blank itself, so an idle screen is not redrawn hundreds of times a second for nothing.
class PresentPacer
{
public:
    // Sleeps for what is left of the current refresh period, so presents keep a steady beat
    // at the refresh rate. A rate of 0 (the display does not say) counts as 60 Hz.
    void WaitForNextRefresh(std::uint32_t refreshRate);

private:
    std::chrono::steady_clock::time_point m_next_present {};
};

} // namespace platform
