/*
 * Forwards time queries to one replaceable source, by default the monotonic clock, whose
 * nanoseconds give both the millisecond counts and the counter. Sleeping bypasses the source and
 * takes real time even when a replacement is set.
 */
#include "platform/Clock.h"

#include <ctime>

namespace platform {

namespace {

std::int64_t MonotonicNanoseconds()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

class SystemTime final : public TimeSource
{
public:
    // Divides in 64 bits and narrows last, so the count wraps cleanly from 4294967295 to 0, after
    // about 49.7 days.
    std::uint32_t TickCount() override { return static_cast<std::uint32_t>(MonotonicNanoseconds() / 1000000); }
    std::uint32_t MultimediaTime() override { return TickCount(); }
    std::int64_t Counter() override { return MonotonicNanoseconds(); }
    std::int64_t CounterFrequency() override { return 1000000000LL; }
    bool MultimediaCaps(std::uint32_t& minPeriod) override
    {
        minPeriod = 1;
        return true;
    }
};

SystemTime g_system;
TimeSource* g_source = &g_system;

} // namespace

void SetTimeSource(TimeSource* source)
{
    g_source = source ? source : &g_system;
}

std::uint32_t GetTickCount()
{
    return g_source->TickCount();
}
std::uint32_t TimeGetTime()
{
    return g_source->MultimediaTime();
}
bool TimeGetDevCaps(std::uint32_t& minPeriod)
{
    return g_source->MultimediaCaps(minPeriod);
}
// The monotonic clock is already finer than any period; the calls stay for their pairing.
void TimeBeginPeriod(std::uint32_t)
{}
void TimeEndPeriod(std::uint32_t)
{}
std::int64_t QueryPerformanceCounter()
{
    return g_source->Counter();
}
std::int64_t QueryPerformanceFrequency()
{
    return g_source->CounterFrequency();
}

void SleepMilliseconds(std::uint32_t ms)
{
    // Split because tv_nsec must stay below one second: 2500 ms becomes 2 s and 500000000 ns.
    timespec ts { static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L };
    // A signal handler can interrupt the sleep; nanosleep then stores the remaining time in ts, so
    // the loop resumes instead of starting over.
    while (nanosleep(&ts, &ts) != 0) {}
}

} // namespace platform
