/*
 * Measures elapsed seconds by storing a start point in clock units and subtracting it from the
 * current reading. The flag given at construction picks the clock for the timer's whole life.
 */
#include "engine/core/cTimer.h"

#include "platform/Clock.h"

cTimer::cTimer(float startSeconds, bool highResolution)
    : m_high_resolution(highResolution)
{
    // Must precede Reset, which scales seconds by the frequency.
    if (m_high_resolution)
        m_frequency = static_cast<std::uint64_t>(platform::QueryPerformanceFrequency());
    Reset(startSeconds);
}

void cTimer::Reset(float seconds)
{
    // The start is placed in the past: after Reset(2.5) the millisecond start lies 2500 behind the
    // clock, so GetTime begins at 2.5.
    if (m_high_resolution)
        m_start_count = platform::QueryPerformanceCounter()
            - static_cast<std::int64_t>(seconds * static_cast<double>(m_frequency));
    else
        m_start_milliseconds
            = platform::TimeGetTime() - static_cast<std::uint32_t>(static_cast<std::int64_t>(seconds * 1000.0f));
}

float cTimer::GetTime() const
{
    if (m_high_resolution)
        return static_cast<float>(static_cast<double>(platform::QueryPerformanceCounter() - m_start_count)
            / static_cast<double>(m_frequency));
    // Unsigned difference: the millisecond counter may wrap between the start and now.
    return static_cast<float>(platform::TimeGetTime() - m_start_milliseconds) * 0.001f;
}
