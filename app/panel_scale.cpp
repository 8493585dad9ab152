/*
 * Keeps the requested scale apart from the one in use until ApplyRequestedPanelScale copies it
 * over.
 */
#include "app/panel_scale.h"

#include <algorithm>
#include <cmath>

namespace {

float scale = 1.0f;
float requestedScale = 1.0f;

} // namespace

float PanelScale() { return scale; }

void SetPanelScale(float newScale) { requestedScale = std::clamp(newScale, k_minPanelScale, k_maxPanelScale); }

void StepPanelScale(int direction)
{
    // Rounding first snaps a typed 1.1 to step 4, so up gives 1.25.
    float steps = std::round(requestedScale / k_panelScaleStep) + float(direction);
    SetPanelScale(steps * k_panelScaleStep);
}

bool ApplyRequestedPanelScale()
{
    if (requestedScale == scale)
        return false;
    scale = requestedScale;
    return true;
}
