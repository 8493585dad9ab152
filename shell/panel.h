// The control panel docked on the right edge of the main window.
//
// The panel sees mouse and keyboard events before the shell: each Panel*
// event function returns true when the panel took the event, and the shell
// then does nothing more with it.
#pragma once

const int kPanelWidth = 200;

// Creates the panel's user-interface context; needs the main window.
void PanelInit();

// The window area the panel leaves for the view.
void PanelViewportArea(int windowWidth, int windowHeight, int* x, int* y, int* w, int* h);

// Draws the panel over the right edge of the window and applies its controls.
void PanelDraw();

bool PanelKeyboard(unsigned char key, int x, int y);
bool PanelKeyboardUp(unsigned char key, int x, int y);
bool PanelSpecial(int key, int x, int y);
bool PanelMouse(int button, int state, int x, int y);
bool PanelMotion(int x, int y);
bool PanelWheel(int wheel, int direction, int x, int y);
