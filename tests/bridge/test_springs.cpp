// Frequency / damping-ratio springs mapped onto 2.4.1's stiffness and
// damping: distance, mouse, weld and wheel joints.
#include "bridge_world.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <string>

using namespace bridge_test;

namespace {

// Measures the real gap between the world anchors, not the length the joint was given, so stretch
// and violated limits both show up in it.
float Distance(b2Joint* joint) { return (joint->GetAnchorB() - joint->GetAnchorA()).Length(); }

} // namespace

// A ball on a 3 m distance joint swings down from the horizontal.
class DistancePendulum : public ::testing::TestWithParam<float> {};

// The peak error is what separates the two cases: a check after the last step alone could catch
// the spring at a moment when it passes its rest length.
TEST_P(DistancePendulum, FrequencyZeroIsRigidAndASpringStretches)
{
    const float hz = GetParam();
    auto world = MakeWorld();
    b2Body* ground = StaticBody(*world);
    b2Body* ball = DynamicBall(*world, b2Vec2(3.0f, 0.0f));
    b2DistanceJointDef def;
    def.Initialize(ground, ball, b2Vec2(0.0f, 0.0f), ball->GetPosition());
    compat::SetSpring(def, hz, 0.0f);
    b2Joint* joint = world->CreateJoint(&def);

    float maxStretch = 0.0f;
    for (int i = 0; i < 240; ++i) {
        world->Step(kTimeStep, 8, 3);
        // The absolute value counts compression as well as stretch, so a rigid joint must not push
        // inwards either.
        maxStretch = std::max(maxStretch, std::fabs(Distance(joint) - 3.0f));
    }
    // By estimate, the tension at the bottom of a rigid swing is 3 m g. At 1 Hz the stiffness per
    // mass is (2 pi)^2 = 39.5, so the stretch is of the order of 3 * 10 / 39.5 = 0.76 m, well past
    // the 0.2 asked for.
    if (hz == 0.0f)
        EXPECT_LT(maxStretch, 0.01f);
    else
        EXPECT_GT(maxStretch, 0.2f) << "a " << hz << " Hz spring gives way under the swing";
}

// The cast drops the fraction, so 0.0 becomes "0Hz" and 5.0 becomes "5Hz". Use whole frequencies
// only: 1.2 and 1.5 would both give "1Hz", and test names within one instantiation must be unique.
std::string HertzName(const ::testing::TestParamInfo<float>& info)
{
    return std::to_string(int(info.param)) + "Hz";
}

INSTANTIATE_TEST_SUITE_P(Frequencies, DistancePendulum, ::testing::Values(0.0f, 1.0f), HertzName);

TEST(DistanceSpring, RigidJointFilledByHandPullsToItsLength)
{
    // As the hanging boxes of the sticky-projectile scene: length 1 set by
    // hand while the anchors start 1.5 apart.
    auto world = MakeWorld();
    b2Body* ground = StaticBody(*world);
    b2Body* box = DynamicBox(*world, b2Vec2(15.0f, 20.0f));
    b2DistanceJointDef def;
    // Filled without Initialize, which would take the length from the anchors. Anchor B starts at
    // y = 20 + 3.5 = 23.5 and anchor A is at 25, hence the gap of 1.5.
    def.bodyA = ground;
    def.bodyB = box;
    def.localAnchorA.Set(15.0f, 25.0f);
    def.localAnchorB.Set(0.0f, 3.5f);
    def.length = 1.0f;
    // The default limits of a definition leave the length free. Unless frequency 0 ties them to
    // the length of 1, nothing holds the box and the distance check below fails.
    compat::SetSpring(def, 0.0f, 0.0f);
    b2Joint* joint = world->CreateJoint(&def);

    Step(*world, 2.0f);
    EXPECT_NEAR(Distance(joint), 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(compat::GetFrequency(static_cast<b2DistanceJoint*>(joint)), 0.0f);
}

// One row of the period test. The name becomes the test's suffix, so it has to be unique and made
// of letters, digits or underscores.
struct SpringCase {
    const char* name;
    float hz;
    float densityA; // 0: body A is static
    float densityB;
};

// Found by googletest through argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failure prints the raw bytes of the case.
void PrintTo(const SpringCase& c, std::ostream* os) { *os << c.name; }

class DistanceSpringPeriod : public ::testing::TestWithParam<SpringCase> {};

TEST_P(DistanceSpringPeriod, OscillatesAtItsFrequency)
{
    // No gravity; the joint starts stretched by 0.5 and is anchored at the
    // centres, so only the masses matter.
    const SpringCase& c = GetParam();
    auto world = MakeWorld(b2Vec2(0.0f, 0.0f));
    b2Body* a = c.densityA > 0.0f ? DynamicBall(*world, b2Vec2(0.0f, 0.0f), 0.5f, c.densityA)
                                  : StaticBody(*world);
    b2Body* b = DynamicBall(*world, b2Vec2(2.0f, 0.0f), 0.5f, c.densityB);
    b2DistanceJointDef def;
    def.Initialize(a, b, a->GetPosition(), b->GetPosition());
    // Initialize has just set the length to the 2 m between the centres. Shortening it to 1.5
    // afterwards supplies the initial stretch that starts the oscillation; with no gravity,
    // nothing else would.
    def.length = 1.5f;
    compat::SetSpring(def, c.hz, 0.0f);
    b2Joint* joint = world->CreateJoint(&def);

    // The rest length is subtracted so that the signal swings about zero, starting at +0.5.
    float period = MeasurePeriod(*world, 4.0f, [&] { return Distance(joint) - 1.5f; });
    // The tolerance scales with the period: 1 s may be off by 0.03 s, 0.5 s by 0.015 s.
    EXPECT_NEAR(period, 1.0f / c.hz, 0.03f / c.hz);
    EXPECT_NEAR(compat::GetFrequency(static_cast<b2DistanceJoint*>(joint)), c.hz, 1e-3f * c.hz);
}

// In the second case the masses are 0.785 and 3.14, so the reduced mass that counts is 0.785 *
// 3.14 / 3.93 = 0.63. Tuning with body B's mass alone would make it swing sqrt(5) times too fast,
// at about 4.5 Hz instead of 2.
INSTANTIATE_TEST_SUITE_P(Bodies, DistanceSpringPeriod,
                         ::testing::Values(SpringCase{"OneBodyOnAStaticAnchor", 1.0f, 0.0f, 1.0f},
                                           SpringCase{"TwoBodiesOfUnequalMass", 2.0f, 1.0f, 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both bodies are dynamic and differ in mass, so the reading has to undo the conversion with the
// same combined mass that SetSpring used.
TEST(DistanceSpring, ReadsBackFrequencyAndDampingRatio)
{
    auto world = MakeWorld();
    b2Body* a = DynamicBall(*world, b2Vec2(0.0f, 0.0f), 0.5f, 1.0f);
    b2Body* b = DynamicBox(*world, b2Vec2(3.0f, 0.0f), 0.5f, 0.5f, 4.0f);
    b2DistanceJointDef def;
    def.Initialize(a, b, a->GetPosition(), b->GetPosition());
    compat::SetSpring(def, 2.0f, 0.3f);
    auto* joint = static_cast<b2DistanceJoint*>(world->CreateJoint(&def));

    EXPECT_NEAR(compat::GetFrequency(joint), 2.0f, 1e-4f);
    EXPECT_NEAR(compat::GetDampingRatio(joint), 0.3f, 1e-4f);
}

TEST(DistanceSpring, AJointWithEqualLimitsReadsAsRigidWhateverItsStiffness)
{
    // Built through the 2.4.1 interface: min == max makes the library ignore
    // the spring, so the 2.3 reading is frequency 0.
    auto world = MakeWorld();
    b2Body* ground = StaticBody(*world);
    b2Body* ball = DynamicBall(*world, b2Vec2(3.0f, 0.0f));
    b2DistanceJointDef def;
    // Initialize sets both limits to the 3 m between the anchors. SetSpring is left out on purpose
    // here, so they stay equal.
    def.Initialize(ground, ball, b2Vec2(0.0f, 0.0f), ball->GetPosition());
    def.stiffness = 50.0f;
    def.damping = 5.0f;
    auto* joint = static_cast<b2DistanceJoint*>(world->CreateJoint(&def));

    // The raw fields still hold 50 and 5, so a reading worked out from stiffness alone would
    // report a spring that the solver never applies.
    EXPECT_FLOAT_EQ(compat::GetFrequency(joint), 0.0f);
    EXPECT_FLOAT_EQ(compat::GetDampingRatio(joint), 0.0f);
    Step(*world, 2.0f);
    EXPECT_NEAR(Distance(joint), 3.0f, 0.01f);
}

// The framework's mouse drag: ground as body A, maxForce 1000 x mass.
b2MouseJoint* Grab(b2World& world, b2Body* bodyA, b2Body* body, float hz, float zeta)
{
    b2MouseJointDef def;
    def.bodyA = bodyA;
    def.bodyB = body;
    // The joint takes the initial target as its grab point on body B. Starting at the body's
    // position makes that the body origin, and a later SetTarget moves only the goal.
    def.target = body->GetPosition();
    // This caps the pull at an acceleration of 1000, a hundred times gravity. The default maximum
    // force is 0, with which the joint could not pull at all.
    def.maxForce = 1000.0f * body->GetMass();
    // Has to come after the bodies are set, because turning a frequency into a stiffness needs the
    // mass of the body.
    compat::SetSpring(def, hz, zeta);
    auto* joint = static_cast<b2MouseJoint*>(world.CreateJoint(&def));
    // Creating a joint does not wake its bodies, and a sleeping body would not follow the target.
    body->SetAwake(true);
    return joint;
}

TEST(MouseSpring, FiveHertzPullsTheBodyToTheTargetAndHoldsItThere)
{
    auto world = MakeWorld();
    b2Body* box = DynamicBox(*world, b2Vec2(0.0f, 5.0f));
    b2MouseJoint* mouse = Grab(*world, StaticBody(*world), box, 5.0f, 0.7f);
    const b2Vec2 target(2.0f, 6.0f);
    mouse->SetTarget(target);

    Step(*world, 0.1f);
    float earlyGap = (box->GetPosition() - target).Length();
    float farthestPast = 0.0f;
    // These 54 steps follow the 0.1 s above and complete the 1 s named in the last message.
    for (int i = 0; i < 54; ++i) {
        world->Step(kTimeStep, 8, 3);
        // Only x is watched, since gravity acts along y. An ideal spring with ratio 0.7 overshoots
        // by about 4.6 %, which is 0.09 m of the 2 m travelled and just inside the bound of 0.1.
        farthestPast = std::max(farthestPast, box->GetPosition().x - target.x);
    }
    EXPECT_LT(earlyGap, 0.5f) << "within 0.1 s it has covered most of the 2.24 m";
    EXPECT_LT(farthestPast, 0.1f) << "a damping ratio of 0.7 barely overshoots";
    // It hangs below the target by g / (2 pi 5)^2 = 0.01.
    EXPECT_LT((box->GetPosition() - target).Length(), 0.02f) << "after 1 s it sits on the target";
    EXPECT_NEAR(compat::GetFrequency(mouse), 5.0f, 1e-4f);
    EXPECT_NEAR(compat::GetDampingRatio(mouse), 0.7f, 1e-4f);
}

TEST(MouseSpring, ThePullDoesNotDependOnBodyA)
{
    // The mouse joint moves body B alone; a light dynamic body A must not
    // soften the spring.
    auto pulledAfter = [](bool dynamicBodyA) {
        auto world = MakeWorld(b2Vec2(0.0f, 0.0f));
        // The light ball has a mass of about 0.03. A reduced mass can never exceed the smaller of
        // the two, so using it here would weaken the pull drastically. The ball sits 50 m away so
        // that it cannot touch the box.
        b2Body* a = dynamicBodyA ? DynamicBall(*world, b2Vec2(-50.0f, 0.0f), 0.1f, 1.0f) : StaticBody(*world);
        b2Body* box = DynamicBox(*world, b2Vec2(0.0f, 0.0f));
        b2MouseJoint* mouse = Grab(*world, a, box, 5.0f, 0.7f);
        mouse->SetTarget(b2Vec2(2.0f, 0.0f));
        // Compared in mid-flight: once settled, both boxes would rest on the target and a
        // difference in stiffness would no longer show.
        Step(*world, 0.1f);
        return box->GetPosition().x;
    };
    EXPECT_NEAR(pulledAfter(true), pulledAfter(false), 1e-5f);
}

// The box starts at rest without gravity, so any movement towards the target 2 m away could only
// come from the joint.
TEST(MouseSpring, FrequencyZeroDoesNotPull)
{
    auto world = MakeWorld(b2Vec2(0.0f, 0.0f));
    b2Body* box = DynamicBox(*world, b2Vec2(0.0f, 0.0f));
    b2MouseJoint* mouse = Grab(*world, StaticBody(*world), box, 0.0f, 0.0f);
    mouse->SetTarget(b2Vec2(2.0f, 0.0f));

    Step(*world, 1.0f);
    EXPECT_NEAR(box->GetPosition().x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(compat::GetFrequency(mouse), 0.0f);
}

// A plank welded by one end to the ground at (0, 5), under gravity.
class WeldedCantilever : public ::testing::TestWithParam<float> {};

TEST_P(WeldedCantilever, FrequencyZeroIsRigidAndASpringSags)
{
    const float hz = GetParam();
    auto world = MakeWorld();
    b2Body* ground = StaticBody(*world);
    b2Body* plank = DynamicBox(*world, b2Vec2(1.0f, 5.0f), 1.0f, 0.125f, 20.0f);
    b2WeldJointDef def;
    def.Initialize(ground, plank, b2Vec2(0.0f, 5.0f));
    // The ratio of 0.7 is passed at frequency 0 too, so the weld has to turn rigid whatever the
    // ratio is.
    compat::SetSpring(def, hz, 0.7f);
    world->CreateJoint(&def);

    Step(*world, 2.0f);
    // The weight acts to the right of the weld and turns the plank clockwise, hence the negative
    // angle. At 5 Hz: mass 10, torque 100, inertia about the centre 3.39, stiffness 3.39 * 987 =
    // 3340, so it sags about 0.03 rad.
    if (hz == 0.0f)
        EXPECT_LT(std::fabs(plank->GetAngle()), 1e-3f);
    else
        EXPECT_LT(plank->GetAngle(), -0.01f) << "a " << hz << " Hz weld bends under the plank's weight";
}

INSTANTIATE_TEST_SUITE_P(Frequencies, WeldedCantilever, ::testing::Values(0.0f, 5.0f), HertzName);

TEST(WeldSpring, TurnsAtItsFrequencyWhenTheBodyOriginIsOffItsCentre)
{
    // The plank's fixture sits 2 m from its body origin; the weld holds its
    // centre of mass, so it twists about that centre. The spring must be
    // tuned with the inertia about the centre, not about the origin.
    auto world = MakeWorld(b2Vec2(0.0f, 0.0f));
    b2Body* ground = StaticBody(*world);
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    b2Body* plank = world->CreateBody(&bodyDef);
    b2PolygonShape box;
    // Mass 0.25 and inertia 0.022 about the centre, but 1.022 about the origin 2 m away. Tuned
    // with the latter, the plank would turn at about 6.8 Hz instead of 1.
    box.SetAsBox(0.5f, 0.125f, b2Vec2(2.0f, 0.0f), 0.0f);
    plank->CreateFixture(&box, 1.0f);
    b2WeldJointDef def;
    // The world centre is known only once the fixture has given the body its mass, so the weld is
    // placed after CreateFixture.
    def.Initialize(ground, plank, plank->GetWorldCenter());
    compat::SetSpring(def, 1.0f, 0.0f);
    world->CreateJoint(&def);
    // The weld starts at its rest angle with no gravity, so it needs a kick. The swing reaches
    // about 0.5 / (2 pi) = 0.08 rad.
    plank->SetAngularVelocity(0.5f);

    float period = MeasurePeriod(*world, 3.0f, [&] { return plank->GetAngle(); });
    EXPECT_NEAR(period, 1.0f, 0.03f);
}

TEST(WheelSpring, ChangingTheFrequencyAtRunTimeTakesEffectAndZeroIsFree)
{
    // A wheel hangs from a static mount on a vertical axis: it settles where
    // the spring carries its weight, m g = k x, so x = g / (2 pi f)^2.
    auto world = MakeWorld();
    b2Body* mount = StaticBody(*world, b2Vec2(0.0f, 10.0f));
    b2Body* wheel = DynamicBall(*world, b2Vec2(0.0f, 10.0f), 0.4f, 1.0f);
    b2WheelJointDef def;
    def.Initialize(mount, wheel, wheel->GetPosition(), b2Vec2(0.0f, 1.0f));
    compat::SetSpring(def, 4.0f, 0.7f);
    auto* spring = static_cast<b2WheelJoint*>(world->CreateJoint(&def));
    // With g = 10 this gives 0.016 m at 4 Hz and 0.25 m at 1 Hz, so the second check cannot pass
    // with the old stiffness.
    auto sag = [](float hz) { return 10.0f / ((2.0f * b2_pi * hz) * (2.0f * b2_pi * hz)); };

    Step(*world, 3.0f);
    // The axis points up and the wheel hangs below the mount, so its translation is negative.
    EXPECT_NEAR(-spring->GetJointTranslation(), sag(4.0f), 0.05f * sag(4.0f));

    compat::SetSpringFrequency(spring, 1.0f, 0.7f);
    EXPECT_NEAR(compat::GetSpringFrequencyHz(spring), 1.0f, 1e-4f);
    EXPECT_NEAR(compat::GetSpringDampingRatio(spring), 0.7f, 1e-4f);
    Step(*world, 4.0f);
    EXPECT_NEAR(-spring->GetJointTranslation(), sag(1.0f), 0.05f * sag(1.0f));

    // Frequency 0 means no spring on a wheel joint, whereas it makes distance and weld joints
    // rigid. The ratio of 0.7 must not leave any damping behind, or the fall below would be
    // slowed.
    compat::SetSpringFrequency(spring, 0.0f, 0.7f);
    EXPECT_FLOAT_EQ(compat::GetSpringFrequencyHz(spring), 0.0f);
    Step(*world, 1.0f);
    // Free fall adds 5 m in 1 s to the 0.25 m of sag, so about -5.25 is expected.
    EXPECT_LT(spring->GetJointTranslation(), -4.0f) << "without a spring the wheel falls freely along the axis";
}

// ---- the same conversions for any joint ----------------------------------------

enum class SprungJoint { Distance, Mouse, Weld, Wheel };

struct GenericSpringCase {
    const char* name;
    SprungJoint kind;
};

void PrintTo(const GenericSpringCase& c, std::ostream* os) { *os << c.name; }

class GenericSpring : public ::testing::TestWithParam<GenericSpringCase> {};

// Body A has mass 0.28 and body B 1.5, so a reduced mass (0.24) and body B's own mass give clearly
// different stiffnesses. B's inertia is 0.16 about its centre and 2.03 about its origin.
TEST_P(GenericSpring, ReadsBackAndReproducesWhatSetSpringGave)
{
    // Two dynamic bodies of unequal mass, body B's fixture off its origin, so
    // that every kind's own mass rule matters.
    auto world = MakeWorld();
    b2Body* a = DynamicBall(*world, b2Vec2(0.0f, 0.0f), 0.3f, 1.0f);
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    bodyDef.position.Set(2.0f, 0.0f);
    b2Body* b = world->CreateBody(&bodyDef);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.25f, b2Vec2(1.0f, 0.5f), 0.0f);
    b->CreateFixture(&box, 3.0f);
    const float hz = 3.0f, zeta = 0.4f;

    b2Joint* joint = nullptr;
    // Copied out of the definition in each case, because the definition goes out of scope before
    // the comparison.
    float stiffness = 0.0f, damping = 0.0f;
    switch (GetParam().kind) {
    case SprungJoint::Distance: {
        b2DistanceJointDef def;
        def.Initialize(a, b, a->GetPosition(), b->GetWorldCenter());
        compat::SetSpring(def, hz, zeta);
        joint = world->CreateJoint(&def);
        stiffness = def.stiffness, damping = def.damping;
        break;
    }
    case SprungJoint::Mouse: {
        // The maximum force stays at its default: the world is never stepped here, only the
        // conversion is compared.
        b2MouseJointDef def;
        def.bodyA = a;
        def.bodyB = b;
        def.target = b->GetWorldCenter();
        compat::SetSpring(def, hz, zeta);
        joint = world->CreateJoint(&def);
        stiffness = def.stiffness, damping = def.damping;
        break;
    }
    case SprungJoint::Weld: {
        b2WeldJointDef def;
        def.Initialize(a, b, b->GetWorldCenter());
        compat::SetSpring(def, hz, zeta);
        joint = world->CreateJoint(&def);
        stiffness = def.stiffness, damping = def.damping;
        break;
    }
    case SprungJoint::Wheel: {
        b2WheelJointDef def;
        def.Initialize(a, b, b->GetWorldCenter(), b2Vec2(0.0f, 1.0f));
        compat::SetSpring(def, hz, zeta);
        joint = world->CreateJoint(&def);
        stiffness = def.stiffness, damping = def.damping;
        break;
    }
    }
    // Stops here if the spring was never set, since zeros on both sides would make the comparisons
    // below meaningless.
    ASSERT_GT(stiffness, 0.0f);

    float readHz = 0.0f, readZeta = 0.0f;
    compat::GetSpring(joint, readHz, readZeta);
    EXPECT_NEAR(readHz, hz, 1e-4f);
    EXPECT_NEAR(readZeta, zeta, 1e-4f);
    float k = 0.0f, d = 0.0f;
    compat::SpringStiffness(joint, hz, zeta, k, d);
    // Exact equality is intended: the same frequency, ratio and bodies must yield the same bits,
    // whether the conversion starts from the definition or from the finished joint.
    EXPECT_EQ(k, stiffness);
    EXPECT_EQ(d, damping);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GenericSpring,
                         ::testing::Values(GenericSpringCase{"Distance", SprungJoint::Distance},
                                           GenericSpringCase{"Mouse", SprungJoint::Mouse},
                                           GenericSpringCase{"Weld", SprungJoint::Weld},
                                           GenericSpringCase{"Wheel", SprungJoint::Wheel}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GenericSpring, JointsWithoutASpringReadZero)
{
    auto world = MakeWorld();
    b2Body* box = DynamicBox(*world, b2Vec2(0.0f, 2.0f));
    b2RevoluteJointDef hinge;
    hinge.Initialize(StaticBody(*world), box, b2Vec2(0.0f, 2.0f));
    b2Joint* joint = world->CreateJoint(&hinge);

    // Starting at -1 shows that both calls really write zeros instead of leaving their outputs
    // untouched.
    float hz = -1.0f, zeta = -1.0f, k = -1.0f, d = -1.0f;
    compat::GetSpring(joint, hz, zeta);
    compat::SpringStiffness(joint, 3.0f, 0.4f, k, d);
    EXPECT_EQ(hz, 0.0f);
    EXPECT_EQ(zeta, 0.0f);
    EXPECT_EQ(k, 0.0f);
    EXPECT_EQ(d, 0.0f);
}
