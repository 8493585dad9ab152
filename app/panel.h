// The control panel docked on the right edge of the main window.
//
// The panel sees mouse and keyboard events before the shell: each Panel*
// event function returns true when the panel took the event, and the shell
// then does nothing more with it.
#pragma once

// The panel's width at UI scale 1.
const int kPanelWidth = 200;

// Creates the panel's user-interface context; needs the main window.
void PanelInit();

// Tab shows and hides the panel; hidden, the view takes the whole window.
bool PanelShown();
void SetPanelShown(bool shown);

// UI scale of the panel's font and widgets, 1 to 3 (Ctrl + and Ctrl -, or
// the field under Tools). A new scale takes effect at the next frame.
const float k_minPanelScale = 1.0f;
const float k_maxPanelScale = 3.0f;
const float k_panelScaleStep = 0.25f;
float PanelScale();
void SetPanelScale(float scale);
// Width of the panel in pixels at its scale, and 0 while it is hidden.
int PanelWidth();

// Centre (window pixels) of a named control of the panel as last drawn:
// "Filter", "Tools", "Screenshot", "Save world", "Open", "Run all scenes",
// "UI Scale". False if it
// was not drawn in the last frame.
bool PanelControlCenter(const char* name, int* x, int* y);
// What the last screenshot said: where it went, or why it failed.
const char* PanelScreenshotMessage();
// What the last Save world said: where the document went, or why it failed.
const char* PanelSaveWorldMessage();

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
