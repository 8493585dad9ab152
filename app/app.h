// The application shell: one window, the control panel, the camera, the
// frame loop and the routing of input to the running scene. Its state is
// the record `shell` (app/shell_state.h).
#pragma once

#include "app/shell_state.h"

// Start-up before the window exists: limits the software rasterizer's
// threads (gldraw/gl_features.h), counts the registry rows, selects the
// first scene and creates it.
void StartShell();

// World-space corners of the view for the current camera and viewport.
void ViewBounds(b2Vec2* lower, b2Vec2* upper);
// Sets the viewport and the projection from the window size and the camera.
void RefreshProjection();
b2Vec2 ScreenToWorld(int x, int y);

// Keeps the window within what the OpenGL context can draw: a larger size is
// reduced (glutReshapeWindow) with one line on standard error, and frames
// wait until the window has the smaller size (shell.windowFits). True when
// the size fits.
bool FitWindow(int w, int h);

// Window-system callbacks.
void SimulationLoop();
void Resize(int w, int h);
void Keyboard(unsigned char key, int x, int y);
void KeyboardSpecial(int key, int x, int y);
void KeyboardUp(unsigned char key, int x, int y);
void Mouse(int button, int state, int x, int y);
void MouseMotion(int x, int y);
void MouseWheel(int wheel, int direction, int x, int y);
void Timer(int);
// The toolkit's callback when the window goes, by the window manager's close
// or at the end.
void WindowClosed();

// What the panel's buttons do (the frame loop applies the panel's requests
// with these).
void Pause(int);
void SingleStep(int);
void Restart(int);
// Leaves the main loop; the process then ends with this status
// (shell.exitStatus).
void Exit(int code);

// Input with an explicit modifier state (what glutGetModifiers reports).
void MouseWithModifiers(int button, int state, int x, int y, int modifiers);
void KeyboardWithModifiers(unsigned char key, int x, int y, int modifiers);
void KeyboardSpecialWithModifiers(int key, int x, int y, int modifiers);
// The end-of-frame scene switch: replaces the scene when the selection moved.
void SwitchSceneIfSelected();

// The tour: every scene in list order, each for a number of frames, from the
// first row to the last, where it stops and the last scene runs on. It
// unpauses the simulation. Any key or click stops it; that key or click does
// nothing else.
const int k_tourFramesPerScene = 180; // 3 s at the 16 ms timer
void StartTour(int framesPerScene = k_tourFramesPerScene);
void StopTour();
bool TourRunning();
