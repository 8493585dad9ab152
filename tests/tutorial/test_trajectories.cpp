/*
 * Drives the trajectories scene the way a user would, with key presses, mouse positions and
 * frames, and compares what a frame draws with what the bodies then do. Except for one test that
 * casts rays in a bare b2World, each test works on freshly built scenes, so nothing carries over
 * between cases. The usual order is to aim and set the speed, then capture a frame, then launch
 * and run more frames. Capturing is itself a frame: the path is drawn first and the world is
 * stepped afterwards, so unless paused a body read after a capture is one step further on than the
 * drawing.
 */
#include "scenes/tutorial/trajectories.h"
#include "tests/tutorial/drawn_primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

typedef tamrel_Trajectories Scene;

std::unique_ptr<Scene> NewScene() { return CreateSceneAs<Scene>("Trajectories"); }

// One frame's primitives, sorted by colour into the roles the tests ask about. The vectors are
// empty when the frame drew nothing of that kind, so tests check sizes before indexing.
struct Drawing
{
    // Holds two vertices per dash. Since the dashes cover steps 0-1, 2-3 and so on, the index of a
    // vertex is also its step number, which the flight tests rely on.
    std::vector<b2Vec2> path;       // vertices of the yellow prediction, in order
    std::vector<b2Vec2> hitMarkers; // cyan points
    std::vector<b2Vec2> projectileMarkers; // green points
    std::vector<DrawnPrimitive> apexLines;
    std::vector<DrawnPrimitive> previews; // red-to-green lines
};

// Colour is the only thing that tells the roles apart, so a colour changed in the scene shows up
// here as an empty vector. The call runs a whole frame: use it in place of a RunFrame, not in
// addition to one, when counting steps.
Drawing Capture(Test* scene, Settings& settings)
{
    std::vector<DrawnPrimitive> primitives = CaptureFrame(scene, settings);
    Drawing d;
    for (const DrawnPrimitive& line : Select(primitives, DrawnKind::Line, 1, 1, 0))
        for (const DrawnVertex& v : line.vertices)
            d.path.push_back(v.position);
    for (const DrawnPrimitive& point : Select(primitives, DrawnKind::Point, 0, 1, 1))
        d.hitMarkers.push_back(point.vertices[0].position);
    for (const DrawnPrimitive& point : Select(primitives, DrawnKind::Point, 0, 1, 0))
        d.projectileMarkers.push_back(point.vertices[0].position);
    // The apex line shares red and green with the path and differs by its blue component and its
    // alpha of 0.5.
    d.apexLines = Select(primitives, DrawnKind::Line, 1, 1, 1, 0.5f);
    // A preview line has a different colour at each end, so both vertices are tested, and in
    // order: the red end is the launch point and the green end the tip of the velocity.
    for (const DrawnPrimitive& p : primitives)
        if (p.kind == DrawnKind::Line && HasColor(p.vertices[0], 1, 0, 0) && HasColor(p.vertices[1], 0, 1, 0))
            d.previews.push_back(p);
    return d;
}

// Turns the wheel in place, angle in radians. The launch point sits at (3, 0) in the wheel's own
// coordinates, so this moves the start of the path as well as its direction. The projectile itself
// follows only when a frame runs.
void Aim(Scene* scene, float angle)
{
    scene->m_launcher->SetTransform(scene->m_launcher->GetPosition(), angle);
}

// Sends the characters as separate key presses with no frame in between, so "aaa" scales the speed
// three times before anything is drawn or stepped.
void Press(Test* scene, const std::string& keys)
{
    for (char key : keys)
        scene->Keyboard(static_cast<unsigned char>(key));
}

// Box2D keeps a contact as soon as two bounding boxes overlap, so a non-empty contact list does
// not yet mean touching; IsTouching must be asked for each edge.
bool Touching(b2Body* body)
{
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next)
        if (edge->contact->IsTouching())
            return true;
    return false;
}

const float kDrawTolerance = 2e-4f; // the drawn path against the test's own sums

// Compares per axis, not by distance. A tolerance of 0 demands equal values, and a NaN on either
// side fails because its comparisons are false. The result also works as a plain condition, as in
// the dashed path test.
testing::AssertionResult VecNear(const b2Vec2& a, const b2Vec2& b, float tolerance)
{
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not within " << tolerance << " of ("
                                       << b.x << ", " << b.y << ")";
}

// A macro rather than a function so that a failure is reported at the line of the test that used
// it.
#define EXPECT_VEC_NEAR(a, b, tolerance) EXPECT_TRUE(VecNear(a, b, tolerance))

TEST(Trajectories, ArenaLedgesAndTargetAsBuilt)
{
    std::unique_ptr<Scene> scene = NewScene();
    struct Box
    {
        b2Vec2 lower, upper;
        float friction;
    };
    // Listed in creation order, as corner coordinates. The floor is centred on y = 0 and the right
    // wall on x = 20, each 2 thick, so the faces a projectile meets are at y = 1 and x = 19; the
    // path tests depend on these numbers.
    const Box expected[] = {
        {b2Vec2(-20, -1), b2Vec2(20, 1), 0.2f},   // floor
        {b2Vec2(-20, 39), b2Vec2(20, 41), 0.2f},  // ceiling
        {b2Vec2(-21, 0), b2Vec2(-19, 40), 0.2f},  // left wall
        {b2Vec2(19, 0), b2Vec2(21, 40), 0.2f},    // right wall
        {b2Vec2(1.5f, 34.75f), b2Vec2(4.5f, 35.25f), 0.95f}, // upper ledge
        {b2Vec2(11.5f, 29.75f), b2Vec2(14.5f, 30.25f), 0.95f}, // lower ledge
    };
    std::vector<b2Fixture*> ground;
    for (b2Fixture* f = scene->m_groundBody->GetFixtureList(); f; f = f->GetNext())
        ground.insert(ground.begin(), f); // the list is newest first
    ASSERT_EQ(ground.size(), 6u);
    for (size_t i = 0; i < ground.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(ground[i]->GetType(), b2Shape::e_polygon);
        const b2PolygonShape* box = static_cast<const b2PolygonShape*>(ground[i]->GetShape());
        ASSERT_EQ(box->m_count, 4);
        // Taking the minimum and maximum over the four vertices makes the check independent of the
        // vertex on which the polygon starts.
        b2Vec2 lower = box->m_vertices[0], upper = box->m_vertices[0];
        for (int k = 1; k < 4; ++k) {
            lower = b2Min(lower, box->m_vertices[k]);
            upper = b2Max(upper, box->m_vertices[k]);
        }
        EXPECT_VEC_NEAR(lower, expected[i].lower, 1e-5f);
        EXPECT_VEC_NEAR(upper, expected[i].upper, 1e-5f);
        EXPECT_FLOAT_EQ(ground[i]->GetFriction(), expected[i].friction);
        EXPECT_EQ(ground[i]->GetRestitution(), 0.0f);
        EXPECT_EQ(ground[i]->GetDensity(), 0.0f);
    }

    // The target: a kinematic chevron hanging below its origin, whose two
    // upper corners are level with it.
    b2Body* target = scene->m_targetBody;
    EXPECT_EQ(target->GetType(), b2_kinematicBody);
    EXPECT_VEC_NEAR(target->GetPosition(), b2Vec2(11, 22), 0.0f);
    int triangles = 0;
    // The seeds lie on the wrong side of the expected results, so each bound has to be set by a
    // real vertex: top starts at -1 and only a vertex at y = 0 brings it to 0.
    float top = -1.0f, bottom = 1.0f, left = 1.0f, right = -1.0f;
    for (b2Fixture* f = target->GetFixtureList(); f; f = f->GetNext(), ++triangles) {
        const b2PolygonShape* triangle = static_cast<const b2PolygonShape*>(f->GetShape());
        ASSERT_EQ(triangle->m_count, 3);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.95f);
        EXPECT_FALSE(f->IsSensor());
        for (int k = 0; k < 3; ++k) {
            top = b2Max(top, triangle->m_vertices[k].y);
            bottom = b2Min(bottom, triangle->m_vertices[k].y);
            left = b2Min(left, triangle->m_vertices[k].x);
            right = b2Max(right, triangle->m_vertices[k].x);
        }
    }
    EXPECT_EQ(triangles, 2);
    EXPECT_EQ(top, 0.0f);
    EXPECT_EQ(bottom, -0.5f);
    EXPECT_EQ(left, -0.25f);
    EXPECT_EQ(right, 0.25f);
}

TEST(Trajectories, LauncherIsAWheelHeldByAMotorAndProjectilesStartWeightless)
{
    std::unique_ptr<Scene> scene = NewScene();
    b2Body* launcher = scene->m_launcher;
    EXPECT_EQ(launcher->GetType(), b2_dynamicBody);
    EXPECT_VEC_NEAR(launcher->GetPosition(), b2Vec2(-15, 5), 0.0f);
    ASSERT_EQ(launcher->GetFixtureList()->GetType(), b2Shape::e_circle);
    EXPECT_EQ(launcher->GetFixtureList()->GetShape()->m_radius, 2.0f);

    ASSERT_EQ(scene->m_world->GetJointCount(), 1);
    b2Joint* joint = scene->m_world->GetJointList();
    ASSERT_EQ(joint->GetType(), e_revoluteJoint);
    b2RevoluteJoint* pin = static_cast<b2RevoluteJoint*>(joint);
    EXPECT_EQ(pin->GetBodyA(), scene->m_groundBody);
    EXPECT_EQ(pin->GetBodyB(), launcher);
    EXPECT_VEC_NEAR(pin->GetAnchorA(), b2Vec2(-15, 5), 0.0f);
    EXPECT_FALSE(pin->IsLimitEnabled());
    EXPECT_TRUE(pin->IsMotorEnabled());
    // A motor with target speed 0 acts as a brake: it resists turning with up to 250 of torque, so
    // the wheel keeps the angle it is given but can still be turned by a stronger pull.
    EXPECT_EQ(pin->GetMotorSpeed(), 0.0f);
    EXPECT_EQ(pin->GetMaxMotorTorque(), 250.0f);

    EXPECT_EQ(scene->m_userProjectile->GetGravityScale(), 0.0f);
    EXPECT_EQ(scene->m_computerProjectile->GetGravityScale(), 0.0f);
    EXPECT_EQ(scene->m_userProjectile->GetFixtureList()->GetType(), b2Shape::e_polygon);
    EXPECT_EQ(scene->m_computerProjectile->GetFixtureList()->GetShape()->m_radius, 0.25f);
    EXPECT_FALSE(scene->m_userFired);
    EXPECT_FALSE(scene->m_computerFired);
    EXPECT_EQ(scene->m_launchSpeed, 10.0f);

    // The first frame puts both on their launch points before stepping.
    Settings settings = WithoutWorldDrawing();
    // At angle 0 the launch point is the wheel's centre plus 3 along x: (-15, 5) becomes (-12, 5),
    // which is 1 outside the rim of radius 2.
    Drawing d = Capture(scene.get(), settings);
    ASSERT_FALSE(d.path.empty());
    EXPECT_VEC_NEAR(d.path[0], b2Vec2(-12, 5), 1e-3f);
    ASSERT_EQ(d.projectileMarkers.size(), 1u);
    EXPECT_VEC_NEAR(d.projectileMarkers[0], b2Vec2(-12, 5), 1e-3f);
    EXPECT_NEAR(scene->m_computerProjectile->GetPosition().x, 15.0f, 1e-5f);
    EXPECT_NEAR(scene->m_computerProjectile->GetPosition().y, 5.0f, 1e-5f);
}

// The drawn path is the one the physics step produces at 60 Hz: a box
// launched along it sits on vertex n after n steps, until it touches
// something.
TEST(Trajectories, LaunchedBoxFollowsTheDrawnPathStepByStep)
{
    struct Shot
    {
        float angle;
        const char* speedKeys;
    };
    // Covers level, rising, steep, falling and leftward shots; 1.8 is past a quarter turn. Ten 'a'
    // presses give 10 * 1.02^10, about 12.2 m/s, and four 's' presses 10 * 0.98^4, about 9.2 m/s.
    const Shot shots[] = {{0.0f, ""}, {0.7f, ""}, {1.3f, "aaaaaaaaaa"}, {-0.3f, "ssss"}, {1.8f, "aaaaa"}};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.angle);
        std::unique_ptr<Scene> scene = NewScene();
        Settings settings = WithoutWorldDrawing();
        Press(scene.get(), shot.speedKeys);
        Aim(scene.get(), shot.angle);
        // This frame puts the still weightless box on the launch point of the new aim. Launching
        // without it would start the flight from wherever the box was before.
        RunFrame(scene.get(), settings);
        Press(scene.get(), "q");

        Drawing d = Capture(scene.get(), settings); // draws the path, then takes step 1
        ASSERT_GT(d.path.size(), 20u);
        ASSERT_EQ(d.hitMarkers.size(), 1u);
        // The capture has already taken step 1, so the count starts there. In the loop the box has
        // taken n steps when it is compared with vertex n, and the frame at the end of the body
        // takes the next one.
        size_t n = 1;
        b2Vec2 lastFree = d.path[0];
        for (; n < d.path.size() && !Touching(scene->m_userProjectile); ++n) {
            lastFree = scene->m_userProjectile->GetPosition();
            EXPECT_VEC_NEAR(lastFree, d.path[n], 1e-3f) << "step " << n;
            RunFrame(scene.get(), settings);
        }
        // It flew until, close to where the path ends, it met that fixture.
        EXPECT_TRUE(Touching(scene->m_userProjectile));
        EXPECT_GT(n, 20u);
        // The marker is where a ray along the centre's path meets the fixture, whereas the box
        // touches with its edge or corner earlier, so the last free centre is only near the
        // marker.
        EXPECT_LT(b2Distance(lastFree, d.hitMarkers[0]), 1.2f);
    }
}

TEST(Trajectories, PathIsDashedAndEndsAtTheFirstFixtureWithACyanMarker)
{
    // Whether the hit falls in a dash or in a gap depends on the speed, so several are tried and
    // both cases must occur. The wall is 31 away from the launch point: 85 presses move about
    // 0.897 per step and hit after 34.6 steps, inside dash 34-35; 86 presses hit after 33.9, in
    // the gap 33-34.
    int hitDrawn = 0, hitNotDrawn = 0;
    for (int presses = 85; presses < 95; ++presses) { // about 54 to 65 m/s
        SCOPED_TRACE(presses);
        std::unique_ptr<Scene> scene = NewScene();
        Settings settings = WithoutWorldDrawing();
        Press(scene.get(), std::string(presses, 'a'));
        Drawing d = Capture(scene.get(), settings);

        ASSERT_EQ(d.hitMarkers.size(), 1u);
        const b2Vec2 hit = d.hitMarkers[0];
        EXPECT_NEAR(hit.x, 19.0f, kDrawTolerance); // the wall's inner face
        EXPECT_GT(hit.y, 1.0f);
        ASSERT_GT(d.path.size(), 10u);
        // At these speeds the wall is reached in roughly 29 to 35 steps, so 60 vertices or more
        // would mean that the path was not cut.
        ASSERT_LT(d.path.size(), 60u);
        for (const b2Vec2& p : d.path)
            EXPECT_LE(p.x, 19.0f + kDrawTolerance);

        const float step = scene->m_launchSpeed / 60.0f;
        const b2Vec2 last = d.path.back();
        if (VecNear(last, hit, kDrawTolerance))
            ++hitDrawn;
        else {
            ++hitNotDrawn;
            // When the hit is in a gap, the last drawn vertex is the end of the previous dash and
            // the hit lies within the one step after it. The extra tenth leaves room for the fall
            // during that step.
            EXPECT_LT(b2Distance(last, hit), 1.1f * step);
        }

        // Separate segments, steps 0-1, 2-3, ...: a segment never starts
        // where the one before it ended.
        for (size_t n = 2; n < d.path.size(); n += 2)
            EXPECT_GT(b2Distance(d.path[n], d.path[n - 1]), 0.9f * step) << "vertex " << n;
    }
    EXPECT_GT(hitDrawn, 0);
    EXPECT_GT(hitNotDrawn, 0);
}

TEST(Trajectories, PathMeetingNothingIsDrawnInFull)
{
    std::unique_ptr<Scene> scene = NewScene();
    // DestroyFixture frees the fixture, so the list head is read again each time instead of
    // following GetNext from a destroyed one.
    while (b2Fixture* f = scene->m_groundBody->GetFixtureList())
        scene->m_groundBody->DestroyFixture(f);
    Settings settings = WithoutWorldDrawing();
    Drawing d = Capture(scene.get(), settings);
    // 300 vertices are 150 dashes, covering steps 0 to 299: about five seconds of flight at 60 Hz.
    // The bodies that remain are clear of this level shot.
    EXPECT_EQ(d.path.size(), 300u);
    EXPECT_TRUE(d.hitMarkers.empty());
    EXPECT_EQ(d.projectileMarkers.size(), 1u);
}

// Only the user's own projectile is skipped: flying along the path it
// leaves it whole, where any other body cuts it.
TEST(Trajectories, OwnProjectileNeverCutsThePath)
{
    Settings settings = WithoutWorldDrawing();
    std::unique_ptr<Scene> scene = NewScene();
    // Taken while the box still rests on the launch point, so this path starts inside the
    // projectile; the later one runs through it in mid-flight.
    Drawing before = Capture(scene.get(), settings);
    Press(scene.get(), "q");
    for (int i = 0; i < 15; ++i)
        RunFrame(scene.get(), settings);
    Drawing during = Capture(scene.get(), settings);

    const b2Vec2 box = scene->m_userProjectile->GetPosition();
    EXPECT_GT(box.x, before.path[0].x + 2.0f) << "the box is in flight";
    // 16 steps taken, the last one in the frame that drew the path.
    EXPECT_LT(b2Distance(box, during.path[16]), 0.01f) << "and sits on the drawn path";
    ASSERT_EQ(during.path.size(), before.path.size());
    EXPECT_VEC_NEAR(during.path.back(), before.path.back(), kDrawTolerance);

    // A static box at the same place does cut it.
    b2BodyDef bd;
    bd.position = box;
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    scene->m_world->CreateBody(&bd)->CreateFixture(&shape, 0.0f);
    Drawing blocked = Capture(scene.get(), settings);
    // The static box reaches 0.5 to each side of vertex 16. At 10 m/s a step is 1/6, so its near
    // face cuts the path about three steps earlier, near step 13.
    EXPECT_LT(blocked.path.size(), 20u);
    EXPECT_LT(blocked.path.back().x, box.x);
}

TEST(Trajectories, ClosestCallbackSkipsItsBodyAndKeepsTheNearestHit)
{
    b2World world(b2Vec2(0.0f, -10.0f));
    auto addBox = [&](float x) {
        b2BodyDef bd;
        bd.position.Set(x, 0.0f);
        b2Body* body = world.CreateBody(&bd);
        b2PolygonShape shape;
        shape.SetAsBox(0.5f, 0.5f);
        body->CreateFixture(&shape, 0.0f);
        return body;
    };
    b2Body* ignored = addBox(2.0f);
    addBox(8.0f); // the far box: whichever the tree reports first, the nearer one wins
    addBox(5.0f);
    // The ignored box spans x from 1.5 to 2.5 and is met first, so a callback that merely kept the
    // closest fixture would report 1.5. The right answer is the near face of the box at 5, which
    // is 4.5, with the normal pointing back at the ray's start.
    TrajectoryRayCastClosestCallback callback(ignored);
    world.RayCast(&callback, b2Vec2(0, 0), b2Vec2(10, 0));
    ASSERT_TRUE(callback.m_hasHit);
    EXPECT_VEC_NEAR(callback.m_hitPoint, b2Vec2(4.5f, 0.0f), 1e-5f);
    EXPECT_VEC_NEAR(callback.m_hitNormal, b2Vec2(-1.0f, 0.0f), 1e-5f);

    // This ray ends at x = 3, so the ignored body is all it crosses. Skipping it must leave the
    // callback without a hit.
    TrajectoryRayCastClosestCallback onlyIgnored(ignored);
    world.RayCast(&onlyIgnored, b2Vec2(0, 0), b2Vec2(3, 0));
    EXPECT_FALSE(onlyIgnored.m_hasHit);
}

// Aimed straight up at about 5 m/s the path stands still for one step at
// its apex (step 30 and step 29 are the same point), and a ray cast of zero
// length aborts inside the world.
TEST(Trajectories, VerticalShotThroughAStandstillStepDoesNotAbort)
{
    std::unique_ptr<Scene> scene = NewScene();
    Aim(scene.get(), 0.5f * b2_pi);
    const b2Vec2 p0 = scene->m_launcher->GetWorldPoint(b2Vec2(3, 0));
    // Velocity and gravity are converted to per-step units. Box2D applies gravity before moving
    // the body, so step n moves it by v + n * g. With gravity -10, a 5 m/s shot gives 5/60 - 30 *
    // 10/3600 = 0 for step 30.
    const b2Vec2 g = Scene::k_stepTimeSquared * scene->m_world->GetGravity();
    auto standstill = [&](float speed) {
        const b2Vec2 v = Scene::k_stepTime * scene->m_launcher->GetWorldVector(b2Vec2(speed, 0));
        return Scene::TrajectoryPoint(p0, v, g, 30.0f) == Scene::TrajectoryPoint(p0, v, g, 29.0f);
    };
    // Rounding decides whether the two points come out exactly equal, so the search goes up one
    // representable float at a time. The assertion after the loop keeps the test from passing
    // without ever meeting a zero-length step.
    float speed = 5.0f;
    for (int i = 0; i < 100 && !standstill(speed); ++i)
        speed = std::nextafter(speed, 6.0f);
    ASSERT_TRUE(standstill(speed)) << "no speed near 5 gives a zero-length step";
    // Set directly, because the speed keys scale by fixed factors and could not land on this exact
    // float.
    scene->m_launchSpeed = speed;

    Settings settings = WithoutWorldDrawing();
    Drawing d = Capture(scene.get(), settings);
    // The path goes on past the apex and back down onto the top of the
    // launcher wheel.
    ASSERT_GT(d.path.size(), 32u);
    // The hit is the wheel's centre height 5 plus its radius 2. Reaching it shows that the rays
    // after the skipped step were still cast.
    ASSERT_EQ(d.hitMarkers.size(), 1u);
    EXPECT_VEC_NEAR(d.hitMarkers[0], b2Vec2(-15, 7), 1e-3f);
}

TEST(Trajectories, ApexLineMarksTheHighestPointOrTheLaunchHeight)
{
    const float angles[] = {0.9f, 0.3f, 0.0f, -0.5f, 1.7f};
    for (float angle : angles) {
        SCOPED_TRACE(angle);
        std::unique_ptr<Scene> scene = NewScene();
        Aim(scene.get(), angle);
        Settings settings = WithoutWorldDrawing();
        Drawing d = Capture(scene.get(), settings);
        ASSERT_EQ(d.apexLines.size(), 1u);
        const DrawnPrimitive& line = d.apexLines[0];
        EXPECT_NEAR(line.vertices[0].position.x, -20.0f, kDrawTolerance);
        EXPECT_NEAR(line.vertices[1].position.x, 20.0f, kDrawTolerance);
        EXPECT_NEAR(line.vertices[0].position.y, line.vertices[1].position.y, kDrawTolerance);

        // The dashes leave out segments but no vertices, so this maximum covers each step up to
        // the hit.
        float highest = d.path[0].y;
        for (const b2Vec2& p : d.path)
            highest = b2Max(highest, p.y);
        // A downward shot never rises, so its line stays at launch height. A level shot takes the
        // other branch, where the highest vertex is the launch point too. With gravity -10 a
        // step's fall is 10/3600, about 0.0028, and an eighth of it is 0.00035, within the 0.001
        // allowed.
        if (std::sin(angle) < 0.0f)
            EXPECT_NEAR(line.vertices[0].position.y, d.path[0].y, kDrawTolerance);
        else // the discrete path peaks within 1/8 of a step's fall below the curve's top
            EXPECT_NEAR(line.vertices[0].position.y, highest, 0.001f);
    }
}

// Flies the computer's projectile and returns its highest position.
b2Vec2 ComputerApex(Scene* scene, Settings& settings)
{
    Press(scene, "d");
    b2Vec2 apex = scene->m_computerProjectile->GetPosition();
    for (int i = 0; i < 600; ++i) {
        RunFrame(scene, settings);
        const b2Vec2 p = scene->m_computerProjectile->GetPosition();
        if (p.y < apex.y)
            break;
        apex = p;
    }
    return apex;
}

TEST(Trajectories, ComputerShotPeaksJustAboveTheTargetOnTheLaunchSide)
{
    // The launch point is at x = 15, so the list has targets on both sides of it. For (11, 22) the
    // expected apex is (11.25, 22.26): above the chevron's corner nearer the launcher, where a
    // ball of radius 0.25 clears the corner by 0.01. For (15.5, 6) it is (15.25, 6.26).
    const b2Vec2 targets[] = {b2Vec2(11, 22), b2Vec2(18, 10), b2Vec2(5, 12), b2Vec2(-10, 30), b2Vec2(15.5f, 6)};
    for (const b2Vec2& target : targets) {
        SCOPED_TRACE(testing::Message() << target.x << ", " << target.y);
        std::unique_ptr<Scene> scene = NewScene();
        Settings settings = WithoutWorldDrawing();
        scene->MouseMove(target);
        Press(scene.get(), "m");
        // At the apex the ball comes within contact range of the chevron's
        // corner; as a sensor the chevron leaves the flight purely ballistic.
        for (b2Fixture* f = scene->m_targetBody->GetFixtureList(); f; f = f->GetNext())
            f->SetSensor(true);
        RunFrame(scene.get(), settings);
        const b2Vec2 apex = ComputerApex(scene.get(), settings);
        // The discrete path peaks at most 1/8 of a step's fall above the curve.
        EXPECT_NEAR(apex.y, target.y + 0.26f, 0.0006f);
        // The highest step is one of two of equal height, a step apart.
        const float side = target.x > 15.0f ? -0.25f : 0.25f;
        // Nothing pushes the ball sideways in flight, so its x velocity after the apex still gives
        // the length of a step.
        const float step = std::fabs(scene->m_computerProjectile->GetLinearVelocity().x) / 60.0f;
        EXPECT_NEAR(apex.x, target.x + side, step + 0.001f);
    }
}

TEST(Trajectories, ComputerShotAtATargetNotAboveTheLaunchIsHorizontalAndAway)
{
    // The apex aimed for is 0.26 above the target, and the launch height is 5. So 4.74 is the
    // limit case, 4.74 + 0.26 = 5, where no rise is left; the other targets are lower still.
    const b2Vec2 targets[] = {b2Vec2(10, 4.74f), b2Vec2(10, 2), b2Vec2(18, 3), b2Vec2(12, 4.7f)};
    for (const b2Vec2& target : targets) {
        SCOPED_TRACE(testing::Message() << target.x << ", " << target.y);
        std::unique_ptr<Scene> scene = NewScene();
        scene->m_targetBody->SetTransform(target, 0.0f);
        Press(scene.get(), "d");
        // Away means away from the target: for one left of x = 15 the ball leaves to the right,
        // and for (18, 3) to the left.
        const b2Vec2 v = scene->m_computerProjectile->GetLinearVelocity();
        EXPECT_EQ(v.y, 0.0f);
        if (target.x < 15.0f)
            EXPECT_GT(v.x, 0.0f);
        else
            EXPECT_LT(v.x, 0.0f);
    }
}

TEST(Trajectories, PreviewShowsATenthOfTheComputersLaunchVelocity)
{
    std::unique_ptr<Scene> scene = NewScene();
    Settings settings = WithoutWorldDrawing();
    // Captured before the launch, so the line is a forecast; the velocity the launch then really
    // sets must match it.
    Drawing d = Capture(scene.get(), settings);
    ASSERT_EQ(d.previews.size(), 1u);
    Press(scene.get(), "d");
    const b2Vec2 velocity = scene->m_computerProjectile->GetLinearVelocity();
    EXPECT_GT(velocity.y, 0.0f);
    EXPECT_LT(velocity.x, 0.0f); // toward the target on the left
    EXPECT_VEC_NEAR(d.previews[0].vertices[0].position, b2Vec2(15, 5), kDrawTolerance);
    EXPECT_VEC_NEAR(d.previews[0].vertices[1].position, b2Vec2(15, 5) + 0.1f * velocity, kDrawTolerance);
}

TEST(Trajectories, HertzSettingDoesNotChangeThePrediction)
{
    Settings at60 = WithoutWorldDrawing();
    Settings at30 = WithoutWorldDrawing();
    at30.hz = 30.0f;
    std::unique_ptr<Scene> a = NewScene();
    std::unique_ptr<Scene> b = NewScene();
    Aim(a.get(), 0.8f);
    Aim(b.get(), 0.8f);
    Drawing da = Capture(a.get(), at60);
    Drawing db = Capture(b.get(), at30);
    // The sizes must agree before the loop indexes both paths. The tolerance of 0 then asks for
    // identical vertices, not merely close ones.
    ASSERT_EQ(da.path.size(), db.path.size());
    for (size_t i = 0; i < da.path.size(); ++i)
        EXPECT_VEC_NEAR(da.path[i], db.path[i], 0.0f);

    // So at 30 Hz the actual flight leaves the drawn path.
    Press(b.get(), "q");
    // Used here just to run one frame. A step of 1/30 s moves the box 10/30, about 0.33, while
    // vertex 1 of the drawn path is 10/60, about 0.17, from the start, so they end up about 0.17
    // apart.
    Capture(b.get(), at30);
    EXPECT_GT(b2Distance(b->m_userProjectile->GetPosition(), db.path[1]), 0.1f);
}

TEST(Trajectories, SpeedKeysScaleTheLaunchVelocity)
{
    struct Case
    {
        const char* keys;
        float speed;
    };
    // The keys multiply, so one up and one down do not cancel: 10 * 1.02 * 0.98 = 9.996.
    const Case cases[] = {{"a", 10.2f}, {"s", 9.8f}, {"aaa", 10.0f * 1.02f * 1.02f * 1.02f}, {"as", 9.996f}, {"", 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::unique_ptr<Scene> scene = NewScene();
        Aim(scene.get(), 0.5f);
        Press(scene.get(), c.keys);
        Press(scene.get(), "q");
        const b2Vec2 v = scene->m_userProjectile->GetLinearVelocity();
        EXPECT_NEAR(v.Length(), c.speed, 1e-4f);
        EXPECT_NEAR(std::atan2(v.y, v.x), 0.5f, 1e-5f);
        // Launching must also give the projectile its weight back, since it is held with a gravity
        // scale of 0.
        EXPECT_EQ(scene->m_userProjectile->GetGravityScale(), 1.0f);
    }
}

// Reset keys put a projectile back on its launch point at once, even while
// paused, and it stays there.
TEST(Trajectories, ResetKeysHoldProjectilesAgainAlsoWhilePaused)
{
    struct Case
    {
        char launch, reset;
        bool user;
    };
    const Case cases[] = {{'q', 'w', true}, {'d', 'f', false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launch);
        std::unique_ptr<Scene> scene = NewScene();
        Settings settings = WithoutWorldDrawing();
        b2Body* projectile = c.user ? scene->m_userProjectile : scene->m_computerProjectile;
        const b2Vec2 home = c.user ? b2Vec2(-12, 5) : b2Vec2(15, 5);
        RunFrame(scene.get(), settings);
        scene->Keyboard(c.launch);
        for (int i = 0; i < 20; ++i)
            RunFrame(scene.get(), settings);
        // Makes sure the projectile has really left, otherwise the reset checks below would pass
        // without a reset.
        ASSERT_GT(b2Distance(projectile->GetPosition(), home), 1.0f);

        settings.pause = 1;
        scene->Keyboard(c.reset);
        // Checked before any frame runs: the key itself switches gravity off, while the move back
        // is checked after the paused frame.
        EXPECT_EQ(projectile->GetGravityScale(), 0.0f);
        RunFrame(scene.get(), settings);
        EXPECT_VEC_NEAR(projectile->GetPosition(), home, 1e-3f);

        // Unpaused it stays on the launch point: the frame puts it back
        // before each step, whatever velocity it kept.
        settings.pause = 0;
        for (int i = 0; i < 30; ++i)
            RunFrame(scene.get(), settings);
        // Positions are read after the step, which still carries the projectile on by a sixtieth
        // of its kept velocity. At 6 m/s, for instance, it would be seen 0.1 from home after each
        // frame.
        const b2Vec2 kept = projectile->GetLinearVelocity();
        EXPECT_LT(b2Distance(projectile->GetPosition(), home), kept.Length() / 60.0f + 1e-3f);
    }
}

TEST(Trajectories, TargetJumpsToTheLastMousePosition)
{
    std::unique_ptr<Scene> scene = NewScene();
    Press(scene.get(), "m"); // no mouse yet: it stays
    EXPECT_VEC_NEAR(scene->m_targetBody->GetPosition(), b2Vec2(11, 22), 0.0f);

    scene->MouseMove(b2Vec2(-4, 17));
    EXPECT_VEC_NEAR(scene->m_targetBody->GetPosition(), b2Vec2(11, 22), 0.0f);
    // The mouse alone leaves the target where it is; the key is what applies the remembered
    // position.
    Press(scene.get(), "m");
    EXPECT_VEC_NEAR(scene->m_targetBody->GetPosition(), b2Vec2(-4, 17), 0.0f);
    scene->MouseDown(b2Vec2(6, 25)); // on nothing: only the mouse position moves
    Press(scene.get(), "m");
    EXPECT_VEC_NEAR(scene->m_targetBody->GetPosition(), b2Vec2(6, 25), 0.0f);

    // Other keys leave everything alone.
    Press(scene.get(), "xzk1");
    EXPECT_FALSE(scene->m_userFired);
    EXPECT_FALSE(scene->m_computerFired);
    EXPECT_EQ(scene->m_launchSpeed, 10.0f);
}

TEST(Trajectories, HelpLinesFollowTheBaseLines)
{
    std::unique_ptr<Scene> scene = NewScene();
    Settings settings = WithoutWorldDrawing();
    // Pausing makes the paused notice appear, which takes the first line and lets its position be
    // checked too.
    settings.pause = 1;
    DrawLog log;
    RunFrame(scene.get(), settings, &log, "Trajectories");
    struct Line
    {
        const char* text;
        int y;
    };
    // In drawing order, not from top to bottom: the title is drawn last although it is the
    // highest, at y = 15. Lines are 15 apart, and the step from 75 to 105 is a blank line.
    const Line lines[] = {
        {"****PAUSED****", 30},
        {"Rotate the circle on the left to change launch direction", 45},
        {"Use a/s to change the launch speed", 60},
        {"Use q/w to launch and reset the projectile", 75},
        {"Use d/f to launch and reset the computer controlled projectile", 105},
        {"Hold down m and use the left mouse button to move the computer's target", 120},
        {"Trajectories", 15},
    };
    std::vector<std::string> drawn = log.ScreenLines();
    ASSERT_EQ(drawn.size(), sizeof(lines) / sizeof(lines[0]));
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i], lines[i].text);
        const DrawCall* call = log.FindScreenText(lines[i].text);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->y, lines[i].y);
        EXPECT_EQ(call->x, 5);
    }
}

// Holding 'a' long enough stops the speed at its ceiling,
// and a launch at that speed keeps the world finite.
TEST(Trajectories, LaunchSpeedStopsAtTheLargestFloat)
{
    std::unique_ptr<Scene> scene = NewScene();
    // Enough presses to need the ceiling: unlimited growth would reach 10 * 1.02^5000, about
    // 10^44, far above the float maximum of about 3.4 * 10^38, and become infinite.
    for (int i = 0; i < 5000; ++i)
        scene->Keyboard('a');
    EXPECT_EQ(scene->m_launchSpeed, kMaxLaunchSpeed);
    scene->Keyboard('q');
    Settings settings;
    for (int i = 0; i < 10; ++i)
        RunFrame(scene.get(), settings);
    // Looks at each body, not just the projectile, because a non-finite value could spread to
    // others through contacts or the joint.
    for (b2Body* b = scene->m_world->GetBodyList(); b; b = b->GetNext()) {
        EXPECT_TRUE(std::isfinite(b->GetPosition().x));
        EXPECT_TRUE(std::isfinite(b->GetPosition().y));
    }
}

} // namespace
