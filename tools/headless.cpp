#include "tools/headless.h"

#include "session/timeline.h"

#include <cstring>

namespace headless {

Settings QuietSettings(float hz)
{
    Settings settings;
    settings.hz = hz;
    session::TurnDrawingOff(&settings);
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

} // namespace headless
