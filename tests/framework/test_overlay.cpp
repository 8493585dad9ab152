/*
 * Plays frames of small Box2D scenes through RunFrame and compares what the overlay drew, kept in
 * a DrawLog, with the Settings of that frame and with the scene's own records: its profiles, step
 * count and contact points. The helpers reduce a log to counts by kind, colour and size, or build
 * the exact text a line should have. Contact tests usually run two frames, since points are new in
 * the first and persist in the second. The last test leaves the overlay aside: it steps each
 * registered scene's world directly and hands every touching contact to PreSolve.
 */
#include "tests/framework/scenes.h"
#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The log is searched by these colours, so they must equal the values the overlay draws with.
const b2Color kNewPoint(0.3f, 0.95f, 0.3f);
const b2Color kPersistPoint(0.3f, 0.3f, 0.95f);
const b2Color kNormal(0.9f, 0.9f, 0.9f);
const b2Color kImpulse(0.9f, 0.9f, 0.3f);

// Compares r, g and b exactly, with no tolerance; a shade that is slightly off counts as another
// colour.
bool SameColour(const b2Color& a, const b2Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Adds the bool of each comparison as 0 or 1. Size matters as well as colour: new points are
// expected at 10, persisting ones at 5.
int CountPoints(const DrawLog& log, float size, const b2Color& colour)
{
    int n = 0;
    for (const DrawCall& c : log.calls)
        n += c.kind == DrawKind::Point && c.size == size && SameColour(c.color, colour);
    return n;
}

int CountSegments(const DrawLog& log, const b2Color& colour)
{
    int n = 0;
    for (const DrawCall& c : log.calls)
        n += c.kind == DrawKind::Segment && SameColour(c.color, colour);
    return n;
}

// The format must take exactly three floating-point values. Text beyond 127 characters would be
// cut off by snprintf, still terminated.
std::string Format(const char* format, double a, double b, double c)
{
    char buffer[128];
    snprintf(buffer, sizeof(buffer), format, a, b, c);
    return buffer;
}

TEST(Overlay, StatisticsAndProfileLinesInTheirOrder)
{
    BoxOnFloor scene(0.0f);
    Settings settings;
    settings.drawStats = 1;
    settings.drawProfile = 1;
    settings.pause = 1;
    DrawLog log;
    RunFrame(&scene, settings, &log, "Title");

    std::vector<std::string> lines = log.ScreenLines();
    // One pause line, two statistics lines, eight profile lines and the title.
    ASSERT_EQ(lines.size(), 1u + 2u + 8u + 1u);
    EXPECT_EQ(lines[0], "****PAUSED****");
    // The ground body of the framework, the floor body and the box.
    EXPECT_EQ(lines[1], "bodies/contacts/joints = 3/1/0");
    // rfind with position 0 can only match at the start, so this is a prefix test; the tree's
    // height, balance and quality are left open.
    EXPECT_EQ(lines[2].rfind("proxies/height/balance/quality = 2/", 0), 0u) << lines[2];
    const char* prefixes[] = {"step ",          "collide ",        "solve ",    "solve init ",
                              "solve velocity ", "solve position ", "solveTOI ", "broad-phase "};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(lines[3 + i].rfind(std::string(prefixes[i]) + "[ave] (max) = ", 0), 0u) << lines[3 + i];
        // Lines are 15 apart from y = 30, and the profile starts at index 3: "step" sits at 30 +
        // 15 * 3 = 75 and "broad-phase" at 180.
        EXPECT_EQ(log.FindScreenText(lines[3 + i])->y, 30 + 15 * (3 + i));
    }
    // The title is logged last although it stands highest, at y = 15, above the pause line at 30.
    EXPECT_EQ(lines.back(), "Title");
    EXPECT_EQ(log.FindScreenText("Title")->y, 15);
}

// A paused first frame leaves the step count at 0, so there is nothing to divide by and the
// average must read 0.00, while current and maximum still show the world's values.
TEST(Overlay, ProfileAveragesAreZeroBeforeTheFirstRealStep)
{
    BoxOnFloor scene(0.0f);
    Settings settings;
    settings.drawProfile = 1;
    settings.pause = 1;
    DrawLog log;
    RunFrame(&scene, settings, &log);
    const b2Profile& p = scene.m_world->GetProfile();
    EXPECT_EQ(log.ScreenLines()[1], Format("step [ave] (max) = %5.2f [%6.2f] (%6.2f)", p.step, 0.0,
                                           scene.m_maxProfile.step));
}

TEST(Overlay, ProfileTotalsIncludePausedFramesAndMaximaTrackEachField)
{
    BoxOnFloor scene(3.0f);
    Settings settings;
    b2Profile sum = {}, max = {};
    for (int frame = 0; frame < 40; ++frame) {
        // Frames 3, 7, ... 39 are paused, ten of the 40, which leaves the 30 counted steps
        // expected below.
        settings.pause = frame % 4 == 3; // every fourth frame paused
        RunFrame(&scene, settings);
        const b2Profile& p = scene.m_world->GetProfile();
        // Added in every frame, paused or not, in the same order as the frames ran, so float
        // rounding stays comparable with the scene's totals.
        sum.step += p.step;
        sum.solveTOI += p.solveTOI;
        sum.broadphase += p.broadphase;
        max.step = b2Max(max.step, p.step);
        max.collide = b2Max(max.collide, p.collide);
        max.solveTOI = b2Max(max.solveTOI, p.solveTOI);
    }
    EXPECT_EQ(scene.m_stepCount, 30);
    EXPECT_FLOAT_EQ(scene.m_totalProfile.step, sum.step);
    EXPECT_FLOAT_EQ(scene.m_totalProfile.solveTOI, sum.solveTOI);
    EXPECT_FLOAT_EQ(scene.m_totalProfile.broadphase, sum.broadphase);
    EXPECT_FLOAT_EQ(scene.m_maxProfile.step, max.step);
    EXPECT_FLOAT_EQ(scene.m_maxProfile.collide, max.collide);
    EXPECT_FLOAT_EQ(scene.m_maxProfile.solveTOI, max.solveTOI);
    EXPECT_GT(scene.m_totalProfile.step, 0.0f);

    // The average divides the totals (paused frames included) by the real steps.
    settings.pause = 1;
    settings.drawProfile = 1;
    DrawLog log;
    // This extra paused frame adds its own time to the total but no step. The total is therefore
    // read after the frame, and the divisor remains 30.
    RunFrame(&scene, settings, &log);
    const b2Profile& p = scene.m_world->GetProfile();
    float average = (1.0f / 30.0f) * scene.m_totalProfile.step;
    EXPECT_EQ(log.ScreenLines()[1],
              Format("step [ave] (max) = %5.2f [%6.2f] (%6.2f)", p.step, average, scene.m_maxProfile.step));
}

TEST(Overlay, NewPointsAreLargeGreenAndPersistingPointsSmallBlue)
{
    BoxOnFloor scene(0.0f);
    Settings settings;
    settings.drawContactPoints = 1;
    DrawLog first, second;
    RunFrame(&scene, settings, &first);
    RunFrame(&scene, settings, &second);

    ASSERT_EQ(scene.m_pointCount, 2);
    // Box2D may call PreSolve a second time in the same step (time of impact),
    // which then reports the same two points as persisting; both calls are
    // recorded, and the first reports them new.
    EXPECT_EQ(CountPoints(first, 10.0f, kNewPoint), 2);
    EXPECT_EQ(CountPoints(second, 5.0f, kPersistPoint), 2);
    EXPECT_EQ(CountPoints(second, 10.0f, kNewPoint), 0);

    // The sign of the normal depends on which fixture is A, so only its size along y is checked.
    // The contact lies near the floor's top at y = 0.
    const ContactPoint& cp = scene.m_points[0];
    EXPECT_NEAR(cp.normal.x, 0.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(cp.normal.y), 1.0f, 1e-6f);
    EXPECT_NEAR(cp.position.y, 0.0f, 0.05f);
    EXPECT_GT(cp.normalImpulse, 0.0f) << "a persisting point carries the last impulse";
}

TEST(Overlay, NormalsWinOverImpulsesAndFrictionAddsToEither)
{
    BoxOnFloor scene(0.0f);
    scene.box->SetLinearVelocity(b2Vec2(3.0f, 0.0f)); // sliding, so friction acts
    Settings settings;
    settings.drawContactPoints = 1;
    settings.drawContactNormals = 1;
    settings.drawContactImpulses = 1;
    settings.drawFrictionImpulses = 1;
    DrawLog log;
    RunFrame(&scene, settings, &log);
    RunFrame(&scene, settings, &log);
    // Two normals are one frame's worth for two points, although two frames went into this log:
    // the counts describe the last frame. Friction and normal impulses share a colour, so four
    // yellow segments would mean the impulses were drawn beside the normals.
    EXPECT_EQ(CountSegments(log, kNormal), 2);
    EXPECT_EQ(CountSegments(log, kImpulse), 2) << "only the two friction segments";

    for (const DrawCall& c : log.calls) {
        if (c.kind == DrawKind::Segment && SameColour(c.color, kNormal)) {
            EXPECT_NEAR((c.points[1] - c.points[0]).Length(), 0.3f, 1e-5f);
        }
    }

    // With normals and friction off, the yellow segments left can only be normal impulses, one for
    // each point.
    settings.drawContactNormals = 0;
    settings.drawFrictionImpulses = 0;
    RunFrame(&scene, settings, &log);
    ASSERT_EQ(CountSegments(log, kImpulse), 2);
    const ContactPoint& cp = scene.m_points[0];
    const DrawCall* impulse = nullptr;
    // No break, so the last match is kept. Segments follow the order of the points, which is why
    // it is compared with m_points[1].
    for (const DrawCall& c : log.calls)
        if (c.kind == DrawKind::Segment && SameColour(c.color, kImpulse))
            impulse = &c;
    ASSERT_NE(impulse, nullptr);
    // The segment runs along the normal at a tenth of the impulse: an impulse of 5 would give a
    // length of 0.5.
    b2Vec2 expected = 0.1f * scene.m_points[1].normalImpulse * scene.m_points[1].normal;
    EXPECT_NEAR((impulse->points[1] - impulse->points[0] - expected).Length(), 0.0f, 1e-5f);
    (void)cp;
}

// drawContactPoints gates the other three: with it off, they draw nothing even when switched on.
TEST(Overlay, NoNormalsOrImpulsesWithoutContactPoints)
{
    BoxOnFloor scene(0.0f);
    Settings settings;
    settings.drawContactNormals = 1;
    settings.drawContactImpulses = 1;
    settings.drawFrictionImpulses = 1;
    DrawLog log;
    RunFrame(&scene, settings, &log);
    RunFrame(&scene, settings, &log);
    EXPECT_EQ(CountSegments(log, kNormal) + CountSegments(log, kImpulse), 0);
    EXPECT_EQ(scene.m_pointCount, 2) << "points are recorded even when not drawn";
}

TEST(Overlay, SensorsRecordNoPoints)
{
    // The box overlaps the floor by 0.2, so the fixtures do meet. Box2D does not call PreSolve for
    // sensors, hence the count of 0.
    BoxOnFloor scene(-0.2f);
    scene.box->GetFixtureList()->SetSensor(true);
    Settings settings;
    RunFrame(&scene, settings);
    RunFrame(&scene, settings);
    EXPECT_EQ(scene.m_pointCount, 0);
}

// A paused frame still steps the world, with no time passing, so PreSolve runs again and reports
// the points of the first frame as persisting.
TEST(Overlay, PointsAreStillRecordedWhilePaused)
{
    BoxOnFloor scene(0.0f);
    Settings settings;
    RunFrame(&scene, settings);
    settings.pause = 1;
    settings.drawContactPoints = 1;
    DrawLog log;
    RunFrame(&scene, settings, &log);
    EXPECT_EQ(scene.m_pointCount, 2);
    EXPECT_EQ(CountPoints(log, 5.0f, kPersistPoint), 2);
}

TEST(Overlay, AtMost2048PointsAreRecordedAndDrawn)
{
    // 1100 boxes resting side by side on the floor touch it at 2200 points.
    BoxOnFloor scene(0.0f);
    for (int i = 1; i < 1100; ++i)
        scene.AddBox(b2Vec2(-39.0f + 0.07f * i, 0.05f), b2_dynamicBody, 0.03f);
    // Without gravity the boxes are not pressed into the floor or pulled about between the two
    // frames.
    for (b2Body* b = scene.m_world->GetBodyList(); b; b = b->GetNext())
        b->SetGravityScale(0.0f);
    Settings settings;
    settings.drawContactPoints = 1;
    DrawLog log;
    RunFrame(&scene, settings, &log);
    RunFrame(&scene, settings, &log);
    EXPECT_EQ(scene.m_pointCount, k_maxContactPoints);
    // New and persisting points are summed because only the cap matters here, not the state of
    // each point.
    EXPECT_EQ(CountPoints(log, 5.0f, kPersistPoint) + CountPoints(log, 10.0f, kNewPoint), k_maxContactPoints);
}

// The recorded positions and normal are the world manifold's, bit for bit,
// for every kind of manifold (circles, a face of A, a face of B) the scenes
// make: polygons, circles, edges and chains touching each other.
TEST(Overlay, RecordedPointsAreTheWorldManifoldOfEachTouchingContact)
{
    int manifolds[3] = {0, 0, 0}; // by b2Manifold::Type
    for (int row = 0; row < SceneCount(); ++row) {
        // Each scene comes from its registered factory and is freed at the end of its row.
        std::unique_ptr<::Test> scene(g_testEntries[row].factory());
        for (int step = 0; step < 90; ++step)
            scene->m_world->Step(1.0f / 60.0f, 8, 3);
        for (b2Contact* c = scene->m_world->GetContactList(); c; c = c->GetNext()) {
            const b2Manifold& manifold = *c->GetManifold();
            // A touching contact can have no manifold points, as with sensors, and then there is
            // nothing to compare.
            if (!c->IsTouching() || manifold.pointCount == 0)
                continue;
            b2WorldManifold expected;
            c->GetWorldManifold(&expected);
            // The steps above already recorded points through the scene's listener. Starting again
            // from 0 puts this contact's points at index 0 and up.
            scene->m_pointCount = 0;
            // The qualified name bypasses a scene's own override of PreSolve, so the base
            // recording is what gets tested. Passing the contact's current manifold as the old one
            // makes every point match itself.
            scene->Test::PreSolve(c, &manifold);
            // Must stop the test on a mismatch, since the loop below reads m_points up to the
            // manifold's count.
            ASSERT_EQ(scene->m_pointCount, manifold.pointCount) << g_testEntries[row].name;
            for (int32 i = 0; i < manifold.pointCount; ++i) {
                const ContactPoint& cp = scene->m_points[i];
                SCOPED_TRACE(testing::Message() << g_testEntries[row].name << ", manifold type "
                                                << int(manifold.type) << ", point " << i);
                EXPECT_EQ(cp.position.x, expected.points[i].x);
                EXPECT_EQ(cp.position.y, expected.points[i].y);
                EXPECT_EQ(cp.normal.x, expected.normal.x);
                EXPECT_EQ(cp.normal.y, expected.normal.y);
                EXPECT_EQ(cp.state, b2_persistState) << "the same manifold as the old one";
                EXPECT_EQ(cp.fixtureA, c->GetFixtureA());
                EXPECT_EQ(cp.fixtureB, c->GetFixtureB());
                EXPECT_EQ(cp.normalImpulse, manifold.points[i].normalImpulse);
                EXPECT_EQ(cp.tangentImpulse, manifold.points[i].tangentImpulse);
            }
            ++manifolds[manifold.type];
        }
    }
    // Guards against an empty pass: if the scenes stopped producing one manifold type, the
    // comparisons above would say nothing about it.
    EXPECT_GT(manifolds[b2Manifold::e_circles], 10);
    EXPECT_GT(manifolds[b2Manifold::e_faceA], 10);
    EXPECT_GT(manifolds[b2Manifold::e_faceB], 10);
}

} // namespace
