#include "engine/core/cThread.h"

#include <atomic>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Counts passes through its loop; each pass ends at a suspension point.
class CountingThread final : public cThread
{
public:
    ~CountingThread() override { Stop(); }

    void Run() override
    {
        while (SuspensionPoint()) {
            ++passes;
            std::this_thread::yield();
        }
        returned = true;
    }

    // Waits (without a deadline of its own) until the body has passed more than `count` times.
    void WaitBeyond(int count) const
    {
        while (passes.load() <= count) {
            std::this_thread::yield();
        }
    }

    std::atomic<int> passes { 0 };
    std::atomic<bool> returned { false };
};

class SleepingThread final : public cThread
{
public:
    ~SleepingThread() override { Stop(); }

    void Run() override
    {
        while (SleepFor(std::chrono::hours(1))) {
            ++wakeUps;
        }
    }

    std::atomic<int> wakeUps { 0 };
};

} // namespace

TEST(cThread, NeverResumedNeverRuns)
{
    auto thread = std::make_unique<CountingThread>();
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(thread->passes.load(), 0);
    thread.reset();
}

TEST(cThread, StartsOnTheFirstResumeAndCountsSuspensions)
{
    CountingThread thread;
    EXPECT_EQ(thread.Resume(), 1u);
    thread.WaitBeyond(0);

    EXPECT_EQ(thread.Suspend(), 0u);
    EXPECT_EQ(thread.Suspend(), 1u);
    // Suspend returns with the body parked: nothing of it runs until the count is back to 0.
    const int parkedAt = thread.passes.load();
    EXPECT_EQ(thread.Resume(), 2u);
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(thread.passes.load(), parkedAt);

    EXPECT_EQ(thread.Resume(), 1u);
    thread.WaitBeyond(parkedAt);
    // A resume of a running thread changes nothing.
    EXPECT_EQ(thread.Resume(), 0u);
    EXPECT_EQ(thread.Suspend(), 0u);
    EXPECT_EQ(thread.Resume(), 1u);
}

TEST(cThread, StopEndsTheBodyCooperativelyEvenWhileSuspended)
{
    CountingThread running;
    running.Resume();
    running.WaitBeyond(0);
    running.Stop();
    EXPECT_TRUE(running.returned.load());
    EXPECT_TRUE(running.IsStopRequested());

    CountingThread suspended;
    suspended.Resume();
    suspended.WaitBeyond(0);
    suspended.Suspend();
    suspended.Stop();
    EXPECT_TRUE(suspended.returned.load());
    // A stopped thread does not start again.
    EXPECT_EQ(suspended.Resume(), 1u);
}

TEST(cThread, StopWakesASleepingBodyAndSuspendDoesNotWaitForTheSleep)
{
    SleepingThread thread;
    thread.Resume();
    EXPECT_EQ(thread.Suspend(), 0u);
    thread.Resume();
    // The destructor's stop ends the hour-long sleep at once.
}
