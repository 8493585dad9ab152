// The panel drawn from an image of itself while it does not change.
//
// Most frames the panel's draw data is the last frame's: the same widgets,
// nothing hovered or typed. Its pixels then are the same too (it lies on an
// opaque background of its own), and one copy of the kept pixels puts them
// back in place of the interface library's thousand-odd vertices. What the
// draw data puts past the panel's left edge (a tooltip over the view) blends
// over the view, and is drawn from the draw data every frame.
#pragma once

struct ImDrawData;

// Renders the panel's draw data into a window of this size, the panel
// being the part right of panelLeft.
void RenderPanel(ImDrawData* data, int panelLeft, int windowWidth, int windowHeight);

// Frames so far whose panel came from its image (for tests).
int PanelImageFrames();
// Of those, the frames that drew part of the panel over the view (for tests).
int PanelSpillFrames();
