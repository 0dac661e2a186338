#pragma once

#include <cstdint>

// One process-wide linear congruential generator, never seeded: its state starts at 0, so every
// run draws the same sequence, which the board's refill and reshuffle rely on. Each function
// advances the state exactly once (RandomChance of a multiple of 100 not at all), taking the
// 15-bit value r = bits 16 to 30 of the new state. Main thread only; the state is not locked.

// r, 0 to 32767.
unsigned int RandomInt();
// False without a draw when percent mod 100 is 0; otherwise true when r mod 100 is below it.
bool RandomChance(unsigned int percent);
// r / 32768: in [0, 1).
float RandomFloat();
// r / 32768 * 2 - 1: in [-1, 1).
float RandomSigned();
// a + (b - a) * RandomFloat().
float RandomRange(float a, float b);
// a + r mod (b - a + 1), in unsigned arithmetic; a to b inclusive when a <= b.
unsigned int RandomRangeInt(unsigned int a, unsigned int b);
// base + spread * RandomSigned().
float RandomSpread(float base, float spread);
// True when bit 0 of r is 0.
bool RandomBool();

// The generator's state, so that tests can replay a sequence.
void RandomSetState(std::uint32_t state);
std::uint32_t RandomGetState();
