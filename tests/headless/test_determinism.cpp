// Every scene, from the same start, reaches the same state bit for bit after
// 600 frames: twice in this process and once more in the tool's.
//
// The C library's random stream is seeded with 0 before each build here. The
// program never seeds it, and an unseeded stream is that of srand(1) (the C
// standard), which glibc also gives for srand(0); the first test holds the
// two equal, so the tool's process starts from the same stream.
#include "tests/support/every_scene.h"
#include "tests/support/tool_process.h"
#include "tools/headless.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

const long k_steps = 600;
const float k_hz = 60.0f;

std::string Hex(uint64_t hash)
{
    char text[17];
    snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

headless::BodiesHash RunSeeded(const TestEntry& row, unsigned seed, long steps)
{
    srand(seed);
    std::unique_ptr<::Test> scene(row.factory());
    headless::RunSceneSteps(scene.get(), k_hz, steps);
    return headless::HashBodies(*scene->m_world);
}

// An awake dynamic body that gravity pulls or that is already moving.
bool HasBodyOnTheMove(const b2World& world)
{
    const bool pulled = world.GetGravity().LengthSquared() > 0.0f;
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() != b2_dynamicBody || !body->IsAwake())
            continue;
        const bool moving = body->GetLinearVelocity().LengthSquared() > 0.0f || body->GetAngularVelocity() != 0.0f;
        if (moving || (pulled && body->GetGravityScale() != 0.0f))
            return true;
    }
    return false;
}

} // namespace

TEST(HeadlessSeeding, SeedZeroGivesTheStreamOfAnUnseededProcess)
{
    int first[8], second[8];
    srand(1);
    for (int& value : first)
        value = rand();
    srand(0);
    for (int& value : second)
        value = rand();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(first[i], second[i]) << "draw " << i;
}

// The seed reaches the scenes that draw random numbers when they are built:
// without the seeding, runs of such a scene would not compare.
TEST(HeadlessSeeding, ScenesBuiltFromOtherSeedsDiffer)
{
    const TestEntry* row = FindScene("Collision Processing");
    ASSERT_NE(row, nullptr);
    EXPECT_NE(RunSeeded(*row, 0, 0).hash, RunSeeded(*row, 7, 0).hash);
}

class HeadlessDeterminism : public testing::TestWithParam<int>
{
};

TEST_P(HeadlessDeterminism, SameHashTwiceHereAndOnceInTheTool)
{
    const TestEntry& row = g_testEntries[GetParam()];
    headless::BodiesHash first = RunSeeded(row, 0, k_steps);
    headless::BodiesHash second = RunSeeded(row, 0, k_steps);
    EXPECT_EQ(Hex(first.hash), Hex(second.hash)) << "two runs in one process";
    EXPECT_EQ(first.bodies, second.bodies);

    ToolRun tool = RunTool({"run-scene", row.name, std::to_string(k_steps), "60"});
    ASSERT_EQ(tool.status, 0) << tool.out;
    EXPECT_EQ(SummaryValue(tool.out, "hash"), Hex(first.hash)) << "the tool's process:\n" << tool.out;
    EXPECT_EQ(SummaryValue(tool.out, "bodies"), std::to_string(first.bodies));
}

INSTANTIATE_FOR_EVERY_SCENE(HeadlessDeterminism);

// The runs compared above really move the worlds: every scene that starts
// with an awake dynamic body pulled by gravity or already moving, as most
// do, ends elsewhere (others may move too, as joints pull their bodies into
// place).
TEST(HeadlessMotion, StepsMoveTheWorldsOnTheMove)
{
    int scenes = 0, onTheMoveCount = 0;
    for (int i = 0; i < SceneCount(); ++i) {
        srand(0);
        std::unique_ptr<::Test> scene(g_testEntries[i].factory());
        const bool onTheMove = HasBodyOnTheMove(*scene->m_world);
        const uint64_t start = headless::HashBodies(*scene->m_world).hash;
        headless::RunSceneSteps(scene.get(), k_hz, k_steps);
        const bool changed = headless::HashBodies(*scene->m_world).hash != start;
        if (onTheMove) {
            EXPECT_TRUE(changed) << g_testEntries[i].name;
        }
        ++scenes;
        onTheMoveCount += onTheMove ? 1 : 0;
    }
    EXPECT_GT(2 * onTheMoveCount, scenes) << "most scenes start on the move";
}
