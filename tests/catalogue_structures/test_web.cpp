// "Web": which boxes and springs the b and j keys delete, in which order,
// and how the springs hold the web.
#include "scenes/catalogue/structures/web.h"
#include "tests/catalogue_structures/structure_probe.h"
#include "tests/support/scene_springs.h"

#include <bitset>
#include <cmath>
#include <set>

namespace {

std::set<b2Joint*> WorldJoints(b2World* world)
{
    std::set<b2Joint*> joints;
    for (b2Joint* j = world->GetJointList(); j; j = j->GetNext())
        joints.insert(j);
    return joints;
}

std::set<b2Body*> WorldBodies(b2World* world)
{
    std::set<b2Body*> bodies;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        bodies.insert(b);
    return bodies;
}

// Checks that exactly the nodes and links of the masks are live: their
// entries still hold the objects the scene was built with, those objects are
// still in the world, every other entry is null, and the world holds no
// other box or spring.
void ExpectLive(const Web& scene, const b2Body* const builtNodes[4], b2Joint* const builtLinks[8],
                const std::bitset<4>& nodes, const std::bitset<8>& links)
{
    std::set<b2Body*> bodies = WorldBodies(scene.m_world);
    for (int i = 0; i < 4; ++i) {
        if (nodes[i]) {
            EXPECT_EQ(scene.m_nodes[i], builtNodes[i]) << "node " << i;
            EXPECT_EQ(bodies.count(scene.m_nodes[i]), 1u) << "node " << i;
        } else {
            EXPECT_EQ(scene.m_nodes[i], nullptr) << "node " << i;
        }
    }
    EXPECT_EQ(bodies.size(), 2 + nodes.count()) << "the two grounds and the live nodes";

    std::set<b2Joint*> joints = WorldJoints(scene.m_world);
    std::set<b2Joint*> expected;
    for (int i = 0; i < 8; ++i) {
        if (links[i]) {
            EXPECT_EQ(scene.m_links[i], builtLinks[i]) << "link " << i;
            expected.insert(builtLinks[i]);
        } else {
            EXPECT_EQ(scene.m_links[i], nullptr) << "link " << i;
        }
    }
    EXPECT_EQ(joints, expected);
}

struct PressCase
{
    const char* name;
    const char* keys;                    // pressed one after the other
    std::vector<const char*> liveAfter; // after each key: "nodes/links", live bits from index 0
};

// Bits written from index 0 on the left, as in the scene's arrays.
template <size_t N>
std::bitset<N> Bits(const std::string& text)
{
    std::bitset<N> bits;
    for (size_t i = 0; i < N; ++i)
        bits[i] = text.at(i) == '1';
    return bits;
}

const PressCase kPresses[] = {
    // Node 0 goes with its springs 0, 4 and 7, so the next j takes link 1.
    {"BThenJ", "bj", {"0111/01110110", "0111/00110110"}},
    {"BFourTimesThenMore", "bbbbbj",
     {"0111/01110110", "0011/00110010", "0001/00010000", "0000/00000000", "0000/00000000",
      "0000/00000000"}},
    {"JEightTimesInTableOrderThenMore", "jjjjjjjjjb",
     {"1111/01111111", "1111/00111111", "1111/00011111", "1111/00001111", "1111/00000111",
      "1111/00000011", "1111/00000001", "1111/00000000", "1111/00000000", "0111/00000000"}},
    // A spring already deleted is not deleted again with its box.
    {"JThenBThenJ", "jbj", {"1111/01111111", "0111/01110110", "0111/00110110"}},
    {"FiveJThenB", "jjjjjb",
     {"1111/01111111", "1111/00111111", "1111/00011111", "1111/00001111", "1111/00000111",
      "0111/00000110"}},
};

void PrintTo(const PressCase& c, std::ostream* os)
{
    *os << c.name;
}

class WebPresses : public testing::TestWithParam<PressCase>
{
};

TEST_P(WebPresses, DeleteTheFirstLiveEntries)
{
    const PressCase& c = GetParam();
    auto scene = BuildScene<Web>("Web");
    ASSERT_TRUE(scene);
    const b2Body* builtNodes[4];
    b2Joint* builtLinks[8];
    std::copy(scene->m_nodes, scene->m_nodes + 4, builtNodes);
    std::copy(scene->m_links, scene->m_links + 8, builtLinks);

    Settings settings;
    ASSERT_EQ(std::string(c.keys).size(), c.liveAfter.size());
    for (size_t k = 0; c.keys[k]; ++k) {
        SCOPED_TRACE(testing::Message() << "after key " << k + 1 << " (" << c.keys[k] << ")");
        scene->Keyboard(static_cast<unsigned char>(c.keys[k]));
        std::string live = c.liveAfter[k];
        ExpectLive(*scene, builtNodes, builtLinks, Bits<4>(live.substr(0, 4)), Bits<8>(live.substr(5)));
        if (HasFailure())
            return; // a stale entry would make the next key use a deleted object
        // The world steps on without touching anything deleted.
        RunFrames(scene.get(), settings, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, WebPresses, testing::ValuesIn(kPresses),
                         [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

// A box being dragged is deleted with its springs and the mouse joint; the
// framework forgets the mouse joint and does not pass it to the scene, and
// the scene forgets the springs.
TEST(WebDrag, DeletingTheDraggedBoxDropsTheMouseJointAndItsSprings)
{
    auto scene = BuildScene<Web>("Web");
    ASSERT_TRUE(scene);
    b2Joint* builtLinks[8];
    std::copy(scene->m_links, scene->m_links + 8, builtLinks);
    const b2Body* builtNodes[4];
    std::copy(scene->m_nodes, scene->m_nodes + 4, builtNodes);

    scene->Keyboard('j'); // link 0 first, so only 4 and 7 go with the box
    scene->MouseDown(b2Vec2(-5.0f, 5.0f));
    ASSERT_NE(scene->m_mouseJoint, nullptr);
    EXPECT_EQ(scene->m_mouseJoint->GetBodyB(), scene->m_nodes[0]);
    EXPECT_EQ(scene->m_world->GetJointCount(), 8);

    scene->Keyboard('b');
    EXPECT_EQ(scene->m_mouseJoint, nullptr);
    ExpectLive(*scene, builtNodes, builtLinks, Bits<4>("0111"), Bits<8>("01110110"));
    if (HasFailure())
        return;
    scene->MouseUp(b2Vec2(-5.0f, 5.0f));
    Settings settings;
    RunFrames(scene.get(), settings, 2);
}

// The springs are soft: under gravity the web sags and they stretch past
// their rest lengths, yet the boxes keep hanging well above the floor, also
// once one box is gone.
TEST(WebSprings, StretchUnderTheBoxesAndHoldThemUp)
{
    auto scene = BuildScene<Web>("Web");
    ASSERT_TRUE(scene);
    Settings settings;
    RunFrames(scene.get(), settings, 120);

    b2DistanceJoint* topLink = static_cast<b2DistanceJoint*>(scene->m_links[6]);
    b2DistanceJoint* upperLeft = static_cast<b2DistanceJoint*>(scene->m_links[3]);
    EXPECT_GT(topLink->GetCurrentLength(), 9.0f + 0.1f);
    EXPECT_GT(upperLeft->GetCurrentLength(), 4.5f * std::sqrt(2.0f) + 0.1f);
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(scene->m_nodes[i]->GetPosition().y, (i < 2 ? 5.0f : 15.0f) - 0.2f) << "node " << i << " sags";

    scene->Keyboard('b');
    ASSERT_EQ(scene->m_nodes[0], nullptr);
    RunFrames(scene.get(), settings, 240);
    for (int i = 1; i < 4; ++i) {
        ASSERT_NE(scene->m_nodes[i], nullptr);
        const b2Vec2 p = scene->m_nodes[i]->GetPosition();
        EXPECT_GT(p.y, i == 1 ? 2.0f : 10.0f) << "node " << i << " still hangs";
        EXPECT_TRUE(std::isfinite(p.x));
    }
}

// Every step tunes each spring to 2 Hz for the mass it moves at that pose,
// as 2.3 did, also once the boxes swing and are dragged about.
TEST(WebSprings, EveryStepTunesThemToTheirPose)
{
    auto scene = BuildScene<Web>("Web");
    ASSERT_TRUE(scene);
    Settings settings;
    scene->LaunchBomb(b2Vec2(-5.0f, 25.0f), b2Vec2(0.0f, -20.0f));
    SceneSpringSpread spread = MeasureSpringSpread(scene.get(), settings, 120, 2.0f, 0.0f);
    ASSERT_GT(spread.stiffness.samples, 0);
    EXPECT_LT(spread.stiffness.Error(), 1e-4f)
        << "stiffness ratio " << spread.stiffness.lowest << " to " << spread.stiffness.highest;
    EXPECT_EQ(spread.damping.samples, 0) << "no damping at ratio 0";
}

} // namespace
