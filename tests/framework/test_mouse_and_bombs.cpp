/*
 * Drives the framework's mouse and bomb handling through the calls a window would make, on a scene
 * with one box above a floor. A press on a dynamic body creates a mouse joint, moves shift its
 * target, and a release destroys it. A shift press starts a bomb spawn instead, which the release
 * turns into a launch. Both paths share the release and the stored mouse point, so several tests
 * check that one does not disturb the other.
 */
#include "tests/framework/scenes.h"
#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int CountBodies(b2World* world) { return world->GetBodyCount(); }

TEST(MouseJoint, PressOnADynamicBodyDragsIt)
{
    // The box spans y from 2 to 3 and x from -0.5 to 0.5, so the press at (0.2, 2.6) lands inside
    // it but off its centre.
    BoxOnFloor scene(2.0f);
    b2Vec2 p(0.2f, 2.6f);
    scene.MouseDown(p);
    ASSERT_NE(scene.m_mouseJoint, nullptr);
    EXPECT_EQ(scene.m_mouseJoint->GetBodyA(), scene.m_groundBody);
    EXPECT_EQ(scene.m_mouseJoint->GetBodyB(), scene.box);
    EXPECT_EQ(scene.m_mouseJoint->GetTarget(), p);
    // The limit grows with the mass, so heavy bodies can be dragged too. This box has area 1 and
    // density 1, which gives 1000.
    EXPECT_FLOAT_EQ(scene.m_mouseJoint->GetMaxForce(), 1000.0f * scene.box->GetMass());
    EXPECT_FALSE(scene.m_mouseJoint->GetCollideConnected());
    EXPECT_EQ(scene.m_mouseWorld, p);
    EXPECT_NEAR(compat::GetFrequency(scene.m_mouseJoint), 5.0f, 1e-3f);
    EXPECT_NEAR(compat::GetDampingRatio(scene.m_mouseJoint), 0.7f, 1e-3f);
}

TEST(MouseJoint, PressesOffDynamicBodiesMakeNoJoint)
{
    BoxOnFloor scene(2.0f);
    b2Body* still = scene.AddBox(b2Vec2(10.0f, 5.0f), b2_staticBody);
    b2Body* moving = scene.AddBox(b2Vec2(-10.0f, 5.0f), b2_kinematicBody);
    // In turn a static box, a kinematic box, empty air and a point on the floor edge. The mouse
    // point is stored even when nothing is picked.
    for (b2Vec2 p : {still->GetPosition(), moving->GetPosition(), b2Vec2(0.0f, 10.0f), b2Vec2(0.0f, 0.0f)}) {
        scene.MouseDown(p);
        EXPECT_EQ(scene.m_mouseJoint, nullptr) << p.x << ", " << p.y;
        EXPECT_EQ(scene.m_mouseWorld, p);
    }
}

// While a joint exists, another press neither replaces it nor adds a second. Replacing the pointer
// without destroying the joint would leave the old one in the world with nothing to release it.
TEST(MouseJoint, SecondPressKeepsTheJointAndMovesOnlyTheMousePoint)
{
    BoxOnFloor scene(2.0f);
    b2Body* other = scene.AddBox(b2Vec2(5.0f, 2.5f), b2_dynamicBody);
    scene.MouseDown(scene.box->GetPosition());
    b2MouseJoint* joint = scene.m_mouseJoint;
    ASSERT_NE(joint, nullptr);
    scene.MouseDown(other->GetPosition());
    EXPECT_EQ(scene.m_mouseJoint, joint);
    EXPECT_EQ(scene.m_mouseJoint->GetBodyB(), scene.box);
    EXPECT_EQ(scene.m_mouseWorld, other->GetPosition());
    EXPECT_EQ(scene.m_world->GetJointCount(), 1);
}

// Every fixture a query reports, in the order the broad phase reports them.
struct ReportOrder : b2QueryCallback
{
    bool ReportFixture(b2Fixture* fixture) override
    {
        bodies.push_back(fixture->GetBody());
        // Returning true asks the query to go on, so overlapping fixtures are all collected.
        return true;
    }
    std::vector<b2Body*> bodies;
};

// With two boxes in the same place, the body picked depends on the order of the broad phase. The
// test reads that order with a query of its own before the press instead of assuming that the
// older or newer box wins.
TEST(MouseJoint, OverlappingDynamicFixturesPickTheFirstReported)
{
    BoxOnFloor scene(2.0f);
    b2Body* twin = scene.AddBox(scene.box->GetPosition(), b2_dynamicBody);
    const b2Vec2 p = scene.box->GetPosition();
    ReportOrder order;
    b2AABB aabb;
    aabb.lowerBound = p - b2Vec2(0.001f, 0.001f);
    aabb.upperBound = p + b2Vec2(0.001f, 0.001f);
    scene.m_world->QueryAABB(&order, aabb);
    ASSERT_EQ(order.bodies.size(), 2u) << "both boxes lie under the press";
    ASSERT_NE(order.bodies[0], order.bodies[1]);
    EXPECT_TRUE(order.bodies[0] == twin || order.bodies[1] == twin);

    scene.MouseDown(p);
    ASSERT_NE(scene.m_mouseJoint, nullptr);
    EXPECT_EQ(scene.m_mouseJoint->GetBodyB(), order.bodies[0]) << "the press took a later fixture";
    EXPECT_EQ(scene.m_world->GetJointCount(), 1);
}

// Calls the callback directly to pin down its return value: true continues the search after a
// static body or a miss, false ends it at a hit. The first callback is used again at the end, so a
// skipped fixture must not stop it from taking a later one.
TEST(MouseJoint, QueryCallbackSkipsStaticAndMissesAndStopsAtAHit)
{
    BoxOnFloor scene(2.0f);
    b2Body* still = scene.AddBox(b2Vec2(0.0f, 2.5f), b2_staticBody);
    QueryCallback callback(b2Vec2(0.0f, 2.5f));
    EXPECT_TRUE(callback.ReportFixture(still->GetFixtureList()));
    EXPECT_EQ(callback.m_fixture, nullptr);

    QueryCallback miss(b2Vec2(3.0f, 2.5f));
    EXPECT_TRUE(miss.ReportFixture(scene.box->GetFixtureList()));
    EXPECT_EQ(miss.m_fixture, nullptr);

    EXPECT_FALSE(callback.ReportFixture(scene.box->GetFixtureList()));
    EXPECT_EQ(callback.m_fixture, scene.box->GetFixtureList());
}

TEST(MouseJoint, DragPullsTheBodyToTheTargetAndReleaseEndsIt)
{
    BoxOnFloor scene(2.0f);
    // Without gravity the spring can settle on the target instead of hanging a little below it.
    scene.m_world->SetGravity(b2Vec2(0.0f, 0.0f));
    scene.MouseDown(scene.box->GetPosition());
    b2Vec2 target(4.0f, 6.0f);
    scene.MouseMove(target);
    EXPECT_EQ(scene.m_mouseJoint->GetTarget(), target);
    Settings settings;
    DrawLog log;
    for (int i = 0; i < 120; ++i)
        RunFrame(&scene, settings, &log);
    EXPECT_NEAR((scene.box->GetPosition() - target).Length(), 0.0f, 0.05f);

    // The marker: two green points and a grey segment from the anchor to the target.
    int green = 0, grey = 0;
    // Expecting exactly one grey segment means the log must hold a single frame, although it was
    // passed to 120 of them.
    for (const DrawCall& c : log.calls) {
        green += c.kind == DrawKind::Point && c.size == 4.0f && c.color.g == 1.0f && c.color.r == 0.0f;
        grey += c.kind == DrawKind::Segment && c.color.r == 0.8f && c.points[1] == target;
    }
    EXPECT_GE(green, 2);
    EXPECT_EQ(grey, 1);

    scene.MouseUp(target);
    EXPECT_EQ(scene.m_mouseJoint, nullptr);
    EXPECT_EQ(scene.m_world->GetJointCount(), 0);
}

// Destroying a body makes Box2D destroy its joints too. The scene must then forget its mouse
// joint, or the next release or frame would use a freed pointer, while the hinge is still reported
// to JointDestroyed.
TEST(MouseJoint, DestroyingTheDraggedBodyClearsTheJointWithoutReportingIt)
{
    BoxOnFloor scene(2.0f);
    b2Body* hinged = scene.AddBox(b2Vec2(5.0f, 5.0f), b2_dynamicBody);
    b2RevoluteJointDef rd;
    rd.Initialize(scene.box, hinged, b2Vec2(2.5f, 4.0f));
    b2Joint* hinge = scene.m_world->CreateJoint(&rd);

    scene.MouseDown(scene.box->GetPosition());
    ASSERT_NE(scene.m_mouseJoint, nullptr);
    scene.m_world->DestroyBody(scene.box);
    EXPECT_EQ(scene.m_mouseJoint, nullptr);
    ASSERT_EQ(scene.destroyedJoints.size(), 1u);
    // The hinge is already freed here, so its pointer may only be compared, not followed.
    EXPECT_EQ(scene.destroyedJoints[0], hinge);

    // A release after that ends nothing and launches nothing, and the next
    // frame steps the rest of the world and draws no drag marker.
    scene.MouseUp(b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(scene.m_mouseJoint, nullptr);
    EXPECT_EQ(scene.m_bomb, nullptr);
    EXPECT_EQ(scene.m_world->GetJointCount(), 0);
    EXPECT_EQ(scene.destroyedJoints.size(), 1u);
    Settings settings;
    DrawLog log;
    const float y = hinged->GetPosition().y;
    RunFrame(&scene, settings, &log);
    EXPECT_EQ(scene.m_stepCount, 1);
    EXPECT_LT(hinged->GetPosition().y, y) << "the hinged box falls freely";
    for (const DrawCall& c : log.calls)
        EXPECT_FALSE(c.kind == DrawKind::Point && c.size == 4.0f) << "a pointer marker was drawn";
}

TEST(Bombs, SpaceBarBombFallsFromHeight30TowardTheOrigin)
{
    BoxOnFloor scene;
    srand(42);
    // Works out the expected random number in advance. Seeding again with the same value makes
    // LaunchBomb draw the same number, provided it takes its position from the first one.
    float r = float(rand() & 0x7FFF) / 32767.0f;
    srand(42);
    scene.LaunchBomb();
    ASSERT_NE(scene.m_bomb, nullptr);
    // r runs from 0 to 1, so the bomb starts between x = -15 and 15.
    float x = 30.0f * r - 15.0f;
    EXPECT_FLOAT_EQ(scene.m_bomb->GetPosition().x, x);
    EXPECT_FLOAT_EQ(scene.m_bomb->GetPosition().y, 30.0f);
    // The velocity is -5 times the start position (x, 30), hence -150 downwards, so it points at
    // the origin.
    EXPECT_FLOAT_EQ(scene.m_bomb->GetLinearVelocity().x, -5.0f * x);
    EXPECT_FLOAT_EQ(scene.m_bomb->GetLinearVelocity().y, -150.0f);
    EXPECT_TRUE(scene.m_bomb->IsBullet());
    EXPECT_EQ(scene.m_bomb->GetType(), b2_dynamicBody);

    const b2Fixture* f = scene.m_bomb->GetFixtureList();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetNext(), nullptr);
    ASSERT_EQ(f->GetType(), b2Shape::e_circle);
    EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 0.3f);
    EXPECT_FLOAT_EQ(f->GetDensity(), 20.0f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.0f);
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
}

// The second launch replaces the first bomb: the count rises by one in total, and the position and
// velocity are those of the second.
TEST(Bombs, OnlyOneBombAtATime)
{
    BoxOnFloor scene;
    int bodies = CountBodies(scene.m_world);
    scene.LaunchBomb();
    scene.LaunchBomb(b2Vec2(1.0f, 2.0f), b2Vec2(3.0f, 4.0f));
    EXPECT_EQ(CountBodies(scene.m_world), bodies + 1);
    EXPECT_EQ(scene.m_bomb->GetPosition(), b2Vec2(1.0f, 2.0f));
    EXPECT_EQ(scene.m_bomb->GetLinearVelocity(), b2Vec2(3.0f, 4.0f));
}

TEST(Bombs, ShiftDragFiresBackPastTheSpawnPoint)
{
    struct Case
    {
        b2Vec2 spawn, release;
    };
    // The bomb flies against the drag, at 30 times its length. Pulling from (0, 10) to (-2, 9)
    // gives 30 * (2, 1) = (60, 30).
    const Case cases[] = {
        {b2Vec2(0.0f, 10.0f), b2Vec2(-2.0f, 9.0f)},
        {b2Vec2(5.0f, 5.0f), b2Vec2(5.0f, 5.0f)}, // no drag: zero velocity
    };
    for (const Case& c : cases) {
        BoxOnFloor scene;
        scene.ShiftMouseDown(c.spawn);
        EXPECT_TRUE(scene.m_bombSpawning);
        EXPECT_EQ(scene.m_bombSpawnPoint, c.spawn);

        Settings settings;
        DrawLog log;
        scene.MouseMove(c.release);
        // This frame runs before the release, when there is no bomb yet, so only the spawn marker
        // can show the start point.
        RunFrame(&scene, settings, &log);
        bool marker = false;
        for (const DrawCall& call : log.calls)
            marker |= call.kind == DrawKind::Point && call.size == 4.0f && call.color.b == 1.0f &&
                      call.points[0] == c.spawn;
        EXPECT_TRUE(marker) << "the spawn point is marked while spawning";

        scene.MouseUp(c.release);
        EXPECT_FALSE(scene.m_bombSpawning);
        ASSERT_NE(scene.m_bomb, nullptr);
        // Compared exactly, because no frame has moved the bomb since its launch.
        EXPECT_EQ(scene.m_bomb->GetPosition(), c.spawn);
        b2Vec2 expected = 30.0f * (c.spawn - c.release);
        EXPECT_EQ(scene.m_bomb->GetLinearVelocity(), expected);
    }
}

// While a body is dragged, a shift press only stores the mouse point, so the release ends the drag
// without launching a bomb.
TEST(Bombs, ShiftPressWhileDraggingStartsNoSpawnAndAReleaseWithoutSpawnLaunchesNothing)
{
    BoxOnFloor scene(2.0f);
    scene.MouseDown(scene.box->GetPosition());
    scene.ShiftMouseDown(b2Vec2(7.0f, 7.0f));
    EXPECT_FALSE(scene.m_bombSpawning);
    EXPECT_EQ(scene.m_mouseWorld, b2Vec2(7.0f, 7.0f));
    scene.MouseUp(b2Vec2(7.0f, 7.0f));
    EXPECT_EQ(scene.m_bomb, nullptr);

    // Called directly, with no spawn begun, it must do nothing.
    scene.CompleteBombSpawn(b2Vec2(1.0f, 1.0f));
    EXPECT_EQ(scene.m_bomb, nullptr);
}

} // namespace
