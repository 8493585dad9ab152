// The rope joint, built as a 2.4.1 distance joint with minimum 0, maximum L
// and no spring.
#include "bridge_world.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

using namespace bridge_test;

namespace {

// Measures between the world positions of the anchors. With Tether's anchors that is the distance
// between the two body origins. The joint must still exist.
float Distance(b2Joint* joint) { return (joint->GetAnchorB() - joint->GetAnchorA()).Length(); }

b2RopeJointDef Tether(b2Body* anchor, b2Body* load, float maxLength)
{
    b2RopeJointDef def;
    def.bodyA = anchor;
    def.bodyB = load;
    // Both anchors have to be set, because the definition starts with them at (-1, 0) and (1, 0).
    def.localAnchorA.Set(0.0f, 0.0f);
    def.localAnchorB.Set(0.0f, 0.0f);
    def.maxLength = maxLength;
    return def;
}

} // namespace

TEST(RopeJoint, DefinitionKeepsTheRopeDefaults)
{
    b2RopeJointDef def;
    EXPECT_EQ(def.localAnchorA, b2Vec2(-1.0f, 0.0f));
    EXPECT_EQ(def.localAnchorB, b2Vec2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(def.maxLength, 0.0f);
    EXPECT_FALSE(def.collideConnected);
    EXPECT_EQ(def.type, e_distanceJoint) << "a rope-typed definition would abort in CreateJoint";
}

// Both ways of creating the rope: through the bridge and directly, as a scene
// that keeps its definition and re-creates the rope does.
class RopeCreation : public ::testing::TestWithParam<bool> {};

// The direct way works because the definition carries the distance joint type, from which
// CreateJoint chooses what to build.
b2Joint* CreateRope(b2World& world, const b2RopeJointDef& def, bool direct)
{
    return direct ? world.CreateJoint(&def) : compat::CreateRopeJoint(&world, def);
}

// The ball starts 1 unit from the anchor on a rope of length 3, so it falls freely before the rope
// catches it. The extremes are sampled after each of 240 steps, 4 s in all.
TEST_P(RopeCreation, SlackRopeFallsTautAndNeverStretchesPastItsLength)
{
    auto world = MakeWorld();
    b2Body* ground = StaticBody(*world);
    b2Body* ball = DynamicBall(*world, b2Vec2(1.0f, 0.0f));
    b2Joint* rope = CreateRope(*world, Tether(ground, ball, 3.0f), GetParam());

    // The start values lie outside the range expected of the rope, so the first sample replaces
    // both.
    float longest = 0.0f, shortest = 10.0f;
    for (int i = 0; i < 240; ++i) {
        world->Step(kTimeStep, 8, 3);
        longest = std::max(longest, Distance(rope));
        shortest = std::min(shortest, Distance(rope));
    }
    EXPECT_LT(shortest, 1.1f) << "a slack rope does not snap the ball out to its length";
    EXPECT_LT(longest, 3.0f + 0.01f);
    EXPECT_GT(longest, 3.0f - 0.01f) << "the falling ball pulls the rope taut";
    EXPECT_TRUE(compat::IsRope(rope));
    EXPECT_FLOAT_EQ(compat::GetMaxLength(rope), 3.0f);
}

// Without gravity the ball starts at the full length and moves inward at 2 units per second. After
// 0.75 s it has covered 1.5, leaving 3 - 1.5 = 1.5; a rigid rod would have kept it at 3.
TEST_P(RopeCreation, BodiesCanComeCloserThanTheLength)
{
    auto world = MakeWorld(b2Vec2(0.0f, 0.0f));
    b2Body* ground = StaticBody(*world);
    b2Body* ball = DynamicBall(*world, b2Vec2(3.0f, 0.0f));
    b2Joint* rope = CreateRope(*world, Tether(ground, ball, 3.0f), GetParam());
    ball->SetLinearVelocity(b2Vec2(-2.0f, 0.0f));

    Step(*world, 0.75f);
    EXPECT_NEAR(Distance(rope), 1.5f, 0.05f) << "the ball coasts toward the anchor unhindered";
}

INSTANTIATE_TEST_SUITE_P(Ways, RopeCreation, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CreateJoint" : "CreateRopeJoint"; });

TEST(RopeJoint, RecreatedFromTheKeptDefinitionHoldsAgain)
{
    auto world = MakeWorld();
    b2Body* ground = StaticBody(*world);
    b2Body* ball = DynamicBall(*world, b2Vec2(2.0f, 0.0f));
    b2RopeJointDef def = Tether(ground, ball, 3.0f);
    b2Joint* rope = world->CreateJoint(&def);

    // Frees the joint, so rope must not be used until it is assigned again. The definition keeps
    // its body pointers and stays usable while the bodies live.
    world->DestroyJoint(rope);
    // One second of free fall takes the ball from (2, 0) to about (2, -5), some 5.4 from the
    // anchor.
    Step(*world, 1.0f);
    EXPECT_GT(ball->GetPosition().Length(), 4.0f) << "without the rope the ball falls away";

    // The ball is beyond the rope's length at this point, so the new joint has to pull it back
    // within the next 2 s.
    rope = world->CreateJoint(&def);
    Step(*world, 2.0f);
    EXPECT_LT(Distance(rope), 3.0f + 0.01f);
}

struct RopeClassification {
    const char* name;
    float minLength, maxLength, stiffness;
    bool isRope;
};

void PrintTo(const RopeClassification& c, std::ostream* os) { *os << c.name; }

class IsRopeTable : public ::testing::TestWithParam<RopeClassification> {};

// A rope needs both conditions: minLength below maxLength, and no stiffness. "SoftSpring" fails
// only the second, "RigidRod" only the first.
TEST_P(IsRopeTable, OnlySpringlessJointsWithRoomBetweenTheirLimitsAreRopes)
{
    const RopeClassification& c = GetParam();
    auto world = MakeWorld();
    b2Body* ground = StaticBody(*world);
    b2Body* ball = DynamicBall(*world, b2Vec2(2.0f, 0.0f));
    b2DistanceJointDef def;
    // Initialize fills in the lengths from the anchors, so the limits of the case have to be
    // written after it.
    def.Initialize(ground, ball, b2Vec2(0.0f, 0.0f), ball->GetPosition());
    def.minLength = c.minLength;
    def.maxLength = c.maxLength;
    def.stiffness = c.stiffness;
    EXPECT_EQ(compat::IsRope(world->CreateJoint(&def)), c.isRope);
}

INSTANTIATE_TEST_SUITE_P(
    Joints, IsRopeTable,
    ::testing::Values(RopeClassification{"Rope", 0.0f, 3.0f, 0.0f, true},
                      RopeClassification{"RigidRod", 2.0f, 2.0f, 0.0f, false},
                      RopeClassification{"SoftSpring", 0.0f, FLT_MAX, 50.0f, false},
                      RopeClassification{"RigidWithIgnoredSpring", 2.0f, 2.0f, 50.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A hinge has no length limit, so GetMaxLength answers 0 for it.
TEST(RopeJoint, OtherJointsAreNotRopesAndHaveNoMaxLength)
{
    auto world = MakeWorld();
    b2Body* ground = StaticBody(*world);
    b2Body* box = DynamicBox(*world, b2Vec2(0.0f, 2.0f));
    b2RevoluteJointDef hinge;
    hinge.Initialize(ground, box, b2Vec2(0.0f, 2.0f));
    b2Joint* joint = world->CreateJoint(&hinge);
    EXPECT_FALSE(compat::IsRope(joint));
    EXPECT_FLOAT_EQ(compat::GetMaxLength(joint), 0.0f);
}
