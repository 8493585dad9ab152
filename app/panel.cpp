#include "app/panel.h"

#include "app/panel_image.h"
#include "app/panel_scale.h"
#include "app/panel_tools.h"
#include "app/scene_rows.h"
#include "app/shell_state.h"

#include <GL/freeglut.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_glut.h>
#include <backends/imgui_impl_opengl2.h>

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

bool initialised = false;

// Mouse buttons the panel owns from their press to their release.
const int k_buttons = 3;
bool ownedButtons[k_buttons] = {};
// A press and release can both arrive between two frames; the release is then
// held back one frame so the panel still sees the click.
bool pressPending[k_buttons] = {};
bool releaseDeferred[k_buttons] = {};

// True while one of the panel's fields is being edited (as of the last frame):
// keys then go to the panel alone.
bool editingField = false;
// True while the scene list is open (as of the last frame): Esc closes it.
bool sceneListOpen = false;
const unsigned char k_escape = 27;

// Key slots of the interface library: character keys by their code, special
// keys at 256 + their code.
const int k_keySlots = 512;
const int k_specialKeySlots = 256;
// Keys whose press went to the panel; their release goes there too.
bool panelKeys[k_keySlots] = {};

// The interface library looks at the keys once a frame, so a press and its
// release, or two presses of one key, between two frames would reach it as
// one press or none. Keys for the panel therefore wait here and are handed
// over at the start of a frame, each press in a frame of its own.
struct PanelKeyEvent
{
    int slot;
    bool down;
    unsigned char character; // what a character key types, 0 for the others
    int modifiers;           // at the press (GLUT reports them only then)
};
std::deque<PanelKeyEvent> keyQueue;

bool shown = true;
const char* const k_panelWindowName = "Controls";

ImGuiStyle baseStyle; // the style at scale 1
const float k_baseFontPixels = 13.0f;

bool InsidePanel(int x) { return shown && x >= shell.tw; }

bool AnyButtonOwned()
{
    for (bool owned : ownedButtons)
        if (owned)
            return true;
    return false;
}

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

void SetModifiers(int modifiers)
{
    ImGuiIO& io = ImGui::GetIO();
    io.KeyShift = (modifiers & GLUT_ACTIVE_SHIFT) != 0;
    io.KeyCtrl = (modifiers & GLUT_ACTIVE_CTRL) != 0;
    io.KeyAlt = (modifiers & GLUT_ACTIVE_ALT) != 0;
}

// One key's slots going down or up, as the toolkit backend of the interface
// library fills them: letters in both cases, and GLUT's Ctrl+letter codes
// (1 to 26) also as the letter, which is how its shortcuts are found.
void SetKeySlots(ImGuiIO& io, int slot, bool down)
{
    io.KeysDown[slot] = down;
    if (slot >= k_specialKeySlots)
        return;
    if (slot >= 1 && slot <= 26)
        io.KeysDown['a' + slot - 1] = io.KeysDown['A' + slot - 1] = down;
    else if (slot >= 'a' && slot <= 'z')
        io.KeysDown[slot - 'a' + 'A'] = down;
    else if (slot >= 'A' && slot <= 'Z')
        io.KeysDown[slot - 'A' + 'a'] = down;
}

// Hands over the queued key events this frame can take, in order: it stops
// at a second press and at a second change of one key, so that every press
// has a frame of its own and lasts a frame at least. (A text field takes the
// typed characters of a frame, then one key press.) A press of a key that is
// still down first lifts it for a frame.
void ApplyQueuedKeys()
{
    ImGuiIO& io = ImGui::GetIO();
    bool changed[k_keySlots] = {};
    bool pressed = false;
    while (!keyQueue.empty()) {
        PanelKeyEvent event = keyQueue.front();
        if (changed[event.slot] || (event.down && pressed))
            return;
        changed[event.slot] = true;
        if (event.down && io.KeysDown[event.slot]) {
            SetKeySlots(io, event.slot, false);
            return;
        }
        keyQueue.pop_front();
        if (event.down) {
            pressed = true;
            SetModifiers(event.modifiers);
            if (event.character >= 32)
                io.AddInputCharacter(event.character);
        }
        SetKeySlots(io, event.slot, event.down);
    }
}

void QueueKey(int slot, bool down, unsigned char character, int modifiers)
{
    keyQueue.push_back(PanelKeyEvent{slot, down, character, modifiers});
}

bool TextFieldBeingEdited()
{
    ImGuiID active = ImGui::GetActiveID();
    return active != 0 && ImGui::GetInputTextState(active) != nullptr;
}

void CheckBox(const char* label, int32* value)
{
    ImGui::CheckboxFlags(label, value, 1);
    RememberControl(label);
}

void IntField(const char* label, int32* value, int32 lo, int32 hi)
{
    ImGui::InputInt(label, value, 1, 10, k_numberField);
    RememberNumberField(label);
    *value = b2Clamp(*value, lo, hi);
}

void FloatField(const char* label, float* value, float lo, float hi)
{
    ImGui::InputFloat(label, value, 1.0f, 10.0f, "%.1f", k_numberField);
    RememberNumberField(label);
    *value = b2Clamp(*value, lo, hi);
}

// The scene list: the titles that contain the filter's text.
void SceneList()
{
    ImGui::SetNextItemWidth(-1.0f);
    sceneListOpen = ImGui::BeginCombo("##tests", RowEntry(shell.testSelection)->name);
    if (!sceneListOpen)
        return;
    if (ImGui::IsKeyPressed(k_escape, false))
        ImGui::CloseCurrentPopup();
    for (int i = 0; i < RowCount(); ++i) {
        if (!FilterKeeps(RowEntry(i)->name))
            continue;
        bool selected = i == shell.testSelection;
        if (ImGui::Selectable(RowEntry(i)->name, selected))
            shell.testSelection = i;
        if (selected)
            ImGui::SetItemDefaultFocus();
    }
    ImGui::EndCombo();
}

void Controls()
{
    TitleAndFilter();
    SceneList();
    ImGui::Separator();

    ImGui::PushItemWidth(k_fieldWidth * PanelScale());
    Settings& settings = shell.settings;
    IntField("Vel Iters", &settings.velocityIterations, 1, 500);
    IntField("Pos Iters", &settings.positionIterations, 0, 100);
    FloatField("Hertz", &shell.settingsHz, 5.0f, 200.0f);
    ImGui::PopItemWidth();

    CheckBox("Sleep", &settings.enableSleep);
    CheckBox("Warm Starting", &settings.enableWarmStarting);
    CheckBox("Time of Impact", &settings.enableContinuous);
    CheckBox("Sub-Stepping", &settings.enableSubStepping);

    const ImGuiStyle& style = ImGui::GetStyle();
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
    PanelRequests& requests = shell.requests;
    if (ImGui::Button("Pause", buttonSize))
        requests.togglePause = !requests.togglePause;
    if (ImGui::Button("Single Step", buttonSize))
        requests.singleStep = true;
    if (ImGui::Button("Restart", buttonSize))
        requests.restart = true;
    if (ImGui::Button("Quit", buttonSize))
        requests.quit = true;

    ToolsSection();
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
    // Opaque, so that long overlay lines of the view do not show through.
    style.Colors[ImGuiCol_WindowBg].w = 1.0f;
    style.Colors[ImGuiCol_PopupBg].w = 1.0f;
    baseStyle = style;
}

// The panel's window and the windows inside it draw on the panel's side of
// the window only. The soft outer edge of the panel's border would otherwise
// reach over the view's last column, and be drawn again over every frame's
// view while the rest of the panel comes from its image. What floats over the
// view (a tooltip) still may.
void KeepPanelWindowsOnTheirSide(float panelLeft)
{
    ImGuiWindow* panel = ImGui::FindWindowByName(k_panelWindowName);
    if (panel == nullptr || !panel->Active)
        return;
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (window->Active && window->RootWindow == panel)
            for (ImDrawCmd& command : window->DrawList->CmdBuffer)
                command.ClipRect.x = std::max(command.ClipRect.x, panelLeft);
}

// A new scale: the default font drawn at that size (its glyphs are pixels,
// crisp at whole multiples), the style's sizes scaled, the view resized.
void ApplyScale()
{
    if (!ApplyRequestedPanelScale())
        return;
    float scale = PanelScale();
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    ImFontConfig font;
    font.SizePixels = k_baseFontPixels * scale;
    io.Fonts->AddFontDefault(&font);
    ImGui_ImplOpenGL2_DestroyFontsTexture(); // the next frame makes the new one
    ImGuiStyle& style = ImGui::GetStyle();
    style = baseStyle;
    style.ScaleAllSizes(scale);
    shell.requests.refreshView = true;
}

// Ctrl with + (or =) and - (or _): the panel's scale a step up or down.
int ScaleKeyDirection(unsigned char key)
{
    switch (key) {
    case '+':
    case '=':
        return 1;
    case '-':
    case '_':
        return -1;
    default:
        return 0;
    }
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
    initialised = true;
}

bool PanelShown() { return shown; }

void SetPanelShown(bool show) { shown = show; }

int PanelWidth() { return shown ? int(lroundf(k_panelWidth * PanelScale())) : 0; }

void PanelViewportArea(int windowWidth, int windowHeight, int* x, int* y, int* w, int* h)
{
    *x = 0;
    *y = 0;
    *w = std::max(windowWidth - PanelWidth(), 1);
    *h = windowHeight > 0 ? windowHeight : 1;
}

void PanelDraw()
{
    if (!initialised)
        return;

    ApplyScale();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(shell.width), float(shell.height));
    ApplyQueuedKeys();
    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplGLUT_NewFrame(); // also starts the interface's frame

    for (int b = 0; b < k_buttons; ++b)
        pressPending[b] = false;

    ForgetDrawnControls();
    if (shown) {
        ImGui::SetNextWindowPos(ImVec2(float(shell.width - PanelWidth()), 0.0f));
        ImGui::SetNextWindowSize(ImVec2(float(PanelWidth()), float(shell.height)));
        ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                 ImGuiWindowFlags_NoSavedSettings;
        ImGui::Begin(k_panelWindowName, nullptr, flags);
        Controls();
        ImGui::End();
    } else {
        // Hidden, the panel keeps no list open for when it shows again.
        if (ImGui::GetCurrentContext()->OpenPopupStack.Size > 0)
            ImGui::ClosePopupToLevel(0, false);
        sceneListOpen = false;
    }
    TourNotice();
    ImGui::Render();
    KeepPanelWindowsOnTheirSide(float(shell.width - PanelWidth()));
    editingField = TextFieldBeingEdited();

    // The view is complete and the panel not yet drawn over the window.
    TakeRequestedScreenshot();

    // The frame has seen the presses; now let deferred releases through.
    for (int b = 0; b < k_buttons; ++b) {
        if (releaseDeferred[b]) {
            io.MouseDown[b] = false;
            releaseDeferred[b] = false;
        }
    }

    // The renderer restores the view's viewport and matrices afterwards.
    RenderPanel(ImGui::GetDrawData(), shell.width - PanelWidth(), shell.width, shell.height);
}

bool PanelEditingField() { return initialised && editingField; }

bool PanelTakesKey(unsigned char key)
{
    return PanelEditingField() || (initialised && key == k_escape && sceneListOpen);
}

bool PanelNeedsModifiers(unsigned char key) { return PanelTakesKey(key) || ScaleKeyDirection(key) != 0; }

bool PanelKeyboard(unsigned char key, int modifiers)
{
    panelKeys[key] = PanelTakesKey(key);
    if (panelKeys[key]) {
        QueueKey(key, true, key, modifiers);
        return true;
    }
    int direction = ScaleKeyDirection(key);
    if (direction == 0 || (modifiers & GLUT_ACTIVE_CTRL) == 0)
        return false;
    StepPanelScale(direction);
    return true;
}

bool PanelKeyboardUp(unsigned char key)
{
    if (!panelKeys[key])
        return false;
    panelKeys[key] = false;
    QueueKey(key, false, 0, 0);
    return true;
}

bool PanelSpecial(int key, int modifiers)
{
    int slot = k_specialKeySlots + key;
    if (key < 0 || slot >= k_keySlots)
        return false;
    panelKeys[slot] = PanelEditingField();
    if (panelKeys[slot])
        QueueKey(slot, true, 0, modifiers);
    return panelKeys[slot];
}

void PanelSpecialUp(int key, int, int)
{
    int slot = k_specialKeySlots + key;
    if (key < 0 || slot >= k_keySlots || !panelKeys[slot])
        return;
    panelKeys[slot] = false;
    QueueKey(slot, false, 0, 0);
}

bool PanelMouse(int button, int state, int x, int y, int modifiers)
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
        SetModifiers(modifiers);
        if (state == GLUT_DOWN) {
            io.MouseDown[b] = true;
            pressPending[b] = true;
        } else if (pressPending[b]) {
            releaseDeferred[b] = true;
        } else {
            io.MouseDown[b] = false;
        }
    }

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
    return AnyButtonOwned();
}

void PanelPassiveMotion(int x, int y) { SetMousePos(x, y); }

bool PanelWheel(int wheel, int direction, int x, int y)
{
    (void)wheel;
    if (!InsidePanel(x))
        return false;
    if (initialised) {
        SetMousePos(x, y);
        ImGui::GetIO().MouseWheel += direction > 0 ? 1.0f : -1.0f;
    }
    return true;
}
