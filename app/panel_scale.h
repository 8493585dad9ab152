// The panel's UI scale of its font and widgets, 1 to 3 (Ctrl + and Ctrl -,
// or the field under Tools). A new scale takes effect at the next frame: the
// font cannot change inside a frame.
#pragma once

const float k_minPanelScale = 1.0f;
const float k_maxPanelScale = 3.0f;
const float k_panelScaleStep = 0.25f;

// The scale in use.
float PanelScale();
// Asks for a scale, clamped into the limits.
void SetPanelScale(float scale);
// Asks for the scale one whole step up (direction 1) or down (-1) from the
// one asked for last, also from a scale typed in between the steps.
void StepPanelScale(int direction);
// Puts the scale asked for in use; true when that changed the scale.
bool ApplyRequestedPanelScale();
