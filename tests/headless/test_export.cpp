// Every scene exported by the tool checks back whole, with its world's
// bodies, fixtures and joints, by kind. ("Revolute"'s tiny triangle, 40 m
// from its body's origin, leaves 0.0013 of the body's 132 of rotational
// inertia about its centre of mass: a fraction under 1e-5, which Box2D
// builds and the reader must read.)
#include "tests/support/every_scene.h"
#include "tests/support/tool_process.h"
#include "physics/two_sided.h"
#include "tools/headless.h"

#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

using KindCounts = std::map<std::string, int>;

struct Counts
{
    int total = -1;
    KindCounts kinds;
};

// A summary line of `worldjson check`: "  fixtures  57 (circle 41, edge 3, polygon 13)".
Counts ParseCounts(const std::string& value)
{
    Counts counts;
    std::istringstream in(value);
    in >> counts.total;
    char open = 0;
    if (in >> open && open == '(') {
        std::string kind;
        int count = 0;
        char separator = 0;
        while (in >> kind >> count >> separator) {
            counts.kinds[kind] = count;
            if (separator == ')')
                break;
        }
    }
    return counts;
}

Counts Bodies(const b2World& world)
{
    static const char* const kTypes[] = {"static", "kinematic", "dynamic"};
    Counts counts{0, {}};
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        ++counts.total;
        ++counts.kinds[kTypes[body->GetType()]];
    }
    return counts;
}

Counts Fixtures(const b2World& world)
{
    static const char* const kShapes[] = {"circle", "edge", "polygon", "chain"};
    Counts counts{0, {}};
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            if (compat::IsTwin(fixture))
                continue; // the hidden side of a two-sided chain or edge
            ++counts.total;
            ++counts.kinds[kShapes[fixture->GetType()]];
        }
    return counts;
}

std::string JointKind(const b2Joint* joint)
{
    switch (joint->GetType()) {
    case e_revoluteJoint: return "revolute";
    case e_prismaticJoint: return "prismatic";
    case e_distanceJoint: return compat::IsRope(joint) ? "rope" : "distance";
    case e_pulleyJoint: return "pulley";
    case e_mouseJoint: return "mouse";
    case e_gearJoint: return "gear";
    case e_wheelJoint: return "wheel";
    case e_weldJoint: return "weld";
    case e_frictionJoint: return "friction";
    default: return "other";
    }
}

Counts Joints(const b2World& world)
{
    Counts counts{0, {}};
    for (const b2Joint* joint = world.GetJointList(); joint; joint = joint->GetNext()) {
        ++counts.total;
        ++counts.kinds[JointKind(joint)];
    }
    return counts;
}

void ExpectCounts(const std::string& out, const std::string& name, const Counts& expected)
{
    Counts read = ParseCounts(SummaryValue(out, name));
    EXPECT_EQ(read.total, expected.total) << name << " in\n" << out;
    EXPECT_EQ(read.kinds, expected.kinds) << name << " in\n" << out;
}

} // namespace

class HeadlessExport : public testing::TestWithParam<int>
{
};

TEST_P(HeadlessExport, ChecksBackWithTheWorldsCounts)
{
    const TestEntry& row = g_testEntries[GetParam()];
    const std::string path =
        testing::TempDir() + "headless_export_" + std::to_string(getpid()) + "_" + std::to_string(GetParam()) + ".json";
    ToolRun exported = RunTool({"export-scene", row.name, path});
    ASSERT_EQ(exported.status, 0) << exported.out;
    ToolRun checked = RunTool({"check", path});
    remove(path.c_str());

    srand(0); // as the tool's process starts (see the determinism tests)
    std::unique_ptr<::Test> scene(row.factory());
    const b2World& world = *scene->m_world;

    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_NE(checked.out.find("  read whole\n"), std::string::npos) << checked.out;
    ExpectCounts(checked.out, "bodies", Bodies(world));
    ExpectCounts(checked.out, "fixtures", Fixtures(world));
    ExpectCounts(checked.out, "joints", Joints(world));
}

INSTANTIATE_FOR_EVERY_SCENE(HeadlessExport);

// A line for a title no scene has, and nothing written.
TEST(HeadlessExportTitles, UnknownTitleIsRefused)
{
    const std::string path = testing::TempDir() + "headless_unknown_" + std::to_string(getpid()) + ".json";
    for (const char* title : {"pyramid", "Pyramid ", "", "Nothing"}) {
        ToolRun run = RunTool({"export-scene", title, path});
        EXPECT_EQ(run.status, 1) << title;
        EXPECT_EQ(run.out, "No scene is titled \"" + std::string(title) + "\"; worldjson scenes lists them\n");
        EXPECT_NE(access(path.c_str(), F_OK), 0) << title;
    }
}
