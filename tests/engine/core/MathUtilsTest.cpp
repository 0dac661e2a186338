/*
 * Checks clamping and power-of-two helpers with tables centred on their edges: swapped bounds,
 * ties, zero, negative numbers and the top bit.
 */
#include "engine/core/MathUtils.h"

#include <climits>
#include <cstdint>
#include <gtest/gtest.h>

// Clamping 0 to 3..1 must give 1; taking the bounds in the order given, min with 1 and then max
// with 3, would give 3.
TEST(MathUtilsTest, ClampAcceptsBoundsInEitherOrder)
{
    struct Case {
        float value, a, b, expected;
    };
    const Case cases[] = {
        { 5, 1, 3, 3 },
        { 0, 1, 3, 1 },
        { 2, 1, 3, 2 },
        { 5, 3, 1, 3 },
        { 0, 3, 1, 1 },
        { 2, 3, 1, 2 },
        { 1, 1, 3, 1 },
        { -7, -2, -2, -2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Clamp(c.value, c.a, c.b)) << c.value << " in " << c.a << ".." << c.b;
}

// The midpoint decides: 96 lies halfway between 64 and 128 and goes up, while 95 goes down to 64.
// Zero stays zero.
TEST(MathUtilsTest, NearestPowerOfTwoRoundsToCloserAndTiesUp)
{
    struct Case {
        std::uint32_t n, expected;
    };
    const Case cases[] = {
        { 0, 0 },
        { 1, 1 },
        { 2, 2 },
        { 3, 4 },
        { 5, 4 },
        { 6, 8 },
        { 7, 8 },
        { 9, 8 },
        { 12, 16 },
        { 100, 128 },
        { 95, 64 },
        { 96, 128 },
        { 1000, 1024 },
        { 1536, 2048 },
        { 1535, 1024 },
        { 65536, 65536 },
        { 0x40000001u, 0x40000000u },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, NearestPowerOfTwo(c.n)) << c.n;
}

// The next power above 0x80000000 does not fit in 32 bits, so even 0xFFFFFFFF has to go down.
TEST(MathUtilsTest, NearestPowerOfTwoAboveTopBitDoesNotWrap)
{
    EXPECT_EQ(0x80000000u, NearestPowerOfTwo(0x80000000u));
    EXPECT_EQ(0x80000000u, NearestPowerOfTwo(0x80000001u));
    EXPECT_EQ(0x80000000u, NearestPowerOfTwo(0xC0000000u));
    EXPECT_EQ(0x80000000u, NearestPowerOfTwo(0xFFFFFFFFu));
}

TEST(MathUtilsTest, IsPowerOfTwoOnlyUpToTextureLimit)
{
    for (std::int32_t p = 1; p <= 65536; p <<= 1)
        EXPECT_TRUE(IsPowerOfTwo(p)) << p;
    // Zero is accepted along with the real powers.
    EXPECT_TRUE(IsPowerOfTwo(0));

    // 131072 and 1 << 30 are powers of two but exceed the limit of 65536. INT_MIN has a single bit
    // set, so a bit test alone could let it through.
    const std::int32_t rejected[] = { 3, 6, 65535, 65537, 131072, 1 << 30, -1, -2, -65536, INT_MIN };
    for (std::int32_t n : rejected)
        EXPECT_FALSE(IsPowerOfTwo(n)) << n;
}
