/*
 * Checks a pseudo-random generator whose single 32-bit state is shared by all its functions. A
 * draw replaces the state with state * 1664525 + 1013904223, modulo 2^32, and takes its result
 * from bit 16 upwards. Tests therefore set the state before drawing, either to a fixed number or,
 * through SetNextDraw, to one that yields a chosen draw.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

// The state that the next draw turns into `next`, so a test can make the generator yield a
// chosen value.
std::uint32_t StateBefore(std::uint32_t next)
{
    // Newton's iteration for the inverse modulo 2^32. An odd number is its own inverse modulo 8,
    // so 3 bits are right at the start and each step doubles that: 6, 12, 24, 48. Five steps are
    // more than enough for 32 bits.
    std::uint32_t inverse = 1664525u;
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - 1664525u * inverse;
    }
    // Runs the step backwards: subtract the increment, then multiply by the inverse. Unsigned
    // wraparound supplies the modulo.
    return (next - 1013904223u) * inverse;
}

// Makes the next draw yield r.
void SetNextDraw(unsigned int r)
{
    RandomSetState(StateBefore(r << 16));
}

} // namespace

TEST(RandomTest, SequenceFromZeroStateIsFixed)
{
    RandomSetState(0);
    // 1013904223 divided by 65536 is 15470 and a fraction; the low bits stay in the state but not
    // in the result.
    EXPECT_EQ(RandomInt(), 15470u);
    EXPECT_EQ(RandomGetState(), 1013904223u);
    EXPECT_EQ(RandomInt(), 18256u);
    EXPECT_EQ(RandomGetState(), 1196435762u);
    EXPECT_EQ(RandomInt(), 20940u);
}

TEST(RandomTest, EveryFunctionDrawsOnceFromTheSameValue)
{
    // From state 0 the draw is r = 15470.
    const float f = 15470.0f / 32768.0f;
    struct Case {
        const char* name;
        std::function<float()> draw;
        float expected;
    };
    // The integer range includes both ends, so 10..16 has 7 values and 15470 % 7 = 0 gives 10. For
    // RandomChance, 15470 % 100 = 70 is just below 71.
    const Case cases[] = {
        { "RandomInt", [] { return static_cast<float>(RandomInt()); }, 15470.0f },
        { "RandomFloat", [] { return RandomFloat(); }, f },
        { "RandomSigned", [] { return RandomSigned(); }, f * 2.0f - 1.0f },
        { "RandomRange", [] { return RandomRange(2.0f, 6.0f); }, 2.0f + 4.0f * f },
        { "RandomRangeInt", [] { return static_cast<float>(RandomRangeInt(10, 16)); }, 10.0f + 15470 % 7 },
        { "RandomRangeInt of a single value", [] { return static_cast<float>(RandomRangeInt(5, 5)); }, 5.0f },
        { "RandomSpread", [] { return RandomSpread(1.0f, 0.5f); }, 1.0f + 0.5f * (f * 2.0f - 1.0f) },
        { "RandomBool", [] { return RandomBool() ? 1.0f : 0.0f; }, 1.0f },
        { "RandomChance", [] { return RandomChance(71) ? 1.0f : 0.0f; }, 1.0f },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        RandomSetState(0);
        EXPECT_EQ(test.draw(), test.expected);
        // One step from state 0 ends here, so a second draw or none would be noticed.
        EXPECT_EQ(RandomGetState(), 1013904223u);
    }
}

TEST(RandomTest, ChanceOfAMultipleOfHundredIsFalseWithoutADraw)
{
    // These are all 0 modulo 100, so even 100 percent is false. The last one is the largest
    // multiple of 100 that fits in 32 bits.
    for (unsigned int percent : { 0u, 100u, 200u, 4294967200u }) {
        SCOPED_TRACE(percent);
        RandomSetState(12345);
        EXPECT_FALSE(RandomChance(percent));
        EXPECT_EQ(RandomGetState(), 12345u);
    }
}

TEST(RandomTest, ChanceComparesTheDrawModHundred)
{
    for (unsigned int percent : { 1u, 50u, 99u, 101u, 150u }) {
        SCOPED_TRACE(percent);
        RandomSetState(777);
        for (int i = 0; i < 500; ++i) {
            const std::uint32_t before = RandomGetState();
            const unsigned int r = RandomInt();
            // Rewinds the generator so that RandomChance sees the same draw that was just read.
            RandomSetState(before);
            EXPECT_EQ(RandomChance(percent), r % 100 < percent % 100);
        }
    }
    // 199 % 100 is 99, which is not below 99, while 198 % 100 = 98 is.
    SetNextDraw(199);
    EXPECT_FALSE(RandomChance(99));
    SetNextDraw(198);
    EXPECT_TRUE(RandomChance(99));
}

TEST(RandomTest, ExtremeDrawsStayInTheirIntervals)
{
    SetNextDraw(0);
    EXPECT_EQ(RandomSigned(), -1.0f);
    SetNextDraw(0);
    EXPECT_EQ(RandomFloat(), 0.0f);
    // 32767 / 32768 is still below 1, and the signed form gives about 0.99994.
    SetNextDraw(32767);
    EXPECT_LT(RandomFloat(), 1.0f);
    SetNextDraw(32767);
    EXPECT_LT(RandomSigned(), 1.0f);
    SetNextDraw(32767);
    EXPECT_FALSE(RandomBool());
}

TEST(RandomTest, RangeIntOverTheWholeUnsignedRangeDoesNotDivideByZero)
{
    SetNextDraw(1234);
    // The number of values, UINT_MAX - 0 + 1, wraps to 0 and cannot be a divisor, so the draw is
    // added to the lower bound as it is. The reversed range 7..6 also has size 0 and gives 1241.
    EXPECT_EQ(RandomRangeInt(0, UINT_MAX), 1234u);
    SetNextDraw(1234);
    EXPECT_EQ(RandomRangeInt(7, 6), 7u + 1234u);
}
