// The control panel docked on the right edge of the main window.
//
// The panel sees mouse and keyboard events before the shell: each Panel*
// event function returns true when the panel took the event, and the shell
// then does nothing more with it. The panel reads the shell's state record
// and leaves what its buttons ask for there (app/shell_state.h).
#pragma once

// The panel's width at UI scale 1.
const int k_panelWidth = 200;

// Creates the panel's user-interface context; needs the main window.
void PanelInit();

// Tab shows and hides the panel; hidden, the view takes the whole window.
bool PanelShown();
void SetPanelShown(bool shown);

// Width of the panel in pixels at its scale (app/panel_scale.h), and 0
// while it is hidden.
int PanelWidth();

// The window area the panel leaves for the view.
void PanelViewportArea(int windowWidth, int windowHeight, int* x, int* y, int* w, int* h);

// Draws the panel over the right edge of the window and applies its controls.
void PanelDraw();

// True while one of the panel's fields is being edited: keys go to it alone.
bool PanelEditingField();
// True when the panel takes this key: while a field is being edited, and Esc
// while the scene list is open (it closes the list).
bool PanelTakesKey(unsigned char key);
// True when the panel needs the modifier state with this key (GLUT reports
// it only inside the key's callback): the keys it takes, and + - = _, which
// with Ctrl change its scale.
bool PanelNeedsModifiers(unsigned char key);

// Keys reach the panel's controls at the start of the next frame, each press
// in a frame of its own, so none is lost however fast they come. Modifiers
// are what glutGetModifiers reports for the press.
bool PanelKeyboard(unsigned char key, int modifiers);
// A release goes to the panel when its press did, to the shell otherwise.
bool PanelKeyboardUp(unsigned char key);
bool PanelSpecial(int key, int modifiers);
bool PanelMouse(int button, int state, int x, int y, int modifiers);
bool PanelMotion(int x, int y);
bool PanelWheel(int wheel, int direction, int x, int y);

// Callbacks that only the panel needs: special-key releases and motion
// without a button (hover highlights). The scene hears neither.
void PanelSpecialUp(int key, int x, int y);
void PanelPassiveMotion(int x, int y);
