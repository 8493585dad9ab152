// The shell with its real control panel: clicks and keys go through the
// interface library as the window system delivers them.
#pragma once

#include "tests/app/app_fixture.h"

#include "app/panel_scale.h"
#include "app/panel_tools.h"

#include <GL/gl.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

const unsigned char kEnter = 13;
const unsigned char kBackspace = 8;
const unsigned char kEscape = 27;

inline bool AnyPopupOpen() { return ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId); }

class PanelTest : public ShellTest
{
protected:
    void SetUp() override
    {
        static bool panelCreated = false;
        if (!panelCreated) {
            PanelInit();
            panelCreated = true;
        }
        ShellTest::SetUp();
        StopTour();
        SetPanelShown(true);
        SetPanelScale(1.0f);
        spy = InstallSpy();
        Frames(2);
    }

    // Leaves the panel as the next test expects it: no filter, Tools closed.
    void TearDown() override
    {
        StopTour();
        SetPanelShown(true);
        SetPanelScale(1.0f);
        Frames(2);
        if (PanelEditingField())
            LeaveField();
        ClickControl("Filter");
        Stroke(kBackspace);
        Frames(1);
        LeaveField();
        if (ToolsOpen()) {
            ScrollPanelDown();
            ClickControl("Tools");
        }
        ShellTest::TearDown();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            SimulationLoop();
    }

    void ClickAt(int x, int y)
    {
        MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y, 0);
        MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_UP, x, y, 0);
        Frames(2);
    }

    void Click(const int at[2]) { ClickAt(at[0], at[1]); }

    // Clicks a control the panel drew in the last frame.
    void ClickControl(const char* name)
    {
        int x, y;
        ASSERT_TRUE(PanelControlCenter(name, &x, &y)) << "the panel shows no " << name;
        ClickAt(x, y);
    }

    // Turns the wheel over the panel until its end shows.
    void ScrollPanelDown()
    {
        for (int i = 0; i < 20; ++i) {
            MouseWheel(0, -1, shell.width - 20, shell.height / 2);
            Frames(1);
        }
    }

    bool ToolsOpen()
    {
        int x, y;
        return PanelControlCenter("Screenshot", &x, &y);
    }

    void OpenTools()
    {
        if (!ToolsOpen())
            ClickControl("Tools");
        Frames(2); // it scrolls into view
        ASSERT_TRUE(ToolsOpen());
    }

    // A key pressed and released, as the window system delivers it.
    void Stroke(unsigned char key, int modifiers = 0)
    {
        KeyboardWithModifiers(key, 0, 0, modifiers);
        KeyboardUp(key, 0, 0);
    }

    void Type(const char* text)
    {
        for (const char* c = text; *c; ++c) {
            Stroke(static_cast<unsigned char>(*c));
            Frames(1);
        }
    }

    void PressEnter()
    {
        Stroke(kEnter);
        Frames(2);
    }

    void LeaveField() { ClickAt(100, 100); }

    // Types into the scene filter (the field takes the keys while edited).
    void Filter(const char* text)
    {
        ClickControl("Filter");
        ASSERT_TRUE(PanelEditingField());
        Type(text);
    }

    const char* RunningTitle() const { return shell.entry->name; }

    SpyScene* spy = nullptr;
};

// RGB pixels of a window area (window pixels, origin at the top left) as
// the last frame showed it, rows from the top.
inline std::vector<unsigned char> ShownPixels(int x, int y, int w, int h)
{
    std::vector<unsigned char> bottomUp(size_t(w) * h * 3), topDown(bottomUp.size());
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, shell.height - y - h, w, h, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t rowBytes = size_t(w) * 3;
    for (int row = 0; row < h; ++row)
        std::copy_n(bottomUp.begin() + (h - 1 - row) * rowBytes, rowBytes, topDown.begin() + row * rowBytes);
    return topDown;
}

// Pixels of an area that are not black.
inline int LitPixels(int x, int y, int w, int h)
{
    std::vector<unsigned char> rgb = ShownPixels(x, y, w, h);
    int lit = 0;
    for (size_t i = 0; i < rgb.size(); i += 3)
        lit += rgb[i] + rgb[i + 1] + rgb[i + 2] > 0;
    return lit;
}
