#pragma once

#include "engine/core/NoCopy.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// Base of a worker thread: a derived class supplies Run, the body. The thread is created
// suspended and starts at the first Resume that brings the suspend count to 0.
//
// Suspension and stopping are cooperative: the body pauses only where it calls
// SuspensionPoint() or SleepFor(), and it is never killed in the middle of its work (where it
// might hold a lock). Suspend returns once the body is parked at one of those points, so after
// it nothing of the body runs until the next Resume; the caller therefore must not hold a lock
// that the body may be waiting for. A body that loops tests the result of
// those calls, or IsStopRequested(), and returns when asked to stop.
//
// Stop() asks the body to end, wakes it and joins it. A derived class whose body uses its own
// members calls Stop() in its destructor: by the time ~cThread runs, they are gone.
class cThread : public NoCopy
{
public:
    cThread() = default;
    virtual ~cThread();
    virtual void Run() = 0;

    // Both return the suspend count as it was before the call. Resume at count 0 does nothing;
    // the count never goes below 0.
    std::uint32_t Resume();
    std::uint32_t Suspend();

    void RequestStop();
    bool IsStopRequested() const;
    // RequestStop, then waits for the body to return. A thread never started never runs.
    void Stop();

protected:
    // Parks the body while the thread is suspended. False once a stop is requested.
    bool SuspensionPoint();
    // Sleeps for the given time, woken early by a stop, and then passes a suspension point.
    // False once a stop is requested.
    bool SleepFor(std::chrono::milliseconds duration);

private:
    void Body();
    bool ParkWhileSuspended(std::unique_lock<std::mutex>& lock);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_parked_changed;
    std::thread m_thread;
    std::uint32_t m_suspend_count { 1 };
    bool m_started { false };
    bool m_parked { false };
    bool m_finished { false };
    bool m_stop_requested { false };
};
