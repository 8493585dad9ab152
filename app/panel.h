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

// True while one of the panel's fields is being edited: keys go to it alone.
bool PanelEditingField();

bool PanelKeyboard(unsigned char key, int x, int y);
// A release goes to the panel, and also to the shell unless its press was
// the panel's.
bool PanelKeyboardUp(unsigned char key, int x, int y);
bool PanelSpecial(int key, int x, int y);
bool PanelMouse(int button, int state, int x, int y, int modifiers);
bool PanelMotion(int x, int y);
bool PanelWheel(int wheel, int direction, int x, int y);

// Callbacks that only the panel needs: special-key releases and motion
// without a button (hover highlights). The scene hears neither.
void PanelSpecialUp(int key, int x, int y);
void PanelPassiveMotion(int x, int y);
