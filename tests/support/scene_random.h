// The scenes' random numbers, worked out the way they draw them.
#pragma once

#include "physics/compat.h"

// The C library's rand() turned into a unit float, as RandomSigned and
// RandomInRange do it (spelled out here, so a changed limit shows).
inline float32 UnitFromRand(int r)
{
    return float32(r & 0x7FFF) / 32767.0f;
}
