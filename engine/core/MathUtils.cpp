#include "engine/core/MathUtils.h"

float Clamp(float value, float a, float b)
{
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    if (value < lo)
        return lo;
    if (value > hi)
        return hi;
    return value;
}

std::uint32_t NearestPowerOfTwo(std::uint32_t n)
{
    constexpr std::uint32_t kLargest = 0x80000000u;
    // The next power up would be 2^32, which does not fit: everything above
    // 2^31 rounds down to it instead of wrapping to 0.
    if (n >= kLargest)
        return kLargest;

    std::uint32_t p = 1;
    while (p < n)
        p <<= 1;
    const std::uint32_t below = p / 2;
    return n - below < p - n ? below : p;
}

bool IsPowerOfTwo(std::int32_t n)
{
    if (n == 0)
        return true;
    for (std::int32_t p = 1; p <= 65536; p <<= 1) {
        if (n == p)
            return true;
    }
    return false;
}
