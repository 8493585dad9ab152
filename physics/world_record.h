// What the bridge keeps per world (physics/world.h). Internal to physics/.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace compat {
namespace detail {

// A soft distance or wheel joint's spring as it was made: stiffness k0 and
// damping c0 for mass0, the bodies' combined mass (the mass SetSpring tunes
// with). Each step scales them by the effective mass over mass0. stiffness
// and damping are what the last step set, which tells a live entry from one
// left by a destroyed joint whose memory a new joint reuses.
struct KeptSpring
{
    float stiffness0, damping0, mass0;
    float scale;
    float stiffness, damping;
    unsigned stamp;
};

// A body pair a gear keeps apart beyond the pair 2.4.1 gives it. The gear's
// coupled joints are remembered to recognise the gear.
struct GearPair
{
    const b2Joint* gear;
    const b2Joint* joint1;
    const b2Joint* joint2;
    const b2Body* bodyA;
    const b2Body* bodyB;
    unsigned stamp;
};

// The world's contact filter while gear pairs exist: refuses those pairs,
// then asks the filter it replaced.
class GearPairFilter : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

    b2ContactFilter* inner = nullptr;
    const std::vector<GearPair>* pairs = nullptr;
};

struct WorldRecord
{
    b2Draw* draw = nullptr;
    std::unordered_map<const b2Joint*, KeptSpring> springs;
    std::vector<GearPair> gearPairs;
    std::unique_ptr<GearPairFilter> filter;
    unsigned stamp = 0;
};

WorldRecord* FindRecord(const b2World* world);
WorldRecord& RecordFor(const b2World* world);

// The kept spring of a joint while the joint still carries the stiffness and
// damping the last step gave it; null otherwise.
const KeptSpring* FindKeptSpring(const b2Joint* joint);

// The extra pair a gear keeps apart, or null.
const GearPair* FindGearPair(const WorldRecord& record, const b2Joint* gear);

// Rotational inertia about the centre of mass; 0 for bodies that do not turn.
float CentralInertia(const b2Body* body);

} // namespace detail
} // namespace compat
