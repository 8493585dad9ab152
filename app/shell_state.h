// The application's state in one record: the settings, the camera, the
// window, the scene slot, the tour and what the panel asks of the shell. The
// frame loop (app.cpp) owns and changes it; the panel reads it, writes the
// settings and the list selection, and leaves its requests here for the
// frame loop to apply.
#pragma once

#include "app/frame_stats.h"
#include "scenes/registry.h"

#include <string>

class SessionShell;

// The tour: every scene in list order, each for a number of frames.
struct Tour
{
    bool running = false;
    int row = 0;            // the row it shows, or is about to show
    int framesPerScene = 0;
    int framesLeft = 0;     // of the row's scene, once it runs
};

// What the panel's buttons asked for in a frame. The frame loop applies
// them at the end of the frame and clears them.
struct PanelRequests
{
    bool togglePause = false;
    bool singleStep = false;
    bool restart = false;
    bool quit = false;
    bool startTour = false;
    bool refreshView = false; // the panel's width changed
    bool toggleRecording = false;
    bool stopReplay = false;
    int goToFrame = -1;     // the frame slider moved (-1: it did not)
    std::string replayPath; // a recording to replay ("": none)
};

struct ShellState
{
    Settings settings;
    float settingsHz = 60.0f; // the "Hertz" field, copied into settings.hz each frame
    // The camera is settings.viewCenter and this zoom: the view shows
    // 50 x viewZoom world units vertically.
    float viewZoom = 1.0f;

    int width = 640, height = 480;   // the window, as last resized
    bool windowFits = true;          // within what the OpenGL context can draw
    int tx = 0, ty = 0, tw = 0, th = 0; // the view: the window left of the panel
    int mainWindow = 0; // 0 once the window is gone

    // The scene slot: the running scene, its row and the row the list shows.
    // The session owns the scene and keeps its frames (app/session_shell.h);
    // test, testIndex and entry follow it.
    int testCount = 0; // registry rows (the document row not counted)
    int testIndex = 0;
    int testSelection = 0;
    TestEntry* entry = nullptr;
    Test* test = nullptr;
    SessionShell* session = nullptr;
    // What the last recording or replay asked for from the panel said.
    std::string sessionMessage;

    bool rMouseDown = false; // right button held: panning
    b2Vec2 lastp;            // world point under the cursor at the last pan update

    FrameStats frameStats; // step and frame times of the last frames
    Tour tour;
    PanelRequests requests;

    bool quitting = false; // the main loop is being left
    int exitStatus = 0;    // what the process returns then
};

extern ShellState shell;
