// Soft distance and wheel joints tuned as 2.3 tuned them, at every step,
// from the effective mass of the pose (compat::StepWorld), and what the
// readers report for them.
#include "bridge_world.h"
#include "physics/world_record.h"
#include "tests/support/spring_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace bridge_test;
using spring_probe::Spring23;

namespace {

void StepBridged(b2World& world, int steps)
{
    for (int i = 0; i < steps; ++i)
        compat::StepWorld(&world, kTimeStep, 8, 3);
}

b2Body* TurnedBox(b2World& world, b2Vec2 position, float angle, float density = 1.0f)
{
    b2Body* box = DynamicBox(world, position, 1.0f, 0.25f, density);
    box->SetTransform(position, angle);
    return box;
}

// A spring made with SetSpring, between bodies the case builds.
struct PoseCase
{
    const char* name;
    float hz, zeta;
    // What the effective mass does: change with the pose; stay below the
    // bodies' own mass through a fixed lever arm (a wheel's line constraint
    // holds its arm); or stay the bodies' own, with no lever arm.
    enum Mass { Varies, Rotational, Plain } mass;
    std::function<b2Joint*(b2World&)> build;
};

b2Joint* DistanceSpring(b2World& world, b2Body* a, b2Vec2 anchorA, b2Body* b, b2Vec2 anchorB, float hz, float zeta)
{
    b2DistanceJointDef def;
    def.Initialize(a, b, anchorA, anchorB);
    compat::SetSpring(def, hz, zeta);
    return world.CreateJoint(&def);
}

b2Joint* WheelSpring(b2World& world, b2Body* a, b2Body* b, b2Vec2 axis, float hz, float zeta)
{
    b2WheelJointDef def;
    def.Initialize(a, b, b->GetPosition(), axis);
    compat::SetSpring(def, hz, zeta);
    return world.CreateJoint(&def);
}

const PoseCase kPoseCases[] = {
    {"DistanceFromAStaticAnchorToACorner", 2.0f, 0.3f, PoseCase::Varies,
     [](b2World& w) {
         b2Body* box = TurnedBox(w, b2Vec2(3.0f, 0.0f), 0.4f);
         return DistanceSpring(w, StaticBody(w), b2Vec2(0.0f, 2.0f), box, box->GetWorldPoint(b2Vec2(-1.0f, 0.25f)),
                               2.0f, 0.3f);
     }},
    {"DistanceBetweenCornersOfTwoTurningBoxes", 4.0f, 0.5f, PoseCase::Varies,
     [](b2World& w) {
         b2Body* a = TurnedBox(w, b2Vec2(0.0f, 5.0f), 0.2f, 2.0f);
         b2Body* b = TurnedBox(w, b2Vec2(4.0f, 3.0f), -0.7f);
         b->SetAngularVelocity(4.0f);
         return DistanceSpring(w, a, a->GetWorldPoint(b2Vec2(1.0f, -0.25f)), b, b->GetWorldPoint(b2Vec2(-1.0f, 0.25f)),
                               4.0f, 0.5f);
     }},
    {"DistanceToAFixedRotationBody", 3.0f, 0.1f, PoseCase::Plain,
     [](b2World& w) {
         b2Body* box = TurnedBox(w, b2Vec2(3.0f, 1.0f), 0.3f);
         box->SetFixedRotation(true);
         return DistanceSpring(w, StaticBody(w), b2Vec2(0.0f, 4.0f), box, box->GetWorldPoint(b2Vec2(1.0f, 0.25f)),
                               3.0f, 0.1f);
     }},
    {"DistanceFromAKinematicBody", 1.5f, 0.7f, PoseCase::Varies,
     [](b2World& w) {
         b2BodyDef def;
         def.type = b2_kinematicBody;
         def.angularVelocity = 1.0f;
         b2Body* spinner = w.CreateBody(&def);
         b2Body* box = TurnedBox(w, b2Vec2(0.0f, -3.0f), 1.0f);
         return DistanceSpring(w, spinner, b2Vec2(1.0f, 0.0f), box, box->GetWorldPoint(b2Vec2(1.0f, 0.0f)), 1.5f, 0.7f);
     }},
    {"WheelOnAnOffCentreMount", 4.0f, 0.7f, PoseCase::Rotational,
     [](b2World& w) {
         b2Body* chassis = TurnedBox(w, b2Vec2(0.0f, 2.0f), 0.3f, 3.0f);
         chassis->SetAngularVelocity(3.0f);
         b2Body* wheel = DynamicBall(w, chassis->GetWorldPoint(b2Vec2(0.8f, -0.6f)), 0.4f);
         return WheelSpring(w, chassis, wheel, chassis->GetWorldVector(b2Vec2(0.0f, 1.0f)), 4.0f, 0.7f);
     }},
    {"WheelPulledOntoItsLine", 3.0f, 0.4f, PoseCase::Varies,
     [](b2World& w) {
         // The wheel starts 0.4 off its axis line, so body A's lever arm
         // reaches to the wheel, not to the mount, until the line holds it.
         b2Body* chassis = TurnedBox(w, b2Vec2(0.0f, 2.0f), 0.3f, 3.0f);
         b2Body* wheel = DynamicBall(w, chassis->GetWorldPoint(b2Vec2(1.2f, -0.6f)), 0.4f);
         b2WheelJointDef def;
         def.Initialize(chassis, wheel, chassis->GetWorldPoint(b2Vec2(0.8f, -0.6f)),
                        chassis->GetWorldVector(b2Vec2(0.0f, 1.0f)));
         def.localAnchorB.SetZero();
         compat::SetSpring(def, 3.0f, 0.4f);
         return w.CreateJoint(&def);
     }},
    {"WheelOnAStaticMount", 2.0f, 0.2f, PoseCase::Plain,
     [](b2World& w) {
         b2Body* wheel = DynamicBall(w, b2Vec2(1.0f, 1.0f), 0.5f);
         return WheelSpring(w, StaticBody(w), wheel, b2Vec2(0.6f, 0.8f), 2.0f, 0.2f);
     }},
};

class PoseSprings : public testing::TestWithParam<PoseCase>
{
};

// Before each step the stiffness and damping become 2.3's for the pose the
// step starts from; the pose changes as the bodies swing.
TEST_P(PoseSprings, EachStepUsesTheEffectiveMassOfItsPose)
{
    const PoseCase& c = GetParam();
    auto world = MakeWorld();
    b2Joint* joint = c.build(*world);
    float lowestMass = INFINITY, highestMass = 0.0f;
    for (int i = 0; i < 90; ++i) {
        spring_probe::Spring expected = Spring23(joint, c.hz, c.zeta);
        lowestMass = std::min(lowestMass, spring_probe::EffectiveMass(joint));
        highestMass = std::max(highestMass, spring_probe::EffectiveMass(joint));
        compat::StepWorld(world.get(), kTimeStep, 8, 3);
        ASSERT_NEAR(spring_probe::Stiffness(joint), expected.stiffness, 2e-5f * expected.stiffness) << "step " << i;
        ASSERT_NEAR(spring_probe::Damping(joint), expected.damping, 2e-5f * expected.damping + 1e-9f) << "step " << i;
    }
    float plain = compat::LinearSpringMass(joint->GetBodyA(), joint->GetBodyB());
    switch (c.mass) {
    case PoseCase::Varies: EXPECT_GT(highestMass, 1.01f * lowestMass) << "the pose changed the mass"; break;
    case PoseCase::Rotational: EXPECT_LT(highestMass, 0.99f * plain) << "the lever arm lightens it"; break;
    case PoseCase::Plain: EXPECT_FLOAT_EQ(highestMass, plain); break;
    }
}

// Whatever the pose, the joint reads as the frequency and ratio it was
// made with, and SpringStiffness gives back exactly what it carries.
TEST_P(PoseSprings, ReadsAsTheFrequencyItWasMadeWith)
{
    const PoseCase& c = GetParam();
    auto world = MakeWorld();
    b2Joint* joint = c.build(*world);
    StepBridged(*world, 45);
    float hz = -1.0f, zeta = -1.0f;
    compat::GetSpring(joint, hz, zeta);
    // Read back from the stiffness it was made with: exact up to rounding.
    EXPECT_FLOAT_EQ(hz, c.hz);
    EXPECT_FLOAT_EQ(zeta, c.zeta);
    float k = 0.0f, d = 0.0f;
    compat::SpringStiffness(joint, c.hz, c.zeta, k, d);
    EXPECT_EQ(k, spring_probe::Stiffness(joint));
    EXPECT_EQ(d, spring_probe::Damping(joint));
}

INSTANTIATE_TEST_SUITE_P(Joints, PoseSprings, testing::ValuesIn(kPoseCases),
                         [](const testing::TestParamInfo<PoseCase>& info) { return std::string(info.param.name); });

// The case the issue measured: a heavy box hanging from its corner. Stepped
// the plain way the spring keeps the stiffness of its creation.
TEST(PoseSprings, PlainStepsLeaveTheCreationStiffness)
{
    auto world = MakeWorld();
    b2Joint* joint = kPoseCases[0].build(*world);
    float created = spring_probe::Stiffness(joint);
    Step(*world, 1.0f);
    EXPECT_EQ(spring_probe::Stiffness(joint), created);
}

TEST(KeptSpring, SetSpringFrequencyChangesTheKeptFrequency)
{
    auto world = MakeWorld();
    b2WheelJoint* joint = static_cast<b2WheelJoint*>(kPoseCases[4].build(*world));
    StepBridged(*world, 20);
    compat::SetSpringFrequency(joint, 6.0f, 0.4f);
    spring_probe::Spring expected = Spring23(joint, 6.0f, 0.4f);
    compat::StepWorld(world.get(), kTimeStep, 8, 3);
    EXPECT_NEAR(joint->GetStiffness(), expected.stiffness, 2e-5f * expected.stiffness);
    EXPECT_NEAR(joint->GetDamping(), expected.damping, 2e-5f * expected.damping);
    StepBridged(*world, 20);
    EXPECT_FLOAT_EQ(compat::GetSpringFrequencyHz(joint), 6.0f);
    EXPECT_FLOAT_EQ(compat::GetSpringDampingRatio(joint), 0.4f);

    // At 0 Hz the suspension is free, and stays free.
    compat::SetSpringFrequency(joint, 0.0f, 0.4f);
    StepBridged(*world, 5);
    EXPECT_EQ(joint->GetStiffness(), 0.0f);
    EXPECT_EQ(compat::GetSpringFrequencyHz(joint), 0.0f);
}

// A stiffness set straight through the library is a new spring: it is read
// with the bodies' masses and tuned from then on.
TEST(KeptSpring, AStiffnessSetDirectlyIsTakenAsANewSpring)
{
    auto world = MakeWorld();
    b2DistanceJoint* joint = static_cast<b2DistanceJoint*>(kPoseCases[0].build(*world));
    StepBridged(*world, 20);
    float k = 0.0f, d = 0.0f;
    b2LinearStiffness(k, d, 5.0f, 0.25f, joint->GetBodyA(), joint->GetBodyB());
    joint->SetStiffness(k);
    joint->SetDamping(d);
    EXPECT_FLOAT_EQ(compat::GetFrequency(joint), 5.0f) << "read with the bodies' masses until the next step";
    spring_probe::Spring expected = Spring23(joint, 5.0f, 0.25f);
    compat::StepWorld(world.get(), kTimeStep, 8, 3);
    EXPECT_NEAR(joint->GetStiffness(), expected.stiffness, 2e-5f * expected.stiffness);
    EXPECT_FLOAT_EQ(compat::GetFrequency(joint), 5.0f);
    EXPECT_FLOAT_EQ(compat::GetDampingRatio(joint), 0.25f);
}

// The library hands a destroyed joint's memory to the next joint of its
// size: the spring kept for the old one must not carry over.
struct ReuseCase
{
    const char* name;
    bool destroyBody; // the joint goes with its body rather than by itself
};

class KeptSpringReuse : public testing::TestWithParam<ReuseCase>
{
};

TEST_P(KeptSpringReuse, ANewJointInADestroyedOnesPlaceKeepsItsOwnSpring)
{
    auto world = MakeWorld();
    b2Body* ground = StaticBody(*world);
    b2Body* box = TurnedBox(*world, b2Vec2(3.0f, 0.0f), 0.4f);
    b2Joint* old = DistanceSpring(*world, ground, b2Vec2(0.0f, 2.0f), box, box->GetWorldPoint(b2Vec2(-1.0f, 0.25f)),
                                  2.0f, 0.3f);
    StepBridged(*world, 30);
    if (GetParam().destroyBody) {
        world->DestroyBody(box);
        box = TurnedBox(*world, b2Vec2(3.0f, 0.0f), 0.4f);
    } else {
        world->DestroyJoint(old);
    }

    // A rigid rod first: it must stay rigid, without a spring.
    b2DistanceJointDef rod;
    rod.Initialize(ground, box, b2Vec2(0.0f, 2.0f), box->GetPosition());
    b2DistanceJoint* joint = static_cast<b2DistanceJoint*>(world->CreateJoint(&rod));
    ASSERT_EQ(static_cast<b2Joint*>(joint), old) << "the library reused the memory";
    StepBridged(*world, 10);
    EXPECT_EQ(joint->GetStiffness(), 0.0f);
    EXPECT_EQ(compat::GetFrequency(joint), 0.0f);

    // Then a spring of another frequency in the same place.
    world->DestroyJoint(joint);
    b2Joint* spring = DistanceSpring(*world, ground, b2Vec2(0.0f, 2.0f), box, box->GetWorldPoint(b2Vec2(1.0f, 0.0f)),
                                     7.0f, 0.9f);
    ASSERT_EQ(spring, old);
    spring_probe::Spring expected = Spring23(spring, 7.0f, 0.9f);
    compat::StepWorld(world.get(), kTimeStep, 8, 3);
    EXPECT_NEAR(spring_probe::Stiffness(spring), expected.stiffness, 2e-5f * expected.stiffness);
    float hz = 0.0f, zeta = 0.0f;
    compat::GetSpring(spring, hz, zeta);
    EXPECT_FLOAT_EQ(hz, 7.0f);
    EXPECT_FLOAT_EQ(zeta, 0.9f);
}

INSTANTIATE_TEST_SUITE_P(Destruction, KeptSpringReuse,
                         testing::Values(ReuseCase{"JointDestroyed", false}, ReuseCase{"BodyDestroyed", true}),
                         [](const testing::TestParamInfo<ReuseCase>& info) { return std::string(info.param.name); });

// Rigid rods, ropes and wheels without a spring are left alone.
TEST(KeptSpring, JointsWithoutASpringAreLeftAlone)
{
    auto world = MakeWorld();
    b2Body* ground = StaticBody(*world);
    b2Body* box = TurnedBox(*world, b2Vec2(3.0f, 0.0f), 0.4f);
    b2Joint* rod = DistanceSpring(*world, ground, b2Vec2(0.0f, 2.0f), box, box->GetWorldPoint(b2Vec2(1.0f, 0.0f)),
                                  0.0f, 0.0f);
    b2RopeJointDef ropeDef;
    ropeDef.bodyA = ground;
    ropeDef.bodyB = box;
    ropeDef.maxLength = 4.0f;
    b2Joint* rope = compat::CreateRopeJoint(world.get(), ropeDef);
    b2Joint* wheel = WheelSpring(*world, ground, DynamicBall(*world, b2Vec2(-2.0f, 0.0f)), b2Vec2(0.0f, 1.0f), 0.0f,
                                 0.0f);
    StepBridged(*world, 30);
    for (b2Joint* j : {rod, rope, wheel}) {
        EXPECT_EQ(spring_probe::Stiffness(j), 0.0f);
        EXPECT_EQ(spring_probe::Damping(j), 0.0f);
    }
    EXPECT_TRUE(compat::IsRope(rope));
}

// What the bridge keeps goes with the joints and the world it was kept for.
TEST(KeptSpring, EntriesGoWithTheirJointsAndTheirWorld)
{
    WorldPtr world = MakeWorld();
    b2Joint* a = kPoseCases[0].build(*world);
    b2Joint* b = kPoseCases[1].build(*world);
    kPoseCases[4].build(*world);
    StepBridged(*world, 2);
    const compat::detail::WorldRecord* record = compat::detail::FindRecord(world.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->springs.size(), 3u);

    world->DestroyJoint(a);
    world->DestroyBody(b->GetBodyB());
    StepBridged(*world, 1);
    EXPECT_EQ(record->springs.size(), 1u);

    const b2World* gone = world.get();
    world.reset();
    EXPECT_EQ(compat::detail::FindRecord(gone), nullptr);
}

} // namespace
