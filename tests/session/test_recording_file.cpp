// The recording format: every event and setting read back as written, and
// every kind of bad input refused with one line that says what is wrong.
#include "session/build_identity.h"
#include "session/recording_file.h"
#include "tests/app/working_folder.h"
#include "tests/worldjson/scratch_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

using session::Event;
using session::EventKind;
using session::MakeEvent;

namespace {

// The row a scene has in the registry, looked up by title so that the sample holds no fixed row
// numbers. A missing title fails the test but does not stop it, and the negative row is still
// returned.
int Row(const char* title)
{
    int row = session::Registry().Find(title);
    EXPECT_GE(row, 0) << title;
    return row;
}

// Every kind of event and setting, in frames of zero to several events.
session::Recording Sample()
{
    session::Recording recording;
    recording.build = session::BuildIdentity();
    srand(5);
    recording.random = session::CaptureRandomState();
    recording.settings.hz = 30.0f;
    recording.settings.velocityIterations = 12;
    recording.settings.pause = 1;
    // Among these are values a text format can easily lose: a key outside ASCII, a quote that JSON
    // must escape, a negative zero, a very small and a very large float.
    const Event events[] = {
        MakeEvent(EventKind::Scene, Row("Pyramid")),
        MakeEvent(EventKind::Key, 'a'),
        MakeEvent(EventKind::KeyUp, 'a'),
        MakeEvent(EventKind::Key, 200),
        MakeEvent(EventKind::Key, '"'),
        MakeEvent(EventKind::KeyUp, 9),
        MakeEvent(EventKind::MouseDown, 0, b2Vec2(1.5f, -2.25f)),
        MakeEvent(EventKind::MouseMove, 0, b2Vec2(0.1f, 1e-7f)),
        MakeEvent(EventKind::MouseUp, 0, b2Vec2(-1234.567f, 3.0e30f)),
        MakeEvent(EventKind::ShiftMouseDown, 0, b2Vec2(0.0f, -0.0f)),
        MakeEvent(EventKind::Bomb),
        MakeEvent(EventKind::Restart),
        MakeEvent(EventKind::Scene, Row("Theo Jansen's Walker")),
        MakeEvent(EventKind::Setting, 0, b2Vec2(0.0f, 0.0f), 59.5f),
        MakeEvent(EventKind::Setting, 1, b2Vec2(0.0f, 0.0f), 500.0f),
        MakeEvent(EventKind::Setting, 8, b2Vec2(0.0f, 0.0f), 1.0f),
    };
    // Each end is the index just past the frame's last event, so a frame's events run from the
    // previous end up to its own: frame 0 holds the first scene, frame 2 events 1 to 5, frame 3
    // events 6 to 10 with the bomb. Frames 1 and 5 repeat the end before them and hold none. The
    // refusal cases count on these frame numbers and on there being six frames.
    const uint32_t ends[] = {1, 1, 6, 11, 16, 16};
    recording.events.assign(std::begin(events), std::end(events));
    uint64_t hash = 0x0123456789abcdefull;
    for (uint32_t end : ends) {
        recording.frames.push_back(session::Frame{end, hash});
        hash = hash * 31 + 7;
    }
    return recording;
}

void ExpectSameEvent(const Event& read, const Event& written, size_t index)
{
    EXPECT_EQ(read.kind, written.kind) << "event " << index;
    EXPECT_EQ(read.value, written.value) << "event " << index;
    // A plain comparison would take -0.0 and 0.0 as equal; the bytes tell them apart.
    EXPECT_EQ(memcmp(&read.point, &written.point, sizeof read.point), 0) << "event " << index << ": bit for bit";
    EXPECT_EQ(read.number, written.number) << "event " << index;
}

// Replaces the first occurrence only, on its own copy of the text. When nothing matches, the test
// fails here and names the text, so a case that no longer fits the recording's layout is told
// apart from bad input that was wrongly accepted.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The problem line of a text that must be refused. If it is read after all, the test fails and the
// line comes back as the parser left it.
std::string Problem(const std::string& text)
{
    session::Recording read;
    std::string problem;
    EXPECT_FALSE(session::ParseRecording(text, session::Registry(), &read, &problem));
    return problem;
}

} // namespace

TEST(RecordingFile, EveryEventAndSettingReadsBackAsWritten)
{
    const session::Recording written = Sample();
    const std::string text = session::RecordingText(written, session::Registry());
    session::Recording read;
    std::string problem;
    ASSERT_TRUE(session::ParseRecording(text, session::Registry(), &read, &problem)) << problem << "\n" << text;

    EXPECT_EQ(read.build, written.build);
    EXPECT_EQ(read.random, written.random);
    for (int field = 0; field < session::k_settingCount; ++field)
        EXPECT_EQ(session::SettingValue(read.settings, field), session::SettingValue(written.settings, field))
            << session::k_settingFields[field].name;
    ASSERT_EQ(read.events.size(), written.events.size());
    for (size_t i = 0; i < read.events.size(); ++i)
        ExpectSameEvent(read.events[i], written.events[i], i);
    ASSERT_EQ(read.frames.size(), written.frames.size());
    for (size_t i = 0; i < read.frames.size(); ++i) {
        EXPECT_EQ(read.frames[i].end, written.frames[i].end) << "frame " << i;
        EXPECT_EQ(read.frames[i].hash, written.frames[i].hash) << "frame " << i;
    }
}

// Pins the exact spacing and spelling as well as the values. Several refusal cases below find
// their text by these same strings, so a change of layout shows up in both places.
TEST(RecordingFile, TextIsReadable)
{
    const std::string text = session::RecordingText(Sample(), session::Registry());
    for (const char* line : {"\"format\" : \"Scenelab session\"", "[ \"scene\", \"Pyramid\" ]", "[ \"key\", \"a\" ]",
                             "[ \"key\", 200 ]", "[ \"mouseDown\", 1.5, -2.25 ]", "[ \"bomb\" ]", "[ \"hz\", 59.5 ]",
                             "[ \"velocityIterations\", 500 ]", "\"hash\" : \"0123456789abcdef\"",
                             "\"frameCount\" : 6"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// One change to the good recording and what must be said about it. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores and must not repeat.
struct BadInput
{
    const char* name;
    const char* from; // text of the good recording ...
    const char* to;   // ... replaced by this
    const char* says; // part of the problem line
};

class RecordingFileRefuses : public testing::TestWithParam<BadInput>
{
};

TEST_P(RecordingFileRefuses, WithOneLineSayingWhy)
{
    const BadInput& bad = GetParam();
    std::string problem = Problem(Replaced(session::RecordingText(Sample(), session::Registry()), bad.from, bad.to));
    EXPECT_NE(problem.find(bad.says), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
}

// Each entry makes one replacement in the sample's text. Key 256 is one more than an unsigned char
// holds, and 1e39 is a valid JSON number but more than a float can hold (about 3.4e38).
// FewerFramesThanSaid and MoreFramesThanSaid leave the six frames alone and change only the count.
// OtherBuild and RandomOutsideItsTable put text ahead of the real value instead of replacing it.
const BadInput k_badInputs[] = {
    {"NotJson", "\"format\" :", "\"format\" ::", "not a recording: JSON error at line 3, column"},
    {"NoFormat", "\"format\" : \"Scenelab session\"", "\"format\" : \"world\"", "not a Scenelab session recording"},
    {"OtherVersion", "\"version\" : 1", "\"version\" : 2", "another format version"},
    {"OtherBuild", "\"build\" : \"", "\"build\" : \"elsewhere ", "recorded by another build (elsewhere "},
    {"UnknownScene", "\"Pyramid\"", "\"Pyramids\"", "frame 0: names a scene this program does not have: \"Pyramids\""},
    {"TitleInOtherCase", "\"Pyramid\"", "\"pyramid\"", "names a scene this program does not have"},
    {"UnknownEvent", "\"bomb\"", "\"system\"", "frame 3: an event this program does not know: \"system\""},
    {"BombWithValues", "[ \"bomb\" ]", "[ \"bomb\", \"rm -rf\" ]", "a bomb event with values"},
    {"KeyOutOfRange", "[ \"key\", 200 ]", "[ \"key\", 256 ]", "a key that is neither"},
    {"KeyOfTwoCharacters", "[ \"key\", \"a\" ]", "[ \"key\", \"ab\" ]", "a key that is neither"},
    {"InfinitePoint", "[ \"mouseDown\", 1.5, -2.25 ]", "[ \"mouseDown\", 1.5, 1e39 ]", "not a finite number"},
    {"PointAsText", "[ \"mouseDown\", 1.5, -2.25 ]", "[ \"mouseDown\", \"1.5\", -2.25 ]", "not a finite number"},
    {"HertzOutOfRange", "[ \"hz\", 59.5 ]", "[ \"hz\", 0 ]", "the setting hz takes a value out of range"},
    {"IterationsNotWhole", "[ \"velocityIterations\", 500 ]", "[ \"velocityIterations\", 2.5 ]", "out of range"},
    {"StartSettingOutOfRange", "\"positionIterations\" : 3", "\"positionIterations\" : 101",
     "the setting positionIterations is missing or out of range"},
    {"BadHash", "\"0123456789abcdef\"", "\"0123456789abcdeg\"", "frame 0: no hash of sixteen hex digits"},
    {"FewerFramesThanSaid", "\"frameCount\" : 6", "\"frameCount\" : 9", "cut short: 6 of its 9 frames are there"},
    {"MoreFramesThanSaid", "\"frameCount\" : 6", "\"frameCount\" : 5", "it holds 6 frames and says 5"},
    {"RandomOutsideItsTable", "\"random\" : \"", "\"random\" : \"0000009e", "random stream state"},
    {"NoSceneFirst", "[ \"scene\", \"Pyramid\" ]", "[ \"bomb\" ]", "frame 0: the recording does not start with a scene"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RecordingFileRefuses, testing::ValuesIn(k_badInputs),
                         [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// Wherever the text stops, it is a recording cut short, never one read.
TEST(RecordingFile, TextCutAnywhereIsCutShort)
{
    const std::string text = session::RecordingText(Sample(), session::Registry());
    // Tries the lengths 1, 8, 15 and so on, the longest still at least three characters short of
    // the whole text.
    for (size_t length = 1; length + 2 < text.size(); length += 7) {
        std::string problem = Problem(text.substr(0, length));
        EXPECT_NE(problem.find("cut short"), std::string::npos) << "cut at " << length << ": " << problem;
    }
    EXPECT_EQ(Problem(""), "empty");
}

TEST(RecordingFile, HostileShapesAreRefusedNotThrown)
{
    // Valid JSON, but not an object with the fields a recording needs; an exception out of the
    // parser would fail the test.
    for (const char* text : {"[]", "3", "\"x\"", "{\"format\": [1]}", "{\"format\": \"Scenelab session\"}"})
        EXPECT_FALSE(Problem(text).empty()) << text;
    // Nesting this deep is valid JSON too, and a parser that recursed without a limit could run
    // out of stack.
    std::string deep(5000, '[');
    EXPECT_FALSE(Problem(deep + std::string(5000, ']')).empty());
}

// Files: a recording goes to a new file only.
class RecordingFileOnDisk : public testing::Test
{
protected:
    std::string Path(const char* name) const { return m_folder.Path() + "/" + name; }
    static std::string Contents(const std::string& path) { return FileContents(path); }

    // gtest builds the fixture anew for each test, so each one has a folder object of its own.
    WorkingFolder m_folder;
};

TEST_F(RecordingFileOnDisk, AnExistingFileIsNeverWrittenOver)
{
    { std::ofstream(Path("taken.json")) << "mine"; }
    // The stream above is closed at the end of its own block, so its text is in the file before
    // the claim.
    session::RecordingFile file;
    std::string problem;
    bool exists = false;
    EXPECT_FALSE(file.Claim(Path("taken.json"), &problem, &exists));
    EXPECT_TRUE(exists);
    EXPECT_NE(problem.find("exists; a recording never replaces a file"), std::string::npos) << problem;
    // With the claim refused there is no file to fill, so this must fail too and leave the
    // contents alone.
    EXPECT_FALSE(file.Fill("text", &problem));
    EXPECT_EQ(Contents(Path("taken.json")), "mine");
}

TEST_F(RecordingFileOnDisk, ClaimedFileIsFilledOrRemoved)
{
    const std::string text = session::RecordingText(Sample(), session::Registry());
    std::string problem;
    {
        // The block ends the file object's life before the contents are compared: a filled file
        // stays after its object is gone.
        session::RecordingFile file;
        ASSERT_TRUE(file.Claim(Path("new.json"), &problem)) << problem;
        ASSERT_TRUE(file.Fill(text, &problem)) << problem;
    }
    EXPECT_EQ(Contents(Path("new.json")), text);
    session::Recording read;
    EXPECT_TRUE(session::ReadRecording(Path("new.json").c_str(), session::Registry(), &read, &problem)) << problem;
    // Claim refuses a path that exists, so the name is freed for the second half.
    unlink(Path("new.json").c_str());

    session::RecordingFile abandoned;
    ASSERT_TRUE(abandoned.Claim(Path("new.json"), &problem)) << problem;
    abandoned.Abandon();
    EXPECT_NE(access(Path("new.json").c_str(), F_OK), 0) << "an abandoned file is removed";
}

TEST_F(RecordingFileOnDisk, UnreadableFilesSayWhyInOneLine)
{
    session::Recording read;
    std::string problem;
    EXPECT_FALSE(session::ReadRecording(Path("missing.json").c_str(), session::Registry(), &read, &problem));
    EXPECT_EQ(problem, Path("missing.json") + ": cannot be read: No such file or directory");
    EXPECT_FALSE(session::ReadRecording(m_folder.Path().c_str(), session::Registry(), &read, &problem));
    EXPECT_NE(problem.find("a folder, not a regular file"), std::string::npos) << problem;
    { std::ofstream(Path("taken.json")) << session::RecordingText(Sample(), session::Registry()).substr(0, 300); }
    // The file holds only the first 300 characters of a good recording; the problem line starts
    // with the path, then says what is wrong.
    EXPECT_FALSE(session::ReadRecording(Path("taken.json").c_str(), session::Registry(), &read, &problem));
    EXPECT_EQ(problem, Path("taken.json") + ": cut short: the text ends before the recording does");
}
