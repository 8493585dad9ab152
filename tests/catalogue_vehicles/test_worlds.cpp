// The worlds the four vehicle and mechanism scenes build.
#include "scenes/catalogue/vehicles/apply_force.h"
#include "scenes/catalogue/vehicles/body_types.h"
#include "scenes/catalogue/vehicles/car.h"
#include "scenes/catalogue/vehicles/theo_jansen.h"
#include "tests/catalogue_vehicles/vehicle_probe.h"
#include "tests/support/fixture_checks.h"

#include <cmath>

namespace {

// A polygon fixture that is an axis-aligned box (hx, hy) about centre.
void ExpectBox(const b2Fixture* fixture, float32 hx, float32 hy, b2Vec2 centre = b2Vec2_zero)
{
    // ASSERT leaves only this helper, not the test that called it, so a wrong shape type is
    // reported here and the caller carries on. It has to come first, because SortedVertices casts
    // the shape to a polygon without checking.
    ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
    std::vector<b2Vec2> corners = {centre + b2Vec2(-hx, -hy), centre + b2Vec2(hx, -hy), centre + b2Vec2(hx, hy),
                                   centre + b2Vec2(-hx, hy)};
    // Both lists are ordered by x and then by y, so corners pair up by index whatever vertex the
    // polygon starts from. For half extents (1, 0.125) about the origin the order is (-1, -0.125),
    // (-1, 0.125), (1, -0.125), (1, 0.125).
    std::vector<std::pair<float, float>> actual = SortedVertices(fixture), expected = Sorted(corners);
    // The loop below indexes both lists up to 3, so any other vertex count must stop the helper
    // here.
    ASSERT_EQ(actual.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i].first, expected[i].first, 1e-5f);
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-5f);
    }
}

// The position compared is the body's origin, not its centre of mass. The two differ where a
// fixture sits off the origin, as on the sliding platform in Body Types.
void ExpectDynamicAt(const b2Body* body, float32 x, float32 y)
{
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    ExpectVec(body->GetPosition(), x, y, "body position");
}

// ---- Car --------------------------------------------------------------------

TEST(CarWorld, CountsOfTheCourseTeeterBridgeBoxesAndCar)
{
    // The expected counts add up as 1 + 1 + 1 + 20 + 5 + 1 + 2 = 31 bodies, 55 fixtures of which
    // 26 are course edges, and 24 joints: the teeter hinge, 21 bridge hinges and two wheel joints.
    // The other Car tests index into this same creation order, so a body or joint added to the
    // scene shifts their numbers too.
    auto scene = BuildScene<Car>("Car");
    ASSERT_TRUE(scene);
    // Framework ground, course, teeter, 20 planks, 5 boxes, chassis, 2 wheels.
    ExpectCounts(scene->m_world, 31, 26 + 1 + 20 + 5 + 3, 1 + 21 + 2);
    EXPECT_EQ(scene->m_springHz, 4.0f);
    EXPECT_FLOAT_EQ(scene->m_springDampingRatio, 0.7f);
    EXPECT_EQ(scene->m_driveSpeed, 50.0f);
}

TEST(CarWorld, CourseEdgesInOrder)
{
    auto scene = BuildScene<Car>("Car");
    ASSERT_TRUE(scene);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    // Index 0 is the framework's ground. The course is 1, the teeter 2, the planks 3 to 22, the
    // boxes 23 to 27, and the chassis and wheels 28 to 30.
    b2Body* ground = bodies[1];
    EXPECT_EQ(ground->GetType(), b2_staticBody);
    ExpectVec(ground->GetPosition(), 0.0f, 0.0f, "ground position");

    // These points form one unbroken polyline: the flat start, then the ten hill heights laid out
    // twice, 5 apart in x. Round 1 with i = 2 gives (85, 4), and the last point is (120, 0).
    std::vector<b2Vec2> points = {b2Vec2(-20.0f, 0.0f), b2Vec2(20.0f, 0.0f)};
    const float32 hills[10] = {0.25f, 1.0f, 4.0f, 0.0f, 0.0f, -1.0f, -2.0f, -2.0f, -1.25f, 0.0f};
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 10; ++i)
            points.push_back(b2Vec2(25.0f + 50.0f * round + 5.0f * i, hills[i]));
    // The 22 points yield 21 joined edges. The five pushed afterwards are listed separately
    // because the course has gaps, which brings the total to 26.
    std::vector<std::pair<b2Vec2, b2Vec2>> edges;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        edges.push_back({points[i], points[i + 1]});
    // Starts where the hills end. Nothing covers x from 160 to 200, which is the span the bridge
    // planks fill, or x from 250 to 260, after the ramp that climbs to y = 5.
    edges.push_back({b2Vec2(120.0f, 0.0f), b2Vec2(160.0f, 0.0f)});
    edges.push_back({b2Vec2(200.0f, 0.0f), b2Vec2(240.0f, 0.0f)});
    edges.push_back({b2Vec2(240.0f, 0.0f), b2Vec2(250.0f, 5.0f)});
    edges.push_back({b2Vec2(260.0f, 0.0f), b2Vec2(300.0f, 0.0f)});
    edges.push_back({b2Vec2(300.0f, 0.0f), b2Vec2(300.0f, 20.0f)});
    ASSERT_EQ(edges.size(), 26u);

    std::vector<b2Fixture*> fixtures = FixturesInCreationOrder(ground);
    // Must hold before the loop, which uses the same index for both lists.
    ASSERT_EQ(fixtures.size(), edges.size());
    for (size_t i = 0; i < edges.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "edge " << i);
        ExpectTwoSidedEdge(fixtures[i], edges[i].first, edges[i].second);
        EXPECT_FLOAT_EQ(fixtures[i]->GetFriction(), 0.6f);
    }
}

TEST(CarWorld, TeeterRocksOnALimitedHinge)
{
    auto scene = BuildScene<Car>("Car");
    ASSERT_TRUE(scene);
    b2Body* teeter = BodiesInCreationOrder(scene->m_world)[2];
    ExpectDynamicAt(teeter, 140.0f, 1.0f);
    b2Fixture* plank = OnlyFixture(teeter);
    ExpectBox(plank, 10.0f, 0.25f);
    EXPECT_EQ(plank->GetDensity(), 1.0f);
    // An angular impulse L on a body at rest gives a velocity of L / I. A 20 by 0.5 plank of
    // density 1 has mass 10 and inertia 10 * (400 + 0.25) / 12, about 333.5, so the teeter starts
    // at about 0.3 rad/s. The equality suits a world that has not been stepped, since the hinge
    // and gravity would then alter the velocity.
    EXPECT_FLOAT_EQ(teeter->GetAngularVelocity(), 100.0f / teeter->GetInertia()) << "set rocking by the impulse";

    // Joints follow creation order as well: 0 is this hinge, 1 to 21 belong to the bridge, and 22
    // and 23 are the wheel joints.
    b2Joint* joint = JointsInCreationOrder(scene->m_world)[0];
    // The type is asserted before the static_cast, which does no check of its own; reading another
    // joint type through this pointer would be undefined behaviour.
    ASSERT_EQ(joint->GetType(), e_revoluteJoint);
    b2RevoluteJoint* hinge = static_cast<b2RevoluteJoint*>(joint);
    EXPECT_EQ(hinge->GetBodyB(), teeter);
    EXPECT_EQ(hinge->GetBodyA()->GetType(), b2_staticBody);
    ExpectVec(hinge->GetAnchorA(), 140.0f, 1.0f, "hinge");
    EXPECT_TRUE(hinge->IsLimitEnabled());
    // The limits are 8 degrees either way in radians: 8 * pi / 180 = 0.1396263.
    EXPECT_NEAR(hinge->GetLowerLimit(), -0.1396263f, 1e-6f);
    EXPECT_NEAR(hinge->GetUpperLimit(), 0.1396263f, 1e-6f);
    EXPECT_FALSE(hinge->IsMotorEnabled());
}

TEST(CarWorld, BridgeOfTwentyPlanksHingedEndToEnd)
{
    auto scene = BuildScene<Car>("Car");
    ASSERT_TRUE(scene);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    b2Body* ground = bodies[1];
    std::vector<b2Joint*> joints = JointsInCreationOrder(scene->m_world);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(testing::Message() << "plank " << i);
        b2Body* plank = bodies[3 + i];
        // A plank is 2 wide and centred at 161 + 2i, so neighbours meet edge to edge: plank 0
        // covers 160 to 162 and plank 19 covers 198 to 200, exactly filling the gap in the course.
        ExpectDynamicAt(plank, 161.0f + 2.0f * i, -0.125f);
        b2Fixture* fixture = OnlyFixture(plank);
        ExpectBox(fixture, 1.0f, 0.125f);
        EXPECT_EQ(fixture->GetDensity(), 1.0f);
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.6f);

        b2Joint* joint = joints[1 + i];
        ASSERT_EQ(joint->GetType(), e_revoluteJoint);
        // Plank i is bodies[3 + i], so bodies[2 + i] is the plank before it. The first plank has
        // none and hangs from the ground instead.
        EXPECT_EQ(joint->GetBodyA(), i == 0 ? ground : bodies[2 + i]);
        EXPECT_EQ(joint->GetBodyB(), plank);
        ExpectVec(joint->GetAnchorA(), 160.0f + 2.0f * i, -0.125f, "hinge");
    }
    // Twenty planks need twenty-one hinges. This one ties the last plank, bodies[22], back to the
    // ground at x = 200, and here the ground is body B rather than body A.
    b2Joint* last = joints[21];
    ASSERT_EQ(last->GetType(), e_revoluteJoint);
    EXPECT_EQ(last->GetBodyA(), bodies[22]);
    EXPECT_EQ(last->GetBodyB(), ground);
    ExpectVec(last->GetAnchorA(), 200.0f, -0.125f, "last hinge");
}

TEST(CarWorld, FiveBoxesStackedAtTwoHundredThirty)
{
    auto scene = BuildScene<Car>("Car");
    ASSERT_TRUE(scene);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(testing::Message() << "box " << i);
        // With a half height of 0.5, box i spans y from i to i + 1, so each box starts resting
        // exactly on the one below and the first on the course at y = 0.
        ExpectDynamicAt(bodies[23 + i], 230.0f, 0.5f + i);
        b2Fixture* fixture = OnlyFixture(bodies[23 + i]);
        ExpectBox(fixture, 0.5f, 0.5f);
        EXPECT_EQ(fixture->GetDensity(), 0.5f);
    }
}

TEST(CarWorld, ChassisOnTwoSprungWheelsOfWhichOnlyTheRearIsDriven)
{
    auto scene = BuildScene<Car>("Car");
    ASSERT_TRUE(scene);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    // Ties the scene's named pointers to the creation order, so the checks below can use the
    // names.
    EXPECT_EQ(bodies[28], scene->m_chassis);
    EXPECT_EQ(bodies[29], scene->m_rearWheel);
    EXPECT_EQ(bodies[30], scene->m_frontWheel);

    ExpectDynamicAt(scene->m_chassis, 0.0f, 1.0f);
    b2Fixture* chassis = OnlyFixture(scene->m_chassis);
    ASSERT_EQ(chassis->GetType(), b2Shape::e_polygon);
    // The vertices are compared exactly, without a tolerance. That works because building the
    // polygon may reorder the points but keeps their coordinates.
    EXPECT_EQ(SortedVertices(chassis), Sorted({b2Vec2(-1.5f, -0.5f), b2Vec2(1.5f, -0.5f), b2Vec2(1.5f, 0.0f),
                                               b2Vec2(0.0f, 0.9f), b2Vec2(-1.15f, 0.9f), b2Vec2(-1.5f, 0.2f)}));
    EXPECT_EQ(chassis->GetDensity(), 1.0f);

    // One row per wheel, so both go through the same checks and only the values that differ are
    // written out. The motor flag also picks the trace label, as only the rear wheel has its motor
    // on.
    struct WheelCase
    {
        b2Body* wheel;
        b2WheelJoint* joint;
        float32 y;
        bool motor;
        float32 maxTorque;
    };
    const WheelCase wheels[] = {
        {scene->m_rearWheel, scene->m_rearSpring, 0.35f, true, 20.0f},
        {scene->m_frontWheel, scene->m_frontSpring, 0.4f, false, 10.0f},
    };
    std::vector<b2Joint*> joints = JointsInCreationOrder(scene->m_world);
    EXPECT_EQ(joints[22], scene->m_rearSpring);
    EXPECT_EQ(joints[23], scene->m_frontSpring);
    for (const WheelCase& c : wheels) {
        SCOPED_TRACE(c.motor ? "rear wheel" : "front wheel");
        ExpectDynamicAt(c.wheel, c.wheel == scene->m_rearWheel ? -1.0f : 1.0f, c.y);
        b2Fixture* tyre = OnlyFixture(c.wheel);
        ExpectCircle(tyre, 0.4f);
        EXPECT_EQ(tyre->GetDensity(), 1.0f);
        EXPECT_FLOAT_EQ(tyre->GetFriction(), 0.9f);

        ASSERT_EQ(c.joint->GetType(), e_wheelJoint);
        EXPECT_EQ(c.joint->GetBodyA(), scene->m_chassis);
        EXPECT_EQ(c.joint->GetBodyB(), c.wheel);
        ExpectVec(c.joint->GetAnchorB(), c.wheel->GetPosition().x, c.y, "anchor at the wheel centre");
        ExpectVec(c.joint->GetLocalAxisA(), 0.0f, 1.0f, "suspension axis");
        EXPECT_EQ(c.joint->IsMotorEnabled(), c.motor);
        // The driven wheel's motor is on but its target speed is 0, so at the start it holds the
        // wheel back with up to 20 of torque. The scene's drive speed of 50 is a separate value
        // that the joint does not yet carry.
        EXPECT_EQ(c.joint->GetMotorSpeed(), 0.0f);
        EXPECT_EQ(c.joint->GetMaxMotorTorque(), c.maxTorque);
        EXPECT_GT(c.joint->GetStiffness(), 0.0f);
        // The expected 4 Hz and 0.7 are the scene's own spring settings, asserted in the first Car
        // test, so this shows that both joints were built from them.
        EXPECT_NEAR(compat::GetSpringFrequencyHz(c.joint), 4.0f, 1e-4f);
        EXPECT_NEAR(compat::GetSpringDampingRatio(c.joint), 0.7f, 1e-4f);
    }
}

// ---- Theo Jansen's Walker ---------------------------------------------------

bool IsWalkerPart(const TheoJansen& scene, const b2Body* body)
{
    // The list is tested first because a body without fixtures has no filter to read. Only the
    // first fixture is examined, which is enough for walker bodies, as each has exactly one.
    return body->GetFixtureList() && body->GetFixtureList()->GetFilterData().groupIndex == -1 &&
           body != scene.m_groundBody;
}

TEST(TheoJansenWorld, FourteenWalkerBodiesTwentyFourSpringsSevenHinges)
{
    // The 31 joints are one crank hinge plus five per leg: four distance joints and a hip hinge.
    // Six legs give 6 * 4 = 24 springs and 6 + 1 = 7 hinges.
    auto scene = BuildScene<TheoJansen>("Theo Jansen's Walker");
    ASSERT_TRUE(scene);
    // Framework ground, ground, 40 pebbles, hull, wheel, 12 leg bodies.
    ExpectCounts(scene->m_world, 56, 3 + 40 + 14, 31);
    EXPECT_EQ(JointsOfType(scene->m_world, e_distanceJoint).size(), 24u);
    EXPECT_EQ(JointsOfType(scene->m_world, e_revoluteJoint).size(), 7u);
    int walker = 0;
    for (b2Body* b : BodiesInCreationOrder(scene->m_world))
        walker += IsWalkerPart(*scene, b);
    EXPECT_EQ(walker, 14);
    ExpectVec(scene->m_walkerOrigin, 0.0f, 8.0f, "walker origin");
    EXPECT_TRUE(scene->m_crankMotorOn);
    EXPECT_EQ(scene->m_crankSpeed, 2.0f);
}

TEST(TheoJansenWorld, GroundWallsAndFortyPebbles)
{
    auto scene = BuildScene<TheoJansen>("Theo Jansen's Walker");
    ASSERT_TRUE(scene);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    std::vector<b2Fixture*> edges = FixturesInCreationOrder(bodies[1]);
    ASSERT_EQ(edges.size(), 3u);
    ExpectTwoSidedEdge(edges[0], b2Vec2(-50.0f, 0.0f), b2Vec2(50.0f, 0.0f));
    ExpectTwoSidedEdge(edges[1], b2Vec2(-50.0f, 0.0f), b2Vec2(-50.0f, 10.0f));
    ExpectTwoSidedEdge(edges[2], b2Vec2(50.0f, 0.0f), b2Vec2(50.0f, 10.0f));
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(testing::Message() << "pebble " << i);
        // Pebbles take body indices 2 to 41 and stand at x from -40 to 38. The walker therefore
        // begins at index 42 with the hull and wheel, and its legs at 44.
        ExpectDynamicAt(bodies[2 + i], -40.0f + 2.0f * i, 0.5f);
        b2Fixture* pebble = OnlyFixture(bodies[2 + i]);
        ExpectCircle(pebble, 0.25f);
        EXPECT_EQ(pebble->GetDensity(), 1.0f);
        EXPECT_EQ(pebble->GetFilterData().groupIndex, 0) << "pebbles collide with the walker";
    }
}

TEST(TheoJansenWorld, HullAndMotorisedCrankWheel)
{
    auto scene = BuildScene<TheoJansen>("Theo Jansen's Walker");
    ASSERT_TRUE(scene);
    ExpectDynamicAt(scene->m_hull, 0.0f, 8.8f);
    ExpectBox(OnlyFixture(scene->m_hull), 2.5f, 1.0f);
    ExpectDynamicAt(scene->m_crankWheel, 0.0f, 8.8f);
    ExpectCircle(OnlyFixture(scene->m_crankWheel), 1.6f);
    // The wheel is turned before each later pair of legs is attached and is not turned back, so it
    // keeps the last angle, -120 degrees or -2 pi / 3.
    EXPECT_NEAR(scene->m_crankWheel->GetAngle(), -2.0943952f, 1e-6f) << "the angle of the last pair of legs";

    b2RevoluteJoint* crank = scene->m_crankJoint;
    EXPECT_EQ(crank, JointsInCreationOrder(scene->m_world)[0]);
    // The wheel is body A, and a Box2D revolute motor drives the speed of B relative to A. A
    // positive speed therefore turns the wheel clockwise as seen from the hull; swapping the
    // bodies would reverse the walk.
    EXPECT_EQ(crank->GetBodyA(), scene->m_crankWheel);
    EXPECT_EQ(crank->GetBodyB(), scene->m_hull);
    ExpectVec(crank->GetAnchorA(), 0.0f, 8.8f, "crank");
    EXPECT_FALSE(crank->GetCollideConnected());
    EXPECT_TRUE(crank->IsMotorEnabled());
    EXPECT_EQ(crank->GetMotorSpeed(), 2.0f);
    EXPECT_EQ(crank->GetMaxMotorTorque(), 400.0f);
}

TEST(TheoJansenWorld, WalkerFixturesShareANegativeGroup)
{
    auto scene = BuildScene<TheoJansen>("Theo Jansen's Walker");
    ASSERT_TRUE(scene);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    ASSERT_EQ(bodies.size(), 56u);
    // Fixtures that share a negative group never collide with each other, which lets the hull,
    // wheel and legs overlap as they are built to.
    for (size_t i = 42; i < bodies.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "walker body " << i - 42);
        b2Fixture* fixture = OnlyFixture(bodies[i]);
        EXPECT_EQ(fixture->GetFilterData().groupIndex, -1);
        EXPECT_EQ(fixture->GetDensity(), 1.0f);
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.2f);
    }
}

// The six legs: body 1 (the foot triangle) at the walker origin, body 2 (the
// upper triangle) at p4, both damped; left legs mirror right ones.
TEST(TheoJansenWorld, SixLegsOfTwoTrianglesEach)
{
    auto scene = BuildScene<TheoJansen>("Theo Jansen's Walker");
    ASSERT_TRUE(scene);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    for (int leg = 0; leg < 6; ++leg) {
        // Even legs are on the left and odd ones on the right, while leg / 2 is the pair.
        // Multiplying each x by s mirrors the right leg's coordinates.
        float32 s = leg % 2 == 0 ? -1.0f : 1.0f;
        SCOPED_TRACE(testing::Message() << "leg " << leg << " side " << s);
        b2Body* foot = bodies[44 + 2 * leg];
        b2Body* upper = bodies[45 + 2 * leg];
        ExpectDynamicAt(foot, 0.0f, 8.0f);
        ExpectDynamicAt(upper, 3.1f * s, 8.8f);
        EXPECT_EQ(foot->GetAngularDamping(), 10.0f);
        EXPECT_EQ(upper->GetAngularDamping(), 10.0f);
        EXPECT_EQ(SortedVertices(OnlyFixture(foot)),
                  Sorted({b2Vec2(5.4f * s, -6.1f), b2Vec2(7.2f * s, -1.2f), b2Vec2(4.3f * s, -1.9f)}));
        // The upper body sits at p4, so its corners are stored relative to that point. The
        // subtraction is done here in float32 rather than written as a rounded result such as
        // (2.9, 0.7), because the comparison is exact.
        const b2Vec2 p4(3.1f * s, 0.8f);
        EXPECT_EQ(SortedVertices(OnlyFixture(upper)),
                  Sorted({b2Vec2_zero, b2Vec2(6.0f * s, 1.5f) - p4, b2Vec2(2.5f * s, 3.7f) - p4}));
    }
}

TEST(TheoJansenWorld, LegLinksAreSoftSpringsOfTenHertz)
{
    auto scene = BuildScene<TheoJansen>("Theo Jansen's Walker");
    ASSERT_TRUE(scene);
    std::vector<b2Joint*> links = JointsOfType(scene->m_world, e_distanceJoint);
    ASSERT_EQ(links.size(), 24u);
    for (size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "link " << i);
        b2DistanceJoint* link = static_cast<b2DistanceJoint*>(links[i]);
        // Box2D applies the spring of a distance joint only when the minimum length is below the
        // maximum, so the link needs room on both sides of its rest length to be soft.
        EXPECT_LT(link->GetMinLength(), link->GetLength());
        EXPECT_GT(link->GetMaxLength(), link->GetLength());
        EXPECT_GT(link->GetStiffness(), 0.0f);
        EXPECT_NEAR(compat::GetFrequency(link), 10.0f, 1e-3f);
        EXPECT_NEAR(compat::GetDampingRatio(link), 0.5f, 1e-4f);
        EXPECT_FALSE(link->GetCollideConnected());
        // Rest lengths come from the anchors as built. The wheel turned
        // after the first two pairs were built, so only the last pair's
        // links to the wheel still stand at their rest length.
        bool lastPair = i >= 16;
        // Each pair of legs owns eight links, so indices 16 to 23 are the third pair. Links
        // between two leg bodies keep their length in any pair, because those bodies were not
        // turned. For the first pair the grip, 0.8 from the wheel's centre, has since swung 120
        // degrees, a shift of about 1.39.
        if (link->GetBodyB() != scene->m_crankWheel || lastPair) {
            EXPECT_NEAR(link->GetLength(), link->GetCurrentLength(), 1e-4f);
        } else {
            EXPECT_GT(std::fabs(link->GetLength() - link->GetCurrentLength()), 0.05f);
        }
    }
}

// Each leg ties its two triangles together twice, the foot and the upper
// triangle to the wheel at world (0, 8), and its upper triangle to the hull.
TEST(TheoJansenWorld, EachLegIsTiedToTheWheelAndHingedToTheHull)
{
    auto scene = BuildScene<TheoJansen>("Theo Jansen's Walker");
    ASSERT_TRUE(scene);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    std::vector<b2Joint*> joints = JointsInCreationOrder(scene->m_world);
    // Joint 0 is the crank. Leg n then owns joints 1 + 5n to 4 + 5n as links and 5 + 5n as its
    // hip, so leg 2 has links 11 to 14 and hip 15.
    ASSERT_EQ(joints.size(), 31u);
    for (int leg = 0; leg < 6; ++leg) {
        float32 s = leg % 2 == 0 ? -1.0f : 1.0f;
        SCOPED_TRACE(testing::Message() << "leg " << leg);
        b2Body* foot = bodies[44 + 2 * leg];
        b2Body* upper = bodies[45 + 2 * leg];
        const b2Vec2 o = scene->m_walkerOrigin;
        // The bodies and world anchors one link should have, in the order the links were created.
        // Adding o turns walker coordinates into world ones: the right foot's corner (7.2, -1.2)
        // becomes (7.2, 6.8).
        struct LinkCase
        {
            b2Body* a;
            b2Body* b;
            b2Vec2 anchorA, anchorB;
        };
        const LinkCase expected[4] = {
            {foot, upper, b2Vec2(7.2f * s, -1.2f) + o, b2Vec2(6.0f * s, 1.5f) + o},
            {foot, upper, b2Vec2(4.3f * s, -1.9f) + o, b2Vec2(3.1f * s, 0.8f) + o},
            {foot, scene->m_crankWheel, b2Vec2(4.3f * s, -1.9f) + o, o},
            {upper, scene->m_crankWheel, b2Vec2(2.5f * s, 3.7f) + o, o},
        };
        for (int k = 0; k < 4; ++k) {
            b2Joint* link = joints[1 + 5 * leg + k];
            ASSERT_EQ(link->GetType(), e_distanceJoint);
            EXPECT_EQ(link->GetBodyA(), expected[k].a) << "link " << k;
            EXPECT_EQ(link->GetBodyB(), expected[k].b) << "link " << k;
            // The bodies have not moved since they were built, except the
            // wheel, which turned between pairs of legs.
            EXPECT_NEAR(b2Distance(link->GetAnchorA(), expected[k].anchorA), 0.0f, 1e-5f) << "link " << k;
            // The wheel's end is skipped because its anchor moved as the wheel turned. The next
            // test checks that end in the wheel's own coordinates, which turning does not change.
            if (expected[k].b != scene->m_crankWheel) {
                EXPECT_NEAR(b2Distance(link->GetAnchorB(), expected[k].anchorB), 0.0f, 1e-5f) << "link " << k;
            }
        }
        b2Joint* hip = joints[5 + 5 * leg];
        ASSERT_EQ(hip->GetType(), e_revoluteJoint);
        EXPECT_EQ(hip->GetBodyA(), upper);
        EXPECT_EQ(hip->GetBodyB(), scene->m_hull);
        EXPECT_FALSE(static_cast<b2RevoluteJoint*>(hip)->IsMotorEnabled());
        // The hip is p4 in world coordinates, the upper triangle's own origin and also the point
        // where the second link holds it.
        ExpectVec(hip->GetAnchorA(), 3.1f * s, 8.8f, "hip");
    }
}

// The pairs of legs grip the wheel a third of a turn apart, so they step
// out of phase: the wheel point each pair holds is the world point (0, 8)
// seen from the wheel at 0, 120 and -120 degrees.
TEST(TheoJansenWorld, PairsOfLegsGripTheWheelAThirdOfATurnApart)
{
    auto scene = BuildScene<TheoJansen>("Theo Jansen's Walker");
    ASSERT_TRUE(scene);
    std::vector<b2Joint*> joints = JointsInCreationOrder(scene->m_world);
    const float32 angles[3] = {0.0f, 2.0943952f, -2.0943952f};
    for (int leg = 0; leg < 6; ++leg) {
        b2Rot rot(angles[leg / 2]);
        // b2MulT applies the inverse rotation, taking a world offset into the wheel's frame. At
        // 120 degrees (0, -0.8) becomes about (-0.693, 0.4), and at -120 degrees about (0.693,
        // 0.4).
        b2Vec2 grip = b2MulT(rot, b2Vec2(0.0f, -0.8f)); // (0, 8) from the wheel centre (0, 8.8)
        // Links 2 and 3 of a leg are the ones that end on the wheel; 0 and 1 join its two
        // triangles.
        for (int k : {2, 3}) {
            b2DistanceJoint* link = static_cast<b2DistanceJoint*>(joints[1 + 5 * leg + k]);
            SCOPED_TRACE(testing::Message() << "leg " << leg << " link " << k);
            EXPECT_NEAR(link->GetLocalAnchorB().x, grip.x, 1e-5f);
            EXPECT_NEAR(link->GetLocalAnchorB().y, grip.y, 1e-5f);
        }
    }
}

// ---- Apply Force ------------------------------------------------------------

TEST(ApplyForceWorld, ABouncingBoxWithoutGravity)
{
    auto scene = BuildScene<ApplyForce>("Apply Force");
    ASSERT_TRUE(scene);
    // The bodies are the framework ground, the walled ground, the rocket and ten boxes. Only the
    // boxes have joints, one each.
    ExpectCounts(scene->m_world, 13, 4 + 2 + 10, 10);
    ExpectVec(scene->m_world->GetGravity(), 0.0f, 0.0f, "gravity");

    b2Body* ground = BodiesInCreationOrder(scene->m_world)[1];
    EXPECT_EQ(ground->GetType(), b2_staticBody);
    ExpectVec(ground->GetPosition(), 0.0f, 20.0f, "ground");
    std::vector<b2Fixture*> walls = FixturesInCreationOrder(ground);
    ASSERT_EQ(walls.size(), 4u);
    const b2Vec2 ends[4][2] = {{b2Vec2(-20.0f, -20.0f), b2Vec2(-20.0f, 20.0f)},
                               {b2Vec2(20.0f, -20.0f), b2Vec2(20.0f, 20.0f)},
                               {b2Vec2(-20.0f, 20.0f), b2Vec2(20.0f, 20.0f)},
                               {b2Vec2(-20.0f, -20.0f), b2Vec2(20.0f, -20.0f)}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "wall " << i);
        ExpectTwoSidedEdge(walls[i], ends[i][0], ends[i][1]);
        EXPECT_FLOAT_EQ(walls[i]->GetFriction(), 0.2f);
        EXPECT_FLOAT_EQ(walls[i]->GetRestitution(), 0.4f);
    }
}

TEST(ApplyForceWorld, RocketOfTwoTrianglesUpsideDownThatNeverSleeps)
{
    auto scene = BuildScene<ApplyForce>("Apply Force");
    ASSERT_TRUE(scene);
    b2Body* rocket = scene->m_rocket;
    EXPECT_EQ(rocket, BodiesInCreationOrder(scene->m_world)[2]);
    ExpectDynamicAt(rocket, 0.0f, 2.0f);
    // Half a turn points the local +y side downwards: the vertex (0.894, 1.789) of a rocket at (0,
    // 2) lies at about (-0.894, 0.211) in the world.
    EXPECT_FLOAT_EQ(rocket->GetAngle(), b2_pi);
    EXPECT_FLOAT_EQ(rocket->GetLinearDamping(), 0.1f);
    EXPECT_EQ(rocket->GetAngularDamping(), 5.0f);
    EXPECT_FALSE(rocket->IsSleepingAllowed());

    std::vector<b2Fixture*> halves = FixturesInCreationOrder(rocket);
    ASSERT_EQ(halves.size(), 2u);
    // The halves mirror each other in x and share the vertex at the origin. Their areas are equal
    // but their densities are 4 and 2, so the centre of mass lies off the rocket's axis.
    EXPECT_EQ(SortedVertices(halves[0]),
              Sorted({b2Vec2(0.0f, 0.0f), b2Vec2(0.8945192f, 1.7888083f), b2Vec2(5.751848e-05f, 1.118034f)}));
    EXPECT_EQ(halves[0]->GetDensity(), 4.0f);
    EXPECT_EQ(SortedVertices(halves[1]),
              Sorted({b2Vec2(-0.8945192f, 1.7888083f), b2Vec2(0.0f, 0.0f), b2Vec2(-5.751848e-05f, 1.118034f)}));
    EXPECT_EQ(halves[1]->GetDensity(), 2.0f);
    for (b2Fixture* f : halves)
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
}

TEST(ApplyForceWorld, TenBoxesHeldByFrictionJointsOfTheirWeight)
{
    auto scene = BuildScene<ApplyForce>("Apply Force");
    ASSERT_TRUE(scene);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    std::vector<b2Joint*> joints = JointsInCreationOrder(scene->m_world);
    ASSERT_EQ(joints.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(testing::Message() << "box " << i);
        b2Body* box = bodies[3 + i];
        // Boxes are 1 high and 1.54 apart, so they start with gaps of 0.54 and do not touch. The
        // last is centred at y = 18.86.
        ExpectDynamicAt(box, 0.0f, 5.0f + 1.54f * i);
        b2Fixture* fixture = OnlyFixture(box);
        ExpectBox(fixture, 0.5f, 0.5f);
        EXPECT_EQ(fixture->GetDensity(), 1.0f);
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.3f);

        ASSERT_EQ(joints[i]->GetType(), e_frictionJoint);
        b2FrictionJoint* friction = static_cast<b2FrictionJoint*>(joints[i]);
        EXPECT_EQ(friction->GetBodyA(), bodies[1]);
        EXPECT_EQ(friction->GetBodyB(), box);
        ExpectVec(friction->GetLocalAnchorA(), 0.0f, 0.0f, "anchor on the ground");
        ExpectVec(friction->GetLocalAnchorB(), 0.0f, 0.0f, "anchor on the box");
        EXPECT_TRUE(friction->GetCollideConnected());
        // A unit box of density 1: mass 1, inertia 1/6, so r = sqrt(1/3).
        EXPECT_FLOAT_EQ(friction->GetMaxForce(), 10.0f);
        // Here r is the radius of a disc with the box's mass and inertia: I = m * r * r / 2 gives
        // r = sqrt(2 / 6), about 0.577, and so a torque of about 5.77.
        EXPECT_FLOAT_EQ(friction->GetMaxTorque(), 10.0f * std::sqrt(1.0f / 3.0f));
    }
}

// ---- Body Types -------------------------------------------------------------

TEST(BodyTypesWorld, StrutPlatformAndPayload)
{
    auto scene = BuildScene<BodyTypes>("Body Types");
    ASSERT_TRUE(scene);
    ExpectCounts(scene->m_world, 5, 4, 2);
    EXPECT_EQ(scene->m_platformSpeed, 3.0f);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);

    b2Body* ground = bodies[1];
    EXPECT_EQ(ground->GetType(), b2_staticBody);
    ExpectTwoSidedEdge(OnlyFixture(ground), b2Vec2(-20.0f, 0.0f), b2Vec2(20.0f, 0.0f));
    EXPECT_FLOAT_EQ(ground->GetFixtureList()->GetFriction(), 0.2f);

    EXPECT_EQ(bodies[2], scene->m_strut);
    ExpectDynamicAt(scene->m_strut, 0.0f, 3.0f);
    ExpectBox(OnlyFixture(scene->m_strut), 0.5f, 2.0f);
    EXPECT_EQ(scene->m_strut->GetFixtureList()->GetDensity(), 2.0f);

    EXPECT_EQ(bodies[3], scene->m_slidingPlatform);
    ExpectDynamicAt(scene->m_slidingPlatform, -4.0f, 5.0f);
    b2Fixture* bar = OnlyFixture(scene->m_slidingPlatform);
    // The bar is offset by 4 from its body's origin, so with the body at (-4, 5) it is centred at
    // (0, 5), right on top of the strut, which reaches y = 3 + 2 = 5.
    ExpectBox(bar, 4.0f, 0.5f, b2Vec2(4.0f, 0.0f));
    EXPECT_EQ(bar->GetDensity(), 2.0f);
    EXPECT_FLOAT_EQ(bar->GetFriction(), 0.6f);

    // The payload's underside is at 7.25 and the bar's top at 5.5, so it starts in the air and
    // falls 1.75 onto the platform.
    ExpectDynamicAt(bodies[4], 0.0f, 8.0f);
    b2Fixture* payload = OnlyFixture(bodies[4]);
    ExpectBox(payload, 0.75f, 0.75f);
    EXPECT_EQ(payload->GetDensity(), 2.0f);
    EXPECT_FLOAT_EQ(payload->GetFriction(), 0.6f);
}

TEST(BodyTypesWorld, PlatformHingedToTheStrutAndSlidingOnTheGround)
{
    auto scene = BuildScene<BodyTypes>("Body Types");
    ASSERT_TRUE(scene);
    std::vector<b2Joint*> joints = JointsInCreationOrder(scene->m_world);
    ASSERT_EQ(joints.size(), 2u);

    ASSERT_EQ(joints[0]->GetType(), e_revoluteJoint);
    b2RevoluteJoint* hinge = static_cast<b2RevoluteJoint*>(joints[0]);
    EXPECT_EQ(hinge->GetBodyA(), scene->m_strut);
    EXPECT_EQ(hinge->GetBodyB(), scene->m_slidingPlatform);
    ExpectVec(hinge->GetAnchorA(), 0.0f, 5.0f, "hinge");
    // A motor with a target speed of 0 works as friction in the hinge: it resists turning with up
    // to 50 of torque, and no limit stops the rotation.
    EXPECT_TRUE(hinge->IsMotorEnabled());
    EXPECT_EQ(hinge->GetMotorSpeed(), 0.0f);
    EXPECT_EQ(hinge->GetMaxMotorTorque(), 50.0f);
    EXPECT_FALSE(hinge->IsLimitEnabled());

    ASSERT_EQ(joints[1]->GetType(), e_prismaticJoint);
    b2PrismaticJoint* slide = static_cast<b2PrismaticJoint*>(joints[1]);
    EXPECT_EQ(slide->GetBodyA(), BodiesInCreationOrder(scene->m_world)[1]);
    EXPECT_EQ(slide->GetBodyB(), scene->m_slidingPlatform);
    ExpectVec(slide->GetAnchorA(), 0.0f, 5.0f, "slide");
    ExpectVec(slide->GetLocalAxisA(), 1.0f, 0.0f, "slide axis");
    EXPECT_TRUE(slide->IsMotorEnabled());
    // The slide also starts with a motor that holds still, using up to 1000 of force. The platform
    // speed of 3 asserted in the previous test is kept by the scene and is not yet on the joint.
    EXPECT_EQ(slide->GetMotorSpeed(), 0.0f);
    EXPECT_EQ(slide->GetMaxMotorForce(), 1000.0f);
    EXPECT_TRUE(slide->IsLimitEnabled());
    // Limits are measured along the axis from the pose at creation, so the platform may travel 10
    // to either side of where it was built.
    EXPECT_EQ(slide->GetLowerLimit(), -10.0f);
    EXPECT_EQ(slide->GetUpperLimit(), 10.0f);
}

} // namespace
