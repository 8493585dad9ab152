// What one frame of Test::Step records and draws beyond the world itself:
// the contact points of this step alone, only when asked for, and the
// pointer markers at their own points.
#include "tests/framework/scenes.h"
#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

namespace {

int CountKind(const DrawLog& log, DrawKind kind)
{
    int n = 0;
    for (const DrawCall& c : log.calls)
        n += c.kind == kind;
    return n;
}

// Manifold points of the world's touching contacts.
int TouchingPoints(b2World* world)
{
    int n = 0;
    for (b2Contact* c = world->GetContactList(); c; c = c->GetNext())
        n += c->IsTouching() ? c->GetManifold()->pointCount : 0;
    return n;
}

// A box resting on the floor: every step records the points of its own
// contacts, not those of the steps before. (Without continuous collision,
// whose sub-steps report a contact again, each touching contact reports its
// points once per step.)
TEST(StepFrame, EachStepRecordsOnlyItsOwnContactPoints)
{
    BoxOnFloor scene(0.0f);
    Settings settings;
    settings.enableContinuous = 0;
    for (int frame = 0; frame < 5; ++frame) {
        RunFrame(&scene, settings);
        ASSERT_GT(TouchingPoints(scene.m_world), 0);
        EXPECT_EQ(scene.m_pointCount, TouchingPoints(scene.m_world)) << "frame " << frame;
    }
    settings.pause = 1; // a paused frame still steps, and records afresh
    RunFrame(&scene, settings);
    EXPECT_EQ(scene.m_pointCount, TouchingPoints(scene.m_world));
}

// Only the Contact Points setting draws the recorded points; the other
// overlay switches alone draw none.
TEST(StepFrame, ContactPointsAreDrawnOnlyWhenAskedFor)
{
    int32 Settings::*const others[] = {&Settings::drawStats,           &Settings::drawProfile,
                                       &Settings::drawContactNormals,  &Settings::drawContactImpulses,
                                       &Settings::drawFrictionImpulses, &Settings::drawAABBs,
                                       &Settings::drawCOMs};
    for (int32 Settings::*other : others) {
        BoxOnFloor scene(0.0f);
        Settings settings = WithoutWorldDrawing();
        settings.*other = 1;
        DrawLog log;
        RunFrame(&scene, settings, &log);
        RunFrame(&scene, settings, &log);
        ASSERT_GT(scene.m_pointCount, 0);
        EXPECT_EQ(CountKind(log, DrawKind::Point), 0);
        if (other != &Settings::drawAABBs && other != &Settings::drawCOMs) {
            EXPECT_EQ(CountKind(log, DrawKind::Segment), 0);
        }
    }
    BoxOnFloor scene(0.0f);
    Settings settings = WithoutWorldDrawing();
    settings.drawContactPoints = 1;
    DrawLog log;
    RunFrame(&scene, settings);
    RunFrame(&scene, settings, &log);
    EXPECT_EQ(CountKind(log, DrawKind::Point), scene.m_pointCount);
    EXPECT_GT(scene.m_pointCount, 0);
}

// The drag marker: a green point at the body's anchor and one at the
// target, joined by a grey segment from the anchor to the target.
TEST(StepFrame, DragMarkerJoinsTheAnchorToTheTarget)
{
    BoxOnFloor scene(2.0f);
    scene.m_world->SetGravity(b2Vec2(0.0f, 0.0f));
    scene.MouseDown(scene.box->GetPosition() + b2Vec2(0.2f, 0.1f));
    const b2Vec2 target(6.0f, 9.0f);
    scene.MouseMove(target);
    Settings settings = WithoutWorldDrawing();
    DrawLog log;
    RunFrame(&scene, settings, &log);
    const b2Vec2 anchor = scene.m_mouseJoint->GetAnchorB();
    ASSERT_GT((anchor - target).Length(), 1.0f);

    std::vector<b2Vec2> points;
    std::vector<const DrawCall*> segments;
    for (const DrawCall& c : log.calls) {
        if (c.kind == DrawKind::Point) {
            EXPECT_EQ(c.size, 4.0f);
            EXPECT_TRUE(c.color.r == 0.0f && c.color.g == 1.0f && c.color.b == 0.0f);
            points.push_back(c.points[0]);
        }
        if (c.kind == DrawKind::Segment)
            segments.push_back(&c);
    }
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], anchor);
    EXPECT_EQ(points[1], target);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0]->points[0], anchor);
    EXPECT_EQ(segments[0]->points[1], target);
    EXPECT_TRUE(segments[0]->color.r == 0.8f && segments[0]->color.g == 0.8f && segments[0]->color.b == 0.8f);
}

// The bomb being aimed: a blue point at the spawn point and a grey segment
// from the pointer to it.
TEST(StepFrame, BombMarkerJoinsThePointerToTheSpawnPoint)
{
    BoxOnFloor scene;
    const b2Vec2 spawn(3.0f, 12.0f), pointer(-4.0f, 8.0f);
    scene.ShiftMouseDown(spawn);
    scene.MouseMove(pointer);
    Settings settings = WithoutWorldDrawing();
    DrawLog log;
    RunFrame(&scene, settings, &log);

    int markers = 0, segments = 0;
    for (const DrawCall& c : log.calls) {
        if (c.kind == DrawKind::Point) {
            ++markers;
            EXPECT_EQ(c.points[0], spawn);
            EXPECT_EQ(c.size, 4.0f);
            EXPECT_TRUE(c.color.r == 0.0f && c.color.g == 0.0f && c.color.b == 1.0f);
        }
        if (c.kind == DrawKind::Segment) {
            ++segments;
            EXPECT_EQ(c.points[0], pointer);
            EXPECT_EQ(c.points[1], spawn);
            EXPECT_TRUE(c.color.r == 0.8f && c.color.g == 0.8f && c.color.b == 0.8f);
        }
    }
    EXPECT_EQ(markers, 1);
    EXPECT_EQ(segments, 1);
}

} // namespace
