#include "platform/gl/PresentPacer.h"

#include <thread>

namespace platform {

namespace {

constexpr std::uint32_t kUnknownRefreshRate = 60;

} // namespace

void PresentPacer::WaitForNextRefresh(std::uint32_t refreshRate)
{
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / (refreshRate != 0 ? refreshRate : kUnknownRefreshRate)));
    const Clock::time_point now = Clock::now();
    if (now < m_next_present) {
        std::this_thread::sleep_until(m_next_present);
        m_next_present += period;
    } else if (now - m_next_present < period) {
        // A little late: the next frame keeps the beat.
        m_next_present += period;
    } else {
        // Far behind (a long frame, the first present): a new beat from now, not a burst of
        // quick presents to catch up.
        m_next_present = now + period;
    }
}

} // namespace platform
