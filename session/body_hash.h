// A hash of the state of a world's bodies, bit for bit.
#pragma once

#include "physics/compat.h"

#include <cstdint>
#include <string>

namespace session {

struct BodiesHash
{
    uint64_t hash;
    int32 bodies;
};

// FNV-1a (64 bits) over the bits of each body's position x and y, angle,
// linear velocity x and y and angular velocity, in that order, each float's
// four bytes least significant first, bodies in the world's list order.
// Equal hashes mean bit-for-bit equal states, short of a collision.
BodiesHash HashBodies(const b2World& world);

// Sixteen lower-case hex digits, as the tools print a hash.
std::string HashText(uint64_t hash);

} // namespace session
