/*
 * Keeps one replaceable callback for StartFrame, which does nothing while it is null.
 */
#include "tests/support/frame_start.h"

namespace {

void (*frameStart)() = nullptr;

} // namespace

void SetFrameStart(void (*clearView)()) { frameStart = clearView; }

void StartFrame()
{
    if (frameStart)
        frameStart();
}
