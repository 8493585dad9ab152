/*
 * Connects the command line and the panel to the one session and copies its scene, row and entry
 * into the shell's record. StartSession must come first, as the other functions use shell.session
 * unchecked. Calls that can change the running scene are followed by SyncSceneSlot, without which
 * shell.test could point at a scene already replaced.
 */
#include "app/shell_session.h"

#include "app/scene_rows.h"
#include "app/screenshot.h"
#include "app/shell_state.h"

#include <ctime>

namespace {

const char* const k_recordingSuffix = ".session.json";

} // namespace

// The session lives as long as the process: the running scene is never
// deleted at exit.
void StartSession(const session::SceneRows& rows)
{
    shell.session = new SessionShell(rows);
    shell.session->Start(shell.testIndex, shell.settings);
    SyncSceneSlot();
}

void SyncSceneSlot()
{
    shell.test = shell.session->Scene();
    shell.testIndex = shell.session->Row();
    // The entry comes from RowEntry, so the rows given to StartSession must be in the same order.
    shell.entry = RowEntry(shell.testIndex);
}

bool ReplayFromCommandLine(const std::string& path, std::string* problem)
{
    if (!shell.session->StartReplay(path.c_str(), problem))
        return false;
    SyncSceneSlot();
    shell.testSelection = shell.testIndex;
    return true;
}

bool RecordFromCommandLine(const std::string& path, std::string* problem)
{
    return shell.session->StartRecording(path, problem);
}

bool FinishRecording(std::string* problem)
{
    if (!shell.session->Recording())
        return true;
    // The string is filled on success too; only the return value tells a failure.
    return shell.session->StopRecording(problem);
}

// A new file in the working folder, named like a screenshot: the title and
// the time, then "-2", "-3" ... when that name is taken.
void ToggleRecording()
{
    SessionShell& session = *shell.session;
    if (session.Recording()) {
        session.StopRecording(&shell.sessionMessage);
        return;
    }
    const std::string stem = ScreenshotStem(shell.entry->name, time(nullptr));
    std::string problem;
    bool exists = true;
    // StartRecording sets exists only for a name already taken, so any other failure ends the loop
    // with its problem kept.
    for (int n = 1; exists; ++n) {
        const std::string name = stem + (n == 1 ? "" : "-" + std::to_string(n)) + k_recordingSuffix;
        if (session.StartRecording(name, &problem, &exists)) {
            shell.sessionMessage = "Recording to " + name;
            return;
        }
    }
    shell.sessionMessage = "Record failed: " + problem;
}

void ReplayFromPanel(const std::string& path)
{
    std::string problem;
    if (!shell.session->StartReplay(path.c_str(), &problem)) {
        shell.sessionMessage = "Replay failed: " + problem;
        return;
    }
    SyncSceneSlot();
    shell.testSelection = shell.testIndex;
    // Starting a replay may have closed a recording; its message is taken now and shown in the
    // same line.
    const std::string stopped = shell.session->TakeMessage();
    shell.sessionMessage = stopped.empty() ? "Replaying " + path : stopped + "; replaying " + path;
}

void StopReplay() { shell.session->StopReplay(); }

void GoToFrame(int frame)
{
    shell.session->GoTo(frame, &shell.settings);
    SyncSceneSlot();
}
