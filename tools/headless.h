// Scenes without a window: a registry scene built and run frame by frame as
// the program runs it, with every drawing option off and no drawing target,
// and a hash of the state of its bodies.
#pragma once

#include "scenes/registry.h"
#include "session/body_hash.h"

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

// The hash of a world's bodies (session/body_hash.h), the one recordings keep.
using session::BodiesHash;
using session::HashBodies;

} // namespace headless
