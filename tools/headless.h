// Scenes without a window: a registry scene built and run frame by frame as
// the program runs it, with every drawing option off and no drawing target,
// and a hash of the state of its bodies.
#pragma once

#include "scenes/registry.h"

#include <cstdint>

namespace headless {

// The framework's default settings (8 velocity and 3 position iterations;
// sleep, warm starting and continuous collision on, sub-stepping off) at hz
// steps per second, with nothing drawn: no shapes, joints, boxes, centres
// of mass, statistics, profile or contact points.
Settings QuietSettings(float hz);

// Runs `steps` frames of the scene as the shell runs them (StepSceneFrame:
// the scene's own Step, with its per-frame work, its keys' effects and its
// call of Test::Step) with one QuietSettings(hz) record for the whole run.
// Nothing is drawn unless a drawing target is installed.
void RunSceneSteps(Test* scene, float hz, long steps);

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

} // namespace headless
