// Scenes without a window: a registry scene built and stepped by the
// framework's world step with every drawing option off, and a hash of the
// state of its bodies.
#pragma once

#include "framework/test.h"
#include "session/body_hash.h"

namespace headless {

// The registry row whose title is exactly this one (case and spaces
// included), or null.
const TestEntry* FindScene(const char* title);

// The framework's default settings (8 velocity and 3 position iterations;
// sleep, warm starting and continuous collision on, sub-stepping off) at hz
// steps per second, with nothing drawn: no shapes, joints, boxes, centres
// of mass, statistics, profile or contact points.
Settings QuietSettings(float hz);

// Steps the scene's world `steps` times through Test::Step, the framework's
// step, with QuietSettings(hz). The scene's own Step override is not run:
// it does the scene's per-frame work (forces, motors, bodies it adds or
// removes) and draws the scene's text, and screen text needs a window. So a
// headless run is the scene's world left to itself, with its contact
// listeners, after its constructor built it.
void RunFrameworkSteps(Test* scene, float hz, long steps);

// The hash of a world's bodies (session/body_hash.h), the one recordings keep.
using session::BodiesHash;
using session::HashBodies;

} // namespace headless
