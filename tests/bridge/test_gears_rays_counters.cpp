// Gear joints on 2.4.1 (body B of each coupled joint must be dynamic), the
// zero-length ray guard, and the collision counters the library still exports.
#include "bridge_world.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <string>

using namespace bridge_test;

// ---- gears -------------------------------------------------------------------

enum class Coupled { Hinge, OtherHinge, HingeWithStaticBodyB, HingeOnAnInactiveBody, Slide, Distance, None };

// One row of the gear table: Make builds joint1 and joint2, sameBodies names the wheel as both
// gear bodies, and valid is the answer IsValidGear has to give.
struct GearCase {
    const char* name;
    Coupled joint1, joint2;
    bool sameBodies;
    bool valid;
};

// GoogleTest finds this through argument-dependent lookup and prints the name in a failure instead
// of the struct's raw bytes.
void PrintTo(const GearCase& c, std::ostream* os) { *os << c.name; }

class GearValidation : public ::testing::TestWithParam<GearCase> {
protected:
    // Each case gets a new fixture object, so bodies and joints of one row cannot affect the next.
    void SetUp() override
    {
        ground = StaticBody(*world);
        wheel = DynamicBall(*world, b2Vec2(0.0f, 5.0f), 1.0f);
        otherWheel = DynamicBall(*world, b2Vec2(3.0f, 5.0f), 2.0f);
        rack = DynamicBox(*world, b2Vec2(6.0f, 5.0f), 0.5f, 2.0f);
    }

    // Body order is what the hinge kinds vary: Hinge(ground, wheel) leaves the dynamic wheel as
    // body B, Hinge(wheel, ground) puts the static ground there. None gives null, which the
    // MissingJoint row passes on to IsValidGear.
    b2Joint* Make(Coupled kind)
    {
        switch (kind) {
        case Coupled::Hinge: return Hinge(ground, wheel, wheel->GetPosition());
        case Coupled::OtherHinge: return Hinge(ground, otherWheel, otherWheel->GetPosition());
        case Coupled::HingeWithStaticBodyB: return Hinge(wheel, ground, wheel->GetPosition());
        case Coupled::HingeOnAnInactiveBody: {
            // The hinge joins the wheel to a parked body that is switched off.
            b2Body* parked = DynamicBall(*world, b2Vec2(0.0f, 8.0f), 0.5f);
            // The wheel stays a dynamic body B here, so the switched-off body A is the one thing
            // that sets this case apart from Hinge.
            b2Joint* hinge = Hinge(parked, wheel, wheel->GetPosition());
            compat::SetActive(parked, false);
            return hinge;
        }
        case Coupled::Slide: {
            b2PrismaticJointDef def;
            def.Initialize(ground, rack, rack->GetPosition(), b2Vec2(0.0f, 1.0f));
            return world->CreateJoint(&def);
        }
        case Coupled::Distance: {
            b2DistanceJointDef def;
            // Both bodies are acceptable; it is the joint's type that rules it out, since a gear
            // couples only revolute and prismatic joints.
            def.Initialize(ground, rack, b2Vec2(6.0f, 10.0f), rack->GetPosition());
            return world->CreateJoint(&def);
        }
        case Coupled::None: return nullptr;
        }
        return nullptr;
    }

    b2Joint* Hinge(b2Body* a, b2Body* b, b2Vec2 anchor)
    {
        b2RevoluteJointDef def;
        // Initialize turns the world anchor into local anchors and takes the present relative
        // angle as the joint's zero, so the bodies must already be in their starting pose.
        def.Initialize(a, b, anchor);
        return world->CreateJoint(&def);
    }

    // The world owns the bodies and joints; the raw pointers below are valid only while it lives.
    WorldPtr world = MakeWorld();
    b2Body* ground = nullptr;
    b2Body* wheel = nullptr;
    b2Body* otherWheel = nullptr;
    b2Body* rack = nullptr;
};

TEST_P(GearValidation, AcceptsExactlyWhatBuilds)
{
    const GearCase& c = GetParam();
    b2GearJointDef def;
    def.joint1 = Make(c.joint1);
    def.joint2 = Make(c.joint2);
    def.bodyA = wheel;
    // Body B has to be the body that joint 2 moves: the rack for a slide, the other wheel for a
    // hinge. The sameBodies row overrides this with two otherwise valid hinges, so only the
    // repeated body can cause the refusal.
    def.bodyB = c.sameBodies ? wheel : (c.joint2 == Coupled::Slide ? rack : otherWheel);
    def.ratio = 2.0f;

    // This comes before CreateJoint because the library asserts on such definitions or reads
    // through a null joint. A wrong answer ends the test here, and a rightly refused row returns
    // just below.
    ASSERT_EQ(compat::IsValidGear(def), c.valid);
    if (!c.valid)
        return;
    ASSERT_NE(world->CreateJoint(&def), nullptr);
    wheel->SetAngularVelocity(1.0f);
    Step(*world, 0.5f);
    EXPECT_NE(otherWheel->GetAngularVelocity() + rack->GetLinearVelocity().y, 0.0f) << "the gear drives its partner";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GearValidation,
    ::testing::Values(GearCase{"TwoHinges", Coupled::Hinge, Coupled::OtherHinge, false, true},
                      GearCase{"HingeAndSlide", Coupled::Hinge, Coupled::Slide, false, true},
                      GearCase{"StaticBodyBOnJoint1", Coupled::HingeWithStaticBodyB, Coupled::OtherHinge, false, false},
                      GearCase{"StaticBodyBOnJoint2", Coupled::OtherHinge, Coupled::HingeWithStaticBodyB, false, false},
                      GearCase{"CoupledJointOnAnInactiveBody", Coupled::HingeOnAnInactiveBody, Coupled::OtherHinge,
                               false, false},
                      GearCase{"DistanceJoint", Coupled::Hinge, Coupled::Distance, false, false},
                      GearCase{"MissingJoint", Coupled::Hinge, Coupled::None, false, false},
                      GearCase{"SameBodies", Coupled::Hinge, Coupled::OtherHinge, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Gear, SwappingAStaticBodyBAndNegatingTheRatioKeepsTheCoupling)
{
    // The first train of the "Gears" scene. As first written, joint 1 has the
    // static disc as body B, which 2.4.1 refuses; built with its bodies
    // swapped and the ratio negated, the gear must hold the same relation
    // between the bodies' angles: -theta2 + 2 (theta3 - theta2) stays 0.
    auto world = MakeWorld();
    b2Body* disc = StaticBody(*world, b2Vec2(10.0f, 9.0f));
    // The arm spans y 3 to 13 and so overlaps the wheel, which spans 4 to 8; the hinge between
    // them keeps them from colliding, as collideConnected is false by default.
    b2Body* arm = DynamicBox(*world, b2Vec2(10.0f, 8.0f), 0.5f, 5.0f, 5.0f);
    b2Body* wheel = DynamicBall(*world, b2Vec2(10.0f, 6.0f), 2.0f, 5.0f);

    b2RevoluteJointDef asWritten;
    asWritten.Initialize(arm, disc, b2Vec2(10.0f, 9.0f));
    b2RevoluteJointDef swapped;
    swapped.Initialize(disc, arm, b2Vec2(10.0f, 9.0f));
    b2Joint* joint1 = world->CreateJoint(&swapped);
    b2RevoluteJointDef second;
    second.Initialize(arm, wheel, b2Vec2(10.0f, 6.0f));
    b2Joint* joint2 = world->CreateJoint(&second);

    b2GearJointDef gear;
    gear.bodyA = disc;
    gear.bodyB = wheel;
    gear.joint2 = joint2;
    // A gear holds coordinate1 + ratio * coordinate2 constant. With the disc fixed, the swapped
    // joint 1 reads theta2 instead of -theta2, so theta2 - 2 (theta3 - theta2) is the original
    // relation with its sign turned. All angles start at 0, so the constant is 0.
    gear.ratio = -2.0f;
    // This hinge exists only to be refused. It is destroyed before the gear is built, so that it
    // does not constrain the arm a second time, and gear.joint1 is pointed at the swapped hinge
    // before it is read again.
    b2Joint* asWrittenJoint = world->CreateJoint(&asWritten);
    gear.joint1 = asWrittenJoint;
    EXPECT_FALSE(compat::IsValidGear(gear));
    world->DestroyJoint(asWrittenJoint);
    gear.joint1 = joint1;
    ASSERT_TRUE(compat::IsValidGear(gear));
    world->CreateJoint(&gear);

    arm->SetAngularVelocity(2.0f);
    float largestSwing = 0.0f, largestError = 0.0f;
    // 180 steps of 1/60 s are 3 seconds, and the largest error over the whole run counts, not just
    // the last one.
    for (int i = 0; i < 180; ++i) {
        world->Step(kTimeStep, 8, 3);
        float theta2 = arm->GetAngle(), theta3 = wheel->GetAngle();
        largestSwing = std::max(largestSwing, std::fabs(theta2));
        largestError = std::max(largestError, std::fabs(-theta2 + 2.0f * (theta3 - theta2)));
    }
    // An arm that never moved would satisfy the relation trivially, so a real swing is required
    // first. When the relation holds, theta3 is 1.5 times theta2.
    EXPECT_GT(largestSwing, 0.2f);
    EXPECT_LT(largestError, 0.01f);
}

// ---- the pair a gear keeps apart ------------------------------------------------

// A fixed disc, an arm hinged to it the swapped way (disc as body A), and a
// planet on the arm that overlaps the disc: 2.3's gear kept disc and planet
// apart, 2.4.1's would keep arm and planet apart.
struct PlanetTrain
{
    // Members are initialised in the order they are declared, so the world has to stand before the
    // bodies made from it.
    WorldPtr world = MakeWorld();
    b2Body* disc = StaticBody(*world, b2Vec2(0.0f, 0.0f));
    b2Body* arm = DynamicBox(*world, b2Vec2(0.0f, -1.0f), 0.25f, 1.5f);
    // The planet's radius 2 and the disc's radius 1 add up to 3, but the centres are 2.9 apart, so
    // the two overlap by 0.1 from the start.
    b2Body* planet = DynamicBall(*world, b2Vec2(0.0f, -2.9f), 2.0f);
    // Filled in by the constructor but not built: each test decides whether the library or the
    // bridge makes the gear, and when.
    b2GearJointDef gear;

    PlanetTrain()
    {
        b2CircleShape circle;
        circle.m_radius = 1.0f;
        disc->CreateFixture(&circle, 0.0f);
        b2RevoluteJointDef armOnDisc, planetOnArm;
        armOnDisc.Initialize(disc, arm, b2Vec2(0.0f, 0.0f));
        planetOnArm.Initialize(arm, planet, planet->GetPosition());
        gear.bodyA = disc;
        gear.bodyB = planet;
        gear.joint1 = world->CreateJoint(&armOnDisc);
        gear.joint2 = world->CreateJoint(&planetOnArm);
        gear.ratio = -2.0f;
    }

    bool Touching(const b2Body* a, const b2Body* b)
    {
        // A contact is listed as soon as the bounding boxes overlap, so IsTouching is needed as
        // well. Which body comes first in a contact is not fixed, hence both orders are compared.
        for (b2Contact* c = world->GetContactList(); c; c = c->GetNext()) {
            const b2Body* x = c->GetFixtureA()->GetBody();
            const b2Body* y = c->GetFixtureB()->GetBody();
            if (c->IsTouching() && ((x == a && y == b) || (x == b && y == a)))
                return true;
        }
        return false;
    }

    // Steps through compat::StepWorld, whereas Step in bridge_world.h calls the library's own step
    // directly.
    void Run(int steps)
    {
        for (int i = 0; i < steps; ++i)
            compat::StepWorld(world.get(), kTimeStep, 8, 3);
    }
};

TEST(GearPair, TheLibrarysGearLetsTheDiscAndPlanetCollide)
{
    PlanetTrain train;
    train.world->CreateJoint(&train.gear);
    train.Run(2);
    EXPECT_TRUE(train.Touching(train.disc, train.planet)) << "the overlap this fixture relies on";
}

TEST(GearPair, CreateGearJointKeepsTheDefinitionsPairApartUntilTheGearGoes)
{
    PlanetTrain train;
    b2Joint* gear = compat::CreateGearJoint(train.world.get(), train.gear);
    // The definition names the disc as body A, yet the finished gear reports the arm. The
    // library's own rule for connected bodies therefore covers arm and planet, not disc and
    // planet.
    ASSERT_EQ(gear->GetBodyA(), train.arm) << "2.4.1 takes joint 1's body B";
    train.Run(30);
    EXPECT_FALSE(train.Touching(train.disc, train.planet));

    // As in 2.3, the pair is looked at again once a proxy moves (or is
    // refiltered, as here).
    train.world->DestroyJoint(gear);
    // One bridged step passes with the gear gone before the pair is offered again; Refilter then
    // touches the planet's proxies so that the next step looks for new pairs.
    train.Run(1);
    train.planet->GetFixtureList()->Refilter();
    train.Run(1);
    EXPECT_TRUE(train.Touching(train.disc, train.planet)) << "released with the gear";
}

// A gear made after the two already touch parts them at the next step.
TEST(GearPair, ContactsThatAlreadyExistAreFilteredAgain)
{
    PlanetTrain train;
    train.Run(2);
    // Without this contact the check at the end would pass even if nothing had been parted.
    ASSERT_TRUE(train.Touching(train.disc, train.planet));
    compat::CreateGearJoint(train.world.get(), train.gear);
    // Box2D asks the filter again about an existing contact only when it is flagged for filtering,
    // and drops a refused one during the next step's collision pass.
    train.Run(1);
    EXPECT_FALSE(train.Touching(train.disc, train.planet));
}

// Refuses one named pair, else asks the filter it was composed with.
class PairRefusingFilter : public b2ContactFilter
{
public:
    const b2Body* a = nullptr;
    const b2Body* b = nullptr;
    int calls = 0;
    bool ShouldCollide(b2Fixture* x, b2Fixture* y) override
    {
        // Counted before the decision, so refused pairs count too.
        ++calls;
        const b2Body* p = x->GetBody();
        const b2Body* q = y->GetBody();
        // Fixtures may arrive in either order, so both are tested. Other pairs fall through to
        // b2ContactFilter's category, mask and group rules.
        return !((p == a && q == b) || (p == b && q == a)) && b2ContactFilter::ShouldCollide(x, y);
    }
};

struct FilterCase
{
    const char* name;
    bool setBeforeTheGear;
};

class GearPairFilter : public testing::TestWithParam<FilterCase>
{
};

// The world's own contact filter keeps working beside the gear's pair,
// whether it was set before the gear was made or after.
TEST_P(GearPairFilter, ComposesWithTheWorldsFilter)
{
    PlanetTrain train;
    b2Body* ball = DynamicBall(*train.world, b2Vec2(5.0f, 0.0f), 1.0f);
    // The box's bottom edge is at 0.7 and the ball's top at 1, so they overlap and would touch if
    // the filter did not refuse them.
    b2Body* box = DynamicBox(*train.world, b2Vec2(5.0f, 1.2f));
    PairRefusingFilter filter;
    filter.a = ball;
    filter.b = box;
    if (GetParam().setBeforeTheGear)
        train.world->SetContactFilter(&filter);
    compat::CreateGearJoint(train.world.get(), train.gear);
    if (!GetParam().setBeforeTheGear)
        train.world->SetContactFilter(&filter);
    train.Run(2);
    EXPECT_FALSE(train.Touching(train.disc, train.planet));
    EXPECT_FALSE(train.Touching(ball, box)) << "the world's filter still refuses its pair";
    // Shows that the world's filter was really consulted while the gear's pair was being kept
    // apart.
    EXPECT_GT(filter.calls, 0);

    // Once the gear is gone the world's filter is its own again.
    train.world->DestroyJoint(train.world->GetJointList());
    // The joint just destroyed is the gear: Box2D puts new joints at the head of its list, and the
    // gear was made after both hinges. The bridged step comes before the check that the world's
    // filter pointer is back in place.
    train.Run(1);
    EXPECT_EQ(train.world->GetContactManager().m_contactFilter, &filter);
    train.planet->GetFixtureList()->Refilter();
    train.Run(1);
    EXPECT_TRUE(train.Touching(train.disc, train.planet));
}

INSTANTIATE_TEST_SUITE_P(Order, GearPairFilter,
                         testing::Values(FilterCase{"FilterSetBeforeTheGear", true},
                                         FilterCase{"FilterSetAfterTheGear", false}),
                         [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// Nothing to add where the definition names the library's own pair, or the
// gear lets its bodies collide.
TEST(GearPair, NoFilterWhenThereIsNoOtherPairToKeepApart)
{
    PlanetTrain train;
    // Taken before either gear is made; finding the same pointer at the end shows that no other
    // filter was put in its place.
    b2ContactFilter* before = train.world->GetContactManager().m_contactFilter;
    b2GearJointDef own = train.gear;
    // Arm and planet are the very bodies the library's gear takes, so the definition and the
    // finished joint name the same pair.
    own.bodyA = train.arm;
    compat::CreateGearJoint(train.world.get(), own);
    b2GearJointDef colliding = train.gear;
    colliding.collideConnected = true;
    compat::CreateGearJoint(train.world.get(), colliding);
    train.Run(2);
    EXPECT_EQ(train.world->GetContactManager().m_contactFilter, before);
    EXPECT_TRUE(train.Touching(train.disc, train.planet));
}

// ---- ray casts ---------------------------------------------------------------

struct RayCase {
    const char* name;
    b2Vec2 from, to;
    bool cast;
    // Calls to ReportFixture, kept apart from cast because a ray can be cast and still hit
    // nothing, as in MissingTheBall.
    int hits;
};

void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class ZeroLengthRay : public ::testing::TestWithParam<RayCase> {};

TEST_P(ZeroLengthRay, IsRefusedBeforeTheLibrarySeesIt)
{
    struct CountHits : b2RayCastCallback {
        float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float) override
        {
            ++hits;
            // Returning 1 leaves the ray at full length, so further fixtures would still be
            // reported and counted.
            return 1.0f;
        }
        int hits = 0;
    } callback;
    const RayCase& c = GetParam();
    auto world = MakeWorld();
    b2Body* ground = StaticBody(*world);
    b2CircleShape ball;
    ball.m_radius = 1.0f;
    ground->CreateFixture(&ball, 0.0f);

    // No step is needed first: CreateFixture already puts the ball into the broad phase that rays
    // search.
    EXPECT_EQ(compat::RayCast(world.get(), &callback, c.from, c.to), c.cast);
    EXPECT_EQ(callback.hits, c.hits);
}

// A NaN end makes the length NaN, which does not compare equal to 0, so its row catches a guard
// that only looks for zero.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The two tiny rows lie on either side of the float limit: 1e-20 squared is 1e-40, a subnormal but
// nonzero float, while 1e-50 is below the smallest one.
INSTANTIATE_TEST_SUITE_P(
    Rays, ZeroLengthRay,
    ::testing::Values(RayCase{"ThroughTheBall", {-5, 0}, {5, 0}, true, 1},
                      RayCase{"MissingTheBall", {-5, 3}, {5, 3}, true, 0},
                      RayCase{"ZeroLength", {3, 3}, {3, 3}, false, 0},
                      RayCase{"ZeroLengthInsideTheBall", {0.5f, 0}, {0.5f, 0}, false, 0},
                      // 1e-25 squared underflows to 0, which the library also refuses.
                      RayCase{"LengthSquaredUnderflows", {0, 0}, {1e-25f, 0}, false, 0},
                      RayCase{"TinyButCastable", {0, 0}, {1e-20f, 0}, true, 0},
                      RayCase{"NaNEnd", {0, 0}, {kNaN, 0}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- collision counters ------------------------------------------------------

TEST(CollisionCounters, DistanceQueriesCountGjkCalls)
{
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2DistanceInput input;
    // A proxy points at the polygon's vertices rather than copying them, so the box must outlive
    // both queries' use of it.
    input.proxyA.Set(&box, 0);
    input.proxyB.Set(&box, 0);
    input.transformA.Set(b2Vec2(0.0f, 0.0f), 0.0f);
    input.transformB.Set(b2Vec2(3.0f, 0.5f), 0.3f);
    input.useRadii = true;
    b2SimplexCache cache;
    // A count of 0 tells b2Distance that there is no earlier simplex to start from; the other
    // cache fields are then not read.
    cache.count = 0;
    b2DistanceOutput output;
    // The counters are globals that add up over the whole process, so they are cleared to make the
    // exact counts below hold.
    b2_gjkCalls = 0;
    b2_gjkIters = 0;

    b2Distance(&output, &cache, &input);
    EXPECT_EQ(b2_gjkCalls, 1);
    EXPECT_EQ(b2_gjkIters, output.iterations);
    // The maximum is not cleared and may stem from an earlier query, so it is only bounded from
    // below.
    EXPECT_GE(b2_gjkMaxIters, output.iterations);
    EXPECT_GT(output.distance, 1.0f);
}

TEST(CollisionCounters, TimeOfImpactCountsItsIterations)
{
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2TOIInput input;
    input.proxyA.Set(&box, 0);
    input.proxyB.Set(&box, 0);
    input.sweepA.localCenter.SetZero();
    input.sweepA.c0.Set(0.0f, 0.0f);
    input.sweepA.c.Set(0.0f, 0.0f);
    input.sweepA.a0 = input.sweepA.a = 0.0f;
    input.sweepA.alpha0 = 0.0f;
    // Copies the resting sweep, so that box B differs only in its path, ten units along x at
    // height 0.2.
    input.sweepB = input.sweepA;
    input.sweepB.c0.Set(-5.0f, 0.2f); // sweeps straight through box A
    input.sweepB.c.Set(5.0f, 0.2f);
    input.tMax = 1.0f;
    b2_toiCalls = b2_toiIters = b2_gjkCalls = 0;

    b2TOIOutput output;
    b2TimeOfImpact(&output, &input);
    EXPECT_EQ(output.state, b2TOIOutput::e_touching);
    // The half widths add up to 1, so the boxes meet when B's centre reaches x = -1, after 4 of
    // its 10 units: t = 0.4. The tolerance leaves room for the small separation the solver aims
    // at.
    EXPECT_NEAR(output.t, 0.4f, 0.01f);
    EXPECT_EQ(b2_toiCalls, 1);
    EXPECT_GE(b2_toiIters, 1);
    EXPECT_GE(b2_toiMaxIters, b2_toiIters);
    // The time of impact search runs b2Distance internally, so the GJK counter rises as well.
    EXPECT_GE(b2_gjkCalls, 1);
}

TEST(CollisionCounters, ContinuousCollisionInAWorldStepCounts)
{
    auto world = MakeWorld();
    b2BodyDef def;
    b2Body* ground = world->CreateBody(&def);
    b2EdgeShape floor;
    compat::SetEdge(floor, b2Vec2(-10.0f, 0.0f), b2Vec2(10.0f, 0.0f));
    ground->CreateFixture(&floor, 0.0f);
    b2Body* bullet = DynamicBall(*world, b2Vec2(0.0f, 5.0f), 0.1f);
    bullet->SetBullet(true);
    // At 1/60 s a step this asks for 5 units, fifty times the ball's radius, before Box2D's own
    // cap on movement; discrete steps alone could carry it past the thin edge.
    bullet->SetLinearVelocity(b2Vec2(0.0f, -300.0f));
    b2_toiCalls = 0;

    // 0.1 s rounds to 6 steps, enough for the ball to reach the floor from y = 5.
    Step(*world, 0.1f);
    EXPECT_GT(b2_toiCalls, 0);
    EXPECT_GT(bullet->GetPosition().y, 0.0f) << "continuous collision stops it at the floor";
}
