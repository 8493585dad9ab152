#include "tools/headless.h"

#include <cstring>

namespace headless {

Settings QuietSettings(float hz)
{
    Settings settings;
    settings.hz = hz;
    settings.drawShapes = 0;
    settings.drawJoints = 0;
    settings.drawAABBs = 0;
    settings.drawCOMs = 0;
    settings.drawContactPoints = 0;
    settings.drawContactNormals = 0;
    settings.drawContactImpulses = 0;
    settings.drawFrictionImpulses = 0;
    settings.drawStats = 0;
    settings.drawProfile = 0;
    return settings;
}

void RunSceneSteps(Test* scene, float hz, long steps)
{
    // One record for the whole run, as the shell keeps one: a scene's Step
    // may write to it.
    Settings settings = QuietSettings(hz);
    for (long i = 0; i < steps; ++i) {
        settings.hz = hz; // as the shell copies its Hertz value in every frame
        StepSceneFrame(scene, &settings);
    }
}

namespace {

const uint64_t k_fnvOffsetBasis = 14695981039346656037ull;
const uint64_t k_fnvPrime = 1099511628211ull;

void HashFloat(uint64_t& hash, float value)
{
    uint32_t bits;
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

} // namespace headless
