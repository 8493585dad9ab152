// "Shape Editing" (a fixture created, destroyed and made a sensor at run
// time) and "Convex Hull" (the hull of random points, also when they span no
// area, in a long run of auto mode).
#include "scenes/catalogue/shapes/convex_hull.h"
#include "scenes/catalogue/shapes/shape_editing.h"
#include "tests/catalogue_shapes/shapes_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// ---- Shape Editing ------------------------------------------------------------

struct EditCase
{
    // Pressed in order on a freshly built scene, before any frame runs.
    const char* keys;
    bool hasCircle;
    // Read only when hasCircle is true.
    bool circleIsSensor;
    bool flag; // what "sensor = %d" shows
};

// The flag outlives the circle, and a new circle starts solid whatever the flag says. In "csdcs",
// c adds a circle, s sets the flag to 1, d removes the circle, c adds a solid one and s turns the
// flag to 0, so the circle stays solid. Without a circle, s leaves the flag alone, and a second c
// changes nothing, as "cscd" shows.
const EditCase kEditCases[] = {
    {"", false, false, false},     {"c", true, false, false},     {"cc", true, false, false},
    {"s", false, false, false},    {"d", false, false, false},    {"cs", true, true, true},
    {"css", true, false, false},   {"csd", false, false, true},   {"csdc", true, false, true},
    {"csdcs", true, false, false}, {"csdcss", true, true, true},  {"cd", false, false, false},
    {"cdd", false, false, false},  {"cdc", true, false, false},   {"cscd", false, false, true},
};

// The quotes keep the empty sequence visible in a failure message.
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << "'" << c.keys << "'";
}

class ShapeEditingKeys : public testing::TestWithParam<EditCase>
{
};

TEST_P(ShapeEditingKeys, CircleAndFlagFollowTheKeys)
{
    const EditCase& c = GetParam();
    auto scene = BuildScene<ShapeEditing>("Shape Editing");
    ASSERT_TRUE(scene);
    PressKeys(scene.get(), c.keys);

    b2Body* body = scene->m_editBody;
    // The box is always there; the circle is the second fixture.
    EXPECT_EQ(FixtureCount(body), c.hasCircle ? 2 : 1);
    EXPECT_EQ(scene->m_extraFixture != nullptr, c.hasCircle);
    // Flag and circle are checked separately because they can disagree: after "csdc" the flag is 1
    // and the circle is solid.
    EXPECT_EQ(scene->m_extraIsSensor, c.flag);
    EXPECT_FALSE(scene->m_boxFixture->IsSensor());
    if (c.hasCircle) {
        b2Fixture* circle = scene->m_extraFixture;
        EXPECT_EQ(circle->GetBody(), body);
        EXPECT_EQ(circle->IsSensor(), c.circleIsSensor);
        ASSERT_EQ(circle->GetType(), b2Shape::e_circle);
        const b2CircleShape* shape = static_cast<const b2CircleShape*>(circle->GetShape());
        EXPECT_EQ(shape->m_radius, 3.0f);
        // The centre is in body coordinates, so it holds wherever the body is.
        EXPECT_EQ(shape->m_p, b2Vec2(0.5f, -4.0f));
        EXPECT_EQ(circle->GetDensity(), 10.0f);
        EXPECT_FLOAT_EQ(circle->GetFriction(), 0.2f);
        // The circle adds density times area, 10 * pi * 3 * 3 = 90 pi, for about 922.7 in all. A
        // sensor counts towards the mass too, so "cs" and "c" expect the same value.
        EXPECT_FLOAT_EQ(body->GetMass(), 640.0f + 90.0f * b2_pi);
    } else {
        // Destroying the circle must take its mass off again, as in "cd".
        EXPECT_FLOAT_EQ(body->GetMass(), 640.0f);
    }

    Settings settings = WithoutWorldDrawing();
    DrawLog log;
    // The flag's text is drawn as part of a frame, so one has to run before the log can be
    // searched.
    RunFrame(scene.get(), settings, &log);
    EXPECT_NE(log.FindScreenText(c.flag ? "sensor = 1" : "sensor = 0"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sequences, ShapeEditingKeys, testing::ValuesIn(kEditCases),
                         [](const testing::TestParamInfo<EditCase>& info) {
                             // Gives names such as keys_csdc, and keys_none for the empty
                             // sequence. Names must be unique, so no sequence may appear twice in
                             // the table.
                             return std::string("keys_") + (*info.param.keys ? info.param.keys : "none");
                         });

TEST(ShapeEditing, SecondCKeepsTheFirstCircle)
{
    auto scene = BuildScene<ShapeEditing>("Shape Editing");
    ASSERT_TRUE(scene);
    scene->Keyboard('c');
    b2Fixture* first = scene->m_extraFixture;
    scene->Keyboard('c');
    EXPECT_EQ(scene->m_extraFixture, first);
    EXPECT_EQ(scene->m_editBody->GetFixtureList(), first) << "the newest fixture heads the list";
    // With the circle at the head and the box right behind it, no second circle was put between
    // them.
    EXPECT_EQ(first->GetNext(), scene->m_boxFixture);
}

// Runs until the body sleeps on the floor (at most ten seconds).
bool SettleToSleep(ShapeEditing* scene)
{
    Settings settings = WithoutWorldDrawing();
    // Stops at the first frame that leaves the body asleep, and runs none if it sleeps already.
    // The result is false when 600 frames were not enough, so callers must check it.
    for (int i = 0; i < 600 && scene->m_editBody->IsAwake(); ++i)
        RunFrame(scene, settings);
    return !scene->m_editBody->IsAwake();
}

TEST(ShapeEditing, CreatingOrDestroyingTheCircleWakesTheBody)
{
    auto scene = BuildScene<ShapeEditing>("Shape Editing");
    ASSERT_TRUE(scene);
    // The body has to be asleep before each key, or finding it awake afterwards would prove
    // nothing.
    ASSERT_TRUE(SettleToSleep(scene.get()));
    scene->Keyboard('c');
    EXPECT_TRUE(scene->m_editBody->IsAwake()) << "c wakes the body";
    ASSERT_TRUE(SettleToSleep(scene.get()));
    scene->Keyboard('d');
    EXPECT_TRUE(scene->m_editBody->IsAwake()) << "d wakes the body";
    ASSERT_TRUE(SettleToSleep(scene.get()));
    scene->Keyboard('d');
    EXPECT_FALSE(scene->m_editBody->IsAwake()) << "d without a circle does nothing";
}

// Where the body comes to rest after five seconds.
b2Transform Rest(ShapeEditing* scene)
{
    Settings settings = WithoutWorldDrawing();
    // Runs a fixed number of frames and does not check that the body has stopped; the caller's
    // tolerances decide that.
    RunFrames(scene, settings, 300);
    return scene->m_editBody->GetTransform();
}

// The bare box lands flat. A solid circle lands first, off centre, and tips
// the body onto its side; a sensor circle sinks into the floor and the box
// lands flat as if it were not there.
TEST(ShapeEditing, ASolidCircleTipsTheFallingBoxOverAndASensorCircleDoesNot)
{
    struct Case
    {
        const char* keys;
        bool tipsOver;
    };
    // "csdc" and "css" both end with a solid circle, the first with the flag at 1 and the second
    // with it at 0, so the fall must follow the fixture and not the flag.
    for (const Case& c : {Case{"", false}, Case{"c", true}, Case{"cs", false}, Case{"csdc", true}, Case{"css", true}}) {
        SCOPED_TRACE(testing::Message() << "keys '" << c.keys << "'");
        auto scene = BuildScene<ShapeEditing>("Shape Editing");
        ASSERT_TRUE(scene);
        PressKeys(scene.get(), c.keys);
        b2Transform rest = Rest(scene.get());
        // The height is the same flat or on a side, so only the angle tells the two outcomes
        // apart.
        EXPECT_NEAR(rest.p.y, 4.0f, 0.05f) << "on a face of the box";
        // The sign is dropped because only the amount of tilt matters: a quarter turn either way
        // counts as tipped over.
        float32 angle = std::fabs(rest.q.GetAngle());
        if (c.tipsOver)
            EXPECT_NEAR(angle, 0.5f * b2_pi, 0.05f);
        else
            EXPECT_NEAR(angle, 0.0f, 0.01f);
    }
}

// After c, s, d, c the line reads 1 over a solid circle, and the next s
// shows 0 and leaves the circle solid.
TEST(ShapeEditing, AfterCSDCTheFlagShowsOneWhileTheCircleIsSolid)
{
    auto scene = BuildScene<ShapeEditing>("Shape Editing");
    ASSERT_TRUE(scene);
    PressKeys(scene.get(), "csdc");
    Settings settings = WithoutWorldDrawing();
    DrawLog log;
    RunFrame(scene.get(), settings, &log);
    EXPECT_NE(log.FindScreenText("sensor = 1"), nullptr);
    EXPECT_FALSE(scene->m_extraFixture->IsSensor());

    // The flag goes from 1 to 0 and the circle takes the new value, which it already had.
    scene->Keyboard('s');
    RunFrame(scene.get(), settings, &log);
    EXPECT_NE(log.FindScreenText("sensor = 0"), nullptr);
    EXPECT_FALSE(scene->m_extraFixture->IsSensor());
}

// ---- Convex Hull ----------------------------------------------------------------

const b2Color k_hullGrey(0.9f, 0.9f, 0.9f);
// CallsOf() picks out the scene's drawing by these colours, so they must match the scene's own to
// within 1e-6; otherwise the filter returns nothing and a missing hull looks the same as an
// unmatched one.
const b2Color k_pointRed(0.9f, 0.5f, 0.5f);

// The drawn hull encloses every point, turns left at every corner and has
// only points for corners.
void ExpectHullOf(const DrawCall& hull, const b2Vec2* points, int count)
{
    const std::vector<b2Vec2>& v = hull.points;
    // A polygon needs three corners, and eight points can give no more than eight. A failed ASSERT
    // leaves only this helper; the calling test carries on.
    ASSERT_GE(v.size(), 3u);
    ASSERT_LE(v.size(), 8u);
    // Corners are expected to be unchanged copies of input points, so they are searched for by
    // exact equality.
    for (const b2Vec2& corner : v)
        EXPECT_NE(std::find(points, points + count, corner), points + count) << "a corner that is no point";
    for (size_t i = 0; i < v.size(); ++i) {
        // The indices wrap, so the last corner is tested against the first two.
        b2Vec2 a = v[i], b = v[(i + 1) % v.size()], next = v[(i + 2) % v.size()];
        // Strictly greater than zero also rules out a corner in the middle of a straight side. For
        // the square's first corners (-8, -8), (8, -8), (8, 8) the cross product is 16 * 16 = 256.
        EXPECT_GT(b2Cross(b - a, next - b), 0.0f) << "not convex and counter-clockwise at corner " << i;
        // The cross product divided by the edge length is the distance from the edge, positive on
        // the inner side. Scaling the tolerance by that length lets a point lie at most 1e-4
        // outside, however long the edge is.
        for (int k = 0; k < count; ++k)
            EXPECT_GE(b2Cross(b - a, points[k] - a), -1e-4f * (b - a).Length()) << "point " << k << " outside";
    }
}

// The eight points and their labels as the frame drew them.
void ExpectPointsAndLabels(const DrawLog& log, const b2Vec2* points)
{
    std::vector<const DrawCall*> dots = CallsOf(log, DrawKind::Point, k_pointRed);
    // Not filtered by colour, so the labels must be the only world text in the frame.
    std::vector<const DrawCall*> labels = CallsOf(log, DrawKind::WorldText);
    ASSERT_EQ(dots.size(), 8u);
    ASSERT_EQ(labels.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        // Calls come back in drawing order, so the i-th dot and label must belong to the i-th
        // point.
        EXPECT_EQ(dots[i]->points[0], points[i]);
        EXPECT_EQ(dots[i]->size, 2.0f);
        EXPECT_EQ(labels[i]->text, std::to_string(i));
        EXPECT_EQ(labels[i]->points[0], points[i] + b2Vec2(0.05f, 0.05f));
    }
}

// The bounds are inclusive because clamped points lie exactly on the edge.
bool InSquare(const b2Vec2& p)
{
    return p.x >= -8.0f && p.x <= 8.0f && p.y >= -8.0f && p.y <= 8.0f;
}

TEST(ConvexHull, AFrameDrawsTheHullThePointsAndTheirLabels)
{
    auto scene = BuildScene<ConvexHull>("Convex Hull");
    ASSERT_TRUE(scene);
    Settings settings = WithoutWorldDrawing();
    DrawLog log;
    RunFrame(scene.get(), settings, &log);
    std::vector<const DrawCall*> hulls = CallsOf(log, DrawKind::Polygon, k_hullGrey);
    // Must be fatal, since the next line reads the first element.
    ASSERT_EQ(hulls.size(), 1u);
    ExpectHullOf(*hulls[0], scene->m_hullPoints, 8);
    ExpectPointsAndLabels(log, scene->m_hullPoints);
}

TEST(ConvexHull, GDrawsSixteenNewNumbersAndClampsThemToTheSquare)
{
    auto scene = BuildScene<ConvexHull>("Convex Hull");
    ASSERT_TRUE(scene);
    int clamped = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // Seeded after the scene is built, so numbers drawn while building it do not count.
        ExpectedRandom random(seed);
        b2Vec2 expected[8];
        for (b2Vec2& p : expected) {
            // x and y are drawn in separate statements because C++ leaves the evaluation order of
            // function arguments open.
            float32 x = 10.0f * random.Signed();
            float32 y = 10.0f * random.Signed();
            // Counts the coordinates the clamp has to change. Values run from -10 to 10, so about
            // one in five lies beyond 8: some 38 of the 192 drawn over twelve seeds.
            clamped += (std::fabs(x) > 8.0f) + (std::fabs(y) > 8.0f);
            // A drawn 9.3 becomes 8 and -9.3 becomes -8; values in between stay as they are.
            p.Set(std::min(8.0f, std::max(-8.0f, x)), std::min(8.0f, std::max(-8.0f, y)));
        }
        random.HandOver();
        scene->Keyboard('g');
        random.ExpectSceneDrewAsMany();
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(scene->m_hullPoints[i], expected[i]) << "point " << i;
            EXPECT_TRUE(InSquare(scene->m_hullPoints[i]));
        }
    }
    EXPECT_GT(clamped, 5) << "no value beyond the bound was drawn: the clamp went untried";
}

TEST(ConvexHull, AutoModeShowsNewPointsEveryFrameUntilAIsPressedAgain)
{
    auto scene = BuildScene<ConvexHull>("Convex Hull");
    ASSERT_TRUE(scene);
    Settings settings = WithoutWorldDrawing();
    DrawLog log;
    scene->Keyboard('a');
    EXPECT_TRUE(scene->m_autoGenerate);
    for (int frame = 0; frame < 5; ++frame) {
        b2Vec2 shown[8];
        // The frame draws the current points and then replaces them, so they must be copied before
        // it runs.
        std::copy(scene->m_hullPoints, scene->m_hullPoints + 8, shown);
        RunFrame(scene.get(), settings, &log);
        // The log is reused for each frame, and finding exactly eight dots relies on RunFrame
        // starting it afresh.
        ExpectPointsAndLabels(log, shown);
        EXPECT_FALSE(std::equal(shown, shown + 8, scene->m_hullPoints)) << "frame " << frame << " made no new points";
    }
    scene->Keyboard('a');
    EXPECT_FALSE(scene->m_autoGenerate);
    b2Vec2 kept[8];
    // Copied after auto mode is switched off; three more frames must leave these points alone.
    std::copy(scene->m_hullPoints, scene->m_hullPoints + 8, kept);
    RunFrames(scene.get(), settings, 3);
    EXPECT_TRUE(std::equal(kept, kept + 8, scene->m_hullPoints));
}

// Point sets that span no area, which the library refuses to make a polygon
// of (it aborts), and near misses that it accepts.
struct PointSet
{
    const char* name;
    // Exactly eight, the size of the scene's point array.
    std::vector<b2Vec2> points;
    int hullCorners; // 0: no hull
};

// Cycles through the pattern until there are eight points: A, B, C gives A B C A B C A B. The
// pattern must not be empty, as its size is the divisor.
std::vector<b2Vec2> Repeat(const std::vector<b2Vec2>& pattern)
{
    std::vector<b2Vec2> points;
    while (points.size() < 8)
        points.push_back(pattern[points.size() % pattern.size()]);
    return points;
}

// The eight sets without a hull must stay first, because the soak test picks from them by index
// modulo 8. "Sliver" has an area of 0.5 * 16 * 1e-8 = 8e-8, "ThinTriangle" one of 0.08.
// "WeldedToThree" has four places, two of them only 0.001 apart, which merge and leave three
// corners.
const PointSet kPointSets[] = {
    {"AllOnePoint", Repeat({b2Vec2(3, -2)}), 0},
    {"TwoPoints", Repeat({b2Vec2(-8, -8), b2Vec2(8, 8)}), 0},
    {"Diagonal", {b2Vec2(-8, -8), b2Vec2(-6, -6), b2Vec2(-3, -3), b2Vec2(0, 0), b2Vec2(1, 1), b2Vec2(4, 4),
                  b2Vec2(7, 7), b2Vec2(8, 8)}, 0},
    // Every value beyond the bound: the points pile up on the square's edge.
    {"OnTheRightEdge", {b2Vec2(8, -8), b2Vec2(8, 8), b2Vec2(8, -1), b2Vec2(8, 3), b2Vec2(8, 8), b2Vec2(8, -8),
                        b2Vec2(8, 0), b2Vec2(8, 5)}, 0},
    {"AllInOneCorner", Repeat({b2Vec2(-8, 8)}), 0},
    // Three places, but two of them closer than the weld distance.
    {"WeldedToTwo", Repeat({b2Vec2(1, 1), b2Vec2(1.001f, 1), b2Vec2(5, 5)}), 0},
    {"NearlyCoincident", Repeat({b2Vec2(2, 2), b2Vec2(2.001f, 2), b2Vec2(2, 2.001f), b2Vec2(2.001f, 2.001f)}), 0},
    // A sliver far thinner than the library's smallest area.
    {"Sliver", Repeat({b2Vec2(-8, 0), b2Vec2(8, 0), b2Vec2(0, 1e-8f)}), 0},
    // Near misses that do make polygons.
    {"ThinTriangle", Repeat({b2Vec2(-8, 0), b2Vec2(8, 0), b2Vec2(0, 0.01f)}), 3},
    {"WeldedToThree", Repeat({b2Vec2(1, 1), b2Vec2(1.001f, 1), b2Vec2(5, 5), b2Vec2(5, 1)}), 3},
    {"Square", {b2Vec2(-8, -8), b2Vec2(8, -8), b2Vec2(8, 8), b2Vec2(-8, 8), b2Vec2(0, 0), b2Vec2(1, 2),
                b2Vec2(-3, 4), b2Vec2(8, 0)}, 4},
};

void PrintTo(const PointSet& c, std::ostream* os)
{
    *os << c.name;
}

class ConvexHullPoints : public testing::TestWithParam<PointSet>
{
};

TEST_P(ConvexHullPoints, DrawsAHullOnlyWhereThePointsSpanAnArea)
{
    const PointSet& c = GetParam();
    // Checked before the copy below, which would otherwise write past the scene's array.
    ASSERT_EQ(c.points.size(), 8u);
    auto scene = BuildScene<ConvexHull>("Convex Hull");
    ASSERT_TRUE(scene);
    // Replaces the points the scene made itself; auto mode is off, so they are still there after
    // the frame.
    std::copy(c.points.begin(), c.points.end(), scene->m_hullPoints);

    Settings settings = WithoutWorldDrawing();
    DrawLog log;
    RunFrame(scene.get(), settings, &log);
    std::vector<const DrawCall*> hulls = CallsOf(log, DrawKind::Polygon, k_hullGrey);
    if (c.hullCorners == 0) {
        EXPECT_TRUE(hulls.empty());
    } else {
        ASSERT_EQ(hulls.size(), 1u);
        // In "Square" three points lie inside and (8, 0) lies on a side, so only four become
        // corners.
        EXPECT_EQ(int(hulls[0]->points.size()), c.hullCorners);
        ExpectHullOf(*hulls[0], scene->m_hullPoints, 8);
    }
    // Dots and labels are drawn even when there is no hull.
    ExpectPointsAndLabels(log, scene->m_hullPoints);
    EXPECT_NE(log.FindScreenText("Press g to generate a new random convex hull"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sets, ConvexHullPoints, testing::ValuesIn(kPointSets),
                         [](const testing::TestParamInfo<PointSet>& info) { return std::string(info.param.name); });

// Auto mode for a long run: fresh random points every frame, with a point set
// of no area slipped in now and then; the program never ends and every
// frame's hull encloses its points.
TEST(ConvexHullSoak, AutoModeRunsThirtyThousandFrames)
{
    auto scene = BuildScene<ConvexHull>("Convex Hull");
    ASSERT_TRUE(scene);
    // A fixed seed makes the long run repeat the same points each time.
    srand(61);
    scene->Keyboard('a');
    Settings settings = WithoutWorldDrawing();
    DrawLog log;
    const int frames = 30000;
    int hulls = 0;
    int degenerate = 0;
    for (int frame = 0; frame < frames; ++frame) {
        // Frames 0, 97, 194 and so on up to 29973 get a set without area, 310 in all. Auto mode
        // replaces it with random points at the end of the same frame, so it lasts for one frame
        // only.
        if (frame % 97 == 0) {
            const PointSet& set = kPointSets[(frame / 97) % 8]; // the sets without area
            std::copy(set.points.begin(), set.points.end(), scene->m_hullPoints);
            ++degenerate;
        }
        b2Vec2 shown[8];
        // Kept because the scene's array already holds the next frame's points once this frame has
        // run.
        std::copy(scene->m_hullPoints, scene->m_hullPoints + 8, shown);
        RunFrame(scene.get(), settings, &log);

        std::vector<const DrawCall*> drawn = CallsOf(log, DrawKind::Polygon, k_hullGrey);
        ASSERT_LE(drawn.size(), 1u);
        ASSERT_EQ(CallsOf(log, DrawKind::Point, k_pointRed).size(), 8u) << "frame " << frame;
        if (!drawn.empty()) {
            ++hulls;
            if (frame % 50 == 0)
                ExpectHullOf(*drawn[0], shown, 8);
        }
        // These are the points just generated for the next frame, not the ones drawn.
        for (const b2Vec2& p : scene->m_hullPoints)
            ASSERT_TRUE(InSquare(p)) << "frame " << frame;
    }
    // With 310 sets slipped in, the other 29690 frames have to supply one hull each.
    EXPECT_EQ(hulls + degenerate, frames) << "every random set has a hull, no set without area does";
    EXPECT_EQ(scene->m_stepCount, frames);
}

} // namespace
