// The worlds the six joint scenes build.
#include "scenes/catalogue/joints/gears.h"
#include "scenes/catalogue/joints/prismatic.h"
#include "scenes/catalogue/joints/pulleys.h"
#include "scenes/catalogue/joints/revolute.h"
#include "scenes/catalogue/joints/rope_joint.h"
#include "scenes/catalogue/joints/slider_crank.h"
#include "tests/catalogue_joints/joint_probe.h"

#include <gtest/gtest.h>

namespace {

// An absolute tolerance. Neighbouring floats between 16 and 32 lie about 1.9e-6 apart, so a
// coordinate such as 30 has to match exactly, while values near 1 may be off by a few rounding
// steps.
const float32 kExact = 1e-6f;

// A body of the given type at (x, y) and angle, as freshly built.
void ExpectBody(const b2Body* body, b2BodyType type, b2Vec2 position, float32 angle = 0.0f)
{
    EXPECT_EQ(body->GetType(), type);
    ExpectNear(body->GetPosition(), position, kExact, "body position");
    // The angle is in radians and unwrapped, so a full turn would not count as zero.
    EXPECT_NEAR(body->GetAngle(), angle, kExact);
}

void ExpectCircle(const b2Fixture* fixture, float32 radius, b2Vec2 centre, float32 density)
{
    // A failed ASSERT returns from this helper only, before the cast below is reached. The calling
    // test carries on with its next check.
    ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
    EXPECT_FLOAT_EQ(RadiusOf(fixture), radius);
    // The centre is in the body's own coordinates. For the pulley wheels these equal world
    // coordinates, because their ground sits at the origin.
    ExpectNear(static_cast<const b2CircleShape*>(fixture->GetShape())->m_p, centre, kExact, "circle centre");
    EXPECT_FLOAT_EQ(fixture->GetDensity(), density);
}

void ExpectBox(const b2Fixture* fixture, float32 hx, float32 hy, float32 density, b2Vec2 centre = b2Vec2(0, 0))
{
    ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
    // The bounds below describe a box only if the polygon has four corners, so the count comes
    // first.
    ASSERT_EQ(static_cast<const b2PolygonShape*>(fixture->GetShape())->m_count, 4);
    // Half size and centre are measured in the body's frame, so a body's rotation does not matter.
    // The platform in "Revolute", with half width 10 and centre x -10, covers local x from -20 to
    // 0.
    LocalBounds bounds = PolygonBounds(fixture);
    ExpectNear(bounds.HalfSize(), b2Vec2(hx, hy), kExact, "box half size");
    ExpectNear(bounds.Centre(), centre, kExact, "box centre");
    EXPECT_FLOAT_EQ(fixture->GetDensity(), density);
}

void ExpectFilter(const b2Fixture* fixture, uint16 category, uint16 mask)
{
    EXPECT_EQ(fixture->GetFilterData().categoryBits, category);
    EXPECT_EQ(fixture->GetFilterData().maskBits, mask);
    // With group 0 Box2D decides collisions by category and mask. Two fixtures sharing a nonzero
    // group would ignore both.
    EXPECT_EQ(fixture->GetFilterData().groupIndex, 0);
}

// A static ground at the origin whose only fixture is the edge v1-v2.
void ExpectEdgeGround(const b2Body* ground, b2Vec2 v1, b2Vec2 v2)
{
    ExpectBody(ground, b2_staticBody, b2Vec2(0, 0));
    // The edge has to be the ground's single fixture, so scenes whose ground carries more, such as
    // "Pulleys", check it themselves.
    const b2Fixture* fixture = OnlyFixture(ground);
    ASSERT_EQ(fixture->GetType(), b2Shape::e_edge);
    const b2EdgeShape* edge = EdgeOf(fixture);
    // The order of the ends counts here: the ground of "Gears" runs from x = 50 to -50, the others
    // from -40 to 40.
    ExpectNear(edge->m_vertex1, v1, kExact, "edge start");
    ExpectNear(edge->m_vertex2, v2, kExact, "edge end");
    // A two-sided edge collides from above and below, whichever way its ends are ordered.
    EXPECT_FALSE(edge->m_oneSided);
    EXPECT_EQ(fixture->GetDensity(), 0.0f);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.2f);
}

// A joint of the given type between bodies a and b, both anchors at the
// world point anchor.
void ExpectJoint(b2Joint* joint, b2JointType type, const b2Body* a, const b2Body* b, b2Vec2 anchor)
{
    EXPECT_EQ(joint->GetType(), type);
    // The order of the bodies matters, because joint angles and translations are measured for B
    // relative to A and swapping them changes the sign.
    EXPECT_EQ(joint->GetBodyA(), a);
    EXPECT_EQ(joint->GetBodyB(), b);
    // Looser than kExact because a world anchor is worked out by turning a point into body
    // coordinates and back, which can round.
    ExpectNear(joint->GetAnchorA(), anchor, 1e-5f, "anchor A");
    ExpectNear(joint->GetAnchorB(), anchor, 1e-5f, "anchor B");
}

// Angles in radians for a revolute joint, distances along the axis for a prismatic one.
struct Limits
{
    bool enabled;
    float32 lower, upper;
};

// Radians per second and torque for a revolute joint, length per second and force for a prismatic
// one.
struct Motor
{
    bool enabled;
    float32 speed, maxTorqueOrForce;
};

void ExpectRevolute(b2Joint* joint, const b2Body* a, const b2Body* b, b2Vec2 anchor, Limits limits, Motor motor,
                    bool collideConnected = false)
{
    ExpectJoint(joint, e_revoluteJoint, a, b, anchor);
    b2RevoluteJoint* r = static_cast<b2RevoluteJoint*>(joint);
    // The reference angle is the difference the bodies are built with, so the joint's own angle
    // starts at zero. Limits count from that pose.
    EXPECT_FLOAT_EQ(r->GetReferenceAngle(), b->GetAngle() - a->GetAngle());
    EXPECT_EQ(r->IsLimitEnabled(), limits.enabled);
    // Bounds and motor values are compared even when switched off, because a key can switch them
    // on later with the values stored here.
    EXPECT_FLOAT_EQ(r->GetLowerLimit(), limits.lower);
    EXPECT_FLOAT_EQ(r->GetUpperLimit(), limits.upper);
    EXPECT_EQ(r->IsMotorEnabled(), motor.enabled);
    EXPECT_FLOAT_EQ(r->GetMotorSpeed(), motor.speed);
    EXPECT_FLOAT_EQ(r->GetMaxMotorTorque(), motor.maxTorqueOrForce);
    EXPECT_EQ(r->GetCollideConnected(), collideConnected);
}

void ExpectPrismatic(b2Joint* joint, const b2Body* a, const b2Body* b, b2Vec2 anchor, b2Vec2 axis, Limits limits,
                     Motor motor)
{
    ExpectJoint(joint, e_prismaticJoint, a, b, anchor);
    b2PrismaticJoint* p = static_cast<b2PrismaticJoint*>(joint);
    // The axis is given in the frame of body A. In these scenes A is an unrotated ground, so it is
    // the world direction too.
    ExpectNear(p->GetLocalAxisA(), axis, kExact, "axis");
    EXPECT_FLOAT_EQ(p->GetReferenceAngle(), b->GetAngle() - a->GetAngle());
    EXPECT_EQ(p->IsLimitEnabled(), limits.enabled);
    EXPECT_FLOAT_EQ(p->GetLowerLimit(), limits.lower);
    EXPECT_FLOAT_EQ(p->GetUpperLimit(), limits.upper);
    EXPECT_EQ(p->IsMotorEnabled(), motor.enabled);
    EXPECT_FLOAT_EQ(p->GetMotorSpeed(), motor.speed);
    EXPECT_FLOAT_EQ(p->GetMaxMotorForce(), motor.maxTorqueOrForce);
    EXPECT_FALSE(p->GetCollideConnected());
}

// Stands for a joint whose limits are off and whose bounds are still zero, so stray bounds on an
// unlimited joint fail the check.
const Limits kNoLimits = {false, 0.0f, 0.0f};
const Motor kNoMotor = {false, 0.0f, 0.0f};

TEST(RevoluteWorld, SpinningBallOnALimitedHingeBigBallPlatformAndTriangle)
{
    auto scene = BuildScene<Revolute>("Revolute");
    ASSERT_TRUE(scene);
    // Bodies, fixtures and joints in that order. The base scene's m_groundBody comes first and has
    // no fixture, which is why there is one fixture fewer than bodies and why the scene's own
    // ground has index 1.
    ExpectCounts(scene->m_world, 6, 5, 2);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    ASSERT_EQ(bodies.size(), 6u);
    b2Body* ground = bodies[1];
    EXPECT_NE(ground, scene->m_groundBody) << "the scene's own ground";
    ExpectEdgeGround(ground, b2Vec2(-40, 0), b2Vec2(40, 0));

    b2Body* ball = bodies[2];
    ExpectBody(ball, b2_dynamicBody, b2Vec2(-10, 20));
    ExpectCircle(OnlyFixture(ball), 0.5f, b2Vec2(0, 0), 5.0f);
    EXPECT_EQ(ball->GetAngularVelocity(), 100.0f);
    // Matches the spin about the hinge: the ball sits 8 above it, and 100 radians per second times
    // 8 gives 800, pointing left. The ball therefore starts on its circle without straining the
    // joint.
    EXPECT_EQ(ball->GetLinearVelocity(), b2Vec2(-800.0f, 0.0f));
    EXPECT_TRUE(ball->IsAwake());

    EXPECT_EQ(scene->m_bigBall, bodies[3]);
    ExpectBody(scene->m_bigBall, b2_dynamicBody, b2Vec2(5, 30));
    const b2Fixture* big = OnlyFixture(scene->m_bigBall);
    ExpectCircle(big, 3.0f, b2Vec2(0, 0), 5.0f);
    // The mask leaves only category 0x0001, so the ball meets just the fixtures that carry that
    // bit and accept it in turn.
    ExpectFilter(big, 0x0001, 0x0001);
    EXPECT_FLOAT_EQ(big->GetFriction(), 0.2f);

    b2Body* platform = bodies[4];
    ExpectBody(platform, b2_dynamicBody, b2Vec2(20, 10));
    // A bullet gets continuous collision against other moving bodies too, which matters for a
    // plate only 0.4 thick.
    EXPECT_TRUE(platform->IsBullet());
    // The shape lies left of the body's origin, covering world x from 0 to 20, so the hinge at
    // (20, 10) holds its right end.
    ExpectBox(OnlyFixture(platform), 10.0f, 0.2f, 2.0f, b2Vec2(-10, 0));

    b2Body* triangle = bodies[5];
    // The position is the body's origin and not its centre of mass. The triangle's corners are
    // given far away from it, around (17, 36).
    ExpectBody(triangle, b2_dynamicBody, b2Vec2(0, 0));
    const b2Fixture* fixture = OnlyFixture(triangle);
    ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
    const b2PolygonShape* shape = static_cast<const b2PolygonShape*>(fixture->GetShape());
    ASSERT_EQ(shape->m_count, 3);
    // The hull keeps the three points (the library chooses where it starts).
    const b2Vec2 corners[3] = {b2Vec2(17.63f, 36.31f), b2Vec2(17.52f, 36.69f), b2Vec2(17.19f, 36.36f)};
    // Each corner is searched for among all the vertices, so their order is free. The limit on the
    // squared distance, 1e-10, allows a distance of 1e-5.
    for (const b2Vec2& corner : corners) {
        bool found = false;
        for (int32 i = 0; i < 3; ++i)
            found = found || b2DistanceSquared(shape->m_vertices[i], corner) < 1e-10f;
        EXPECT_TRUE(found) << corner.x << ", " << corner.y;
    }
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 1.0f);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.2f);

    std::vector<b2Joint*> joints = JointsInCreationOrder(scene->m_world);
    ASSERT_EQ(joints.size(), 2u);
    EXPECT_EQ(joints[0], scene->m_hinge);
    // The motor is off but already holds its speed and torque, ready for the m key. The final true
    // lets the ball collide with the ground it is hinged to.
    ExpectRevolute(joints[0], ground, ball, b2Vec2(-10, 12), {true, -0.25f * b2_pi, 0.5f * b2_pi},
                   {false, b2_pi, 10000.0f}, true);
    // The platform reaches left from its hinge, so gravity turns it in the positive direction. The
    // upper limit of 0 keeps it level, while a push from below can lift it by up to 45 degrees.
    ExpectRevolute(joints[1], ground, platform, b2Vec2(20, 10), {true, -0.25f * b2_pi, 0.0f}, kNoMotor);
}

TEST(PrismaticWorld, UprightBoxOnAMotorisedSlantedSlider)
{
    auto scene = BuildScene<Prismatic>("Prismatic");
    ASSERT_TRUE(scene);
    ExpectCounts(scene->m_world, 3, 2, 1);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    b2Body* ground = bodies[1];
    ExpectEdgeGround(ground, b2Vec2(-40, 0), b2Vec2(40, 0));
    b2Body* box = bodies[2];
    // Turned by a quarter circle, the 4 by 1 box stands upright.
    ExpectBody(box, b2_dynamicBody, b2Vec2(-10, 10), 0.5f * b2_pi);
    // A body that may not sleep goes on being simulated even when it rests against the end of the
    // slider.
    EXPECT_FALSE(box->IsSleepingAllowed());
    ExpectBox(OnlyFixture(box), 2.0f, 0.5f, 5.0f);

    EXPECT_EQ(scene->m_world->GetJointList(), scene->m_slider);
    // The axis is (2, 1) scaled to length 1, that is 2 and 1 divided by the square root of 5. The
    // anchor is the world origin for both bodies, although the box itself stands at (-10, 10).
    ExpectPrismatic(scene->m_slider, ground, box, b2Vec2(0, 0), b2Vec2(0.8944272f, 0.4472136f), {true, 0.0f, 20.0f},
                    {true, 10.0f, 10000.0f});
    // The slider starts at its lower limit, and the positive motor speed drives it towards 20.
    EXPECT_NEAR(scene->m_slider->GetJointTranslation(), 0.0f, kExact);
}

TEST(PulleysWorld, TwoBoxesHangFromWheelsOnAGroundWithoutFloor)
{
    auto scene = BuildScene<Pulleys>("Pulleys");
    ASSERT_TRUE(scene);
    ExpectCounts(scene->m_world, 4, 4, 1);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    b2Body* ground = bodies[1];
    ExpectBody(ground, b2_staticBody, b2Vec2(0, 0));
    std::vector<b2Fixture*> wheels = FixturesInCreationOrder(ground);
    ASSERT_EQ(wheels.size(), 2u);
    // The wheels are shapes on the static ground and do not turn. Their centres are also the
    // points where the pulley's ropes hang.
    ExpectCircle(wheels[0], 2.0f, b2Vec2(-10, 30), 0.0f);
    ExpectCircle(wheels[1], 2.0f, b2Vec2(10, 30), 0.0f);

    b2Body* boxA = bodies[2];
    b2Body* boxB = bodies[3];
    ExpectBody(boxA, b2_dynamicBody, b2Vec2(-10, 16));
    ExpectBox(OnlyFixture(boxA), 1.0f, 2.0f, 5.0f);
    ExpectBody(boxB, b2_dynamicBody, b2Vec2(10, 16));
    ExpectBox(OnlyFixture(boxB), 1.0f, 2.0f, 5.0f);

    b2PulleyJoint* pulley = scene->m_pulley;
    EXPECT_EQ(scene->m_world->GetJointList(), pulley);
    EXPECT_EQ(pulley->GetType(), e_pulleyJoint);
    EXPECT_EQ(pulley->GetBodyA(), boxA);
    EXPECT_EQ(pulley->GetBodyB(), boxB);
    ExpectNear(pulley->GetGroundAnchorA(), b2Vec2(-10, 30), kExact, "ground anchor A");
    ExpectNear(pulley->GetGroundAnchorB(), b2Vec2(10, 30), kExact, "ground anchor B");
    // The ropes are tied to the tops of the boxes: centre 16 plus half height 2 gives 18.
    ExpectNear(pulley->GetAnchorA(), b2Vec2(-10, 18), kExact, "anchor A");
    ExpectNear(pulley->GetAnchorB(), b2Vec2(10, 18), kExact, "anchor B");
    EXPECT_FLOAT_EQ(pulley->GetRatio(), 1.5f);
    // From the wheel centre at 30 down to 18. With ratio 1.5 the joint keeps 12 + 1.5 * 12 = 30
    // constant, so when box B rises by 1, box A sinks by 1.5.
    EXPECT_FLOAT_EQ(pulley->GetLengthA(), 12.0f);
    EXPECT_FLOAT_EQ(pulley->GetLengthB(), 12.0f);
    EXPECT_TRUE(pulley->GetCollideConnected());
}

TEST(GearsWorld, PlanetTrainAndWheelsWithRack)
{
    auto scene = BuildScene<Gears>("Gears");
    ASSERT_TRUE(scene);
    // The eight joints are four hinges, one slide and three gears.
    ExpectCounts(scene->m_world, 8, 7, 8);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    b2Body* ground = bodies[1];
    ExpectEdgeGround(ground, b2Vec2(50, 0), b2Vec2(-50, 0));

    b2Body* sun = bodies[2];
    ExpectBody(sun, b2_staticBody, b2Vec2(10, 9));
    ExpectCircle(OnlyFixture(sun), 1.0f, b2Vec2(0, 0), 5.0f);
    b2Body* arm = bodies[3];
    ExpectBody(arm, b2_dynamicBody, b2Vec2(10, 8));
    ExpectBox(OnlyFixture(arm), 0.5f, 5.0f, 5.0f);
    b2Body* planet = bodies[4];
    // The planet touches the fixed disc: their centres are 3 apart, the sum of the radii 1 and 2.
    ExpectBody(planet, b2_dynamicBody, b2Vec2(10, 6));
    ExpectCircle(OnlyFixture(planet), 2.0f, b2Vec2(0, 0), 5.0f);

    b2Body* smallWheel = bodies[5];
    ExpectBody(smallWheel, b2_dynamicBody, b2Vec2(-3, 12));
    ExpectCircle(OnlyFixture(smallWheel), 1.0f, b2Vec2(0, 0), 5.0f);
    b2Body* largeWheel = bodies[6];
    ExpectBody(largeWheel, b2_dynamicBody, b2Vec2(0, 12));
    ExpectCircle(OnlyFixture(largeWheel), 2.0f, b2Vec2(0, 0), 5.0f);
    b2Body* rack = bodies[7];
    // The rack's left side is at x = 2, where the large wheel of radius 2 ends. The two wheels
    // also just touch, 3 apart with radii 1 and 2.
    ExpectBody(rack, b2_dynamicBody, b2Vec2(2.5f, 12));
    ExpectBox(OnlyFixture(rack), 0.5f, 5.0f, 5.0f);

    std::vector<b2Joint*> joints = JointsInCreationOrder(scene->m_world);
    ASSERT_EQ(joints.size(), 8u);
    // The arm's hinge runs from the fixed disc to the arm (a gear's coupled
    // joints need a dynamic body B); the gear's ratio is negated to match.
    ExpectRevolute(joints[0], sun, arm, b2Vec2(10, 9), kNoLimits, kNoMotor);
    ExpectRevolute(joints[1], arm, planet, b2Vec2(10, 6), kNoLimits, kNoMotor);
    b2GearJoint* planetGear = static_cast<b2GearJoint*>(joints[2]);
    ASSERT_EQ(planetGear->GetType(), e_gearJoint);
    EXPECT_EQ(planetGear->GetJoint1(), joints[0]);
    EXPECT_EQ(planetGear->GetJoint2(), joints[1]);
    // A gear keeps joint 1 plus ratio times joint 2 constant. With -2, turning the arm by 1 radian
    // turns the planet by 0.5 relative to the arm, as rolling round a disc of half its radius
    // demands.
    EXPECT_FLOAT_EQ(planetGear->GetRatio(), -2.0f);
    EXPECT_FALSE(planetGear->GetCollideConnected());

    EXPECT_EQ(joints[3], scene->m_smallWheelHinge);
    ExpectRevolute(joints[3], ground, smallWheel, b2Vec2(-3, 12), kNoLimits, kNoMotor);
    EXPECT_EQ(joints[4], scene->m_largeWheelHinge);
    ExpectRevolute(joints[4], ground, largeWheel, b2Vec2(0, 12), kNoLimits, kNoMotor);
    EXPECT_EQ(joints[5], scene->m_rackSlide);
    ExpectPrismatic(joints[5], ground, rack, b2Vec2(2.5f, 12), b2Vec2(0, 1), {true, -5.0f, 5.0f}, kNoMotor);

    struct GearCase
    {
        b2GearJoint* gear;
        b2Joint* joint1;
        b2Joint* joint2;
        float32 ratio;
    };
    // The small wheel turning by 1 radian turns the large one by -0.5. For the rack, 1 radian of
    // the large wheel means a rise of 2, the arc length at its radius.
    const GearCase gears[] = {
        {scene->m_wheelGear, scene->m_smallWheelHinge, scene->m_largeWheelHinge, 2.0f},
        {scene->m_rackGear, scene->m_largeWheelHinge, scene->m_rackSlide, -0.5f},
    };
    // Gears come after the joints they couple, because a gear's definition needs both of them to
    // exist. Changing the creation order shifts every index used in this test.
    EXPECT_EQ(joints[6], scene->m_wheelGear);
    EXPECT_EQ(joints[7], scene->m_rackGear);
    for (const GearCase& g : gears) {
        ASSERT_EQ(g.gear->GetType(), e_gearJoint);
        EXPECT_EQ(g.gear->GetJoint1(), g.joint1);
        EXPECT_EQ(g.gear->GetJoint2(), g.joint2);
        EXPECT_FLOAT_EQ(g.gear->GetRatio(), g.ratio);
        EXPECT_FALSE(g.gear->GetCollideConnected());
    }
}

TEST(RopeJointWorld, NineLinksAndAHeavyBoxOnARopeFromTheChainStart)
{
    auto scene = BuildScene<RopeJoint>("RopeJoint");
    ASSERT_TRUE(scene);
    ExpectCounts(scene->m_world, 12, 11, 11);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    b2Body* ground = bodies[1];
    ExpectEdgeGround(ground, b2Vec2(-40, 0), b2Vec2(40, 0));

    std::vector<b2Joint*> joints = JointsInCreationOrder(scene->m_world);
    ASSERT_EQ(joints.size(), 11u);
    // Bodies 0 to 8 are the links and 9 is the box. They start at index 2, behind the base body
    // and the ground.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(testing::Message() << "body " << i);
        b2Body* body = bodies[2 + i];
        const b2Fixture* fixture = OnlyFixture(body);
        if (i < 9) {
            // Link i covers x from i to i + 1, so its left end is on its hinge at (i, 15).
            ExpectBody(body, b2_dynamicBody, b2Vec2(0.5f + i, 15));
            ExpectBox(fixture, 0.5f, 0.125f, 20.0f);
            // The mask 0xFFFD has every bit except 0x0002, the category of the box, so links pass
            // through it.
            ExpectFilter(fixture, 0x0001, 0xFFFD);
            EXPECT_EQ(body->GetAngularDamping(), 0.0f);
        } else {
            // The box covers x from 7.5 to 10.5 and overlaps the last links from the start, which
            // the filters make harmless.
            ExpectBody(body, b2_dynamicBody, b2Vec2(9, 15));
            // At 3 by 3 and density 100 the box has mass 900, against 5 for a link, a large load
            // for the chain's hinges alone.
            ExpectBox(fixture, 1.5f, 1.5f, 100.0f);
            ExpectFilter(fixture, 0x0002, 0xFFFD);
            EXPECT_FLOAT_EQ(body->GetAngularDamping(), 0.4f);
        }
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.2f);
        // Each hinge joins a body to the one before it. For i = 0 that is the ground.
        ExpectRevolute(joints[i], bodies[1 + i], body, b2Vec2(float32(i), 15), kNoLimits, kNoMotor);
    }

    b2Joint* rope = scene->m_tether;
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope, joints[10]);
    EXPECT_TRUE(compat::IsRope(rope));
    EXPECT_EQ(rope->GetBodyA(), ground);
    EXPECT_EQ(rope->GetBodyB(), bodies[11]);
    ExpectNear(rope->GetAnchorA(), b2Vec2(0, 15), kExact, "rope anchor A");
    ExpectNear(rope->GetAnchorB(), b2Vec2(9, 15), kExact, "rope anchor B");
    // The anchors are 9 apart, so the rope starts with 0.01 to spare.
    EXPECT_FLOAT_EQ(compat::GetMaxLength(rope), 9.01f);
    EXPECT_FALSE(rope->GetCollideConnected());

    // The kept definition the rope is restored from.
    const b2RopeJointDef& def = scene->m_tetherDef;
    EXPECT_EQ(def.bodyA, ground);
    EXPECT_EQ(def.bodyB, bodies[11]);
    EXPECT_EQ(def.localAnchorA, b2Vec2(0.0f, 15.0f));
    EXPECT_EQ(def.localAnchorB, b2Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(def.maxLength, 9.01f);
    EXPECT_FALSE(def.collideConnected);
}

TEST(SliderCrankWorld, CrankRodPistonAndPayloadStackedOnTheAxis)
{
    auto scene = BuildScene<SliderCrank>("Slider Crank");
    ASSERT_TRUE(scene);
    // The base body and the scene's ground come before the four moving parts, and there is one
    // joint more than the three hinges: the piston's slide.
    ExpectCounts(scene->m_world, 6, 5, 4);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    b2Body* ground = bodies[1];
    ExpectEdgeGround(ground, b2Vec2(-40, 0), b2Vec2(40, 0));

    struct Part
    {
        b2Vec2 position;
        float32 hx, hy;
        bool fixedRotation;
    };
    // The parts stand in one vertical line. The crank covers y from 5 to 9 and the rod from 9 to
    // 17, where it meets the piston's centre. The payload's underside is at 21.5, 3 above the
    // piston's top, and no joint holds it.
    const Part parts[] = {
        {b2Vec2(0, 7), 0.5f, 2.0f, false},  // crank
        {b2Vec2(0, 13), 0.5f, 4.0f, false}, // connecting rod
        {b2Vec2(0, 17), 1.5f, 1.5f, true},  // piston
        {b2Vec2(0, 23), 1.5f, 1.5f, false}, // payload
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "part " << i);
        ExpectBody(bodies[2 + i], b2_dynamicBody, parts[i].position);
        ExpectBox(OnlyFixture(bodies[2 + i]), parts[i].hx, parts[i].hy, 2.0f);
        // Only the piston has fixed rotation.
        EXPECT_EQ(bodies[2 + i]->IsFixedRotation(), parts[i].fixedRotation);
    }
    b2Body* crank = bodies[2];
    b2Body* rod = bodies[3];
    b2Body* piston = bodies[4];

    std::vector<b2Joint*> joints = JointsInCreationOrder(scene->m_world);
    ASSERT_EQ(joints.size(), 4u);
    EXPECT_EQ(joints[0], scene->m_crankMotor);
    // A speed of pi turns the crank half a circle per second.
    ExpectRevolute(joints[0], ground, crank, b2Vec2(0, 5), kNoLimits, {true, b2_pi, 10000.0f});
    ExpectRevolute(joints[1], crank, rod, b2Vec2(0, 9), kNoLimits, kNoMotor);
    ExpectRevolute(joints[2], rod, piston, b2Vec2(0, 17), kNoLimits, kNoMotor);
    EXPECT_EQ(joints[3], scene->m_pistonSlide);
    // A motor with target speed 0 resists movement with up to 1000 of force, so it acts as
    // friction. No limits are needed: the crank of length 4 and the rod of length 8 keep the
    // piston between y = 9 and 17, and it starts at the top.
    ExpectPrismatic(joints[3], ground, piston, b2Vec2(0, 17), b2Vec2(0, 1), kNoLimits, {true, 0.0f, 1000.0f});
}

} // namespace
