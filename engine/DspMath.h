#pragma once

#include <cstdint>
#include <cstring>

// Square root by bit pattern, for gains between 0 and 1: exact at 0.25 and 1, 0.75 at 0.5 and
// 8.131516e-20 at 0. Pan, dry/wet and feedback laws depend on these exact values.
inline float approxSqrt (float x) noexcept
{
    int32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    bits = (int32_t) ((uint32_t) (bits >> 1) + 0x1FC00000u);
    float result;
    std::memcpy (&result, &bits, sizeof (result));
    return result;
}
