#pragma once

#include <cstdint>

// Seconds since a start point, on the multimedia timer (milliseconds) or the high-resolution
// counter.
class cTimer
{
public:
    cTimer(float startSeconds, bool highResolution);
    virtual ~cTimer() = default;

    // Moves the start point so that the timer reads `seconds` now.
    void Reset(float seconds);
    float GetTime() const;

private:
    bool m_high_resolution { false };
    std::uint64_t m_frequency { 0 };
    std::int64_t m_start_count { 0 };
    std::uint32_t m_start_milliseconds { 0 };
};
