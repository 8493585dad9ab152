// worldjson replay: a recording made in this process played in the tool's,
// without a display, every frame checked; and each kind of bad recording
// refused with one line and exit status 1.
#include "tests/app/working_folder.h"
#include "tests/support/every_scene.h"
#include "tests/support/tool_process.h"
#include "tests/session/scripted_session.h"

#include "session/body_hash.h"
#include "session/recording_file.h"
#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so the whole text is on disk before a tool process opens it.
void Save(const session::Recording& recording, const std::string& path)
{
    std::ofstream(path) << session::RecordingText(recording, session::Registry());
}

// The scripted session of a scene in a file, and the hash of its last frame.
std::string RecordToFile(int row, const std::string& path, int frames = k_scriptFrames)
{
    // The script plays live in this process, and RecordScript returns the frame hashes. The last
    // one becomes text through HashText so that it can be compared with the tool's printed
    // summary. At least one frame is needed, since back() on an empty vector is undefined.
    session::Timeline live(session::Registry());
    std::vector<uint64_t> hashes = RecordScript(live, row, frames);
    Save(live.History(), path);
    return session::HashText(hashes.back());
}

// A wrong number of newlines fails the test but does not stop it: the text up to the first newline
// is still returned, or all of it when there is none.
std::string OnlyLine(const std::string& out)
{
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    return out.substr(0, out.find('\n'));
}

} // namespace

class EverySceneInTheTool : public testing::TestWithParam<int>
{
protected:
    WorkingFolder m_folder;
};

TEST_P(EverySceneInTheTool, ScriptedSessionReplaysBitForBit)
{
    const std::string hash = RecordToFile(GetParam(), "session.json");
    ToolRun run = RunTool({"replay", "session.json"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(SummaryValue(run.out, "frames"), std::to_string(k_scriptFrames)) << run.out;
    EXPECT_EQ(SummaryValue(run.out, "hash"), hash) << run.out;
}

INSTANTIATE_FOR_EVERY_SCENE(EverySceneInTheTool);

class ToolReplay : public testing::Test
{
protected:
    WorkingFolder m_folder;
};

TEST_F(ToolReplay, FirstDifferingFrameIsNamed)
{
    session::Timeline live(session::Registry());
    RecordScript(live, FindSceneIndex("Pyramid"), 60);
    session::Recording recording = live.History();
    // Flipping one bit is undone by flipping it again, so the expectation below gets the true hash
    // from the altered one. Frame 45 is altered too, to show that the earlier frame is the one
    // named.
    recording.frames[37].hash ^= 0x10;
    recording.frames[45].hash ^= 0x10;
    Save(recording, "tampered.json");
    ToolRun run = RunTool({"replay", "tampered.json"});
    EXPECT_EQ(run.status, 1);
    // rfind with position 0 can match only at the start, so a result of 0 means the line begins
    // with this text; whatever follows it is left open.
    EXPECT_EQ(OnlyLine(run.out).rfind("tampered.json: frame 37 of 60 differs from the recording: its bodies hash " +
                                          session::HashText(recording.frames[37].hash ^ 0x10) + " where " +
                                          session::HashText(recording.frames[37].hash) + " was recorded",
                                      0),
              0u)
        << run.out;
}

TEST_F(ToolReplay, BadRecordingsGetOneLineAndStatusOne)
{
    RecordToFile(FindSceneIndex("Pyramid"), "good.json", 20);
    std::ifstream file("good.json");
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string otherBuild = text;
    // The searched text is 11 characters long, so the insertion lands just inside the opening
    // quote of the value: a build "x" becomes "another x".
    otherBuild.replace(otherBuild.find("\"build\" : \"") + 11, 0, "another ");
    std::string unknownScene = text;
    // The 9 characters replaced are the seven letters and both quotes.
    unknownScene.replace(unknownScene.find("\"Pyramid\""), 9, "\"Pyramid 2\"");
    std::ofstream("cut.json") << text.substr(0, text.size() / 2);
    std::ofstream("build.json") << otherBuild;
    std::ofstream("scene.json") << unknownScene;
    std::ofstream("nothing.json");

    // Each expected text is a prefix. The build case stops after "another " because the rest
    // depends on the build running the test.
    const std::pair<const char*, const char*> cases[] = {
        {"missing.json", "missing.json: cannot be read: No such file or directory"},
        {"cut.json", "cut.json: cut short: the text ends before the recording does"},
        {"build.json", "build.json: recorded by another build (another "},
        {"scene.json", "scene.json: frame 0: names a scene this program does not have: \"Pyramid 2\""},
        {"nothing.json", "nothing.json: empty"},
        {".", ".: cannot be read: it is a folder, not a regular file"},
    };
    for (const auto& bad : cases) {
        ToolRun run = RunTool({"replay", bad.first});
        EXPECT_EQ(run.status, 1) << bad.first;
        EXPECT_EQ(OnlyLine(run.out).rfind(bad.second, 0), 0u) << run.out;
    }
    // A wrong number of arguments gives 2, apart from the 1 of a refused recording. The unaltered
    // good.json must still give 0, which ties the refusals above to the edits.
    EXPECT_EQ(RunTool({"replay"}).status, 2);
    EXPECT_EQ(RunTool({"replay", "good.json", "more"}).status, 2);
    EXPECT_EQ(RunTool({"replay", "good.json"}).status, 0);
}
