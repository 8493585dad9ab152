#include "app/panel_tools.h"

#include "app/panel_scale.h"
#include "app/save_world.h"
#include "app/scene_rows.h"
#include "app/screenshot.h"
#include "app/session_shell.h"
#include "app/shell_state.h"

#include <imgui_internal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

const float k_plotHeight = 36.0f;

// The scene filter, and how many of its matches the preview under it shows.
char filterText[64] = "";
const int k_previewedMatches = 8;

bool screenshotRequested = false;
std::string screenshotMessage;
std::string saveWorldMessage;
// The newest of the two, which the message box shows (null before either).
const std::string* newestMessage = nullptr;
// The message box is always this tall, with or without a message; the
// whole message shows when the pointer rests on it, wrapped at this many
// font heights.
const int k_messageLines = 3;
const float k_tooltipColumns = 30.0f;
// The tour's notice stands this far from the view's bottom left corner.
const float k_noticeMargin = 6.0f;
// The session message last shown (shell.sessionMessage is the frame
// loop's), to tell when a new one came.
std::string seenSessionMessage;
// The Open field: a document's file name, opened on Enter; the Replay
// field: a recording's.
char openText[1024] = "";
char replayText[1024] = "";
// The Tools section was just opened: scroll so that it shows.
bool scrollToTools = false;

struct NamedControl
{
    const char* name;
    ImVec2 min, max;
};
std::vector<NamedControl> drawnControls; // in the last frame

bool Contains(const char* title, const char* filter)
{
    std::string lowerTitle(title), lowerFilter(filter);
    for (std::string* text : {&lowerTitle, &lowerFilter})
        for (char& c : *text)
            c = char(tolower(static_cast<unsigned char>(c)));
    return lowerTitle.find(lowerFilter) != std::string::npos;
}

std::vector<int> SceneMatches()
{
    std::vector<int> matches;
    for (int i = 0; i < shell.testCount; ++i)
        if (Contains(g_testEntries[i].name, filterText))
            matches.push_back(i);
    return matches;
}

// The matches under the filter field while one types: the first one is what
// Enter picks. It takes no input, so a click goes to what lies below.
void MatchPreview(const std::vector<int>& matches)
{
    ImVec2 fieldMin = ImGui::GetItemRectMin(), fieldMax = ImGui::GetItemRectMax();
    ImGui::SetNextWindowPos(ImVec2(fieldMin.x, fieldMax.y + 1.0f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(fieldMax.x - fieldMin.x, 0.0f), ImVec2(FLT_MAX, FLT_MAX));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                             ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoNav |
                             ImGuiWindowFlags_AlwaysAutoResize;
    ImGui::Begin("##matches", nullptr, flags);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    int shownMatches = std::min(int(matches.size()), k_previewedMatches);
    for (int i = 0; i < shownMatches; ++i)
        ImGui::Selectable(g_testEntries[matches[i]].name, i == 0);
    if (matches.empty())
        ImGui::TextDisabled("no scene matches");
    else if (int(matches.size()) > shownMatches)
        ImGui::TextDisabled("and %d more", int(matches.size()) - shownMatches);
    ImGui::End();
}

// Three figures or so, which fit the plot's width: 0.65, 16.8, 143.
const char* TimeFormat(float ms) { return ms < 10.0f ? "%.2f" : ms < 100.0f ? "%.1f" : "%.0f"; }

void PlotTimes(const char* id, const char* label, const TimeSeries& series)
{
    char current[16], max[16], overlay[64];
    snprintf(current, sizeof(current), TimeFormat(series.Current()), series.Current());
    snprintf(max, sizeof(max), TimeFormat(series.Max()), series.Max());
    snprintf(overlay, sizeof(overlay), "%s %s ms, max %s", label, current, max);
    float top = 1.1f * std::max(series.Max(), 1.0f);
    ImGui::SetNextItemWidth(-1.0f); // a plot's own size takes no negative width
    ImGui::PlotLines(id, series.Values(), series.Count(), series.Offset(), overlay, 0.0f, top,
                     ImVec2(0.0f, k_plotHeight * PanelScale()));
}

// The working folder, or nothing when it cannot be told.
std::string WorkingFolder()
{
    char folder[4096];
    return getcwd(folder, sizeof(folder)) ? std::string(folder) : std::string();
}

// "Saved NAME in FOLDER": the name first, so that a box too narrow for a
// long folder still shows it.
std::string SavedMessage(const std::string& name)
{
    std::string folder = WorkingFolder();
    return "Saved " + name + (folder.empty() ? "" : " in " + folder);
}

void TakeScreenshot()
{
    shell.test->m_debugDraw.Flush();
    RgbImage image = ReadPixels(shell.tx, shell.ty, shell.tw, shell.th);
    std::string name, error;
    if (!SavePng(image, ScreenshotStem(shell.entry->name, time(nullptr)), &name, &error))
        screenshotMessage = "Screenshot failed: " + error;
    else
        screenshotMessage = SavedMessage(name);
    newestMessage = &screenshotMessage;
}

void SaveRunningWorld()
{
    std::string name, error;
    if (SaveWorld(shell.test->m_world, shell.entry->name, time(nullptr), &name, &error))
        saveWorldMessage = SavedMessage(name);
    else
        saveWorldMessage = "Save world failed: " + error;
    newestMessage = &saveWorldMessage;
}

// What the tools said last, in a box of its own that is always as tall as
// k_messageLines lines, so that no control moves when a message comes (a
// longer one is cut; pointing at the box shows it whole). Before any
// message, it says where the files go.
void MessageBox()
{
    if (shell.sessionMessage != seenSessionMessage) {
        seenSessionMessage = shell.sessionMessage;
        newestMessage = &shell.sessionMessage;
    }
    float height = k_messageLines * ImGui::GetTextLineHeight();
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
    ImGui::BeginChild("##messages", ImVec2(-1.0f, height), false, flags);
    if (newestMessage) {
        ImGui::TextWrapped("%s", newestMessage->c_str());
        if (ImGui::IsWindowHovered()) {
            ImGui::BeginTooltip();
            ImGui::PushTextWrapPos(k_tooltipColumns * ImGui::GetFontSize());
            ImGui::TextUnformatted(newestMessage->c_str());
            ImGui::PopTextWrapPos();
            ImGui::EndTooltip();
        }
    } else {
        std::string folder = WorkingFolder();
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        ImGui::TextWrapped("Screenshots and worlds go to %s", folder.empty() ? "the working folder" : folder.c_str());
        ImGui::PopStyleColor();
    }
    ImGui::EndChild();
    RememberControl("Messages");
}

void OpenField()
{
    ImGui::SetNextItemWidth(-1.0f);
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll;
    if (ImGui::InputTextWithHint("##open", "Open: FILE.json", openText, sizeof(openText), flags) &&
        openText[0] != '\0')
        OpenDocument(openText);
    RememberControl("Open");
}

void ReplayField()
{
    ImGui::SetNextItemWidth(-1.0f);
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll;
    if (ImGui::InputTextWithHint("##replay", "Replay: FILE.session.json", replayText, sizeof(replayText), flags) &&
        replayText[0] != '\0')
        shell.requests.replayPath = replayText;
    RememberControl("Replay");
}

// Any kept frame of the running scene; the slider goes there as it moves.
// Live, it stands at the newest frame and says what it is for, so that it
// stays as it is while frames are added.
void FrameSlider(const SessionShell& session)
{
    const int first = session.SceneFirstFrame(), last = session.FrameCount() - 1;
    if (last < first)
        return;
    const int shown = session.Seeking() ? session.SeekTarget() : session.ShownFrame();
    int frame = shown;
    char format[32];
    if (session.Mode() == SessionMode::Live && !session.Seeking())
        snprintf(format, sizeof(format), "Drag to go back");
    else
        snprintf(format, sizeof(format), "Frame %%d of %d", last);
    ImGui::SetNextItemWidth(-1.0f);
    if (ImGui::SliderInt("##frame", &frame, first, last, format, ImGuiSliderFlags_AlwaysClamp) && frame != shown)
        shell.requests.goToFrame = frame;
    RememberControl("Frame");
}

// Record or Stop recording, the Replay field, Stop replay while one runs,
// and the frame slider.
void SessionTools()
{
    const SessionShell& session = *shell.session;
    ImVec2 buttonSize(-1.0f, 0.0f);
    if (ImGui::Button(session.Recording() ? "Stop recording" : "Record", buttonSize))
        shell.requests.toggleRecording = true;
    RememberControl("Record");
    ReplayField();
    if (session.Mode() == SessionMode::Replaying) {
        if (ImGui::Button("Stop replay", buttonSize))
            shell.requests.stopReplay = true;
        RememberControl("Stop replay");
    }
    FrameSlider(session);
}

// A line over the view's bottom left corner, whether the panel shows or not.
void Notice(const char* id, const std::string& text)
{
    ImGui::SetNextWindowPos(ImVec2(k_noticeMargin, float(shell.th) - k_noticeMargin), ImGuiCond_Always,
                            ImVec2(0.0f, 1.0f));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoNav |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                             ImGuiWindowFlags_AlwaysAutoResize;
    ImGui::Begin(id, nullptr, flags);
    ImGui::TextUnformatted(text.c_str());
    ImGui::End();
}

// What the session is doing, when it is not just running live.
std::string SessionLine(const SessionShell& session)
{
    const std::string of = std::to_string(session.ShownFrame()) + " of " + std::to_string(session.FrameCount() - 1);
    const int differs = session.DifferingFrame();
    const std::string difference =
        differs < 0 ? "" : "; frame " + std::to_string(differs) + " did not play as it was recorded";
    if (session.Seeking())
        return session.ProgressLine();
    switch (session.Mode()) {
    case SessionMode::Replaying:
        return "Replay: frame " + of + difference;
    case SessionMode::LookingBack:
        return "Frame " + of + ": Page Up, Page Down step; p goes on from here" + difference;
    case SessionMode::Live:
        break;
    }
    if (session.Recording())
        return "Recording: " + std::to_string(session.FrameCount()) + " frames";
    return std::string();
}

// Scrolls the panel so that content from top to bottom (cursor positions)
// shows, its top first when it is taller than the panel.
void ScrollToShow(float top, float bottom)
{
    float needed = bottom + ImGui::GetStyle().WindowPadding.y - ImGui::GetWindowHeight();
    ImGui::SetScrollY(std::min(top, std::max(ImGui::GetScrollY(), needed)));
}

} // namespace

void RememberControl(const char* name)
{
    drawnControls.push_back(NamedControl{name, ImGui::GetItemRectMin(), ImGui::GetItemRectMax()});
}

// A number field's item also holds its -/+ buttons and label: its place is
// the left end, where one types.
void RememberNumberField(const char* name)
{
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max(min.x + ImGui::GetFrameHeight(), ImGui::GetItemRectMax().y);
    drawnControls.push_back(NamedControl{name, min, max});
}

// "Tests" and, on its line, the filter field: as tall as the text, so the
// controls below keep their places.
void TitleAndFilter()
{
    ImGui::TextUnformatted("Tests");
    ImGui::SameLine();
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, 0.0f));
    ImGui::SetNextItemWidth(-1.0f);
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll;
    bool enter = ImGui::InputTextWithHint("##filter", "filter", filterText, sizeof(filterText), flags);
    bool typing = ImGui::IsItemActive();
    ImGui::PopStyleVar();
    RememberControl("Filter");

    if (filterText[0] == '\0')
        return;
    std::vector<int> matches = SceneMatches();
    if (enter && !matches.empty())
        shell.testSelection = matches[0];
    if (typing)
        MatchPreview(matches);
}

bool FilterKeeps(const char* title) { return Contains(title, filterText); }

void ToolsSection()
{
    float top = ImGui::GetCursorPosY();
    bool open = ImGui::CollapsingHeader("Tools");
    RememberControl("Tools");
    if (open && ImGui::IsItemToggledOpen())
        scrollToTools = true;
    if (!open)
        return;

    MessageBox();
    PlotTimes("##step", "Step", shell.frameStats.step);
    PlotTimes("##frame", "Frame", shell.frameStats.frame);

    ImVec2 buttonSize(-1.0f, 0.0f);
    if (ImGui::Button("Screenshot", buttonSize))
        screenshotRequested = true;
    RememberControl("Screenshot");

    if (ImGui::Button("Run all scenes", buttonSize))
        shell.requests.startTour = true;
    RememberControl("Run all scenes");

    float value = PanelScale();
    ImGui::SetNextItemWidth(k_fieldWidth * PanelScale());
    if (ImGui::InputFloat("UI Scale", &value, k_panelScaleStep, 2.0f * k_panelScaleStep, "%.2f", k_numberField))
        SetPanelScale(value);
    RememberNumberField("UI Scale");
    ImGui::TextDisabled("Tab hides the panel");

    // The world tools come last, and opening Tools scrolls to show the
    // tools above them only, so that those keep their places.
    float classicBottom = ImGui::GetCursorPosY();
    if (ImGui::Button("Save world", buttonSize))
        SaveRunningWorld();
    RememberControl("Save world");

    OpenField();
    SessionTools();

    if (scrollToTools) {
        ScrollToShow(top, classicBottom);
        scrollToTools = false;
    }
}

void TourNotice()
{
    if (shell.tour.running) {
        Notice("##tour", "Tour: scene " + std::to_string(shell.tour.row + 1) + " of " +
                             std::to_string(shell.testCount) + "; any key or click stops it");
        return;
    }
    const std::string line = SessionLine(*shell.session);
    if (!line.empty())
        Notice("##session", line);
}

void ForgetDrawnControls() { drawnControls.clear(); }

void TakeRequestedScreenshot()
{
    if (!screenshotRequested)
        return;
    screenshotRequested = false;
    TakeScreenshot();
}

bool PanelControlCenter(const char* name, int* x, int* y)
{
    for (const NamedControl& control : drawnControls) {
        if (std::string(control.name) == name) {
            *x = int(0.5f * (control.min.x + control.max.x));
            *y = int(0.5f * (control.min.y + control.max.y));
            return true;
        }
    }
    return false;
}

const char* PanelScreenshotMessage() { return screenshotMessage.c_str(); }

const char* PanelSaveWorldMessage() { return saveWorldMessage.c_str(); }
