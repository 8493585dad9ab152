// The worlds the six contact handling scenes build.
#include "physics/two_sided.h"
#include "scenes/catalogue/contacts/collision_filtering.h"
#include "scenes/catalogue/contacts/collision_processing.h"
#include "scenes/catalogue/contacts/conveyor_belt.h"
#include "scenes/catalogue/contacts/one_sided_platform.h"
#include "scenes/catalogue/contacts/pinball.h"
#include "scenes/catalogue/contacts/sensor_test.h"
#include "tests/catalogue_contacts/contacts_probe.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Every scene here builds its own ground; the framework's stays bare.
void ExpectBareFrameworkGround(Test& scene, const std::vector<b2Body*>& bodies)
{
    // Guards bodies[0] below. A failed ASSERT leaves only this helper, so the calling test carries
    // on.
    ASSERT_FALSE(bodies.empty());
    // The framework's ground is created first and takes index 0, which is why the scenes' own
    // bodies start at index 1 in the tests below.
    EXPECT_EQ(bodies[0], scene.m_groundBody);
    EXPECT_EQ(scene.m_groundBody->GetFixtureList(), nullptr);
    EXPECT_EQ(scene.m_world->GetGravity(), b2Vec2(0.0f, -10.0f));
}

// Box2D first compares the groups: two equal, nonzero ones decide alone, positive for always and
// negative for never. Otherwise each shape's mask must contain the other's category.
void ExpectFilter(const b2Fixture* fixture, uint16 category, uint16 mask, int16 group)
{
    const b2Filter& filter = fixture->GetFilterData();
    EXPECT_EQ(filter.categoryBits, category);
    EXPECT_EQ(filter.maskBits, mask);
    EXPECT_EQ(filter.groupIndex, group);
}

// Both triangles have the body's origin in the middle of their base, not at their centroid. The
// large one doubles each coordinate, which makes its area 8 instead of 2.
const std::vector<b2Vec2> kSmallTriangle = {b2Vec2(-1.0f, 0.0f), b2Vec2(1.0f, 0.0f), b2Vec2(0.0f, 2.0f)};
const std::vector<b2Vec2> kLargeTriangle = {b2Vec2(-2.0f, 0.0f), b2Vec2(2.0f, 0.0f), b2Vec2(0.0f, 4.0f)};

// Kinds of shape shared by the two scenes that drop triangles, boxes and circles; the sizes are in
// ExpectShape. The jointed box occurs only in "Collision Filtering".
enum class Shape
{
    SmallTriangle,
    LargeTriangle,
    SmallBox,
    LargeBox,
    JointedBox,
    SmallCircle,
    LargeCircle,
};

void ExpectShape(const b2Fixture* fixture, Shape shape)
{
    // Boxes are given by half extents: the small one is 2 wide and 1 high, and the jointed box is
    // the same one standing on end. A new enumerator needs its own case, since a value without one
    // would check nothing.
    switch (shape) {
    case Shape::SmallTriangle: ExpectPolygon(fixture, kSmallTriangle); break;
    case Shape::LargeTriangle: ExpectPolygon(fixture, kLargeTriangle); break;
    case Shape::SmallBox: ExpectBox(fixture, 1.0f, 0.5f); break;
    case Shape::LargeBox: ExpectBox(fixture, 2.0f, 1.0f); break;
    case Shape::JointedBox: ExpectBox(fixture, 0.5f, 1.0f); break;
    case Shape::SmallCircle: ExpectCircle(fixture, 1.0f); break;
    case Shape::LargeCircle: ExpectCircle(fixture, 2.0f); break;
    }
}

// Holds only what differs between the bodies. What they share, such as density 1 and friction 0.2,
// is checked in the loop of the test.
struct FilteredBody
{
    const char* name;
    Shape shape;
    b2Vec2 position;
    bool fixedRotation;
    float32 restitution;
    // Mask 0xFFFD lacks bit 0x0002, the triangles' category. Small box and large triangle have
    // groups 1 and -1, so the masks decide, and 0xFFFD & 0x0002 = 0 keeps them apart.
    uint16 category, mask;
    // Overrides the masks between equal groups: small box and small triangle both have 1 and
    // collide although the box's mask leaves triangles out.
    int16 group;
};

// The seven dynamic bodies of "Collision Filtering", in creation order.
const FilteredBody kFilteredBodies[] = {
    {"small triangle", Shape::SmallTriangle, b2Vec2(-5.0f, 2.0f), false, 0.0f, 0x0002, 0xFFFF, 1},
    {"large triangle", Shape::LargeTriangle, b2Vec2(-5.0f, 6.0f), true, 0.0f, 0x0002, 0xFFFF, -1},
    {"jointed box", Shape::JointedBox, b2Vec2(-5.0f, 10.0f), false, 0.0f, 0x0001, 0xFFFF, 0},
    {"small box", Shape::SmallBox, b2Vec2(0.0f, 2.0f), false, 0.1f, 0x0004, 0xFFFD, 1},
    {"large box", Shape::LargeBox, b2Vec2(0.0f, 6.0f), false, 0.1f, 0x0004, 0xFFFD, -1},
    {"small circle", Shape::SmallCircle, b2Vec2(5.0f, 2.0f), false, 0.0f, 0x0008, 0xFFFF, 1},
    {"large circle", Shape::LargeCircle, b2Vec2(5.0f, 6.0f), false, 0.0f, 0x0008, 0xFFFF, -1},
};

TEST(CollisionFilteringWorld, GroundSevenFilteredBodiesAndASlider)
{
    auto scene = BuildScene<CollisionFiltering>("Collision Filtering");
    ASSERT_TRUE(scene);
    // Nine bodies are two grounds and seven shapes. The framework's ground has no fixture, so
    // there are eight fixtures, and the slider is the one joint.
    ExpectCounts(scene->m_world, 9, 8, 1);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    ExpectBareFrameworkGround(*scene, bodies);

    b2Body* ground = bodies[1];
    ExpectFreshBody(ground, b2_staticBody, 0.0f, 0.0f);
    ASSERT_EQ(FixtureCount(ground), 1);
    ExpectTwoSidedEdge(ground->GetFixtureList(), b2Vec2(-40.0f, 0.0f), b2Vec2(40.0f, 0.0f));
    EXPECT_FLOAT_EQ(ground->GetFixtureList()->GetFriction(), 0.3f);
    // Group 0 leaves the decision to the masks. Both masks used by the shapes, 0xFFFF and 0xFFFD,
    // contain 0x0001, so everything lands on the ground.
    ExpectFilter(ground->GetFixtureList(), 0x0001, 0xFFFF, 0);

    for (size_t i = 0; i < 7; ++i) {
        const FilteredBody& expected = kFilteredBodies[i];
        SCOPED_TRACE(expected.name);
        // The two grounds come first, so row 0 is body 2 and row 6 is body 8. The rows must keep
        // the scene's creation order.
        b2Body* body = bodies[2 + i];
        ExpectFreshBody(body, b2_dynamicBody, expected.position.x, expected.position.y);
        EXPECT_EQ(body->IsFixedRotation(), expected.fixedRotation);
        ASSERT_EQ(FixtureCount(body), 1);
        b2Fixture* fixture = body->GetFixtureList();
        ExpectShape(fixture, expected.shape);
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 1.0f);
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.2f);
        EXPECT_FLOAT_EQ(fixture->GetRestitution(), expected.restitution);
        EXPECT_FALSE(fixture->IsSensor());
        ExpectFilter(fixture, expected.category, expected.mask, expected.group);
    }

    b2Joint* joint = scene->m_world->GetJointList();
    // The type is asserted first because the static_cast below does no check of its own.
    ASSERT_EQ(joint->GetType(), e_prismaticJoint);
    b2PrismaticJoint* slider = static_cast<b2PrismaticJoint*>(joint);
    // Which body is A matters: the axis and the first anchor are given in the triangle's frame, so
    // swapping the two would change their meaning.
    EXPECT_EQ(slider->GetBodyA(), bodies[3]) << "the large triangle";
    EXPECT_EQ(slider->GetBodyB(), bodies[4]) << "the jointed box";
    // The triangle stands at (-5, 6), which puts its tip at (-5, 10), exactly where the box
    // starts. The slider therefore begins at 0, halfway between its limits of -1 and 1.
    ExpectVec(slider->GetLocalAnchorA(), 0.0f, 4.0f, "anchor on the triangle's tip");
    ExpectVec(slider->GetLocalAnchorB(), 0.0f, 0.0f, "anchor at the box centre");
    ExpectVec(slider->GetLocalAxisA(), 0.0f, 1.0f, "vertical axis");
    EXPECT_TRUE(slider->IsLimitEnabled());
    EXPECT_FLOAT_EQ(slider->GetLowerLimit(), -1.0f);
    EXPECT_FLOAT_EQ(slider->GetUpperLimit(), 1.0f);
    EXPECT_FALSE(slider->IsMotorEnabled());
    // This setting stops contacts between the two. Their groups are -1 and 0 and each mask
    // contains the other's category, so the filters would let them touch.
    EXPECT_FALSE(slider->GetCollideConnected());
    EXPECT_EQ(slider->GetReferenceAngle(), 0.0f);
}

TEST(CollisionProcessingWorld, SixShapesAtRandomSpotsYDrawnBeforeX)
{
    const std::vector<Shape> shapes = {Shape::SmallTriangle, Shape::LargeTriangle, Shape::SmallBox,
                                       Shape::LargeBox,      Shape::SmallCircle,   Shape::LargeCircle};
    // Two seeds, so that a scene with fixed positions could not pass.
    for (unsigned seed : {3u, 4242u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        srand(seed);
        std::vector<b2Vec2> spots;
        for (size_t i = 0; i < shapes.size(); ++i) {
            // Replays the scene's draws in advance, two per shape. They are separate statements
            // because C++ leaves the order of evaluating function arguments open, and the order
            // decides which number becomes y. A unit value of 0.5 gives y = 18.5 and x = 0.
            float32 y = 33.0f * UnitFromRand(rand()) + 2.0f;
            float32 x = 10.0f * UnitFromRand(rand()) - 5.0f;
            spots.push_back(b2Vec2(x, y));
        }

        // Seeding again restarts the sequence, so the scene draws the very numbers used for the
        // spots. No other rand() call may come between this line and the build.
        srand(seed);
        auto scene = BuildScene<CollisionProcessing>("Collision Processing");
        ASSERT_TRUE(scene);
        ExpectCounts(scene->m_world, 8, 7, 0);
        std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
        ExpectBareFrameworkGround(*scene, bodies);

        b2Body* ground = bodies[1];
        ExpectFreshBody(ground, b2_staticBody, 0.0f, 0.0f);
        ASSERT_EQ(FixtureCount(ground), 1);
        ExpectTwoSidedEdge(ground->GetFixtureList(), b2Vec2(-50.0f, 0.0f), b2Vec2(50.0f, 0.0f));
        EXPECT_FLOAT_EQ(ground->GetFixtureList()->GetFriction(), 0.2f);

        for (size_t i = 0; i < shapes.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "body " << i);
            b2Body* body = bodies[2 + i];
            ExpectFreshBody(body, b2_dynamicBody, spots[i].x, spots[i].y);
            ASSERT_EQ(FixtureCount(body), 1);
            b2Fixture* fixture = body->GetFixtureList();
            ExpectShape(fixture, shapes[i]);
            EXPECT_FLOAT_EQ(fixture->GetDensity(), 1.0f);
            EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.2f);
            EXPECT_EQ(fixture->GetRestitution(), 0.0f);
            // All bodies have the same filter with group 0, and the mask contains their own
            // category, so every pair can collide.
            ExpectFilter(fixture, 0x0001, 0xFFFF, 0);
        }
    }
}

TEST(SensorTestWorld, SensorOnTheGroundAndSevenBallsPointingAtTheirFlags)
{
    auto scene = BuildScene<SensorTest>("Sensor Test");
    ASSERT_TRUE(scene);
    // The scene's ground carries two fixtures, the floor and the sensor; with one for each of the
    // seven balls that makes nine.
    ExpectCounts(scene->m_world, 9, 9, 0);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    ExpectBareFrameworkGround(*scene, bodies);

    b2Body* ground = bodies[1];
    ExpectFreshBody(ground, b2_staticBody, 0.0f, 0.0f);
    // Box2D puts new fixtures at the head of a body's list, so creation order has to be restored
    // before indexing.
    std::vector<b2Fixture*> fixtures = FixturesInCreationOrder(ground);
    ASSERT_EQ(fixtures.size(), 2u);
    ExpectTwoSidedEdge(fixtures[0], b2Vec2(-40.0f, 0.0f), b2Vec2(40.0f, 0.0f));
    EXPECT_FALSE(fixtures[0]->IsSensor());
    EXPECT_EQ(fixtures[1], scene->m_sensorFixture);
    // The circle reaches from y = 5 to y = 15. The balls start at y = 20 with radius 1, so none
    // overlaps it yet, which fits the flags expected to be false below.
    ExpectCircle(scene->m_sensorFixture, 5.0f, b2Vec2(0.0f, 10.0f));
    EXPECT_TRUE(scene->m_sensorFixture->IsSensor());
    EXPECT_EQ(scene->m_sensorFixture->GetDensity(), 0.0f);
    EXPECT_FLOAT_EQ(scene->m_sensorFixture->GetFriction(), 0.2f);
    EXPECT_EQ(compat::GetUserData(ground), nullptr) << "the sensor's own body is no ball";

    const float32 ballX[7] = {-10.0f, -7.0f, -4.0f, -1.0f, 2.0f, 5.0f, 8.0f};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(testing::Message() << "ball " << i);
        b2Body* ball = scene->m_balls[i];
        EXPECT_EQ(ball, bodies[2 + i]);
        ExpectFreshBody(ball, b2_dynamicBody, ballX[i], 20.0f);
        // Each ball carries the address of its own flag, so whoever holds the body can reach the
        // flag without searching. The array must therefore stay where it is while the balls exist,
        // and ball i must go with flag i.
        EXPECT_EQ(compat::GetUserData(ball), &scene->m_inSensor[i]);
        EXPECT_FALSE(scene->m_inSensor[i]);
        ASSERT_EQ(FixtureCount(ball), 1);
        ExpectCircle(ball->GetFixtureList(), 1.0f);
        EXPECT_FLOAT_EQ(ball->GetFixtureList()->GetDensity(), 1.0f);
        EXPECT_FALSE(ball->GetFixtureList()->IsSensor());
    }
}

TEST(OneSidedPlatformWorld, PlatformAndAnActorThrownDownOntoIt)
{
    auto scene = BuildScene<OneSidedPlatform>("One-Sided Platform");
    ASSERT_TRUE(scene);
    ExpectCounts(scene->m_world, 4, 3, 0);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    ExpectBareFrameworkGround(*scene, bodies);

    ExpectFreshBody(bodies[1], b2_staticBody, 0.0f, 0.0f);
    ASSERT_EQ(FixtureCount(bodies[1]), 1);
    ExpectTwoSidedEdge(bodies[1]->GetFixtureList(), b2Vec2(-20.0f, 0.0f), b2Vec2(20.0f, 0.0f));

    b2Body* platform = bodies[2];
    ExpectFreshBody(platform, b2_staticBody, 0.0f, 10.0f);
    ASSERT_EQ(FixtureCount(platform), 1);
    // Comparing the pointers proves that the scene's member is the fixture in the world, so the
    // checks made through the member hold for the platform itself.
    EXPECT_EQ(platform->GetFixtureList(), scene->m_platformFixture);
    ExpectBox(scene->m_platformFixture, 3.0f, 0.5f);
    EXPECT_EQ(scene->m_platformFixture->GetDensity(), 0.0f);

    b2Body* actor = bodies[3];
    ExpectFreshBody(actor, b2_dynamicBody, 0.0f, 12.0f);
    ASSERT_EQ(FixtureCount(actor), 1);
    EXPECT_EQ(actor->GetFixtureList(), scene->m_actorFixture);
    ExpectCircle(scene->m_actorFixture, 0.5f);
    EXPECT_FLOAT_EQ(scene->m_actorFixture->GetDensity(), 20.0f);
    ExpectVec(actor->GetLinearVelocity(), 0.0f, -50.0f, "thrown down");

    EXPECT_FLOAT_EQ(scene->m_actorRadius, 0.5f);
    // The platform's centre is at y = 10 with half height 0.5, giving 10.5 and 9.5. These stored
    // heights must change together with the platform's position or size.
    EXPECT_FLOAT_EQ(scene->m_platformTop, 10.5f);
    EXPECT_FLOAT_EQ(scene->m_platformBottom, 9.5f);
    EXPECT_EQ(scene->m_state, 0);
}

TEST(ConveyorBeltWorld, BeltAndFiveHeavyBoxesAboveIt)
{
    auto scene = BuildScene<ConveyorBelt>("Conveyor Belt");
    ASSERT_TRUE(scene);
    ExpectCounts(scene->m_world, 8, 7, 0);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    ExpectBareFrameworkGround(*scene, bodies);

    ExpectFreshBody(bodies[1], b2_staticBody, 0.0f, 0.0f);
    ASSERT_EQ(FixtureCount(bodies[1]), 1);
    ExpectTwoSidedEdge(bodies[1]->GetFixtureList(), b2Vec2(-20.0f, 0.0f), b2Vec2(20.0f, 0.0f));

    b2Body* belt = bodies[2];
    // With half width 10 the belt runs from x = -15 to x = 5, and its top is at y = 5.5.
    ExpectFreshBody(belt, b2_staticBody, -5.0f, 5.0f);
    ASSERT_EQ(FixtureCount(belt), 1);
    EXPECT_EQ(belt->GetFixtureList(), scene->m_beltFixture);
    ExpectBox(scene->m_beltFixture, 10.0f, 0.5f);
    EXPECT_FLOAT_EQ(scene->m_beltFixture->GetFriction(), 0.8f);
    EXPECT_EQ(scene->m_beltFixture->GetDensity(), 0.0f);

    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(testing::Message() << "box " << i);
        b2Body* box = bodies[3 + i];
        // The boxes stand at x = -10, -8, -6, -4 and -2, all above the belt, with their undersides
        // at y = 6.5, one unit over its top.
        ExpectFreshBody(box, b2_dynamicBody, -10.0f + 2.0f * i, 7.0f);
        ASSERT_EQ(FixtureCount(box), 1);
        ExpectBox(box->GetFixtureList(), 0.5f, 0.5f);
        EXPECT_FLOAT_EQ(box->GetFixtureList()->GetDensity(), 20.0f);
    }
}

// A flipper body and its hinge as the table builds them.
void ExpectFlipper(b2RevoluteJoint* joint, b2Body* ground, b2Vec2 hinge, float32 lower, float32 upper)
{
    // Everything below goes through the joint, so a null one ends the helper here.
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetType(), e_revoluteJoint);
    EXPECT_EQ(joint->GetBodyA(), ground);
    b2Body* flipper = joint->GetBodyB();
    // The flipper's position equals the hinge because its own anchor is its centre. The anchor on
    // the ground has the same numbers only because that body sits unrotated at the origin.
    ExpectFreshBody(flipper, b2_dynamicBody, hinge.x, hinge.y);
    ASSERT_EQ(FixtureCount(flipper), 1);
    ExpectBox(flipper->GetFixtureList(), 1.75f, 0.1f);
    EXPECT_FLOAT_EQ(flipper->GetFixtureList()->GetDensity(), 1.0f);
    EXPECT_FLOAT_EQ(flipper->GetFixtureList()->GetFriction(), 0.2f);

    ExpectVec(joint->GetLocalAnchorA(), hinge.x, hinge.y, "hinge on the ground");
    ExpectVec(joint->GetLocalAnchorB(), 0.0f, 0.0f, "hinge at the flipper centre");
    EXPECT_EQ(joint->GetReferenceAngle(), 0.0f);
    EXPECT_TRUE(joint->IsMotorEnabled());
    // The motor is enabled from the start but has no speed yet; the speeds are set when a frame
    // runs.
    EXPECT_EQ(joint->GetMotorSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 1000.0f);
    EXPECT_TRUE(joint->IsLimitEnabled());
    EXPECT_FLOAT_EQ(joint->GetLowerLimit(), lower);
    EXPECT_FLOAT_EQ(joint->GetUpperLimit(), upper);
    EXPECT_FALSE(joint->GetCollideConnected());
}

TEST(PinballWorld, ClosedTableTwoFlippersAndABulletBall)
{
    auto scene = BuildScene<Pinball>("Pinball");
    ASSERT_TRUE(scene);
    // Five fixtures: the table, its hidden twin, the flippers and the ball.
    ExpectCounts(scene->m_world, 5, 5, 2);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    ExpectBareFrameworkGround(*scene, bodies);

    b2Body* ground = bodies[1];
    ExpectFreshBody(ground, b2_staticBody, 0.0f, 0.0f);
    // Counts the table and its twin as a single fixture, while ExpectCounts above includes both.
    ASSERT_EQ(compat::CountFixturesWithoutTwins(ground), 1);
    b2Fixture* table = ground->GetFixtureList();
    // The twin may stand at the head of the list; in that case the next fixture is the table.
    if (compat::IsTwin(table))
        table = table->GetNext();
    ASSERT_NE(compat::GetTwin(table), nullptr) << "solid inside and out";
    ASSERT_EQ(table->GetType(), b2Shape::e_chain);
    EXPECT_EQ(table->GetDensity(), 0.0f);
    EXPECT_FLOAT_EQ(table->GetFriction(), 0.2f);
    const b2ChainShape* loop = static_cast<const b2ChainShape*>(table->GetShape());
    // The chain stores the first corner again at the end to close the loop, hence six vertices for
    // five corners.
    ASSERT_EQ(loop->m_count, 6) << "five corners, closed";
    EXPECT_EQ(loop->m_vertices[5], loop->m_vertices[0]);
    const b2Vec2 corners[5] = {b2Vec2(0.0f, -2.0f), b2Vec2(8.0f, 6.0f), b2Vec2(8.0f, 20.0f), b2Vec2(-8.0f, 20.0f),
                               b2Vec2(-8.0f, 6.0f)};
    // Each corner is only searched for, so the loop may start at any of them and run either way
    // round. The exact comparison works because the coordinates are whole numbers.
    for (const b2Vec2& corner : corners) {
        bool found = false;
        for (int32 i = 0; i < 5; ++i)
            found = found || loop->m_vertices[i] == corner;
        EXPECT_TRUE(found) << "corner (" << corner.x << ", " << corner.y << ")";
    }

    EXPECT_EQ(bodies[2], scene->m_leftFlipperJoint->GetBodyB()) << "left flipper first";
    EXPECT_EQ(bodies[3], scene->m_rightFlipperJoint->GetBodyB());
    // The limits are radians, about -30 and 5 degrees. The right flipper has them negated and
    // swapped, which makes it the mirror image: a positive speed raises the left one towards 5
    // degrees, a negative speed takes the right one towards -5.
    ExpectFlipper(scene->m_leftFlipperJoint, ground, b2Vec2(-2.0f, 0.0f), -0.5235988f, 0.08726647f);
    ExpectFlipper(scene->m_rightFlipperJoint, ground, b2Vec2(2.0f, 0.0f), -0.08726647f, 0.5235988f);

    b2Body* ball = bodies[4];
    EXPECT_EQ(ball, scene->m_ballBody);
    ExpectFreshBody(ball, b2_dynamicBody, 1.0f, 15.0f);
    // Box2D applies continuous collision between a bullet and other dynamic bodies too, which
    // keeps a fast ball from passing through the thin flippers within a step.
    EXPECT_TRUE(ball->IsBullet());
    ASSERT_EQ(FixtureCount(ball), 1);
    ExpectCircle(ball->GetFixtureList(), 0.2f);
    EXPECT_FLOAT_EQ(ball->GetFixtureList()->GetDensity(), 1.0f);
    EXPECT_FLOAT_EQ(ball->GetFixtureList()->GetFriction(), 0.2f);
    EXPECT_FALSE(scene->m_flipperKeyDown);
}

} // namespace
