// "Distance Test" and "PolyCollision": two polygons, one moved by the keys,
// with the distance or the contact manifold between them.
#include "scenes/catalogue/geometry/distance_test.h"
#include "scenes/catalogue/geometry/poly_collision.h"
#include "tests/catalogue_geometry/geometry_probe.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>

namespace {

// Checks two key-driven scenes that measure polygons rather than simulate them. The key, turning,
// drawing and world tests run once for each scene type; after them come separate tests for the
// distance readout and for the contact manifold. A test builds a scene, poses the second polygon
// through the keys or its pose fields, runs frames into a draw log, and compares the logged text,
// points and outlines with values worked out here. Expected distances come from a separating-axis
// and vertex-to-edge measure, so that they don't lean on the solver under test. The pose fields
// feed the transform only when a key is handled, so a test that writes them must press a key
// before running a frame.
const b2Color kOutline(0.9f, 0.9f, 0.9f);

// Keeps the polygon's vertex order, which lets callers compare the result element by element with
// drawn points or literal corners. The polygon's skin radius is not included.
std::vector<b2Vec2> WorldVertices(const b2PolygonShape& polygon, const b2Transform& xf)
{
    std::vector<b2Vec2> vertices;
    for (int32 i = 0; i < polygon.m_count; ++i)
        vertices.push_back(b2Mul(xf, polygon.m_vertices[i]));
    return vertices;
}

// ---- an independent measure of two convex polygons --------------------------

float32 PointToSegment(const b2Vec2& p, const b2Vec2& a, const b2Vec2& b)
{
    // The segment must have some length, since its squared length is the divisor below.
    b2Vec2 ab = b - a;
    // Clamping keeps the nearest point on the segment. For p (3, 1) and a segment from (0, 0) to
    // (2, 0), t is 6 / 4 = 1.5, clamped to 1, so the distance is taken from the end (2, 0) and is
    // about 1.41.
    float32 t = b2Clamp(b2Dot(p - a, ab) / b2Dot(ab, ab), 0.0f, 1.0f);
    return b2Distance(p, a + t * ab);
}

// True when some edge normal of either polygon separates them.
bool Separated(const std::vector<b2Vec2>& a, const std::vector<b2Vec2>& b)
{
    // Both polygons have to supply normals: two disjoint convex polygons may be separated only by
    // an edge direction of one of them.
    for (const std::vector<b2Vec2>* poly : {&a, &b}) {
        const std::vector<b2Vec2>& p = *poly;
        for (size_t i = 0; i < p.size(); ++i) {
            // The modulo joins the last vertex to the first, so the closing edge is tested too.
            b2Vec2 edge = p[(i + 1) % p.size()] - p[i];
            // Left unnormalised, because both projections are scaled alike and only their order
            // matters. Its sign doesn't matter either, as the intervals are compared both ways.
            b2Vec2 normal(edge.y, -edge.x);
            float32 minA = FLT_MAX, maxA = -FLT_MAX, minB = FLT_MAX, maxB = -FLT_MAX;
            for (const b2Vec2& v : a)
                minA = b2Min(minA, b2Dot(normal, v)), maxA = b2Max(maxA, b2Dot(normal, v));
            for (const b2Vec2& v : b)
                minB = b2Min(minB, b2Dot(normal, v)), maxB = b2Max(maxB, b2Dot(normal, v));
            // Strict comparisons make polygons that just touch count as not separated, which gives
            // them a gap of 0.
            if (maxA < minB || maxB < minA)
                return true;
        }
    }
    return false;
}

// Gap between the polygons' outlines, 0 when they overlap.
float32 Gap(const std::vector<b2Vec2>& a, const std::vector<b2Vec2>& b)
{
    // This has to come first: vertex-to-edge distances are usually positive for overlapping
    // polygons too, so the loops below would report a gap that isn't there.
    if (!Separated(a, b))
        return 0.0f;
    float32 gap = FLT_MAX;
    // The shortest distance between disjoint convex polygons is reached at a vertex of one of
    // them. That vertex may belong to either, hence a second pass with the roles swapped.
    for (size_t i = 0; i < b.size(); ++i)
        for (const b2Vec2& v : a)
            gap = b2Min(gap, PointToSegment(v, b[i], b[(i + 1) % b.size()]));
    for (size_t i = 0; i < a.size(); ++i)
        for (const b2Vec2& v : b)
            gap = b2Min(gap, PointToSegment(v, a[i], a[(i + 1) % a.size()]));
    return gap;
}

// ---- keys, shared by both scenes --------------------------------------------

template <class Scene>
struct Titled;
// Gives the typed tests the title that goes with their scene type. The general template has no
// definition, so adding a scene to the type list without a specialisation fails to compile.
template <>
struct Titled<DistanceTest>
{
    static constexpr const char* title = "Distance Test";
};
template <>
struct Titled<PolyCollision>
{
    static constexpr const char* title = "PolyCollision";
};

// Holds no state; it exists to give the typed suite a name, and each test builds its own scene.
template <class Scene>
class PoseKeys : public testing::Test
{
};

using PoseScenes = testing::Types<DistanceTest, PolyCollision>;
TYPED_TEST_SUITE(PoseKeys, PoseScenes);

// One key with the change it should make to the second polygon's pose: a shift in world units and
// a turn in radians, positive being counter-clockwise.
struct NudgeCase
{
    unsigned char key;
    b2Vec2 move;
    float32 turn;
};

// A turn is a tenth of pi. The last five rows expect no change at all; capital 'A' among them
// shows that the keys are case-sensitive.
const NudgeCase kNudges[] = {
    {'a', b2Vec2(-0.1f, 0.0f), 0.0f}, {'d', b2Vec2(0.1f, 0.0f), 0.0f},     {'s', b2Vec2(0.0f, -0.1f), 0.0f},
    {'w', b2Vec2(0.0f, 0.1f), 0.0f},  {'q', b2Vec2_zero, 0.31415927f},     {'e', b2Vec2_zero, -0.31415927f},
    {'A', b2Vec2_zero, 0.0f},         {'x', b2Vec2_zero, 0.0f},            {'c', b2Vec2_zero, 0.0f},
    {'m', b2Vec2_zero, 0.0f},         {' ', b2Vec2_zero, 0.0f},
};

// The position must match exactly, while sine and cosine are allowed the few units of rounding
// that EXPECT_FLOAT_EQ accepts.
void ExpectTransform(const b2Transform& xf, const b2Vec2& position, float32 angle)
{
    EXPECT_EQ(xf.p, position);
    EXPECT_FLOAT_EQ(xf.q.s, std::sin(angle));
    EXPECT_FLOAT_EQ(xf.q.c, std::cos(angle));
}

TYPED_TEST(PoseKeys, EachKeyMovesOrTurnsTheSecondPolygonByOneNotch)
{
    for (const NudgeCase& c : kNudges) {
        SCOPED_TRACE(testing::Message() << "key '" << c.key << "'");
        // A new scene for each key, so that every row is measured from the starting pose and not
        // from the previous row's result.
        auto scene = BuildScene<TypeParam>(Titled<TypeParam>::title);
        ASSERT_TRUE(scene);
        b2Vec2 position = scene->m_movingPos;
        float32 angle = scene->m_movingAngle;
        // A copy, taken before the key so that a change to the fixed polygon would show up.
        b2Transform fixed = scene->m_fixedXf;
        scene->Keyboard(c.key);
        EXPECT_FLOAT_EQ(scene->m_movingPos.x, position.x + c.move.x);
        EXPECT_FLOAT_EQ(scene->m_movingPos.y, position.y + c.move.y);
        EXPECT_FLOAT_EQ(scene->m_movingAngle, angle + c.turn);
        ExpectTransform(scene->m_movingXf, scene->m_movingPos, scene->m_movingAngle);
        EXPECT_EQ(scene->m_fixedXf.p, fixed.p);
        EXPECT_EQ(scene->m_fixedXf.q.s, fixed.q.s);
    }
}

TYPED_TEST(PoseKeys, AnyKeySetsTheTransformFromThePose)
{
    auto scene = BuildScene<TypeParam>(Titled<TypeParam>::title);
    ASSERT_TRUE(scene);
    scene->m_movingPos.Set(-3.0f, 2.5f);
    scene->m_movingAngle = 0.75f;
    // The key stands for no movement here: the pose stays as written above, yet handling the key
    // must still rebuild the transform from it. The manifold tests depend on this.
    scene->Keyboard('z');
    ExpectTransform(scene->m_movingXf, b2Vec2(-3.0f, 2.5f), 0.75f);
}

TYPED_TEST(PoseKeys, TenTurnsMakeAHalfTurn)
{
    auto scene = BuildScene<TypeParam>(Titled<TypeParam>::title);
    ASSERT_TRUE(scene);
    float32 angle = scene->m_movingAngle;
    for (int i = 0; i < 10; ++i)
        scene->Keyboard('q');
    // Ten turns of 0.1 pi add up to pi, with the tolerance covering ten rounded additions. The
    // angle is not wrapped: PolyCollision starts at about 1.916 and reaches about 5.058.
    EXPECT_NEAR(scene->m_movingAngle, angle + b2_pi, 1e-5f);
    for (int i = 0; i < 20; ++i)
        scene->Keyboard('e');
    // Twenty turns back from angle + pi end at angle - pi.
    EXPECT_NEAR(scene->m_movingAngle, angle - b2_pi, 1e-5f);
}

// Both polygons are drawn as outlines under their transforms.
TYPED_TEST(PoseKeys, FrameDrawsBothOutlines)
{
    auto scene = BuildScene<TypeParam>(Titled<TypeParam>::title);
    ASSERT_TRUE(scene);
    scene->Keyboard('q');
    // With the world's own drawing off, the polygon calls left in the log are the scene's.
    Settings settings = WithoutWorldDrawing();
    DrawLog log;
    RunFrame(scene.get(), settings, &log, Titled<TypeParam>::title);
    std::vector<DrawCall> outlines = CallsOf(log, DrawKind::Polygon);
    ASSERT_EQ(outlines.size(), 2u);
    // The points are compared exactly and in order, so the fixed polygon must be drawn first and
    // the scene must compute its vertices just as b2Mul does.
    EXPECT_EQ(outlines[0].points, WorldVertices(scene->m_fixedPoly, scene->m_fixedXf));
    EXPECT_EQ(outlines[1].points, WorldVertices(scene->m_movingPoly, scene->m_movingXf));
    for (const DrawCall& call : outlines)
        EXPECT_TRUE(SameColour(call.color, kOutline));
}

// Neither scene makes bodies: the world holds only the framework's ground.
TYPED_TEST(PoseKeys, WorldHoldsOnlyTheFrameworkGround)
{
    auto scene = BuildScene<TypeParam>(Titled<TypeParam>::title);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->m_world->GetBodyCount(), 1);
    EXPECT_EQ(scene->m_world->GetBodyList(), scene->m_groundBody);
    // Without fixtures the ground gives other bodies nothing to collide with.
    EXPECT_EQ(scene->m_groundBody->GetFixtureList(), nullptr);
    EXPECT_EQ(scene->m_world->GetJointCount(), 0);
}

// ---- Distance Test ----------------------------------------------------------

TEST(DistanceTestShapes, BoardAndSmallBoxAsBuilt)
{
    auto scene = BuildScene<DistanceTest>("Distance Test");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->m_movingPos, b2Vec2(12.017401f, 0.13678508f));
    EXPECT_EQ(scene->m_movingAngle, -0.0109265f);
    // No key has been pressed yet, so this also shows that building the scene sets the transform.
    EXPECT_NEAR(scene->m_movingXf.q.s, -0.010926283f, 1e-8f);
    EXPECT_NEAR(scene->m_movingXf.q.c, 0.99994034f, 1e-7f);
    ExpectTransform(scene->m_fixedXf, b2Vec2(0.0f, -0.2f), 0.0f);
    // An identity transform leaves the local vertices as they are. They run counter-clockwise from
    // the lower left, the order SetAsBox gives, for half extents of 10 by 0.2.
    EXPECT_EQ(WorldVertices(scene->m_fixedPoly, b2Transform(b2Vec2_zero, b2Rot(0.0f))),
              (std::vector<b2Vec2>{b2Vec2(-10.0f, -0.2f), b2Vec2(10.0f, -0.2f), b2Vec2(10.0f, 0.2f),
                                   b2Vec2(-10.0f, 0.2f)}));
    EXPECT_EQ(WorldVertices(scene->m_movingPoly, b2Transform(b2Vec2_zero, b2Rot(0.0f))),
              (std::vector<b2Vec2>{b2Vec2(-2.0f, -0.1f), b2Vec2(2.0f, -0.1f), b2Vec2(2.0f, 0.1f),
                                   b2Vec2(-2.0f, 0.1f)}));
}

// What one frame showed. The -1 defaults lie outside the values the tests accept, so a readout
// that couldn't be parsed also fails the checks made on it.
struct DistanceReadout
{
    float distance = -1.0f;
    int iterations = -1;
    std::vector<DrawCall> red, yellow;
};

// Runs one frame and reads back its text and points. When paused is set, a pause line is expected
// ahead of the two readout lines.
DistanceReadout ReadDistanceFrame(DistanceTest* scene, Settings& settings, bool paused = false)
{
    DrawLog log;
    RunFrame(scene, settings, &log, "Distance Test");
    std::vector<std::string> lines = LinesBelowTitle(log, "Distance Test");
    size_t first = paused ? 1 : 0;
    DistanceReadout read;
    // Insisting on the exact count catches stray lines and keeps the indexing below in range. The
    // failure is added by hand because ASSERT macros can't be used in a function that returns a
    // value.
    if (lines.size() != first + 2) {
        ADD_FAILURE() << "expected the distance and iterations lines";
        return read;
    }
    // Catches text after the number: sscanf returns 1 only when nothing follows it, and 2 when the
    // extra character is filled as well.
    char tail = 0;
    EXPECT_EQ(sscanf(lines[first].c_str(), "distance = %g%c", &read.distance, &tail), 1) << lines[first];
    EXPECT_EQ(sscanf(lines[first + 1].c_str(), "iterations = %d%c", &read.iterations, &tail), 1)
        << lines[first + 1];
    read.red = CallsOf(log, DrawKind::Point, b2Color(1.0f, 0.0f, 0.0f));
    read.yellow = CallsOf(log, DrawKind::Point, b2Color(1.0f, 1.0f, 0.0f));
    return read;
}

// Keys pressed one after another from the starting pose, and whether the printed distance should
// then be exactly zero.
struct DistanceCase
{
    const char* keys;
    bool touching;
};

class DistanceReadouts : public testing::TestWithParam<DistanceCase>
{
};

// The printed distance is the gap between the outlines less both polygons'
// skins, and the red and yellow points are that far apart.
TEST_P(DistanceReadouts, DistanceIsTheGapBetweenTheSkins)
{
    const DistanceCase& c = GetParam();
    auto scene = BuildScene<DistanceTest>("Distance Test");
    ASSERT_TRUE(scene);
    for (const char* k = c.keys; *k; ++k)
        scene->Keyboard(static_cast<unsigned char>(*k));
    Settings settings = WithoutWorldDrawing();
    DistanceReadout read = ReadDistanceFrame(scene.get(), settings);

    float32 gap = Gap(WorldVertices(scene->m_fixedPoly, scene->m_fixedXf),
                      WorldVertices(scene->m_movingPoly, scene->m_movingXf));
    // Each skin is 0.01 thick, so 0.02 comes off the gap. At the start the box's lower left corner
    // is about 0.061 from the board's upper right corner, giving about 0.041. Below 0.02 the
    // result stops at zero instead of going negative.
    float32 expected = b2Max(0.0f, gap - 2.0f * b2_polygonRadius);
    EXPECT_NEAR(read.distance, expected, 2e-5f);
    // Exact equality works because the solver sets the distance to zero itself once the skins
    // meet.
    EXPECT_EQ(read.distance == 0.0f, c.touching);
    EXPECT_GE(read.iterations, 1);
    // The library's distance solver gives up after 20 iterations.
    EXPECT_LE(read.iterations, 20);

    ASSERT_EQ(read.red.size(), 1u);
    ASSERT_EQ(read.yellow.size(), 1u);
    EXPECT_EQ(read.red[0].size, 4.0f);
    EXPECT_EQ(read.yellow[0].size, 4.0f);
    EXPECT_NEAR(b2Distance(read.red[0].points[0], read.yellow[0].points[0]), expected, 2e-5f);
    // When the skins overlap, the solver moves both points to one place between the polygons, so
    // they no longer lie on either skin.
    if (!c.touching) {
        // Red lies on the board's skin, yellow on the small box's.
        b2Vec2 onBoard = b2MulT(scene->m_fixedXf, read.red[0].points[0]);
        b2Vec2 onBox = b2MulT(scene->m_movingXf, read.yellow[0].points[0]);
        // Positive outside the board's outline. Beside a flat face it equals the skin's 0.01, but
        // round a corner it is less, about 0.007 on the diagonal, so the checks accept a range
        // rather than one value.
        float32 outsideBoard = b2Max(std::fabs(onBoard.x) - 10.0f, std::fabs(onBoard.y) - 0.2f);
        float32 outsideBox = b2Max(std::fabs(onBox.x) - 2.0f, std::fabs(onBox.y) - 0.1f);
        EXPECT_GT(outsideBoard, 0.0f);
        EXPECT_LT(outsideBoard, b2_polygonRadius + 1e-4f);
        EXPECT_GT(outsideBox, 0.0f);
        EXPECT_LT(outsideBox, b2_polygonRadius + 1e-4f);
    }
}

// The two touching cases differ: "ss" leaves a gap of about 0.016, which the skins close, while
// "ass" makes the outlines themselves overlap. The other cases keep the skins apart.
INSTANTIATE_TEST_SUITE_P(Poses, DistanceReadouts,
                         testing::Values(DistanceCase{"", false}, DistanceCase{"w", false},
                                         DistanceCase{"a", false}, DistanceCase{"ddd", false},
                                         DistanceCase{"qq", false}, DistanceCase{"wwe", false},
                                         DistanceCase{"ss", true}, DistanceCase{"ass", true},
                                         DistanceCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false}),
                         [](const testing::TestParamInfo<DistanceCase>& info) {
                             // A test name can't be empty, so the case without keys needs a word
                             // of its own.
                             return info.param.keys[0] ? std::string(info.param.keys) : std::string("start");
                         });

TEST(DistanceTestFrame, BaseStepFirstSoThePauseLineLeads)
{
    auto scene = BuildScene<DistanceTest>("Distance Test");
    ASSERT_TRUE(scene);
    Settings settings = WithoutWorldDrawing();
    settings.pause = 1;
    DistanceReadout read = ReadDistanceFrame(scene.get(), settings, true);
    // Pausing doesn't stop the measurement; the polygons are still compared.
    EXPECT_GT(read.distance, 0.0f);

    DrawLog log;
    // A second frame, since the readout doesn't hand back the text positions needed here.
    RunFrame(scene.get(), settings, &log, "Distance Test");
    std::vector<std::string> lines = LinesBelowTitle(log, "Distance Test");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "****PAUSED****");
    const DrawCall* distance = log.FindScreenText("distance = ");
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->x, 5);
    EXPECT_EQ(distance->y, 45);
    EXPECT_EQ(log.FindScreenText("iterations = ")->y, 60);
    // Lines are 15 apart: the pause line at 30, distance at 45, iterations at 60, and the next
    // free line at 75.
    EXPECT_EQ(scene->m_textLine, 75);
}

// The iterations line shows the solver's own count for the same polygons.
TEST(DistanceTestFrame, IterationsLineShowsTheDistanceSolversCount)
{
    auto scene = BuildScene<DistanceTest>("Distance Test");
    ASSERT_TRUE(scene);
    // The scene is kept between rounds, so the presses add up: the last pose is the start followed
    // by "qq" and then "ass".
    for (const char* keys : {"", "qq", "ass"}) {
        SCOPED_TRACE(keys);
        for (const char* k = keys; *k; ++k)
            scene->Keyboard(static_cast<unsigned char>(*k));
        b2DistanceInput input;
        input.proxyA.Set(&scene->m_fixedPoly, 0);
        input.proxyB.Set(&scene->m_movingPoly, 0);
        input.transformA = scene->m_fixedXf;
        input.transformB = scene->m_movingXf;
        input.useRadii = true;
        b2SimplexCache cache;
        // An empty cache makes the solver start afresh. One filled by an earlier call would start
        // from the old simplex and could need a different number of iterations.
        cache.count = 0;
        b2DistanceOutput output;
        b2Distance(&output, &cache, &input);
        Settings settings = WithoutWorldDrawing();
        EXPECT_EQ(ReadDistanceFrame(scene.get(), settings).iterations, output.iterations);
    }
}

// The bomb is a body, so the base step drops it; the polygons are not, so
// it falls through them.
TEST(DistanceTestFrame, BombFallsThroughThePolygons)
{
    auto scene = BuildScene<DistanceTest>("Distance Test");
    ASSERT_TRUE(scene);
    // Released at rest above the middle of the board, which spans -0.4 to 0 in height, so ending
    // below -1 means that it passed right through.
    scene->LaunchBomb(b2Vec2(0.0f, 3.0f), b2Vec2_zero);
    // World drawing stays on here, so that the bomb shows up as the one solid circle counted
    // below.
    Settings settings;
    DrawLog log;
    for (int frame = 0; frame < 60; ++frame)
        RunFrame(scene.get(), settings, &log, "Distance Test");
    EXPECT_LT(scene->m_bomb->GetPosition().y, -1.0f);
    EXPECT_EQ(log.Count(DrawKind::SolidCircle), 1);
    EXPECT_EQ(scene->m_stepCount, 60);
}

// ---- PolyCollision ----------------------------------------------------------

TEST(PolyCollisionShapes, SmallFixedBoxAndTurnedBoxFarToTheRight)
{
    auto scene = BuildScene<PolyCollision>("PolyCollision");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->m_movingPos, b2Vec2(19.345284f, 1.5632932f));
    EXPECT_EQ(scene->m_movingAngle, 1.9160721f);
    EXPECT_NEAR(scene->m_movingXf.q.s, 0.94098216f, 1e-7f);
    EXPECT_NEAR(scene->m_movingXf.q.c, -0.3384562f, 1e-7f);
    ExpectTransform(scene->m_fixedXf, b2Vec2_zero, 0.0f);
    // Leaves the vertices in local coordinates, so the corners can be read as half extents: 0.2 by
    // 0.4 for the fixed box and 0.5 by 0.5 for the moving one.
    b2Transform identity(b2Vec2_zero, b2Rot(0.0f));
    EXPECT_EQ(WorldVertices(scene->m_fixedPoly, identity),
              (std::vector<b2Vec2>{b2Vec2(-0.2f, -0.4f), b2Vec2(0.2f, -0.4f), b2Vec2(0.2f, 0.4f),
                                   b2Vec2(-0.2f, 0.4f)}));
    EXPECT_EQ(WorldVertices(scene->m_movingPoly, identity),
              (std::vector<b2Vec2>{b2Vec2(-0.5f, -0.5f), b2Vec2(0.5f, -0.5f), b2Vec2(0.5f, 0.5f),
                                   b2Vec2(-0.5f, 0.5f)}));
}

// A pose for the moving box and the contact points it should give. An empty list means no contact,
// and the list's size is also the number expected in the count line.
struct ManifoldCase
{
    const char* name;
    b2Vec2 position;
    float32 angle;
    std::vector<b2Vec2> points; // world points, in either order
};

class PolyCollisionManifold : public testing::TestWithParam<ManifoldCase>
{
};

// Each manifold point lies midway between the two skins, so for a box
// pressed 0.05 into the fixed box's side it stands in the middle of the
// overlap, at the ends of the shorter face widened by both skins (0.01 each).
TEST_P(PolyCollisionManifold, CountLineAndOneRedPointPerManifoldPoint)
{
    const ManifoldCase& c = GetParam();
    auto scene = BuildScene<PolyCollision>("PolyCollision");
    ASSERT_TRUE(scene);
    scene->m_movingPos = c.position;
    scene->m_movingAngle = c.angle;
    // Carries the pose written above into the transform without moving the box; otherwise the
    // frame would still use the starting transform.
    scene->Keyboard('x');
    Settings settings = WithoutWorldDrawing();
    DrawLog log;
    RunFrame(scene.get(), settings, &log, "PolyCollision");
    // Comparing the whole list also rules out any further line of text.
    EXPECT_EQ(LinesBelowTitle(log, "PolyCollision"),
              std::vector<std::string>{"point count = " + std::to_string(c.points.size())});

    std::vector<DrawCall> red = CallsOf(log, DrawKind::Point, b2Color(0.9f, 0.3f, 0.3f));
    ASSERT_EQ(red.size(), c.points.size());
    EXPECT_EQ(log.Count(DrawKind::Point), int(c.points.size())) << "no other points";
    for (const b2Vec2& expected : c.points) {
        bool found = false;
        for (const DrawCall& call : red)
            found = found || (b2Distance(call.points[0], expected) < 2e-3f && call.size == 4.0f);
        EXPECT_TRUE(found) << "no point at (" << expected.x << ", " << expected.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Poses, PolyCollisionManifold,
    testing::Values(ManifoldCase{"Start", b2Vec2(19.345284f, 1.5632932f), 1.9160721f, {}},
                    ManifoldCase{"Apart", b2Vec2(0.75f, 0.0f), 0.0f, {}},
                    ManifoldCase{"SideBySide", b2Vec2(0.65f, 0.0f), 0.0f,
                                 {b2Vec2(0.175f, -0.42f), b2Vec2(0.175f, 0.42f)}},
                    ManifoldCase{"OnTop", b2Vec2(0.0f, 0.85f), 0.0f, {b2Vec2(-0.22f, 0.375f), b2Vec2(0.22f, 0.375f)}},
                    ManifoldCase{"CornerIn", b2Vec2(0.85f, 0.0f), 0.25f * b2_pi, {b2Vec2(0.1715f, 0.0f)}}),
    [](const testing::TestParamInfo<ManifoldCase>& info) { return std::string(info.param.name); });

TEST(PolyCollisionFrame, KeyAFromTheStartBringsTheBoxesIntoContact)
{
    auto scene = BuildScene<PolyCollision>("PolyCollision");
    ASSERT_TRUE(scene);
    // Down to the fixed box's height first, then left until they touch.
    for (int i = 0; i < 16; ++i)
        scene->Keyboard('s');
    Settings settings = WithoutWorldDrawing();
    int presses = 0;
    std::string line;
    // The frame runs before the key, so the loop stops at the very pose that showed contact. About
    // 185 presses cover the way from 19.35 to 0.86; the limit of 250 ends the loop if contact
    // never comes.
    for (; presses < 250; ++presses) {
        DrawLog log;
        RunFrame(scene.get(), settings, &log, "PolyCollision");
        line = LinesBelowTitle(log, "PolyCollision").at(0);
        if (line != "point count = 0")
            break;
        scene->Keyboard('a');
    }
    EXPECT_TRUE(line == "point count = 1" || line == "point count = 2") << line;
    // Touching happens where the turned box's reach meets the fixed box.
    float32 reach = 0.5f * (std::fabs(scene->m_movingXf.q.c) + std::fabs(scene->m_movingXf.q.s));
    // The fixed box's half width of 0.2 plus the reach of about 0.64 gives 0.84. The tolerance is
    // one key's step, since contact is seen only at whole steps; the skins' 0.02 fits within it.
    EXPECT_NEAR(scene->m_movingPos.x, 0.2f + reach, 0.1f);
}

// No base step: not paused, no statistics or profile, no stepping, and a
// bomb is neither moved nor drawn.
TEST(PolyCollisionFrame, IgnoresPauseOverlayAndWorld)
{
    auto scene = BuildScene<PolyCollision>("PolyCollision");
    ASSERT_TRUE(scene);
    // Default settings, with overlays switched on below, so their absence from the log is down to
    // the scene and not to the settings.
    Settings settings;
    settings.pause = 1;
    settings.singleStep = 1;
    settings.drawStats = settings.drawProfile = settings.drawContactPoints = 1;
    // Given a sideways speed, so that even one world step would change its position.
    scene->LaunchBomb(b2Vec2(0.0f, 3.0f), b2Vec2(1.0f, 0.0f));
    DrawLog log;
    for (int frame = 0; frame < 10; ++frame)
        RunFrame(scene.get(), settings, &log, "PolyCollision");
    EXPECT_EQ(LinesBelowTitle(log, "PolyCollision"), std::vector<std::string>{"point count = 0"});
    // The text starts at 30 and one line moves it on by 15.
    EXPECT_EQ(scene->m_textLine, 45);
    EXPECT_EQ(scene->m_stepCount, 0);
    // A base step taken while paused would use up the single-step request and clear it.
    EXPECT_EQ(settings.singleStep, 1);
    EXPECT_EQ(scene->m_bomb->GetPosition(), b2Vec2(0.0f, 3.0f));
    EXPECT_EQ(log.Count(DrawKind::SolidCircle), 0);
    EXPECT_EQ(log.Count(DrawKind::Polygon), 2);
}

} // namespace
