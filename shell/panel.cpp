/*
 * Draws the control panel at the right edge of the window with Dear ImGui and decides which GLUT
 * input belongs to it. PanelInit must run first; until then drawing does nothing and input is not
 * passed to ImGui. Event handlers store mouse and key state in ImGui between frames, and PanelDraw
 * reads it, letting the widgets write straight into the shared settings, settingsHz and
 * testSelection. Each input handler returns true when the panel claims the event. Mouse buttons
 * are claimed by where the press began, keys by whether a text field is being edited.
 */
#include "shell/panel.h"

#include "shell/app.h"

#include <GL/freeglut.h>
#include <imgui.h>
#include <backends/imgui_impl_glut.h>
#include <backends/imgui_impl_opengl2.h>

namespace {

// Guards the ImGui calls in the drawing and input paths, since ImGui::GetIO needs a context.
bool initialised = false;

// Mouse buttons the panel owns from their press to their release.
const int kButtons = 3;
bool ownedButtons[kButtons] = {};
// A press and release can both arrive between two frames; the release is then
// held back one frame so the panel still sees the click.
bool pressPending[kButtons] = {};
bool releaseDeferred[kButtons] = {};

bool InsidePanel(int x) { return x >= tw; }

bool AnyButtonOwned()
{
    for (bool owned : ownedButtons)
        if (owned)
            return true;
    return false;
}

bool TypingIntoPanel() { return initialised && ImGui::GetIO().WantTextInput; }

// GLUT numbers middle before right, ImGui right before middle, so the value can't be passed
// through. The result indexes the button arrays; -1 marks a button to ignore.
int ImGuiButton(int glutButton)
{
    switch (glutButton) {
    case GLUT_LEFT_BUTTON:
        return 0;
    case GLUT_RIGHT_BUTTON:
        return 1;
    case GLUT_MIDDLE_BUTTON:
        return 2;
    default:
        return -1;
    }
}

void SetMousePos(int x, int y)
{
    if (initialised)
        ImGui::GetIO().MousePos = ImVec2(float(x), float(y));
}

// The input fields accept out-of-range numbers: a typed Hertz of 0 becomes 5, and 900 velocity
// iterations become 500.
void ClampSettings()
{
    settings.velocityIterations = b2Clamp(settings.velocityIterations, 1, 500);
    settings.positionIterations = b2Clamp(settings.positionIterations, 0, 100);
    settingsHz = b2Clamp(settingsHz, 5.0f, 200.0f);
}

// The settings are int32, not bool, so the box toggles bit 0 and shows whether it is set.
void CheckBox(const char* label, int32* value)
{
    ImGui::CheckboxFlags(label, value, 1);
}

void SceneList()
{
    ImGui::SetNextItemWidth(-1.0f);
    // EndCombo may be called only when BeginCombo returned true, hence the early return while the
    // list is closed. testSelection must already be a valid index here.
    if (!ImGui::BeginCombo("##tests", g_testEntries[testSelection].name))
        return;
    for (int i = 0; i < testCount; ++i) {
        bool selected = i == testSelection;
        if (ImGui::Selectable(g_testEntries[i].name, selected))
            testSelection = i;
        if (selected)
            ImGui::SetItemDefaultFocus();
    }
    ImGui::EndCombo();
}

void Controls()
{
    ImGui::TextUnformatted("Tests");
    SceneList();
    ImGui::Separator();

    ImGui::PushItemWidth(90.0f);
    ImGui::InputInt("Vel Iters", &settings.velocityIterations);
    ImGui::InputInt("Pos Iters", &settings.positionIterations);
    ImGui::InputFloat("Hertz", &settingsHz, 1.0f, 10.0f, "%.1f");
    ImGui::PopItemWidth();
    ClampSettings();

    CheckBox("Sleep", &settings.enableSleep);
    CheckBox("Warm Starting", &settings.enableWarmStarting);
    CheckBox("Time of Impact", &settings.enableContinuous);
    CheckBox("Sub-Stepping", &settings.enableSubStepping);

    const ImGuiStyle& style = ImGui::GetStyle();
    // One heading line, ten checkbox rows and the padding above and below. Another checkbox needs
    // a larger row count, or the box starts to scroll.
    float drawHeight = ImGui::GetTextLineHeightWithSpacing() + 10.0f * ImGui::GetFrameHeightWithSpacing() +
                       2.0f * style.WindowPadding.y;
    ImGui::BeginChild("Draw", ImVec2(0.0f, drawHeight), true);
    ImGui::TextUnformatted("Draw");
    CheckBox("Shapes", &settings.drawShapes);
    CheckBox("Joints", &settings.drawJoints);
    CheckBox("AABBs", &settings.drawAABBs);
    CheckBox("Contact Points", &settings.drawContactPoints);
    CheckBox("Contact Normals", &settings.drawContactNormals);
    CheckBox("Contact Impulses", &settings.drawContactImpulses);
    CheckBox("Friction Impulses", &settings.drawFrictionImpulses);
    CheckBox("Center of Masses", &settings.drawCOMs);
    CheckBox("Statistics", &settings.drawStats);
    CheckBox("Profile", &settings.drawProfile);
    ImGui::EndChild();

    ImVec2 buttonSize(-1.0f, 0.0f);
    if (ImGui::Button("Pause", buttonSize))
        Pause(0);
    if (ImGui::Button("Single Step", buttonSize))
        SingleStep(0);
    if (ImGui::Button("Restart", buttonSize))
        Restart(0);
    if (ImGui::Button("Quit", buttonSize))
        Exit(0);
}

void CompactStyle()
{
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = ImVec2(6.0f, 6.0f);
    style.FramePadding = ImVec2(4.0f, 1.0f);
    style.ItemSpacing = ImVec2(4.0f, 2.0f);
    style.ItemInnerSpacing = ImVec2(4.0f, 2.0f);
    style.WindowRounding = 0.0f;
    style.ChildBorderSize = 1.0f;
}

} // namespace

void PanelInit()
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // no settings file
    CompactStyle();
    ImGui_ImplGLUT_Init();
    ImGui_ImplOpenGL2_Init();
    // Set last, once the context and both backends that the other functions rely on exist.
    initialised = true;
}

// Gives the view what the panel leaves, never less than 1 by 1: a window kPanelWidth + 2 wide
// leaves 2 pixels, anything narrower leaves 1.
void PanelViewportArea(int windowWidth, int windowHeight, int* x, int* y, int* w, int* h)
{
    *x = 0;
    *y = 0;
    *w = windowWidth > kPanelWidth + 1 ? windowWidth - kPanelWidth : 1;
    *h = windowHeight > 0 ? windowHeight : 1;
}

void PanelDraw()
{
    if (!initialised)
        return;

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(width), float(height));
    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplGLUT_NewFrame();

    // The frame has now read MouseDown, so a later release no longer needs holding back.
    for (int b = 0; b < kButtons; ++b)
        pressPending[b] = false;

    ImGui::SetNextWindowPos(ImVec2(float(width - kPanelWidth), 0.0f));
    ImGui::SetNextWindowSize(ImVec2(float(kPanelWidth), float(height)));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    ImGui::Begin("Controls", nullptr, flags);
    Controls();
    ImGui::End();
    ImGui::Render();

    // The frame has seen the presses; now let deferred releases through.
    for (int b = 0; b < kButtons; ++b) {
        // After a quick click this frame saw the button down; clearing it here makes the next
        // frame see the release, which completes the click.
        if (releaseDeferred[b]) {
            io.MouseDown[b] = false;
            releaseDeferred[b] = false;
        }
    }

    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    // The view's viewport and projection are the shell's; the renderer
    // restores what it changed.
}

// Once initialised, ImGui receives every key; the result only says whether a text field was being
// edited.
bool PanelKeyboard(unsigned char key, int x, int y)
{
    if (!initialised)
        return false;
    bool typing = TypingIntoPanel();
    ImGui_ImplGLUT_KeyboardFunc(key, x, y);
    return typing;
}

bool PanelKeyboardUp(unsigned char key, int x, int y)
{
    if (!initialised)
        return false;
    bool typing = TypingIntoPanel();
    ImGui_ImplGLUT_KeyboardUpFunc(key, x, y);
    return typing;
}

bool PanelSpecial(int key, int x, int y)
{
    if (!initialised)
        return false;
    bool typing = TypingIntoPanel();
    ImGui_ImplGLUT_SpecialFunc(key, x, y);
    return typing;
}

bool PanelMouse(int button, int state, int x, int y)
{
    int b = ImGuiButton(button);
    if (b < 0)
        return false;

    // The panel hears every press and release, also those over the view,
    // so that a click elsewhere ends editing in one of its fields; only
    // presses that start over it are its own.
    if (initialised) {
        ImGuiIO& io = ImGui::GetIO();
        SetMousePos(x, y);
        if (state == GLUT_DOWN) {
            io.MouseDown[b] = true;
            pressPending[b] = true;
        } else if (pressPending[b]) {
            // MouseDown stays true until PanelDraw has shown the press to a frame.
            releaseDeferred[b] = true;
        } else {
            io.MouseDown[b] = false;
        }
    }

    // The press position settles ownership until release, so a drag begun in the view and released
    // over the panel still returns false.
    if (state == GLUT_DOWN) {
        ownedButtons[b] = InsidePanel(x);
        return ownedButtons[b];
    }
    bool owned = ownedButtons[b];
    ownedButtons[b] = false;
    return owned;
}

bool PanelMotion(int x, int y)
{
    SetMousePos(x, y);
    // A drag begun on the panel stays claimed outside it, while plain hovering only updates the
    // position.
    return AnyButtonOwned();
}

bool PanelWheel(int wheel, int direction, int x, int y)
{
    (void)wheel;
    // A wheel turn has no press to own it, so the pointer position alone decides.
    if (!InsidePanel(x))
        return false;
    if (initialised) {
        SetMousePos(x, y);
        ImGui::GetIO().MouseWheel += direction > 0 ? 1.0f : -1.0f;
    }
    return true;
}
