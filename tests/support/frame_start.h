// What a frame does before the scene steps: the test main of tests with a
// window clears the view there, as the shell does; elsewhere nothing.
#pragma once

void SetFrameStart(void (*clearView)());
void StartFrame();
