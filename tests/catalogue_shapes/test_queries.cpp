// The world queries: the area query of "Polygon Shapes" and the rays of
// "Edge Shapes" and "Ray-Cast", checked against what each fixture says when
// asked directly.
#include "scenes/catalogue/shapes/edge_shapes.h"
#include "scenes/catalogue/shapes/poly_shapes.h"
#include "scenes/catalogue/shapes/ray_cast.h"
#include "tests/catalogue_shapes/shapes_probe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs a scene for a frame, picks the calls of interest out of the draw log by kind and colour,
// and compares them with answers worked out from the fixtures themselves. The area query is
// checked against b2TestOverlap, the rays against hits found by hand over the same world. Tests
// that drop random shapes seed rand() before pressing keys, and the long runs count how often the
// interesting situation arose, so that they cannot pass on an empty scene. The last test calls the
// ray callbacks directly, without casting a ray.
const b2Color k_outline(0.95f, 0.95f, 0.6f);
// The probe and the outline of a circle fixture are the same kind of draw call, so only the colour
// tells them apart.
const b2Color k_probeBlue(0.4f, 0.7f, 0.8f);

// ---- Polygon Shapes: the area query -----------------------------------------

// The probe of the query: a circle of radius 2 at (0, 1.1).
b2CircleShape Probe()
{
    b2CircleShape probe;
    probe.m_radius = 2.0f;
    probe.m_p.Set(0.0f, 1.1f);
    return probe;
}

// The probe's centre is already in world coordinates, so it goes with the identity transform,
// while the fixture's shape is local and needs its body's. Child index 0 is enough because the
// shapes tested here have a single child.
bool OverlapsProbe(const b2Fixture* fixture)
{
    b2CircleShape probe = Probe();
    b2Transform identity;
    identity.SetIdentity();
    return b2TestOverlap(fixture->GetShape(), 0, &probe, 0, fixture->GetBody()->GetTransform(), identity);
}

// A static body with one circle or box, placed by the test.
b2Fixture* AddStaticShape(b2World* world, b2Vec2 position, bool circle, float32 angle = 0.0f)
{
    // A b2BodyDef is static unless told otherwise, so the shape stays where the test put it when
    // the frame steps the world.
    b2BodyDef bd;
    bd.position = position;
    bd.angle = angle;
    b2Body* body = world->CreateBody(&bd);
    b2CircleShape c;
    c.m_radius = 0.3f;
    b2PolygonShape box;
    box.SetAsBox(0.3f, 0.2f);
    // The cast gives both arms of the conditional one pointer type. CreateFixture clones the
    // shape, so the two locals may go out of scope; the returned fixture belongs to the world.
    return body->CreateFixture(circle ? static_cast<const b2Shape*>(&c) : &box, 0.0f);
}

struct QueryCase
{
    const char* name;
    std::vector<b2Vec2> inside;   // shapes overlapping the probe
    std::vector<b2Vec2> nearMiss; // inside the probe's box, outside the circle
    // A range, because the floor also overlaps the probe and may or may not use up one of the four
    // places, depending on the order in which the query meets the fixtures.
    int minOutlines, maxOutlines;
};

// The corner cases by numbers: (1.85, 2.95) is 1.85 from the probe's centre on both axes, about
// 2.62 away. Less the circle's radius of 0.3 that leaves 2.32, and less the box's half diagonal of
// 0.36 it leaves 2.26, both beyond the probe's radius of 2. A scene that stopped at the bounding
// boxes would outline them.
const QueryCase kQueryCases[] = {
    {"Nothing", {}, {}, 0, 0},
    {"TwoShapes", {b2Vec2(0.0f, 1.0f), b2Vec2(1.0f, 2.0f)}, {}, 2, 2},
    // With the floor the probe overlaps four fixtures: all three are drawn.
    {"ThreeShapes", {b2Vec2(0.0f, 1.0f), b2Vec2(1.0f, 2.0f), b2Vec2(-1.0f, 0.5f)}, {}, 3, 3},
    // Four counts in all, the floor taking one when it comes before the limit.
    {"SevenShapes",
     {b2Vec2(0.0f, 1.0f), b2Vec2(1.0f, 2.0f), b2Vec2(-1.0f, 0.5f), b2Vec2(-1.0f, 2.5f), b2Vec2(1.2f, 0.4f),
      b2Vec2(0.0f, 2.8f), b2Vec2(-1.5f, 1.3f)},
     {},
     3,
     4},
    // In the corners of the query box the shapes miss the circle itself.
    {"CornersOnly", {}, {b2Vec2(1.85f, 2.95f), b2Vec2(-1.85f, 2.95f), b2Vec2(1.85f, -0.75f), b2Vec2(-1.85f, -0.75f)}, 0, 0},
    {"OneInsideAmongCorners", {b2Vec2(0.5f, 1.5f)}, {b2Vec2(1.85f, 2.95f), b2Vec2(-1.85f, 2.95f)}, 1, 1},
};

void PrintTo(const QueryCase& c, std::ostream* os)
{
    *os << c.name;
}

class PolygonShapesQuery : public testing::TestWithParam<QueryCase>
{
};

TEST_P(PolygonShapesQuery, OutlinesAtMostFourOverlappingFixtures)
{
    const QueryCase& c = GetParam();
    for (bool circles : {true, false}) {
        SCOPED_TRACE(circles ? "circles" : "boxes");
        // A new scene for each kind of shape, or the circles of the first pass would still lie in
        // the world during the second.
        auto scene = BuildScene<PolyShapes>("Polygon Shapes");
        ASSERT_TRUE(scene);
        std::vector<b2Fixture*> inside;
        for (const b2Vec2& p : c.inside) {
            inside.push_back(AddStaticShape(scene->m_world, p, circles, 0.3f));
            // Checks the table, not the scene: a position that does not overlap fails here instead
            // of looking like a missing outline later.
            ASSERT_TRUE(OverlapsProbe(inside.back()));
        }
        for (const b2Vec2& p : c.nearMiss)
            ASSERT_FALSE(OverlapsProbe(AddStaticShape(scene->m_world, p, circles, 0.3f)));

        // With the world drawing off, the circles and polygons of the fixtures themselves stay out
        // of the log. One frame is enough, as new fixtures enter the broad phase when they are
        // created.
        Settings settings = WithoutWorldDrawing();
        DrawLog log;
        RunFrame(scene.get(), settings, &log);

        std::vector<const DrawCall*> outlines = CallsOf(log, circles ? DrawKind::Circle : DrawKind::Polygon, k_outline);
        int drawn = int(outlines.size());
        EXPECT_GE(drawn, c.minOutlines);
        EXPECT_LE(drawn, c.maxOutlines);
        // The shapes placed are all of one kind, so an outline of the other kind could belong to
        // none of them.
        EXPECT_EQ(CallsOf(log, circles ? DrawKind::Polygon : DrawKind::Circle, k_outline).size(), 0u);

        // Each outline lies exactly over one of the overlapping shapes, in
        // world coordinates.
        for (const DrawCall* outline : outlines) {
            // Counts the shapes this outline lies on. Zero means that something was outlined which
            // does not overlap, more than one that two shapes of the case coincide.
            int matches = 0;
            for (b2Fixture* f : inside) {
                const b2Transform& xf = f->GetBody()->GetTransform();
                if (circles) {
                    // The body's position is the circle's centre, because AddStaticShape leaves
                    // the local centre at the origin.
                    matches += Near(outline->points[0], xf.p, 1e-6f) && outline->size == 0.3f;
                } else {
                    const b2PolygonShape* box = static_cast<const b2PolygonShape*>(f->GetShape());
                    // The counts are compared first, so the loop cannot read past the outline's
                    // points. Corners must come in the same order as in the shape, and the body
                    // angle of 0.3 makes an outline that ignored rotation miss.
                    bool same = int(outline->points.size()) == box->m_count;
                    for (int32 i = 0; same && i < box->m_count; ++i)
                        same = Near(outline->points[i], b2Mul(xf, box->m_vertices[i]), 1e-6f);
                    matches += same;
                }
            }
            EXPECT_EQ(matches, 1) << "an outline that is not one overlapping shape";
        }

        // The probe itself is drawn every frame.
        std::vector<const DrawCall*> probe = CallsOf(log, DrawKind::Circle, k_probeBlue);
        ASSERT_EQ(probe.size(), 1u);
        EXPECT_EQ(probe[0]->points[0], b2Vec2(0.0f, 1.1f));
        EXPECT_EQ(probe[0]->size, 2.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PolygonShapesQuery, testing::ValuesIn(kQueryCases),
                         [](const testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

// With a pile of dropped shapes around the probe, no frame outlines more than
// four, and the limit is reached once the pile covers the probe.
TEST(PolygonShapesQuery, APileOfDropsNeverShowsMoreThanFourOutlines)
{
    auto scene = BuildScene<PolyShapes>("Polygon Shapes");
    ASSERT_TRUE(scene);
    srand(29);
    Settings settings;
    DrawLog log;
    int framesAtTheLimit = 0;
    for (int frame = 0; frame < 600; ++frame) {
        // One drop every tenth frame up to frame 390, 40 in all, with the keys 1 to 5 in turn: at
        // frame 70, 7 mod 5 = 2 gives key 3. The last 200 frames drop nothing and let the pile
        // settle.
        if (frame % 10 == 0 && frame < 400)
            scene->Keyboard(static_cast<unsigned char>('1' + (frame / 10) % 5));
        RunFrame(scene.get(), settings, &log);
        int outlines = int(CallsOf(log, DrawKind::Polygon, k_outline).size() + CallsOf(log, DrawKind::Circle, k_outline).size());
        ASSERT_LE(outlines, 4) << "frame " << frame;

        // Counted after the frame, with the bodies where its step left them. Edge shapes are left
        // out because the floor is never expected to be outlined, though it can use up a place in
        // the query.
        int overlapping = 0;
        for (b2Body* b = scene->m_world->GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                overlapping += f->GetType() != b2Shape::e_edge && OverlapsProbe(f);
        // Two shapes and the floor make three fixtures, still under the limit of four, so each
        // shape must show. From three shapes on the floor may cost one place, which leaves at
        // least three outlines.
        if (overlapping <= 2)
            ASSERT_EQ(outlines, overlapping) << "frame " << frame << ": every overlapping shape is outlined";
        else
            ASSERT_GE(outlines, 3) << "frame " << frame;
        // Collected so that the test fails if the pile never grew large enough to put the limit to
        // work.
        framesAtTheLimit += overlapping >= 4;
    }
    EXPECT_GT(framesAtTheLimit, 100) << "the pile never covered the probe";
}

TEST(PolygonShapesKeyA, SwitchesEvenSlotsOnlyAndTwiceRestoresThem)
{
    auto scene = BuildScene<PolyShapes>("Polygon Shapes");
    ASSERT_TRUE(scene);
    srand(31);
    // Six drops fill slots 0 to 5 in order, which the two tables below rely on.
    PressKeys(scene.get(), "123451");
    // A body already switched off by hand comes back with a; the rest go off.
    compat::SetActive(scene->m_dropped[4], false);

    scene->Keyboard('a');
    // Slots 0, 2 and 4 flip and the odd ones stay. Slot 4 was off before the key, so it comes on
    // here and goes off again with the second press.
    const bool afterOne[6] = {false, true, false, true, true, true};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(compat::IsActive(scene->m_dropped[i]), afterOne[i]) << "slot " << i;

    scene->Keyboard('a');
    const bool afterTwo[6] = {true, true, true, true, false, true};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(compat::IsActive(scene->m_dropped[i]), afterTwo[i]) << "slot " << i;
}

TEST(PolygonShapesKeyA, AnInactiveBodyHangsAndIsNotOutlined)
{
    auto scene = BuildScene<PolyShapes>("Polygon Shapes");
    ASSERT_TRUE(scene);
    srand(37);
    // Two equal boxes in slots 0 and 1. The a key acts on even slots, so only the first is
    // switched off.
    PressKeys(scene.get(), "44");
    scene->Keyboard('a');
    b2Body* off = scene->m_dropped[0];
    b2Body* on = scene->m_dropped[1];
    // Both where the probe is.
    off->SetTransform(b2Vec2(-0.5f, 1.0f), 0.0f);
    // Starts above the other box and falls during the frames below, which shows that the world
    // really ran while the inactive one hung still.
    on->SetTransform(b2Vec2(0.8f, 3.5f), 0.0f);

    Settings settings = WithoutWorldDrawing();
    RunFrames(scene.get(), settings, 120);
    EXPECT_EQ(off->GetPosition(), b2Vec2(-0.5f, 1.0f)) << "an inactive body does not fall";
    EXPECT_LT(on->GetPosition().y, 1.0f);

    DrawLog log;
    RunFrame(scene.get(), settings, &log);
    std::vector<const DrawCall*> outlines = CallsOf(log, DrawKind::Polygon, k_outline);
    ASSERT_EQ(outlines.size(), 1u) << "only the active box";
    // Both boxes have the same shape, so the first corner in world coordinates is what tells whose
    // outline this is.
    EXPECT_TRUE(Near(outlines[0]->points[0], on->GetWorldPoint(static_cast<const b2PolygonShape*>(
                                                                     on->GetFixtureList()->GetShape())->m_vertices[0]),
                     1e-5f));
}

// ---- the rays ---------------------------------------------------------------

// The ray a scene casts for a ray angle.
struct RayScene
{
    const char* title;
    // The expected far end for an angle, worked out here and not read from the scene. It lets the
    // same tests serve both scenes although their rays differ in length and shape.
    b2Vec2 (*end)(float32 angle);
};

// The absolute value keeps the end at or below the start: angles of 90 and -90 degrees both give
// (0, -15). The ray is 25 long.
b2Vec2 EdgeShapesRayEnd(float32 angle)
{
    return b2Vec2(0.0f, 10.0f) + b2Vec2(25.0f * cosf(angle), -25.0f * std::fabs(sinf(angle)));
}

// Goes all the way round at a length of 11, so at 90 degrees it points straight up to (0, 21).
b2Vec2 RayCastRayEnd(float32 angle)
{
    return b2Vec2(0.0f, 10.0f) + b2Vec2(11.0f * cosf(angle), 11.0f * sinf(angle));
}

const RayScene kRayScenes[] = {{"Edge Shapes", EdgeShapesRayEnd}, {"Ray-Cast", RayCastRayEnd}};

void PrintTo(const RayScene& c, std::ostream* os)
{
    *os << c.title;
}

// Takes only the two scenes of kRayScenes: whatever is not an EdgeShapes is read as a RayCast.
float32 RayAngleOf(::Test* scene)
{
    if (EdgeShapes* edge = dynamic_cast<EdgeShapes*>(scene))
        return edge->m_rayAngle;
    return dynamic_cast<RayCast*>(scene)->m_rayAngle;
}

// The end of the full grey ray the frame drew (null when it drew none).
const DrawCall* FullRay(const DrawLog& log, const b2Vec2& end)
{
    // A ray cut short by a hit starts at the same point and has the same colour, so the far end
    // decides. The result points into the given log and is for use before the next frame refills
    // it.
    for (const DrawCall* call : CallsOf(log, DrawKind::Segment, k_rayGrey))
        if (call->points[0] == b2Vec2(0.0f, 10.0f) && Near(call->points[1], end, 1e-4f))
            return call;
    return nullptr;
}

class SweepingRay : public testing::TestWithParam<RayScene>
{
};

TEST_P(SweepingRay, StandsStillWhilePausedAndTurnsAQuarterDegreePerSingleStep)
{
    const RayScene& c = GetParam();
    std::unique_ptr<::Test> scene = CreateScene(c.title);
    ASSERT_TRUE(scene);
    Settings settings = WithoutWorldDrawing();
    DrawLog log;

    // Running, the ray turns a quarter degree per frame after drawing.
    RunFrames(scene.get(), settings, 4);
    // The angle starts at zero, so four frames bring it to one degree.
    EXPECT_FLOAT_EQ(RayAngleOf(scene.get()), 4 * k_rayTurn);
    EXPECT_FLOAT_EQ(k_rayTurn, 0.004363323f);

    // Nothing lies in the ray's way near these angles: it is drawn in full.
    settings.pause = 1;
    float32 held = RayAngleOf(scene.get());
    for (int i = 0; i < 5; ++i) {
        RunFrame(scene.get(), settings, &log);
        // Compared exactly: a paused frame must not touch the angle at all, not even by a rounding
        // error.
        ASSERT_EQ(RayAngleOf(scene.get()), held) << "paused frame " << i;
        ASSERT_NE(FullRay(log, c.end(held)), nullptr) << "paused frame " << i;
    }

    // A single step draws the ray where it stood, then turns it once.
    float32 angle = held;
    for (int step = 1; step <= 3; ++step) {
        // Set again for each step, because the frame puts it back to 0.
        settings.singleStep = 1;
        RunFrame(scene.get(), settings, &log);
        EXPECT_EQ(settings.singleStep, 0);
        EXPECT_NE(FullRay(log, c.end(angle)), nullptr) << "single step " << step;
        // Adds up the turns one by one as the scene does, to follow the ray it draws. The checks
        // of the angle use a product instead, hence their float tolerance.
        angle += k_rayTurn;
        EXPECT_FLOAT_EQ(RayAngleOf(scene.get()), held + step * k_rayTurn) << "single step " << step;
        RunFrame(scene.get(), settings, &log);
        EXPECT_FLOAT_EQ(RayAngleOf(scene.get()), held + step * k_rayTurn) << "paused after step " << step;
        EXPECT_NE(FullRay(log, c.end(angle)), nullptr) << "paused after step " << step;
        // A quarter degree moves the end of the shorter ray by about 0.048, far more than
        // FullRay's tolerance of 1e-4, so the old ray cannot pass for the new one.
        EXPECT_EQ(FullRay(log, c.end(angle - k_rayTurn)), nullptr) << "paused after step " << step;
    }
}

// Over a half turn the ray always stops at the closest fixture along it.
TEST_P(SweepingRay, MarksTheClosestFixtureAtEveryAngle)
{
    const RayScene& c = GetParam();
    std::unique_ptr<::Test> scene = CreateScene(c.title);
    ASSERT_TRUE(scene);
    srand(41);
    // Keys 2 to 5 only: key 1 bodies are hidden from the ray-cast scene's ray.
    for (int i = 0; i < 30; ++i)
        scene->Keyboard(static_cast<unsigned char>('2' + i % 4));
    Settings settings = WithoutWorldDrawing();
    DrawLog log;
    int hits = 0;
    // At a quarter degree per frame, 1440 frames turn the ray through 360 degrees. Only even
    // frames are logged and checked, which gives 720 angles half a degree apart.
    for (int frame = 0; frame < 1440; frame += 1) {
        // Read before the frame, since the frame draws the ray at this angle and then turns it.
        float32 angle = RayAngleOf(scene.get());
        RunFrame(scene.get(), settings, frame % 2 == 0 ? &log : nullptr);
        if (frame % 2 != 0)
            continue;
        b2Vec2 p1(0.0f, 10.0f);
        b2Vec2 p2 = c.end(angle);
        // Tries the fixtures of the world directly, with no callback of the scene involved, so a
        // wrong clip in the scene's callback shows up as a different point.
        RayHit closest = ClosestHitByHand(scene->m_world, p1, p2);
        std::vector<const DrawCall*> points = CallsOf(log, DrawKind::Point, k_hitGreen);
        // A miss has to look like one: no point, and the grey ray in its full length.
        if (closest.fixture == nullptr) {
            ASSERT_TRUE(points.empty()) << "frame " << frame;
            ASSERT_NE(FullRay(log, p2), nullptr) << "frame " << frame;
            continue;
        }
        ++hits;
        ASSERT_EQ(points.size(), 1u) << "frame " << frame;
        ASSERT_TRUE(Near(points[0]->points[0], closest.point, 2e-4f))
            << "frame " << frame << ": drawn (" << points[0]->points[0].x << ", " << points[0]->points[0].y
            << "), closest (" << closest.point.x << ", " << closest.point.y << ")";
        EXPECT_EQ(points[0]->size, 5.0f);
        // The ray up to the hit, and the normal there half a metre long.
        std::vector<const DrawCall*> normals = CallsOf(log, DrawKind::Segment, k_normalYellow);
        ASSERT_EQ(normals.size(), 1u);
        EXPECT_TRUE(Near(normals[0]->points[1] - normals[0]->points[0], 0.5f * closest.normal, 1e-3f));
        EXPECT_EQ(FullRay(log, p2), nullptr) << "a hit shortens the grey ray";
    }
    // Out of 720 checked angles. It keeps the test from passing with rays that meet nothing.
    EXPECT_GT(hits, 200);
}

INSTANTIATE_TEST_SUITE_P(BothScenes, SweepingRay, testing::ValuesIn(kRayScenes),
                         [](const testing::TestParamInfo<RayScene>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so
                             // "Ray-Cast" becomes "RayCast". The cast to unsigned char is there
                             // because isalnum is undefined for negative values.
                             for (const char* ch = info.param.title; *ch; ++ch)
                                 if (isalnum(static_cast<unsigned char>(*ch)))
                                     name += *ch;
                             return name;
                         });

TEST(EdgeShapesRay, FromAboveItFindsTheWaveAndNeverPointsUp)
{
    auto scene = BuildScene<EdgeShapes>("Edge Shapes");
    ASSERT_TRUE(scene);
    Settings settings = WithoutWorldDrawing();
    DrawLog log;
    struct Case
    {
        float32 angle;
        bool hits;
        // Read only when hits is true; the misses carry a filler value.
        b2Vec2 hit; // on the wave
    };
    const Case cases[] = {
        {0.0f, false, b2Vec2(0.0f, 0.0f)},                  // level, over the wave
        {b2_pi, false, b2Vec2(0.0f, 0.0f)},                  // level, to the left
        {0.5f * b2_pi, true, b2Vec2(0.0f, 2.0f)},           // straight down onto the crest
        {-0.5f * b2_pi, true, b2Vec2(0.0f, 2.0f)},          // "up" is folded down
        {1.5f * b2_pi, true, b2Vec2(0.0f, 2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle);
        // Set for every case, because the frame before has turned the ray on from the last one.
        scene->m_rayAngle = c.angle;
        RunFrame(scene.get(), settings, &log);
        std::vector<const DrawCall*> points = CallsOf(log, DrawKind::Point, k_hitGreen);
        if (!c.hits) {
            EXPECT_TRUE(points.empty());
            EXPECT_NE(FullRay(log, EdgeShapesRayEnd(c.angle)), nullptr);
            continue;
        }
        ASSERT_EQ(points.size(), 1u);
        EXPECT_TRUE(Near(points[0]->points[0], c.hit, 1e-3f));
    }
}

// ---- Ray-Cast: the modes and the hidden bodies -------------------------------

// Drops with a key, then puts the (static) body on the level ray at angle 0,
// which runs from (0, 10) to (11, 10).
b2Body* DropOnTheRay(RayCast* scene, char key, b2Vec2 position)
{
    // Read before the key, which fills this slot and moves on to the next. SetTransform then
    // replaces the random drop position and updates the broad phase, so the ray finds the body at
    // its new place without a step.
    int slot = scene->m_nextSlot;
    scene->Keyboard(static_cast<unsigned char>(key));
    b2Body* body = scene->m_dropped[slot];
    body->SetTransform(position, 0.0f);
    return body;
}

struct HitCase
{
    const char* name;
    std::vector<std::pair<char, b2Vec2>> bodies;
    // Doubles as the number of m presses that lead to the mode from a fresh scene.
    int mode;
    // The x where the ray enters the shape: a box 1 m wide centred at 6 gives 5.5. Empty means
    // that no hit is drawn, except in the cases with five bodies, where the test works out the
    // points itself and ignores this list.
    std::vector<float32> hitX; // x of each drawn hit point on the ray (y = 10), any order
};

// The triangles of key 1 and 2 stand on their base at y = 9.5; the circle, box
// and octagon centres sit on the ray or just below it.
const HitCase kHitCases[] = {
    {"ClosestBehindHiddenTriangle", {{'1', b2Vec2(3, 9.5f)}, {'4', b2Vec2(6, 10)}}, RayCast::e_castClosest, {5.5f}},
    {"AnyBehindHiddenTriangle", {{'1', b2Vec2(3, 9.5f)}, {'4', b2Vec2(6, 10)}}, RayCast::e_castAny, {5.5f}},
    {"MultipleBehindHiddenTriangle", {{'1', b2Vec2(3, 9.5f)}, {'4', b2Vec2(6, 10)}}, RayCast::e_castMultiple, {5.5f}},
    {"ClosestOnlyHiddenTriangles", {{'1', b2Vec2(3, 9.5f)}, {'1', b2Vec2(7, 9.5f)}}, RayCast::e_castClosest, {}},
    {"AnyOnlyHiddenTriangles", {{'1', b2Vec2(3, 9.5f)}, {'1', b2Vec2(7, 9.5f)}}, RayCast::e_castAny, {}},
    {"MultipleOnlyHiddenTriangles", {{'1', b2Vec2(3, 9.5f)}, {'1', b2Vec2(7, 9.5f)}}, RayCast::e_castMultiple, {}},
    {"ClosestThinTriangle", {{'2', b2Vec2(3, 9.5f)}, {'4', b2Vec2(6, 10)}}, RayCast::e_castClosest, {2.9333333f}},
    {"ClosestOctagon", {{'3', b2Vec2(3, 9.5f)}, {'4', b2Vec2(6, 10)}}, RayCast::e_castClosest, {2.5f}},
    {"ClosestBox", {{'5', b2Vec2(8, 10)}, {'4', b2Vec2(3, 10)}}, RayCast::e_castClosest, {2.5f}},
    {"ClosestCircle", {{'4', b2Vec2(8, 10)}, {'5', b2Vec2(3, 10)}}, RayCast::e_castClosest, {2.5f}},
    {"MultipleTwo", {{'4', b2Vec2(3, 10)}, {'5', b2Vec2(8, 10)}}, RayCast::e_castMultiple, {2.5f, 7.5f}},
    {"MultipleStopsAtThree",
     {{'4', b2Vec2(2, 10)}, {'4', b2Vec2(4, 10)}, {'4', b2Vec2(6, 10)}, {'4', b2Vec2(8, 10)}, {'4', b2Vec2(10, 10)}},
     RayCast::e_castMultiple,
     {}},
    {"AnyStopsAtOne",
     {{'4', b2Vec2(2, 10)}, {'4', b2Vec2(4, 10)}, {'4', b2Vec2(6, 10)}, {'4', b2Vec2(8, 10)}, {'4', b2Vec2(10, 10)}},
     RayCast::e_castAny,
     {}},
    {"MultipleNothing", {}, RayCast::e_castMultiple, {}},
};

void PrintTo(const HitCase& c, std::ostream* os)
{
    *os << c.name;
}

class RayCastHits : public testing::TestWithParam<HitCase>
{
};

TEST_P(RayCastHits, DrawsTheHitsOfItsMode)
{
    const HitCase& c = GetParam();
    auto scene = BuildScene<RayCast>("Ray-Cast");
    ASSERT_TRUE(scene);
    srand(43);
    for (const auto& body : c.bodies)
        DropOnTheRay(scene.get(), body.first, body.second);
    for (int i = 0; i < c.mode; ++i)
        scene->Keyboard('m');
    // Checked before the frame, so that a change in the order of the modes is not mistaken for
    // wrong hits.
    ASSERT_EQ(scene->m_castMode, c.mode);

    Settings settings = WithoutWorldDrawing();
    DrawLog log;
    RunFrame(scene.get(), settings, &log);
    std::vector<const DrawCall*> points = CallsOf(log, DrawKind::Point, k_hitGreen);
    std::vector<const DrawCall*> normals = CallsOf(log, DrawKind::Segment, k_normalYellow);
    // The ray of a fresh scene: at angle 0 it runs level and ends 11 to the right.
    const b2Vec2 end(11.0f, 10.0f);

    // Boxes 1 m wide, every 2 m: the ray enters them at x = 1.5, 3.5, ...
    std::vector<float32> expected = c.hitX;
    // With five boxes on the ray, any and multiple may stop at whichever the world reports first,
    // and that order is not fixed. So only the number of points is checked, and that each lies
    // where the ray enters some box.
    bool fiveBoxes = c.bodies.size() == 5;
    if (fiveBoxes) {
        size_t shown = c.mode == RayCast::e_castMultiple ? 3 : 1;
        ASSERT_EQ(points.size(), shown);
        for (const DrawCall* p : points) {
            // Finds the nearest box entry: x = 5.5 gives box 2, whose entry is 1.5 + 4 = 5.5. A
            // point at x = 6 also rounds to box 2 and then fails by half a metre.
            float32 box = std::round((p->points[0].x - 1.5f) / 2.0f);
            EXPECT_NEAR(p->points[0].x, 1.5f + 2.0f * box, 1e-4f) << "a point where the ray enters a box";
            EXPECT_NEAR(p->points[0].y, 10.0f, 1e-4f);
        }
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t k = 0; k < i; ++k)
                EXPECT_FALSE(Near(points[i]->points[0], points[k]->points[0])) << "each box once";
    } else {
        // The same number of points, with every expected x found among them, leaves no room for an
        // extra hit while the order stays free.
        ASSERT_EQ(points.size(), expected.size());
        for (float32 x : expected) {
            bool found = false;
            for (const DrawCall* p : points)
                found = found || Near(p->points[0], b2Vec2(x, 10.0f), 1e-4f);
            EXPECT_TRUE(found) << "no hit drawn at x = " << x;
        }
    }
    EXPECT_EQ(normals.size(), points.size());
    for (const DrawCall* n : normals)
        EXPECT_NEAR((n->points[1] - n->points[0]).Length(), 0.5f, 1e-4f);

    // The full grey ray: always in multiple mode, otherwise only for a miss.
    bool fullRay = FullRay(log, end) != nullptr;
    EXPECT_EQ(fullRay, c.mode == RayCast::e_castMultiple || points.empty());
    // For example, two hits in multiple mode give three grey segments, the full ray and a stroke
    // to each hit. A single hit in closest mode gives one, and so does a miss.
    size_t greySegments = CallsOf(log, DrawKind::Segment, k_rayGrey).size();
    EXPECT_EQ(greySegments, points.size() + (fullRay ? 1 : 0)) << "one grey stroke up to each hit";
}

INSTANTIATE_TEST_SUITE_P(Cases, RayCastHits, testing::ValuesIn(kHitCases),
                         [](const testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

// Whatever lies around, every mode ignores key-1 bodies: its hits are among
// those a ray that skips them finds.
TEST(RayCastHidden, KeyOneBodiesAreInvisibleInEveryModeAtEveryAngle)
{
    for (int mode = RayCast::e_castClosest; mode <= RayCast::e_castMultiple; ++mode) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        auto scene = BuildScene<RayCast>("Ray-Cast");
        ASSERT_TRUE(scene);
        srand(47);
        // Every third drop is a visible box, 14 of the 40, and the other 26 are key-1 bodies, so
        // hidden bodies often lie in the ray's way.
        for (int i = 0; i < 40; ++i)
            scene->Keyboard(static_cast<unsigned char>(i % 3 == 0 ? '4' : '1'));
        for (int i = 0; i < mode; ++i)
            scene->Keyboard('m');

        // Mirrors what the scene's callbacks skip: a body whose tag is 0. A body without a tag,
        // where the pointer is null, counts as visible.
        auto hidden = [&](const b2Fixture* f) {
            const int32* tag = static_cast<const int32*>(compat::GetUserData(f->GetBody()));
            return tag && *tag == 0;
        };
        Settings settings = WithoutWorldDrawing();
        DrawLog log;
        int framesBlockedByHidden = 0;
        for (int frame = 0; frame < 1440; frame += 3) {
            // Sets the angle outright, three quarters of a degree further each time, so 480 frames
            // cover the full circle.
            scene->m_rayAngle = frame * k_rayTurn;
            b2Vec2 p1(0.0f, 10.0f);
            b2Vec2 p2 = RayCastRayEnd(scene->m_rayAngle);
            RunFrame(scene.get(), settings, &log);
            std::vector<RayHit> visible = AllHitsByHand(scene->m_world, p1, p2, hidden);
            std::vector<RayHit> all = AllHitsByHand(scene->m_world, p1, p2);
            // More hits without the filter than with it means that a hidden body lies on this ray,
            // in front of the visible ones or behind them.
            framesBlockedByHidden += all.size() > visible.size();
            std::vector<const DrawCall*> points = CallsOf(log, DrawKind::Point, k_hitGreen);
            ASSERT_LE(points.size(), mode == RayCast::e_castMultiple ? 3u : 1u);
            // Holds in both directions: a hidden body alone must not give a point, and it must not
            // keep the ray from a visible one. It also makes points[0] valid in the closest check
            // below.
            ASSERT_EQ(points.empty(), visible.empty()) << "frame " << frame;
            for (const DrawCall* p : points) {
                bool known = false;
                for (const RayHit& h : visible)
                    known = known || Near(p->points[0], h.point, 2e-4f);
                ASSERT_TRUE(known) << "frame " << frame << ": a hit on a hidden body";
            }
            if (mode == RayCast::e_castMultiple) {
                // Multiple mode keeps three hits at most, so with five visible fixtures on the ray
                // three points are expected, and with two both of them.
                ASSERT_EQ(points.size(), std::min<size_t>(3, visible.size())) << "frame " << frame;
            }
            if (mode == RayCast::e_castClosest && !visible.empty()) {
                b2Vec2 closest = ClosestHitByHand(scene->m_world, p1, p2, hidden).point;
                ASSERT_TRUE(Near(points[0]->points[0], closest, 2e-4f)) << "frame " << frame;
            }
        }
        EXPECT_GT(framesBlockedByHidden, 50) << "the rays seldom met a key-1 body";
    }
}

// The callbacks' answers to the world: -1 skips a hidden fixture, a fraction
// clips, 0 ends the cast, 1 goes on.
TEST(RayCastCallbacks, AnswerTheWorldAsTheirModeNeeds)
{
    auto scene = BuildScene<RayCast>("Ray-Cast");
    ASSERT_TRUE(scene);
    srand(53);
    // Fills slot 0 with a hidden body and slot 1 with a visible one.
    PressKeys(scene.get(), "12");
    b2Fixture* hidden = scene->m_dropped[0]->GetFixtureList();
    b2Fixture* thin = scene->m_dropped[1]->GetFixtureList();
    b2Fixture* floor = nullptr;
    // The floor is recognised by its edge shape. Bodies without a fixture are passed over first,
    // since their list is null.
    for (b2Body* b = scene->m_world->GetBodyList(); b; b = b->GetNext())
        if (b->GetFixtureList() && b->GetFixtureList()->GetType() == b2Shape::e_edge)
            floor = b->GetFixtureList();
    ASSERT_NE(floor, nullptr);
    // Made-up values: no ray is cast, and the callbacks only have to store them and answer.
    const b2Vec2 point(1.0f, 2.0f), normal(0.0f, 1.0f);

    RayCastClosestCallback closest;
    EXPECT_EQ(closest.ReportFixture(hidden, point, normal, 0.25f), -1.0f);
    EXPECT_FALSE(closest.m_found);
    // Handing back the fraction shortens the ray to this hit, so only nearer fixtures are still
    // reported and the last one accepted is the closest.
    EXPECT_EQ(closest.ReportFixture(floor, point, normal, 0.25f), 0.25f);
    EXPECT_TRUE(closest.m_found);
    EXPECT_EQ(closest.m_hitPoint, point);
    EXPECT_EQ(closest.m_hitNormal, normal);

    RayCastAnyCallback any;
    EXPECT_EQ(any.ReportFixture(hidden, point, normal, 0.25f), -1.0f);
    EXPECT_FALSE(any.m_found);
    EXPECT_EQ(any.ReportFixture(thin, point, normal, 0.25f), 0.0f);
    EXPECT_TRUE(any.m_found);

    RayCastMultipleCallback multiple;
    EXPECT_EQ(multiple.ReportFixture(hidden, point, normal, 0.5f), -1.0f);
    EXPECT_EQ(multiple.m_hitCount, 0);
    EXPECT_EQ(multiple.ReportFixture(floor, b2Vec2(1, 0), normal, 0.5f), 1.0f);
    EXPECT_EQ(multiple.ReportFixture(thin, b2Vec2(2, 0), normal, 0.5f), 1.0f);
    // The third hit fills the list and ends the cast. The floor was already reported once and
    // counts again, as each report is stored without a look at the earlier ones.
    EXPECT_EQ(multiple.ReportFixture(floor, b2Vec2(3, 0), normal, 0.5f), 0.0f);
    EXPECT_EQ(multiple.m_hitCount, 3);
    // The hidden fixture came first but took no place, so index 0 holds the first visible hit.
    EXPECT_EQ(multiple.m_hitPoints[0], b2Vec2(1, 0));
    EXPECT_EQ(multiple.m_hitPoints[2], b2Vec2(3, 0));
}

} // namespace
