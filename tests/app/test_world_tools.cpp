// Save world and Open under Tools, and a document as the extra scene row:
// saved files read back whole, the document row runs like any scene, and a
// document that cannot be read says so in the view without ending anything.
#include "tests/app/panel_fixture.h"
#include "tests/app/working_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/scene_driver.h"

#include "app/capture_output.h"
#include "app/document_scene.h"
#include "app/save_world.h"
#include "app/scene_rows.h"
#include "app/screenshot.h"
#include "physics/two_sided.h"
#include "worldjson/sorvex.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Saves the worlds of running scenes as JSON, reads them back and compares their numbers of
// bodies, fixtures and joints, then runs such files as a scene of their own. OpenDocument or the
// Open field only asks for a document; the frames drawn afterwards read it and make it the running
// scene, so the checks come after those. What the reader prints about a bad file has to end up in
// the scene's messages and in the view, and not on standard output. Each test that touches files
// makes a WorkingFolder first.
const int k_registryRows = 51;

struct Counts
{
    int bodies = 0, fixtures = 0, joints = 0;
    bool operator==(const Counts& o) const { return bodies == o.bodies && fixtures == o.fixtures && joints == o.joints; }
};

// GoogleTest prints both sides of a failed comparison through this operator; without it a failure
// would show just the raw bytes.
std::ostream& operator<<(std::ostream& out, const Counts& c)
{
    return out << c.bodies << " bodies, " << c.fixtures << " fixtures, " << c.joints << " joints";
}

// What a document holds: a two-sided fixture's twin is not one of its fixtures.
Counts CountsOf(b2World* world)
{
    Counts counts;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        ++counts.bodies;
        // The twin adds 0, so a body with one two-sided fixture counts as 1 although its list
        // holds 2.
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            counts.fixtures += compat::IsTwin(f) ? 0 : 1;
    }
    for (b2Joint* joint = world->GetJointList(); joint; joint = joint->GetNext())
        ++counts.joints;
    return counts;
}

Counts CountsOfFile(const std::string& file)
{
    Sorvex sorvex(false);
    b2World* world = nullptr;
    // The reader prints its complaints to standard output; collecting them here keeps them out of
    // the test's own output.
    CollectStandardOutput([&] { world = sorvex.readFromFile(file.c_str()); });
    if (world == nullptr)
        return Counts{-1, -1, -1};
    Counts counts = CountsOf(world);
    // The caller owns the world that was read. The counts are plain numbers, so they outlive it.
    delete world;
    return counts;
}

std::string Contents(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the next
// call already finds the complete text.
void Write(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

bool Exists(const std::string& file)
{
    struct stat s;
    return stat(file.c_str(), &s) == 0;
}

// Window pixel of a world point at the current camera.
void WorldToWindow(b2Vec2 p, int* x, int* y)
{
    // World y grows upwards and window y downwards, so the height is subtracted: a point on the
    // upper bound lands on row 0. The 0.5 rounds to the nearest pixel, and a point halfway across
    // a 440 pixel view gives x = 220.
    b2Vec2 lower, upper;
    ViewBounds(&lower, &upper);
    *x = int((p.x - lower.x) / (upper.x - lower.x) * shell.tw + 0.5f);
    *y = int(shell.th - (p.y - lower.y) / (upper.y - lower.y) * shell.th + 0.5f);
}

// Bright pixels of the view's text lines under the title.
int TextPixels()
{
    std::vector<unsigned char> pixels = ShownPixels(0, 22, 400, 40);
    int bright = 0;
    // Each step covers one pixel of three bytes. All three must exceed 150, so whitish text counts
    // while a strong single colour does not.
    for (size_t i = 0; i + 2 < pixels.size(); i += 3)
        bright += pixels[i] > 150 && pixels[i + 1] > 150 && pixels[i + 2] > 150;
    return bright;
}

class WorldToolsTest : public PanelTest
{
protected:
    // Makes a registry scene the running one.
    void RunScene(const char* title)
    {
        // A failed ASSERT in this method returns from the method alone; the test that called it
        // carries on.
        int index = FindSceneIndex(title);
        ASSERT_GE(index, 0) << title;
        shell.testSelection = index;
        // The new selection is only a request; the frames carry out the switch before the title is
        // checked.
        Frames(2);
        ASSERT_STREQ(RunningTitle(), title);
    }

    // Types a file name into the Open field and presses Enter.
    void OpenThroughField(const std::string& file)
    {
        OpenTools();
        ScrollPanelDown();
        ClickControl("Open");
        EXPECT_TRUE(PanelEditingField());
        Type(file.c_str());
        PressEnter();
        // A repeated character takes a frame more to reach the field, so
        // the Enter may come some frames later.
        for (int i = 0; i < 40 && PanelEditingField(); ++i)
            Frames(1);
        // One more frame after the field is left, so that the document is running when the caller
        // looks.
        Frames(1);
    }

    // Null when the running scene is not a document, so the tests assert on it before they read
    // the messages.
    DocumentScene* Document() { return dynamic_cast<DocumentScene*>(shell.test); }
};

// ---- Save world --------------------------------------------------------------

TEST_F(WorldToolsTest, SavedWorldsReadBackWithTheirBodiesFixturesAndJoints)
{
    WorkingFolder folder;
    // A fixed time makes the file name predictable through ScreenshotStem.
    const std::time_t when = 1700000000;
    for (const char* title : {"Web", "Gears", "Car", "Bridge", "Pyramid", "Edge Shapes", "One-Sided Platform"}) {
        SCOPED_TRACE(title);
        RunScene(title);
        Frames(10);
        std::string name, error;
        ASSERT_TRUE(SaveWorld(shell.test->m_world, shell.entry->name, when, &name, &error)) << error;
        EXPECT_EQ(name, ScreenshotStem(title, when) + ".json");
        ASSERT_TRUE(Exists(name));
        // No frame is drawn between the save and this count, so the file and the world describe
        // the same moment.
        EXPECT_EQ(CountsOfFile(name), CountsOf(shell.test->m_world));
    }
}

TEST_F(WorldToolsTest, SavedFloatsAreHexAndAnExistingFileIsNeverReplaced)
{
    WorkingFolder folder;
    RunScene("Pyramid");
    const std::time_t when = 1700000000;
    std::string first, second, error;
    ASSERT_TRUE(SaveWorld(shell.test->m_world, shell.entry->name, when, &first, &error)) << error;
    std::string text = Contents(first);
    // As a 32-bit float -10 is C1200000: the sign bit is set, the exponent stands for 8 and the
    // fraction for 1.25, and 8 * 1.25 = 10. Hex keeps every bit, where decimal digits could round.
    EXPECT_NE(text.find("\"C1200000\""), std::string::npos) << "gravity -10 is not written as hex";
    EXPECT_EQ(text.find("-10.0"), std::string::npos);

    Frames(30); // the boxes move: a second document would differ
    ASSERT_TRUE(SaveWorld(shell.test->m_world, shell.entry->name, when, &second, &error)) << error;
    EXPECT_EQ(second, ScreenshotStem("Pyramid", when) + "-2.json");
    EXPECT_EQ(Contents(first), text) << "the first file was replaced";
    // The second file comes first because '-' sorts before '.', which puts "-2.json" ahead of
    // ".json".
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{second, first})); // sorted
}

TEST_F(WorldToolsTest, SaveWorldButtonWritesAFileAndSaysWhere)
{
    WorkingFolder folder;
    RunScene("Web");
    OpenTools();
    ScrollPanelDown();
    ClickControl("Save world");
    std::vector<std::string> files = folder.Files();
    ASSERT_EQ(files.size(), 1u);
    // The button uses the current time, so just the part of the name before it can be known here.
    EXPECT_EQ(files[0].rfind("Web-", 0), 0u) << files[0];
    EXPECT_EQ(std::string(PanelSaveWorldMessage()), "Saved " + files[0] + " in " + folder.Path());
    EXPECT_EQ(CountsOfFile(files[0]), CountsOf(shell.test->m_world));
}

TEST_F(WorldToolsTest, SaveWorldInAFolderThatTakesNoFileSaysWhy)
{
    // Root writes into any folder: as root the save runs in a child process
    // as an ordinary user, who owns the folder.
    WorkingFolder folder;
    RunScene("Web");
    if (test_support::IsRoot()) {
        // The folder has to change hands before its mode is cut down, or the ordinary user could
        // not even enter it in the child.
        ASSERT_EQ(chown(folder.Path().c_str(), test_support::k_unprivilegedUser, test_support::k_unprivilegedUser), 0);
    }
    // Mode 0500 lets the owner read and enter the folder but create nothing in it.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0500), 0);
    const std::time_t when = 1700000000;
    std::string output;
    // Dropped privileges would stay with the process, so that happens in a child. The child hands
    // back its exit code and, through the printed text, the error message.
    int status = test_support::RunInChild(
        [&] {
            if (!test_support::DropPrivileges())
                return 3;
            std::string name, error;
            bool saved = SaveWorld(shell.test->m_world, shell.entry->name, when, &name, &error);
            printf("%s", error.c_str());
            return saved ? 1 : 0;
        },
        &output);
    // Write permission returns before the first check that could leave the test, so that the
    // folder can be cleaned up in any case.
    chmod(folder.Path().c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved; 3: could not drop privileges";
    EXPECT_EQ(output, ScreenshotStem("Web", when) + ".json: Permission denied");
    EXPECT_TRUE(folder.Files().empty());
}

// ---- The document row ------------------------------------------------------

TEST_F(WorldToolsTest, AnOpenedDocumentRunsAsTheRowAfterTheRegistry)
{
    WorkingFolder folder;
    RunScene("Web");
    Frames(5);
    std::string name, error;
    ASSERT_TRUE(SaveWorld(shell.test->m_world, shell.entry->name, 1700000000, &name, &error)) << error;
    // Counted now, because this scene and its world are gone once the document runs.
    Counts saved = CountsOf(shell.test->m_world);

    OpenThroughField(name);
    EXPECT_EQ(shell.testCount, k_registryRows);
    // The registry ends with an entry that has no factory. Its scenes are rows 0 to 50, so index
    // 51 is that end mark in the table and at the same time the document's row, which makes 52
    // rows in all.
    EXPECT_EQ(g_testEntries[k_registryRows].factory, nullptr) << "the registry grew";
    EXPECT_EQ(RowCount(), k_registryRows + 1);
    EXPECT_EQ(shell.testIndex, k_registryRows);
    EXPECT_EQ(std::string(RunningTitle()), "Document: " + name);
    ASSERT_NE(Document(), nullptr);
    EXPECT_TRUE(Document()->m_messages.empty());
    EXPECT_EQ(CountsOf(shell.test->m_world), saved) << "the ground body was added twice, or objects were lost";
    // Box2D joins only bodies of the same world, so a ground body from elsewhere would break
    // whatever is tied to it.
    EXPECT_EQ(shell.test->m_groundBody->GetWorld(), shell.test->m_world);

    // ']' goes from it to the first row, '[' back to it.
    Stroke(']');
    Frames(1);
    EXPECT_EQ(shell.testIndex, 0);
    Stroke('[');
    Frames(1);
    EXPECT_EQ(shell.testIndex, k_registryRows);
}

TEST_F(WorldToolsTest, RestartReadsTheDocumentAgain)
{
    WorkingFolder folder;
    RunScene("Web");
    std::string web, pyramid, error;
    ASSERT_TRUE(SaveWorld(shell.test->m_world, shell.entry->name, 1700000000, &web, &error)) << error;
    Counts webCounts = CountsOf(shell.test->m_world);
    RunScene("Pyramid");
    ASSERT_TRUE(SaveWorld(shell.test->m_world, shell.entry->name, 1700000000, &pyramid, &error)) << error;
    Counts pyramidCounts = CountsOf(shell.test->m_world);
    // If both worlds had equal counts, the checks below could not tell which file was read.
    ASSERT_FALSE(webCounts == pyramidCounts);

    // The file does not exist yet. That works because it is read during the frames drawn below,
    // after it has been written.
    OpenDocument("doc.json");
    Write("doc.json", Contents(web));
    Frames(2);
    EXPECT_EQ(CountsOf(shell.test->m_world), webCounts);

    Write("doc.json", Contents(pyramid));
    Restart(0);
    Frames(1);
    EXPECT_EQ(std::string(RunningTitle()), "Document: doc.json");
    EXPECT_EQ(CountsOf(shell.test->m_world), pyramidCounts) << "Restart did not read the file again";

    Write("doc.json", Contents(web));
    // The key has to lead to the same fresh read as Restart, so the file changes back before it is
    // pressed.
    Stroke('r');
    Frames(1);
    EXPECT_EQ(CountsOf(shell.test->m_world), webCounts) << "r did not read the file again";
}

TEST_F(WorldToolsTest, DragAndBombsWorkInADocument)
{
    WorkingFolder folder;
    RunScene("Pyramid");
    std::string name, error;
    ASSERT_TRUE(SaveWorld(shell.test->m_world, shell.entry->name, 1700000000, &name, &error)) << error;
    OpenDocument(name);
    Frames(2);
    ASSERT_NE(Document(), nullptr);

    // The highest box of the pyramid, dragged 10 m up.
    b2Body* top = nullptr;
    for (b2Body* body = shell.test->m_world->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody && (!top || body->GetPosition().y > top->GetPosition().y))
            top = body;
    ASSERT_NE(top, nullptr);
    // The centre of mass lies inside the box, so a press on its pixel is sure to hit the fixture.
    b2Vec2 start = top->GetWorldCenter();
    int x, y, x2, y2;
    WorldToWindow(start, &x, &y);
    WorldToWindow(start + b2Vec2(0.0f, 10.0f), &x2, &y2);
    MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y, 0);
    ASSERT_NE(shell.test->m_mouseJoint, nullptr) << "no mouse joint on the box";
    EXPECT_EQ(shell.test->m_mouseJoint->GetBodyB(), top);
    MouseMotion(x2, y2);
    Frames(60);
    // The mouse joint pulls the box softly and its weight works against it, so half of the 10 m is
    // asked for and not the exact spot.
    EXPECT_GT(top->GetWorldCenter().y, start.y + 5.0f);
    MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_UP, x2, y2, 0);
    EXPECT_EQ(shell.test->m_mouseJoint, nullptr);

    // Counted after the drag, so the one body more below can only be the bomb.
    int bodies = CountsOf(shell.test->m_world).bodies;
    Stroke(' ');
    Frames(1);
    ASSERT_NE(shell.test->m_bomb, nullptr);
    EXPECT_EQ(shell.test->m_bomb->GetWorld(), shell.test->m_world);
    EXPECT_EQ(CountsOf(shell.test->m_world).bodies, bodies + 1);
}

TEST_F(WorldToolsTest, ANormalDocumentPrintsNothing)
{
    WorkingFolder folder;
    RunScene("Web");
    std::string name, error;
    // The test framework's own capture, independent of the one under test.
    testing::internal::CaptureStdout();
    bool saved = SaveWorld(shell.test->m_world, shell.entry->name, 1700000000, &name, &error);
    OpenDocument(name);
    Frames(5);
    Restart(0);
    Frames(5);
    // Text still waiting in stdio's buffer would miss the capture, so it is flushed before the
    // capture is read.
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Asserted only now because an early return would leave the test framework's capture switched
    // on.
    ASSERT_TRUE(saved) << error;
    ASSERT_NE(Document(), nullptr);
}

TEST_F(WorldToolsTest, BrokenDocumentsShowTheirMessagesInTheView)
{
    WorkingFolder folder;
    // A valid document without any bodies. It must give no message, and its picture is the measure
    // for the others.
    Write("fine.json", "{\"gravity\": 0}");
    Write("not_json.json", "{ \"body\": [ ");
    Write("bad_body.json", "{\"body\": [{\"type\": 7}, {\"type\": 0}]}");
    // There is one body, with index 0, so 999 points at nothing. The joint has to be skipped with
    // a message while the body stays.
    Write("bad_joint.json", "{\"body\":[{\"type\":2}],\"joint\":[{\"type\":\"revolute\",\"bodyA\":0,\"bodyB\":999}]}");
    const struct
    {
        const char* file;
        const char* firstLine; // the start of the first message; null: none
    } cases[] = {
        {"fine.json", nullptr},
        {"not_json.json", "Failed to parse not_json.json"},
        {"bad_body.json", "Skipped body"},
        {"bad_joint.json", "Skipped joint 0: \"bodyB\" (999) is not the index of a body"},
        {"missing.json", "Could not open file missing.json"},
    };
    // The first case sets this and the later ones compare with it, so the good document has to
    // stay at the head of the table.
    int fineText = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testing::internal::CaptureStdout();
        OpenDocument(c.file);
        Frames(3);
        fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the reader's lines went to standard output";
        ASSERT_NE(Document(), nullptr);
        EXPECT_EQ(std::string(RunningTitle()), std::string("Document: ") + c.file);
        const std::vector<std::string>& messages = Document()->m_messages;
        int text = TextPixels();
        if (c.firstLine == nullptr) {
            EXPECT_TRUE(messages.empty());
            fineText = text;
            continue;
        }
        ASSERT_FALSE(messages.empty());
        // The expected text may be in any message, since the reader can print other lines before
        // it.
        bool said = false;
        for (const std::string& line : messages)
            said = said || line.rfind(c.firstLine, 0) == 0;
        EXPECT_TRUE(said) << "no line starts with " << c.firstLine << "; first: " << messages[0];
        // The title and whatever else is bright in the strip are in both counts, so the 30 pixels
        // more must come from the message lines.
        EXPECT_GT(text, fineText + 30) << "the message lines do not show in the view";
        // The scene stays usable: bombs, drag on nothing, restart.
        Stroke(' ');
        MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_DOWN, 200, 200, 0);
        MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_UP, 200, 200, 0);
        Restart(0);
        Frames(3);
        ASSERT_NE(Document(), nullptr);
        // Restart has read the bad file again, so its messages must be there again too.
        EXPECT_FALSE(Document()->m_messages.empty());
    }
}

TEST(CollectStandardOutput, GivesWhatWasPrintedAndPrintsNothing)
{
    testing::internal::CaptureStdout();
    std::string collected = CollectStandardOutput([] {
        printf("Skipped body 3: ");
        printf("no shape\n");
        puts("second line");
    });
    // Printed after the call: this reaches the outer capture only if standard output was put back.
    printf("after\n");
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "after\n");
    EXPECT_EQ(collected, "Skipped body 3: no shape\nsecond line\n");
}

TEST_F(WorldToolsTest, ManyMessagesShowTheFirstTwentyAndHowManyMore)
{
    WorkingFolder folder;
    std::string bodies;
    // The comma goes before each entry but the first, which keeps the list valid JSON. 7 is not a
    // body type in Box2D, so each of the 30 entries is skipped with a line.
    for (int i = 0; i < 30; ++i)
        bodies += std::string(i ? "," : "") + "{\"type\": 7}";
    Write("many.json", "{\"allowSleep\": true, \"autoClearForces\": true, \"body\": [" + bodies + "]}");
    CollectStandardOutput([&] {
        OpenDocument("many.json");
        Frames(2);
    });
    ASSERT_NE(Document(), nullptr);
    const std::vector<std::string>& messages = Document()->m_messages;
    // Of the 30 lines the first 20 are kept and one more sums up the rest: 20 + 1 = 21 messages,
    // and 30 - 20 = 10 lines left over.
    ASSERT_EQ(messages.size(), 21u);
    EXPECT_EQ(messages[0].rfind("Skipped body 0", 0), 0u) << messages[0];
    EXPECT_EQ(messages[20], "and 10 more lines");
}

} // namespace
