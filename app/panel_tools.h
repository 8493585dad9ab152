// The panel's tools beyond its classic controls: the scene filter on the
// "Tests" line and the Tools section under the buttons. The panel
// (app/panel.cpp) draws them inside its window.
#pragma once

#include <imgui.h>

// Number fields change their variable on Enter or through their -/+
// buttons, never halfway through typing a number.
const ImGuiInputTextFlags k_numberField = ImGuiInputTextFlags_EnterReturnsTrue;
// Width of a number field with its buttons, at scale 1.
const float k_fieldWidth = 90.0f;

// "Tests" and, on its line, the scene filter.
void TitleAndFilter();
// True when a title contains the filter's text, in any case.
bool FilterKeeps(const char* title);
// The collapsible Tools section, closed at first.
void ToolsSection();
// While a tour runs, a line over the view's bottom left corner says so and
// how to stop it, whether the panel and its Tools show or not; otherwise
// the same line says what the session does: how far going back is, the
// frame replayed or looked at, a recording's frames.
void TourNotice();

// The places of named controls (PanelControlCenter) are those of one frame.
void ForgetDrawnControls();
// Remembers where the last item was drawn, under a name.
void RememberControl(const char* name);
// The same for a number field: the left end of its box, where one types.
void RememberNumberField(const char* name);
// Takes the screenshot the Screenshot button asked for in this frame, if
// any: to be called once the view is complete, before the panel is drawn.
void TakeRequestedScreenshot();

// Centre (window pixels) of a named control of the panel as last drawn:
// "Filter", "Tools", "Messages" (the tools' message box), "Screenshot",
// "Save world", "Open", "Run all scenes", "UI Scale", "Record", "Replay",
// "Stop replay", "Frame", and every number field and check box by its
// label. False if it was not drawn in the last frame.
bool PanelControlCenter(const char* name, int* x, int* y);
// What the last screenshot said: where it went ("Saved NAME in FOLDER"), or
// why it failed.
const char* PanelScreenshotMessage();
// What the last Save world said: where the document went, or why it failed.
const char* PanelSaveWorldMessage();
