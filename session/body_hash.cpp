/*
 * Folds the motion state of a world's bodies into one 64-bit number. The running hash is passed by
 * reference from float to float and body to body, so order matters as well as values.
 */
#include "session/body_hash.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace session {

namespace {

const uint64_t k_fnvOffsetBasis = 14695981039346656037ull;
const uint64_t k_fnvPrime = 1099511628211ull;

void HashFloat(uint64_t& hash, float value)
{
    uint32_t bits;
    // Hashing the raw bits keeps 0.0 and -0.0 apart, though they compare equal.
    memcpy(&bits, &value, sizeof bits);
    for (int byte = 0; byte < 4; ++byte) {
        hash ^= (bits >> (8 * byte)) & 0xFFu;
        hash *= k_fnvPrime;
    }
}

} // namespace

BodiesHash HashBodies(const b2World& world)
{
    BodiesHash result{k_fnvOffsetBasis, 0};
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        const b2Vec2& position = body->GetPosition();
        const b2Vec2& velocity = body->GetLinearVelocity();
        const float values[] = {position.x, position.y, body->GetAngle(), velocity.x, velocity.y,
                                body->GetAngularVelocity()};
        for (float value : values)
            HashFloat(result.hash, value);
        ++result.bodies;
    }
    return result;
}

std::string HashText(uint64_t hash)
{
    // Sixteen digits and the terminating null; zero padding keeps the length fixed.
    char text[17];
    snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

} // namespace session
