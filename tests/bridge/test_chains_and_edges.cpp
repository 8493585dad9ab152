// Chains, loops and ghosted edges: one-sided in 2.4.1, so the bridge picks
// the walking direction that faces the bodies.
#include "bridge_world.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>
#include <vector>

using namespace bridge_test;

namespace {

// Attaches the shape to a static body at the origin, so the shape's coordinates are also world
// coordinates. CreateFixture clones the shape, which is why callers may pass a local one.
b2Body* GroundWith(b2World& world, const b2Shape& shape)
{
    b2Body* ground = StaticBody(world);
    ground->CreateFixture(&shape, 0.0f);
    return ground;
}

} // namespace

// ---- open chains -------------------------------------------------------------

struct ChainSideCase {
    // Becomes the suffix of the test's name, so it has to be unique in its table and made of
    // letters and digits.
    const char* name;
    // The order in which the floor's points are listed, before the helper sees them.
    bool leftToRight;
    // Whether the helper turns that order round again. With leftToRight false as well, the two
    // reversals cancel and the box drops.
    bool reversed;
    bool holdsTheBox;
};

// GoogleTest finds this by the argument's type; without it, a failure would show the case as raw
// bytes.
void PrintTo(const ChainSideCase& c, std::ostream* os) { *os << c.name; }

class ChainSide : public ::testing::TestWithParam<ChainSideCase> {};

// The floor lies at y = 0 and the box has half height 0.5, so a held box ends at 0.5. A box that
// passes through falls freely for 3 s, about 45 units, far below the limit of -5.
TEST_P(ChainSide, TheSolidSideIsRightOfTheWalkingDirection)
{
    const ChainSideCase& c = GetParam();
    std::vector<b2Vec2> floor = {{-10.0f, 0.0f}, {0.0f, 0.0f}, {10.0f, 0.0f}};
    if (!c.leftToRight)
        floor = std::vector<b2Vec2>(floor.rbegin(), floor.rend());
    auto world = MakeWorld();
    b2ChainShape chain;
    if (c.reversed)
        compat::CreateChainReversed(chain, floor.data(), int32(floor.size()));
    else
        compat::CreateChain(chain, floor.data(), int32(floor.size()));
    GroundWith(*world, chain);
    b2Body* box = DynamicBox(*world, b2Vec2(0.5f, 3.0f));

    Step(*world, 3.0f);
    // The margin of 0.03 leaves room for the small gap or overlap that the solver permits at a
    // resting contact.
    if (c.holdsTheBox)
        EXPECT_NEAR(box->GetPosition().y, 0.5f, 0.03f);
    else
        EXPECT_LT(box->GetPosition().y, -5.0f);
}

INSTANTIATE_TEST_SUITE_P(Directions, ChainSide,
                         ::testing::Values(ChainSideCase{"LeftToRightDrops", true, false, false},
                                           ChainSideCase{"LeftToRightReversedHolds", true, true, true},
                                           ChainSideCase{"RightToLeftHolds", false, false, true},
                                           ChainSideCase{"RightToLeftReversedDrops", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// givePrev and giveNext refer to the order in which the points are listed, while the expected
// ghosts refer to the stored order. In "ReversedBoth" the given prev (-1, 0.5) is therefore
// expected as the stored next.
struct GhostCase {
    const char* name;
    bool reversed;
    bool givePrev, giveNext;
    b2Vec2 expectedPrev, expectedNext; // as stored, in the stored walking direction
};

void PrintTo(const GhostCase& c, std::ostream* os) { *os << c.name; }

class ChainGhosts : public ::testing::TestWithParam<GhostCase> {};

// The expected values can be compared exactly because the coordinates are small whole numbers and
// halves. For example, the missing next ghost is (2, 1) + ((2, 1) - (1, 0)) = (3, 2).
TEST_P(ChainGhosts, MissingGhostsAreExtrapolatedAndReversalSwapsThem)
{
    const GhostCase& c = GetParam();
    const b2Vec2 v[3] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 1.0f}};
    const b2Vec2 prev(-1.0f, 0.5f), next(2.0f, 2.0f);
    b2ChainShape chain;
    // Build twice: the helpers clear the shape, so it can be reused.
    for (int round = 0; round < 2; ++round) {
        // Both helpers get the points and ghosts in listed order; swapping them is the reversing
        // helper's work. A null ghost asks for extrapolation.
        if (c.reversed)
            compat::CreateChainReversed(chain, v, 3, c.givePrev ? &prev : nullptr, c.giveNext ? &next : nullptr);
        else
            compat::CreateChain(chain, v, 3, c.givePrev ? &prev : nullptr, c.giveNext ? &next : nullptr);
    }

    // Checked after the second round, so vertices left over from the first would show up here. It
    // stops the test before the vertex array is read.
    ASSERT_EQ(chain.m_count, 3);
    EXPECT_EQ(chain.m_vertices[0], c.reversed ? v[2] : v[0]);
    EXPECT_EQ(chain.m_prevVertex, c.expectedPrev);
    EXPECT_EQ(chain.m_nextVertex, c.expectedNext);
    // The child edges carry the ghosts into collision.
    b2EdgeShape first, last;
    // Three vertices make two child edges, 0 and 1. The first takes its m_vertex0 from the chain's
    // previous ghost, and the last its m_vertex3 from the next ghost.
    chain.GetChildEdge(&first, 0);
    chain.GetChildEdge(&last, 1);
    EXPECT_EQ(first.m_vertex0, c.expectedPrev);
    EXPECT_EQ(last.m_vertex3, c.expectedNext);
}

INSTANTIATE_TEST_SUITE_P(
    Ghosts, ChainGhosts,
    ::testing::Values(
        // Straight-line extrapolation: v0 + (v0 - v1) and v2 + (v2 - v1).
        GhostCase{"ForwardNone", false, false, false, {-1.0f, 0.0f}, {3.0f, 2.0f}},
        GhostCase{"ForwardBoth", false, true, true, {-1.0f, 0.5f}, {2.0f, 2.0f}},
        GhostCase{"ForwardPrevOnly", false, true, false, {-1.0f, 0.5f}, {3.0f, 2.0f}},
        GhostCase{"ReversedNone", true, false, false, {3.0f, 2.0f}, {-1.0f, 0.0f}},
        GhostCase{"ReversedBoth", true, true, true, {2.0f, 2.0f}, {-1.0f, 0.5f}},
        GhostCase{"ReversedNextOnly", true, false, true, {2.0f, 2.0f}, {-1.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- loops -------------------------------------------------------------------

enum class LoopBuilder { Plain, Reversed, SolidInside, SolidOutside };

struct LoopCase {
    const char* name;
    LoopBuilder builder;
    // Winding of the points as passed to the builder, not as the builder stores them.
    bool counterClockwise;
    bool startInside;
    float expectedY; // where the ball ends; below -1 means it fell out
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class LoopSide : public ::testing::TestWithParam<LoopCase> {};

// The square spans y = 0 to 10 and the ball has radius 0.5, so it rests at 0.5 on the bottom or at
// 10.5 on the top. In "ClockwiseOnTopFallsIn" it starts at 12, passes the top edge from its open
// side and is caught by the bottom one.
TEST_P(LoopSide, TheBallEndsOnTheSolidSide)
{
    const LoopCase& c = GetParam();
    std::vector<b2Vec2> square = {{-5.0f, 0.0f}, {5.0f, 0.0f}, {5.0f, 10.0f}, {-5.0f, 10.0f}};
    if (!c.counterClockwise)
        square = std::vector<b2Vec2>(square.rbegin(), square.rend());
    // Confirms the winding first, since every expectation in the table depends on it.
    ASSERT_EQ(compat::IsCounterClockwise(square.data(), 4), c.counterClockwise);
    b2ChainShape loop;
    // Plain and Reversed depend on the winding they are given. The SolidInside and SolidOutside
    // cases expect the same result for both windings.
    switch (c.builder) {
    case LoopBuilder::Plain: compat::CreateLoop(loop, square.data(), 4); break;
    case LoopBuilder::Reversed: compat::CreateLoopReversed(loop, square.data(), 4); break;
    case LoopBuilder::SolidInside: compat::CreateLoopSolidInside(loop, square.data(), 4); break;
    case LoopBuilder::SolidOutside: compat::CreateLoopSolidOutside(loop, square.data(), 4); break;
    }
    auto world = MakeWorld();
    GroundWith(*world, loop);
    b2Body* ball = DynamicBall(*world, b2Vec2(0.0f, c.startInside ? 5.0f : 12.0f));

    Step(*world, 4.0f);
    // An expectedY below -1 only selects this branch; its exact value, such as -10, is not
    // compared.
    if (c.expectedY < -1.0f)
        EXPECT_LT(ball->GetPosition().y, -5.0f);
    else
        EXPECT_NEAR(ball->GetPosition().y, c.expectedY, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(
    Windings, LoopSide,
    ::testing::Values(LoopCase{"CounterClockwiseInsideFallsOut", LoopBuilder::Plain, true, true, -10.0f},
                      LoopCase{"ClockwiseInsideStays", LoopBuilder::Plain, false, true, 0.5f},
                      LoopCase{"CounterClockwiseOnTopRests", LoopBuilder::Plain, true, false, 10.5f},
                      LoopCase{"ClockwiseOnTopFallsIn", LoopBuilder::Plain, false, false, 0.5f},
                      LoopCase{"ReversedCounterClockwiseInsideStays", LoopBuilder::Reversed, true, true, 0.5f},
                      LoopCase{"SolidInsideCounterClockwise", LoopBuilder::SolidInside, true, true, 0.5f},
                      LoopCase{"SolidInsideClockwise", LoopBuilder::SolidInside, false, true, 0.5f},
                      LoopCase{"SolidOutsideCounterClockwise", LoopBuilder::SolidOutside, true, false, 10.5f},
                      LoopCase{"SolidOutsideClockwise", LoopBuilder::SolidOutside, false, false, 10.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- edges -------------------------------------------------------------------

// The "Edge Test" ground: six edges through P1..P7, each with its
// neighbours as ghosts, none before the first and none after the last.
enum class EdgeBuilder { Ghosted, GhostedReversed, TwoSided };

// Each edge becomes its own fixture on the same body. Edge 2, for example, runs from (-4, 0) to
// (0, 0) with the ghosts (-7, -2) and (4, 0).
void BuildEdgeGround(b2Body* ground, EdgeBuilder builder)
{
    const b2Vec2 p[7] = {{-10.0f, 0.0f}, {-7.0f, -2.0f}, {-4.0f, 0.0f}, {0.0f, 0.0f},
                         {4.0f, 0.0f},   {7.0f, 2.0f},   {10.0f, 0.0f}};
    for (int i = 0; i < 6; ++i) {
        const b2Vec2* before = i > 0 ? &p[i - 1] : nullptr;
        // The bound keeps p[i + 2] inside the array: edge 4 uses p[6], and edge 5 has no neighbour
        // after it.
        const b2Vec2* after = i < 5 ? &p[i + 2] : nullptr;
        b2EdgeShape edge;
        switch (builder) {
        case EdgeBuilder::Ghosted: compat::SetGhostedEdge(edge, before, p[i], p[i + 1], after); break;
        case EdgeBuilder::GhostedReversed: compat::SetGhostedEdgeReversed(edge, before, p[i], p[i + 1], after); break;
        // A two-sided edge takes no ghosts, so before and after go unused here.
        case EdgeBuilder::TwoSided: compat::SetEdge(edge, p[i], p[i + 1]); break;
        }
        ground->CreateFixture(&edge, 0.0f);
    }
}

struct EdgeCase {
    const char* name;
    EdgeBuilder builder;
    bool holds;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class EdgeGround : public ::testing::TestWithParam<EdgeCase> {};

// Both bodies start 0.1 above their resting height on the flat middle: the ball over the edge that
// ends at x = 0, the box over the one that begins there. The points are listed left to right,
// which puts the solid side below unless the edge is reversed.
TEST_P(EdgeGround, BodiesRestOnTheSolidSide)
{
    const EdgeCase& c = GetParam();
    auto world = MakeWorld();
    BuildEdgeGround(StaticBody(*world), c.builder);
    b2Body* ball = DynamicBall(*world, b2Vec2(-0.5f, 0.6f));
    b2Body* box = DynamicBox(*world, b2Vec2(1.0f, 0.6f));
    // Keeps both bodies simulated for all 180 steps, so a resting height is not just that of a
    // body that fell asleep.
    ball->SetSleepingAllowed(false);
    box->SetSleepingAllowed(false);

    Step(*world, 3.0f);
    if (c.holds) {
        EXPECT_NEAR(ball->GetPosition().y, 0.5f, 0.03f);
        EXPECT_NEAR(box->GetPosition().y, 0.5f, 0.03f);
    } else {
        EXPECT_LT(ball->GetPosition().y, -5.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Builders, EdgeGround,
                         ::testing::Values(EdgeCase{"GhostedAsListedDrops", EdgeBuilder::Ghosted, false},
                                           EdgeCase{"GhostedReversedHolds", EdgeBuilder::GhostedReversed, true},
                                           EdgeCase{"TwoSidedHolds", EdgeBuilder::TwoSided, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The missing ghost before v1 is v1 + (v1 - v2) = (0, 0) - (2, 1) = (-2, -1). After reversal the
// same point has to appear at the other end, as m_vertex3. The edge is reused, so the second call
// must overwrite all four vertices.
TEST(GhostedEdge, MissingGhostsAreExtrapolatedAndReversalSwapsTheEnds)
{
    const b2Vec2 v1(0.0f, 0.0f), v2(2.0f, 1.0f), after(3.0f, 0.0f);
    b2EdgeShape edge;
    compat::SetGhostedEdge(edge, nullptr, v1, v2, &after);
    EXPECT_TRUE(edge.m_oneSided);
    EXPECT_EQ(edge.m_vertex0, b2Vec2(-2.0f, -1.0f));
    EXPECT_EQ(edge.m_vertex1, v1);
    EXPECT_EQ(edge.m_vertex2, v2);
    EXPECT_EQ(edge.m_vertex3, after);

    compat::SetGhostedEdgeReversed(edge, nullptr, v1, v2, &after);
    EXPECT_TRUE(edge.m_oneSided);
    EXPECT_EQ(edge.m_vertex0, after);
    EXPECT_EQ(edge.m_vertex1, v2);
    EXPECT_EQ(edge.m_vertex2, v1);
    EXPECT_EQ(edge.m_vertex3, b2Vec2(-2.0f, -1.0f));
}

TEST(TwoSidedEdge, HoldsFromEitherSide)
{
    for (float startY : {3.0f, -3.0f}) {
        // Gravity points from the box toward the edge in both passes: down for a start at 3, up
        // for a start at -3.
        auto world = MakeWorld(b2Vec2(0.0f, startY > 0.0f ? -10.0f : 10.0f));
        b2EdgeShape edge;
        compat::SetEdge(edge, b2Vec2(-10.0f, 0.0f), b2Vec2(10.0f, 0.0f));
        GroundWith(*world, edge);
        b2Body* box = DynamicBox(*world, b2Vec2(0.0f, startY));
        Step(*world, 3.0f);
        // The box rests at 0.5 or -0.5 depending on its side, and the absolute value lets one
        // check serve both. A box that slipped through would keep accelerating away and fail.
        EXPECT_NEAR(std::fabs(box->GetPosition().y), 0.5f, 0.03f) << "box starting at y = " << startY;
    }
}
