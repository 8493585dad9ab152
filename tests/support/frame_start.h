// What a frame does before the scene steps: the test main of tests with a
// window clears the view there, as the shell does. Apart from the scene
// driver, so that a test main needs nothing of the scenes to set it.
#pragma once

void SetFrameStart(void (*clearView)());
// Runs what was set, if anything.
void StartFrame();
