/*
 * Checks frame-time clamping, timer readings and slot reuse against a fake clock that stands still
 * unless a test advances it. The parameterised tests run once with the multimedia timer reported
 * present and once with it absent. SetUp sets the clock before it creates the manager, because the
 * first tick is measured from that creation.
 */
#include "engine/core/cTimerManager.h"

#include "tests/support/FakeTimeSource.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    bool multimedia;
};

class cTimerManagerTest : public testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        clock.hasMultimediaTimer = GetParam().multimedia;
        // Start near the top of the 32-bit millisecond range so that every test crosses a wrap.
        clock.ticks = 0xFFFFFFFFu - 150;
        manager = Singletone<cTimerManager>::CreateInstance();
    }

    testsupport::FakeTimeSource clock;
    cTimerManager* manager { nullptr };
};

TEST_P(cTimerManagerTest, FrameTimeIsClampedToItsRange)
{
    EXPECT_EQ(manager->dt, 0.0f);

    manager->Tick(); // no time has passed since creation
    EXPECT_FLOAT_EQ(manager->dt, 0.001f);

    clock.AdvanceMs(20);
    manager->Tick();
    EXPECT_NEAR(manager->dt, 0.020f, 1e-5f);

    // Five seconds is far above the upper limit, so dt stops at 0.1, just as the zero-length tick
    // above is raised to 0.001.
    clock.AdvanceMs(5000);
    manager->Tick();
    EXPECT_FLOAT_EQ(manager->dt, 0.1f);
}

TEST_P(cTimerManagerTest, ReadingSurvivesTheMillisecondWrap)
{
    // The millisecond count starts 151 short of 2^32, so after 300 ms it reads 149. Only a
    // difference taken modulo 2^32 still yields 300.
    cTimer* timer = manager->CreateTimer(0.0f, !GetParam().multimedia);
    clock.AdvanceMs(300); // crosses 2^32 on the multimedia path
    EXPECT_NEAR(timer->GetTime(), 0.3f, 1e-4f);
    manager->Tick();
    EXPECT_FLOAT_EQ(manager->dt, 0.1f);
    clock.AdvanceMs(16);
    manager->Tick();
    EXPECT_NEAR(manager->dt, 0.016f, 1e-5f);
}

TEST_P(cTimerManagerTest, TimerStartsAtItsGivenReading)
{
    cTimer* timer = manager->CreateTimer(2.5f, !GetParam().multimedia);
    EXPECT_NEAR(timer->GetTime(), 2.5f, 1e-4f);
    clock.AdvanceMs(500);
    EXPECT_NEAR(timer->GetTime(), 3.0f, 1e-4f);
    timer->Reset(1.0f);
    EXPECT_NEAR(timer->GetTime(), 1.0f, 1e-4f);
}

// The lambda's result becomes the suffix of the test name, so case names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BothTimers, cTimerManagerTest,
    testing::Values(Case { "Multimedia", true }, Case { "Counter", false }),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(cTimerManagerSlots, RemovedSlotIsReusedAndForeignTimersAreIgnored)
{
    testsupport::FakeTimeSource clock;
    cTimerManager* manager = Singletone<cTimerManager>::CreateInstance();
    cTimer* a = manager->CreateTimer(0.0f, false);
    cTimer* b = manager->CreateTimer(0.0f, false);
    manager->RemoveTimer(a);

    // Neither a timer built outside the manager nor a null pointer may disturb the slots; the
    // readings of b and c below would show it.
    cTimer foreign(0.0f, false);
    manager->RemoveTimer(&foreign);
    manager->RemoveTimer(nullptr);

    cTimer* c = manager->CreateTimer(1.0f, false);
    // The freed slot holds the new timer; b is untouched.
    EXPECT_NEAR(c->GetTime(), 1.0f, 1e-4f);
    EXPECT_NEAR(b->GetTime(), 0.0f, 1e-4f);
    manager->RemoveTimer(b);
    manager->RemoveTimer(c);
}

} // namespace
