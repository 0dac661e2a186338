#pragma once

// Time as the engine reads it: a millisecond tick count in 32 bits that wraps, a multimedia
// timer with a settable period, and a high-resolution counter. All come from one source that
// tests replace to show wraps and caps.

#include <cstdint>

namespace platform {

class TimeSource
{
public:
    virtual ~TimeSource() = default;
    virtual std::uint32_t TickCount() = 0;       // milliseconds, wraps at 2^32
    virtual std::uint32_t MultimediaTime() = 0;  // milliseconds, wraps at 2^32
    virtual std::int64_t Counter() = 0;          // high-resolution ticks
    virtual std::int64_t CounterFrequency() = 0; // ticks per second
    // The multimedia timer's finest period in milliseconds; false when there is no such timer.
    virtual bool MultimediaCaps(std::uint32_t& minPeriod) = 0;
};

// Replaces the system's clock; null restores it. The source must outlive its use.
void SetTimeSource(TimeSource* source);

std::uint32_t GetTickCount();
std::uint32_t TimeGetTime();
bool TimeGetDevCaps(std::uint32_t& minPeriod);
void TimeBeginPeriod(std::uint32_t period);
void TimeEndPeriod(std::uint32_t period);
std::int64_t QueryPerformanceCounter();
std::int64_t QueryPerformanceFrequency();
void SleepMilliseconds(std::uint32_t ms);

} // namespace platform
