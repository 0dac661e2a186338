/*
 * Produces repeatable pseudo-random numbers from one shared state. The public functions map Draw's
 * 15-bit result to their own ranges, so an added or dropped call shifts all later results.
 */
#include "engine/core/Random.h"

namespace {

std::uint32_t g_state = 0;

unsigned int Draw()
{
    // Unsigned overflow wraps modulo 2^32; from state 0 the new state is 1013904223, which yields
    // 15470.
    g_state = g_state * 1664525u + 1013904223u;
    return (g_state >> 16) & 0x7FFFu;
}

constexpr float kInverse15Bit = 1.0f / 32768.0f;

} // namespace

unsigned int RandomInt()
{
    return Draw();
}

bool RandomChance(unsigned int percent)
{
    const unsigned int p = percent % 100u;
    if (p == 0) {
        return false;
    }
    return Draw() % 100u < p;
}

float RandomFloat()
{
    return static_cast<float>(Draw()) * kInverse15Bit;
}

float RandomSigned()
{
    return static_cast<float>(Draw()) * kInverse15Bit * 2.0f - 1.0f;
}

float RandomRange(float a, float b)
{
    return a + (b - a) * RandomFloat();
}

unsigned int RandomRangeInt(unsigned int a, unsigned int b)
{
    const unsigned int r = Draw();
    // r is at most 32767, so a wider span yields only a to a + 32767.
    const unsigned int span = b - a + 1u;
    // The whole unsigned range wraps the span to 0; every r is then already in range.
    return a + (span == 0 ? r : r % span);
}

float RandomSpread(float base, float spread)
{
    return base + spread * RandomSigned();
}

bool RandomBool()
{
    return (Draw() & 1u) == 0;
}

void RandomSetState(std::uint32_t state)
{
    g_state = state;
}

std::uint32_t RandomGetState()
{
    return g_state;
}
