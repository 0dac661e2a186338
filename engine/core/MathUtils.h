#pragma once

#include <cstdint>

// Below this a vector is too short to normalise and a determinant too small
// to invert. One value for the whole geometry code, as an f32.
inline constexpr float kMathEpsilon = 0.00001f;

// Limits value to the interval spanned by a and b, whichever is the lower bound.
float Clamp(float value, float a, float b);

// The power of two closest to n; a tie goes to the larger one (3 gives 4).
// 0 gives 0. Results are capped at 2^31, the largest power of two a u32 holds.
std::uint32_t NearestPowerOfTwo(std::uint32_t n);

// True for 0 and for the powers of two up to 65536; larger powers of two and
// negative values give false.
bool IsPowerOfTwo(std::int32_t n);
