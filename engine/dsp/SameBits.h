#pragma once

#include <cstring>

/** True when the two floats are the same bit for bit (so 0 and -0 differ, as they may in a design). */
inline bool sameBits (float a, float b) noexcept
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}
