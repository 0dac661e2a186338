#pragma once

#include "platform/Clock.h"

#include <atomic>
#include <cstdint>

namespace testsupport {

// A clock that moves only when told, installed for the lifetime of the object. Threads of the
// code under test may read it while the test moves it.
class FakeTimeSource final : public platform::TimeSource
{
public:
    FakeTimeSource() { platform::SetTimeSource(this); }
    ~FakeTimeSource() override { platform::SetTimeSource(nullptr); }

    void AdvanceMs(std::uint32_t ms)
    {
        ticks += ms;
        counter += static_cast<std::int64_t>(ms) * 1000;
    }

    std::uint32_t TickCount() override { return ticks; }
    std::uint32_t MultimediaTime() override { return ticks; }
    std::int64_t Counter() override { return counter; }
    std::int64_t CounterFrequency() override { return 1000000; }
    bool MultimediaCaps(std::uint32_t& minPeriod) override
    {
        minPeriod = 1;
        return hasMultimediaTimer;
    }

    std::atomic<std::uint32_t> ticks { 0 };
    std::atomic<std::int64_t> counter { 0 };
    std::atomic<bool> hasMultimediaTimer { true };
};

} // namespace testsupport
