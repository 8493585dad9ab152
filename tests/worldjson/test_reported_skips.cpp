// Every object the reader does not build prints its line, including those
// a reader of the format could drop without a word (a joint on a body that
// is not there, a joint of no kind the format knows, a fixture without a
// shape, the objects after a null that ends an array), so that a program
// showing the reader's output and a tool listing getReadProblems() show the
// same losses.
#include "tests/worldjson/sample_worlds.h"

#include <memory>
#include <string>

namespace {

using WorldPtr = std::unique_ptr<b2World>;

struct SkipCase
{
    const char* document;
    const char* lines; // what the reader prints after the notes
};

const SkipCase k_cases[] = {
    {R"({"body": [{"type": 2}], "joint": [{"type": "revolute", "bodyA": 0, "bodyB": 999}]})",
     "Skipped joint 0: \"bodyB\" (999) is not the index of a body\n"},
    {R"({"body": [{"type": 2}, {"type": 0}], "joint": [{"type": "weld", "bodyA": -1, "bodyB": 1}]})",
     "Skipped joint 0: \"bodyA\" (-1) is not the index of a body\n"},
    {R"({"body": [{"type": 2}, {"type": 0}], "joint": [{"type": "weld", "bodyA": 1, "bodyB": 0},
        {"type": "motor", "bodyA": 0, "bodyB": 1}]})",
     "Skipped joint 1: \"type\" is \"motor\", not a joint kind of the format\n"},
    {R"({"body": [{"type": 2}, {"type": 0}], "joint": [{"bodyA": 0, "bodyB": 1, "name": "written by a newer Box2D"}]})",
     "Skipped joint 0 \"written by a newer Box2D\": it has no \"type\"\n"},
    {R"({"body": [{"type": 2}, {"type": 0}], "joint": [{"type": 3, "bodyA": 0, "bodyB": 1}]})",
     "Skipped joint 0: \"type\" is not a string\n"},
    {R"({"body": [{"type": 2, "fixture": [{"density": 1, "circle": {"radius": 1}}, {"density": 1, "name": "rim"}]}]})",
     "Skipped fixture 1 \"rim\" of body 0: it has no shape\n"},
    {R"({"body": [{"type": 2}, null, {"type": 1}]})",
     "Skipped body 2: it comes after the null element 1, which ends the \"body\" array\n"},
    {R"({"body": [{"type": 2}, null, {"type": 1}, null, {"type": 0}]})",
     "Skipped bodies 2 to 4: they come after the null element 1, which ends the \"body\" array\n"},
    {R"({"body": [{"type": 2, "fixture": [{"circle": {"radius": 1}}, null, {"circle": {"radius": 2}}]}]})",
     "Skipped fixture 2 of body 0: it comes after the null element 1, which ends the \"fixture\" array\n"},
    {R"({"body": [{"type": 0}, {"type": 2}], "joint": [null, {"type": "weld", "bodyA": 0, "bodyB": 1},
        {"type": "gear"}]})",
     "Skipped joints 1 to 2: they come after the null element 0, which ends the \"joint\" array\n"},
    // Nothing lost: only nulls follow the one that ends the array.
    {R"({"body": [{"type": 2}, null, null], "joint": [null]})", ""},
};

TEST(WorldJsonReportedSkips, EverySkipPrintsTheLineTheCallerIsGiven)
{
    const std::string notes =
        "Note: world is not set to auto clear forces.\nRecreated behaviour may differ from original.\n";
    for (const SkipCase& c : k_cases) {
        SCOPED_TRACE(c.document);
        ReadResult read = ReadCapturing(c.document);
        WorldPtr world(read.world);
        ASSERT_TRUE(world);
        EXPECT_EQ(read.output, notes + c.lines);
        std::string listed;
        for (const std::string& problem : read.problems)
            listed += problem + "\n";
        EXPECT_EQ(listed, c.lines);
    }
}

// The same through the entry point for a document built in code, where a
// gap in an array stands for a null.
TEST(WorldJsonReportedSkips, GapsInArraysBuiltInCodeAreReportedToo)
{
    Json::Value root;
    root["autoClearForces"] = true;
    root["body"][0]["type"] = 2;
    root["body"][2]["type"] = 1;
    Sorvex reader(true);
    WorldPtr world;
    std::string output = CaptureStdout([&] { world.reset(reader.j2b2World(root)); });
    ASSERT_TRUE(world);
    EXPECT_EQ(output, "Skipped body 2: it comes after the null element 1, which ends the \"body\" array\n");
    EXPECT_EQ(reader.getReadProblems().size(), 1u);
}

} // namespace
