// The validators that guard the library's assertions. Inputs a validator
// rejects are never handed to the library (it would abort the process);
// inputs it accepts are built and stepped to show that they really work.
#include "bridge_world.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace bridge_test;

namespace {

// NaN compares false with everything, itself included, so a validator that rejects by a plain
// less-than test would let it through. The polygon, chain and mass tables below each feed in both
// a NaN and an infinity.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// GoogleTest appends the returned text to the test's name, so within one table the names must be
// unique, non-empty and made of letters, digits or underscores.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// The points run counter-clockwise from (radius, 0), one every 2 pi / count radians. With count 8
// and radius 1 the step is 45 degrees, and i = 2 lands on (0, 1) up to rounding. A count of zero
// gives an empty vector, since the division sits inside the loop.
std::vector<b2Vec2> RegularPolygon(int count, float radius)
{
    std::vector<b2Vec2> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(radius * std::cos(2.0f * b2_pi * i / count), radius * std::sin(2.0f * b2_pi * i / count));
    return points;
}

} // namespace

// ---- polygons ----------------------------------------------------------------

struct PolygonCase {
    const char* name;
    std::vector<b2Vec2> points;
    bool valid;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as PolygonCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.name; }

class PolygonValidation : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonValidation, AcceptsExactlyWhatBuilds)
{
    const PolygonCase& c = GetParam();
    // ASSERT rather than EXPECT: if the validator refuses a row marked valid, going on would hand
    // that polygon to Set, whose assertions could end the process and lose the remaining results.
    ASSERT_EQ(compat::IsValidPolygon(c.points.data(), int32(c.points.size())), c.valid);
    if (!c.valid)
        return;

    b2PolygonShape polygon;
    polygon.Set(c.points.data(), int32(c.points.size()));
    // Set welds close points and keeps only the corners of the hull, so the count can be lower
    // than the input's: CollinearMidpointDropped passes four points and keeps three.
    EXPECT_GE(polygon.m_count, 3);
    auto world = MakeWorld();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world->CreateBody(&def);
    b2FixtureDef fixture;
    fixture.shape = &polygon;
    fixture.density = 1.0f;
    // A separate check from IsValidPolygon: this one also takes the body and the density into
    // account, so a well-formed polygon alone does not settle it.
    ASSERT_TRUE(compat::CanCreateFixture(body, fixture));
    body->CreateFixture(&fixture);
    Step(*world, 0.1f);
    // The thin rows make this worth checking. ThinSliver has area 4 x 0.01 and so mass 0.04 at
    // density 1, and AreaAboveTheMargin has a mass of only 2.5e-7.
    EXPECT_GT(body->GetMass(), 0.0f);
}

// The three area rows are triangles of base 1, so their area is half the height. Heights 2e-7,
// 3e-7 and 5e-7 give 1e-7, 1.5e-7 and 2.5e-7: below epsilon, between epsilon and its double
// (2.38e-7), and above the double. The clockwise triangle is accepted because the hull is built
// anew from the points, whatever their order.
INSTANTIATE_TEST_SUITE_P(
    Borderline, PolygonValidation,
    ::testing::Values(
        PolygonCase{"Triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
        PolygonCase{"ClockwiseTriangle", {{0, 0}, {0, 1}, {1, 0}}, true},
        PolygonCase{"EightVertices", RegularPolygon(8, 1.0f), true},
        PolygonCase{"TwoVertices", {{0, 0}, {1, 0}}, false},
        // The library counts the input, not the hull.
        PolygonCase{"NineVerticesWhoseHullIsASquare",
                    {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}, {0.2f, 0.2f}, {0.3f, 0.3f}, {0.4f, 0.4f}, {0.6f, 0.6f}},
                    false},
        PolygonCase{"CollinearThree", {{0, 0}, {1, 0}, {2, 0}}, false},
        PolygonCase{"CollinearFour", {{0, 0}, {1, 1}, {3, 3}, {2, 2}}, false},
        PolygonCase{"CollinearMidpointDropped", {{0, 0}, {1, 0}, {2, 0}, {1, 1}}, true},
        PolygonCase{"DuplicateLeavesATriangle", {{0, 0}, {0, 0}, {1, 0}, {0, 1}}, true},
        PolygonCase{"OnePointRepeated", {{2, 2}, {2, 2}, {2, 2}}, false},
        // Points closer than half the linear slop (0.0025) are welded.
        PolygonCase{"WeldedTo2Points", {{0, 0}, {0.0024f, 0}, {0, 1}}, false},
        PolygonCase{"JustOutsideTheWeld", {{0, 0}, {0.0026f, 0}, {0, 1}}, true},
        // Hull area against FLT_EPSILON (1.19e-7), with a factor 2 of margin.
        PolygonCase{"AreaBelowEpsilon", {{0, 0}, {1, 0}, {0.5f, 2e-7f}}, false},
        PolygonCase{"AreaInsideTheMargin", {{0, 0}, {1, 0}, {0.5f, 3e-7f}}, false},
        PolygonCase{"AreaAboveTheMargin", {{0, 0}, {1, 0}, {0.5f, 5e-7f}}, true},
        PolygonCase{"NaNCoordinate", {{0, 0}, {1, 0}, {kNaN, 1}}, false},
        PolygonCase{"InfiniteCoordinate", {{0, 0}, {1, 0}, {0, kInf}}, false},
        PolygonCase{"ThinSliver", {{0, 0}, {4, 0}, {4, 0.01f}, {0, 0.01f}}, true}),
    CaseName<PolygonCase>);

// ---- chains and loops --------------------------------------------------------

struct ChainCase {
    const char* name;
    std::vector<b2Vec2> vertices;
    // Decides which builder runs and how many neighbour distances count: n - 1 for an open chain,
    // n for a loop, where the last vertex also neighbours the first.
    bool loop;
    bool valid;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class ChainValidation : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainValidation, AcceptsExactlyWhatBuilds)
{
    const ChainCase& c = GetParam();
    const int32 count = int32(c.vertices.size());
    ASSERT_EQ(compat::IsValidChain(c.vertices.data(), count, c.loop), c.valid);
    if (!c.valid)
        return;

    b2ChainShape chain;
    // A loop's vertices come without a repeat of the first one, as the closing edge is implied.
    // Repeating it would give that edge zero length, which is why LoopRepeatingItsFirstVertex is
    // refused.
    if (c.loop)
        compat::CreateLoop(chain, c.vertices.data(), count);
    else
        compat::CreateChain(chain, c.vertices.data(), count);
    auto world = MakeWorld();
    b2Body* ground = StaticBody(*world);
    ground->CreateFixture(&chain, 0.0f); // a loop checks its closing edge here
    DynamicBall(*world, b2Vec2(0.5f, 2.0f), 0.25f);
    Step(*world, 0.5f);
    // There is one child per edge: two vertices in an open chain make 1, three in a loop make 3. A
    // dropped or doubled vertex in either builder would show up here.
    EXPECT_EQ(ground->GetFixtureList()->GetShape()->GetChildCount(), c.loop ? count : count - 1);
}

// In the loop rows the last vertex lies straight above the first, so its height is the length of
// the closing edge: 0.004 is within the slop and 0.006 is past it. Vertices that are not
// neighbours may coincide, so the open chain that comes back to (0, 0) is accepted.
INSTANTIATE_TEST_SUITE_P(
    Borderline, ChainValidation,
    ::testing::Values(
        ChainCase{"TwoVertexChain", {{0, 0}, {1, 0}}, false, true},
        ChainCase{"OneVertexChain", {{0, 0}}, false, false},
        ChainCase{"ThreeVertexLoop", {{0, 0}, {1, 0}, {0, 1}}, true, true},
        ChainCase{"TwoVertexLoop", {{0, 0}, {1, 0}}, true, false},
        // Consecutive vertices must be more than the linear slop (0.005) apart.
        ChainCase{"NeighboursExactlyAtTheSlop", {{0, 0}, {0.005f, 0}, {2, 0}}, false, false},
        ChainCase{"NeighboursJustPastTheSlop", {{0, 0}, {0.0051f, 0}, {2, 0}}, false, true},
        ChainCase{"LoopClosingInsideTheSlop", {{0, 0}, {1, 0}, {1, 1}, {0, 0.004f}}, true, false},
        ChainCase{"LoopClosingPastTheSlop", {{0, 0}, {1, 0}, {1, 1}, {0, 0.006f}}, true, true},
        ChainCase{"LoopRepeatingItsFirstVertex", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, true, false},
        // How loops are written to documents: an open chain that ends where it starts.
        ChainCase{"ChainEndingOnItsStart", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, false, true},
        ChainCase{"ChainRevisitingAVertex", {{0, 0}, {1, 0}, {0, 0}, {-1, 0}}, false, true},
        ChainCase{"NaNVertex", {{0, 0}, {kNaN, 0}, {2, 0}}, false, false},
        ChainCase{"InfiniteVertexInALoop", {{0, 0}, {1, 0}, {1, kInf}}, true, false}),
    CaseName<ChainCase>);

// ---- fixtures on dynamic bodies ------------------------------------------------

enum class ShapeKind { Box, Circle };

struct FixtureCase {
    const char* name;
    b2BodyType bodyType;
    bool fixedRotation;
    bool bodyHasABigBox; // a 2 x 2 box at the origin, density 1, before the new fixture
    ShapeKind shape;
    float halfSize;      // box half extent or circle radius
    b2Vec2 center;       // in body coordinates
    float density;
    bool valid;
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.name; }

class FixtureValidation : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureValidation, AcceptsExactlyWhatBuilds)
{
    const FixtureCase& c = GetParam();
    auto world = MakeWorld();
    b2BodyDef bodyDef;
    bodyDef.type = c.bodyType;
    bodyDef.fixedRotation = c.fixedRotation;
    b2Body* body = world->CreateBody(&bodyDef);
    // This fixture has to be in place before the check, whose answer depends on the mass the body
    // already carries. The box weighs 4 and has a central inertia of 4 x (4 + 4) / 12 = 2.67.
    if (c.bodyHasABigBox) {
        b2PolygonShape big;
        big.SetAsBox(1.0f, 1.0f);
        body->CreateFixture(&big, 1.0f);
    }
    b2PolygonShape box;
    box.SetAsBox(c.halfSize, c.halfSize, c.center, 0.0f);
    b2CircleShape circle;
    circle.m_radius = c.halfSize;
    circle.m_p = c.center;
    b2FixtureDef def;
    // The cast gives both branches of the conditional a common type; a b2PolygonShape pointer and
    // a b2CircleShape pointer have none of their own.
    def.shape = c.shape == ShapeKind::Box ? static_cast<const b2Shape*>(&box) : &circle;
    def.density = c.density;

    ASSERT_EQ(compat::CanCreateFixture(body, def), c.valid);
    if (!c.valid)
        return;
    body->CreateFixture(&def);
    Step(*world, 0.1f);
    // Static and kinematic bodies, fixed rotation and zero density are accepted because no central
    // inertia is worked out for them, so there is nothing to compare in those rows.
    if (c.bodyType == b2_dynamicBody && !c.fixedRotation && c.density > 0.0f) {
        EXPECT_GT(body->GetInertia(), 0.0f);
    }
}

// Here |c|^2 is 2,000,000. The box of half size 0.05 has mass 0.01 and central inertia 1.7e-5, but
// its inertia about the body origin is about 20000, where neighbouring floats are 0.002 apart.
// Subtracting the shift again leaves nothing but rounding noise.
const b2Vec2 kFar(1000.0f, 1000.0f);

// Distance alone does not decide. The box of half size 50 weighs 10000 and has a central inertia
// of 1.7e7, far above the float spacing of 2048 at its shift of 2e10. On the heavy body the common
// centre stays about 2.5 from the origin on each axis, so most of the inertia survives the
// subtraction.
INSTANTIATE_TEST_SUITE_P(
    Borderline, FixtureValidation,
    ::testing::Values(
        FixtureCase{"BoxAtTheOrigin", b2_dynamicBody, false, false, ShapeKind::Box, 0.5f, {0, 0}, 1.0f, true},
        // Far from the origin the inertia about the centre rounds to zero or below.
        FixtureCase{"SmallBoxFarAway", b2_dynamicBody, false, false, ShapeKind::Box, 0.05f, kFar, 1.0f, false},
        FixtureCase{"SmallCircleFarAway", b2_dynamicBody, false, false, ShapeKind::Circle, 0.01f, kFar, 1.0f, false},
        FixtureCase{"TinyBoxFarAwayWithNoDigitsLeft", b2_dynamicBody, false, false, ShapeKind::Box, 0.005f, kFar, 1.0f,
                    false},
        FixtureCase{"LargeBoxFarAway", b2_dynamicBody, false, false, ShapeKind::Box, 50.0f, kFar, 1.0f, true},
        FixtureCase{"SmallBoxFarAwayOnAHeavyBody", b2_dynamicBody, false, true, ShapeKind::Box, 0.05f, kFar, 1.0f, true},
        FixtureCase{"SmallBoxFarAwayOnAStaticBody", b2_staticBody, false, false, ShapeKind::Box, 0.05f, kFar, 1.0f, true},
        FixtureCase{"SmallBoxFarAwayOnAKinematicBody", b2_kinematicBody, false, false, ShapeKind::Box, 0.05f, kFar, 1.0f,
                    true},
        FixtureCase{"SmallBoxFarAwayWithoutDensity", b2_dynamicBody, false, false, ShapeKind::Box, 0.05f, kFar, 0.0f,
                    true},
        FixtureCase{"SmallBoxFarAwayOnAFixedRotationBody", b2_dynamicBody, true, false, ShapeKind::Box, 0.05f, kFar,
                    1.0f, true},
        // SetAsBox(0, 0) has no area, which the mass computation asserts.
        FixtureCase{"EmptyBoxWithDensity", b2_dynamicBody, false, false, ShapeKind::Box, 0.0f, {0, 0}, 1.0f, false},
        FixtureCase{"EmptyBoxOnAStaticBody", b2_staticBody, false, false, ShapeKind::Box, 0.0f, {0, 0}, 1.0f, true}),
    CaseName<FixtureCase>);

// "Revolute"'s tiny triangle, far from its body's origin: the library builds
// it, so the check must let it through (its central inertia is about 1e-5 of
// the inertia about the origin, far above the rounding noise).
TEST(FixtureValidation, AcceptsTheTinyTriangleFarFromItsOrigin)
{
    auto world = MakeWorld();
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    b2Body* body = world->CreateBody(&bodyDef);
    // The area is about 0.081 and the centroid about 40.4 from the origin, so the shift is about
    // 132 and the central inertia about 0.0013. Floats near 132 are 1.5e-5 apart, which leaves
    // some 80 steps of room.
    const b2Vec2 vertices[3] = {b2Vec2(17.63f, 36.31f), b2Vec2(17.52f, 36.69f), b2Vec2(17.19f, 36.36f)};
    b2PolygonShape triangle;
    triangle.Set(vertices, 3);
    b2FixtureDef def;
    def.shape = &triangle;
    def.density = 1.0f;
    ASSERT_TRUE(compat::CanCreateFixture(body, def));
    body->CreateFixture(&def);
    Step(*world, 0.1f);
    EXPECT_GT(body->GetInertia(), 0.0f);
}

// ---- mass data ---------------------------------------------------------------

struct MassCase {
    const char* name;
    b2BodyType bodyType;
    bool fixedRotation;
    b2MassData data;
    bool valid;
};

void PrintTo(const MassCase& c, std::ostream* os) { *os << c.name; }

class MassDataValidation : public ::testing::TestWithParam<MassCase> {};

TEST_P(MassDataValidation, AcceptsExactlyWhatBuilds)
{
    const MassCase& c = GetParam();
    auto world = MakeWorld();
    b2BodyDef bodyDef;
    bodyDef.type = c.bodyType;
    bodyDef.fixedRotation = c.fixedRotation;
    b2Body* body = world->CreateBody(&bodyDef);
    // The circle gives the body a mass of about 0.785. No accepted dynamic row expects that value,
    // so a SetMassData call without effect would fail the mass check.
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    body->CreateFixture(&circle, 1.0f);

    ASSERT_EQ(compat::IsValidMassData(body, c.data), c.valid);
    if (!c.valid)
        return;
    body->SetMassData(&c.data);
    Step(*world, 0.1f);
    // SetMassData returns early for a body that is not dynamic, so the static row has no mass to
    // compare.
    if (c.bodyType == b2_dynamicBody) {
        EXPECT_FLOAT_EQ(body->GetMass(), c.data.mass > 0.0f ? c.data.mass : 1.0f);
    }
}

b2MassData Mass(float mass, b2Vec2 center, float inertia)
{
    b2MassData data;
    data.mass = mass;
    data.center = center;
    data.I = inertia;
    return data;
}

// With c = (1, 0) the shift equals the mass: 1 - 2 = -1 is refused and 3 - 2 = 1 accepted. A mass
// of 0 is taken as 1, so 0.5 fails and 1.5 fits. Near 1,000,000 floats are 0.0625 apart, so
// 1000000.01f is stored as 1000000 and nothing is left after the shift. An inertia of exactly 0
// means none was given and skips the subtraction.
INSTANTIATE_TEST_SUITE_P(
    Borderline, MassDataValidation,
    ::testing::Values(
        // I is about the body origin; I - m |c|^2 must stay positive.
        MassCase{"InertiaBelowTheShift", b2_dynamicBody, false, Mass(2, {1, 0}, 1), false},
        MassCase{"InertiaAboveTheShift", b2_dynamicBody, false, Mass(2, {1, 0}, 3), true},
        MassCase{"ZeroMassCountsAsOne", b2_dynamicBody, false, Mass(0, {1, 0}, 0.5f), false},
        MassCase{"ZeroMassCountsAsOneAndFits", b2_dynamicBody, false, Mass(0, {1, 0}, 1.5f), true},
        MassCase{"NoRotationalInertia", b2_dynamicBody, false, Mass(2, {1, 0}, 0), true},
        MassCase{"ShiftLeavesOne", b2_dynamicBody, false, Mass(1, {1000, 0}, 1000001.0f), true},
        MassCase{"ShiftRoundsAway", b2_dynamicBody, false, Mass(1, {1000, 0}, 1000000.01f), false},
        MassCase{"StaticBodyIgnoresIt", b2_staticBody, false, Mass(2, {1, 0}, 1), true},
        MassCase{"FixedRotationIgnoresInertia", b2_dynamicBody, true, Mass(2, {1, 0}, 1), true},
        MassCase{"NaNMass", b2_dynamicBody, false, Mass(kNaN, {0, 0}, 1), false},
        MassCase{"InfiniteCenter", b2_dynamicBody, false, Mass(1, {kInf, 0}, 1), false},
        MassCase{"NaNInertia", b2_dynamicBody, false, Mass(1, {0, 0}, kNaN), false}),
    CaseName<MassCase>);
