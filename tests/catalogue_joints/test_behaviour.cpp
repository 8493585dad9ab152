// How the joint scenes behave once they run: the quantities each joint
// keeps while the mechanism moves, and what the keys do to the motion.
#include "scenes/catalogue/joints/gears.h"
#include "scenes/catalogue/joints/prismatic.h"
#include "scenes/catalogue/joints/pulleys.h"
#include "scenes/catalogue/joints/revolute.h"
#include "scenes/catalogue/joints/rope_joint.h"
#include "scenes/catalogue/joints/slider_crank.h"
#include "tests/catalogue_joints/joint_probe.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The largest departure of a quantity from a value over the given frames;
// beforeFrame, when given, acts on the scene before each frame.
float32 LargestDeparture(Test* scene, int frames, const std::function<float32()>& quantity, float32 value,
                         const std::function<void(int)>& beforeFrame = nullptr)
{
    float32 departure = 0.0f;
    Settings settings = WithoutWorldDrawing();
    for (int frame = 0; frame < frames; ++frame) {
        if (beforeFrame)
            beforeFrame(frame);
        RunFrame(scene, settings);
        departure = b2Max(departure, b2Abs(quantity() - value));
    }
    return departure;
}

// Drags the body under point `from` with the mouse, its target going round
// a circle of the given radius about `centre`, one turn every two seconds.
std::function<void(int)> DragInCircles(Test* scene, b2Vec2 from, b2Vec2 centre, float32 radius)
{
    return [=](int frame) {
        if (frame == 0) {
            scene->MouseDown(from);
            EXPECT_NE(scene->m_mouseJoint, nullptr) << "nothing to drag at " << from.x << ", " << from.y;
        }
        float32 t = b2_pi * frame / 60.0f;
        scene->MouseMove(centre + radius * b2Vec2(sinf(t), -cosf(t)));
    };
}

// ---- Pulleys -------------------------------------------------------------

float32 PulleyLength(const Pulleys& scene)
{
    b2PulleyJoint* p = scene.m_pulley;
    return p->GetCurrentLengthA() + p->GetRatio() * p->GetCurrentLengthB();
}

// Box B carries 1.5 times box A's rope tension, so it rises and box A
// falls until box B's top meets its wheel. The position solver leaves an
// error of up to the linear slop (0.005) on the rope; box B striking the
// wheel adds a brief error of about 0.03 (measured), which the next steps
// remove.
TEST(PulleysMotion, RopeLengthStaysAtThirtyWhileTheBoxesMove)
{
    auto scene = BuildScene<Pulleys>("Pulleys");
    ASSERT_TRUE(scene);
    b2Body* boxA = scene->m_pulley->GetBodyA();
    b2Body* boxB = scene->m_pulley->GetBodyB();
    auto length = [&] { return PulleyLength(*scene); };
    EXPECT_FLOAT_EQ(length(), 30.0f);

    struct Phase
    {
        const char* what;
        int frames;
        float32 tolerance;
    };
    const Phase phases[] = {
        {"moving freely", 200, b2_linearSlop},
        {"box B strikes its wheel", 40, 0.05f},
        {"at rest", 200, b2_linearSlop},
    };
    for (const Phase& phase : phases) {
        EXPECT_LE(LargestDeparture(scene.get(), phase.frames, length, 30.0f), phase.tolerance) << phase.what;
    }
    EXPECT_LT(boxA->GetPosition().y, 3.0f) << "box A fell";
    EXPECT_NEAR(boxB->GetPosition().y + 2.0f, 28.0f, 0.05f) << "box B's top rests against its wheel";
}

// ---- Gears ---------------------------------------------------------------

struct GearLines
{
    float32 wheels; // theta1 + ratio * theta2
    float32 rack;   // theta2 + ratio * delta
};

GearLines GearValues(const Gears& g)
{
    return {g.m_smallWheelHinge->GetJointAngle() + g.m_wheelGear->GetRatio() * g.m_largeWheelHinge->GetJointAngle(),
            g.m_largeWheelHinge->GetJointAngle() + g.m_rackGear->GetRatio() * g.m_rackSlide->GetJointTranslation()};
}

// Each gear holds its sum of coordinates to the solver's own tolerance,
// the linear slop (0.005, in the joints' units: radians and metres). That
// is also what the lines' two decimals resolve, so they read the same.
const float32 kGearTolerance = b2_linearSlop;

struct GearMotion
{
    const char* what;
    int frames;
    bool dragRack;
};

void PrintTo(const GearMotion& m, std::ostream* os)
{
    *os << m.what;
}

class GearsMotion : public testing::TestWithParam<GearMotion>
{
};

TEST_P(GearsMotion, BothLinesKeepTheirValueWhileWheelsAndRackMove)
{
    auto scene = BuildScene<Gears>("Gears");
    ASSERT_TRUE(scene);
    std::function<void(int)> drag;
    if (GetParam().dragRack)
        drag = DragInCircles(scene.get(), b2Vec2(2.5f, 14.0f), b2Vec2(2.5f, 14.0f), 4.0f);
    Settings settings = WithoutWorldDrawing();
    GearLines largest = {0.0f, 0.0f};
    float32 lowest = 0.0f, highest = 0.0f;
    for (int frame = 0; frame < GetParam().frames; ++frame) {
        if (drag)
            drag(frame);
        RunFrame(scene.get(), settings);
        GearLines now = GearValues(*scene);
        largest.wheels = b2Max(largest.wheels, b2Abs(now.wheels));
        largest.rack = b2Max(largest.rack, b2Abs(now.rack));
        lowest = b2Min(lowest, scene->m_rackSlide->GetJointTranslation());
        highest = b2Max(highest, scene->m_rackSlide->GetJointTranslation());
    }
    EXPECT_LE(largest.wheels, kGearTolerance);
    EXPECT_LE(largest.rack, kGearTolerance);

    // The mechanism did move: the rack ran down to its lower limit, or
    // followed the drag 4 up and 4 down.
    if (GetParam().dragRack) {
        EXPECT_LT(lowest, -3.5f);
        EXPECT_GT(highest, 3.5f);
    } else {
        EXPECT_LT(lowest, -4.9f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GearsMotion,
                         testing::Values(GearMotion{"falling rack", 120, false},
                                         GearMotion{"rack dragged up and down", 360, true}),
                         [](const testing::TestParamInfo<GearMotion>& info) {
                             return info.param.dragRack ? std::string("Dragged") : std::string("Falling");
                         });

TEST(GearsMotion, WheelsTurnTheWayTheirRadiiSay)
{
    auto scene = BuildScene<Gears>("Gears");
    ASSERT_TRUE(scene);
    RunFrames(scene.get(), 120);
    // The rack fell 5 and turned the large wheel (radius 2) by 5 / 2 one
    // way; the small wheel (radius 1) turns twice as far the other way.
    EXPECT_NEAR(scene->m_rackSlide->GetJointTranslation(), -5.0f, 0.01f);
    EXPECT_NEAR(scene->m_largeWheelHinge->GetJointAngle(), -2.5f, 0.01f);
    EXPECT_NEAR(scene->m_smallWheelHinge->GetJointAngle(), 5.0f, 0.02f);
}

// The first train: the arm hangs from the fixed disc of radius 1 and
// carries the disc of radius 2. Its gear makes the carried disc roll round
// the fixed one without slipping: its turn is 1.5 times the arm's, which is
// the coupling -theta_arm + 2 (theta_disc - theta_arm) = constant whichever
// way round the arm's hinge is built.
TEST(GearsMotion, CarriedDiscRollsRoundTheFixedDiscWhileTheArmSwings)
{
    auto scene = BuildScene<Gears>("Gears");
    ASSERT_TRUE(scene);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    b2Body* arm = bodies[3];
    b2Body* disc = bodies[4];
    auto coupling = [&] { return -arm->GetAngle() + 2.0f * (disc->GetAngle() - arm->GetAngle()); };
    // Drag the arm's lower end round the fixed disc's centre: two turns.
    float32 departure = LargestDeparture(scene.get(), 240, coupling, 0.0f,
                                         DragInCircles(scene.get(), b2Vec2(10.0f, 4.0f), b2Vec2(10.0f, 9.0f), 5.0f));
    EXPECT_LE(departure, kGearTolerance);
    EXPECT_GT(arm->GetAngle(), 3.0f * b2_pi) << "the arm went round";
    EXPECT_NEAR(disc->GetAngle(), 1.5f * arm->GetAngle(), 0.01f);
}

// The gear keeps the fixed disc and the disc it carries from colliding,
// although they touch (centres 3 apart, radii 1 and 2): at rest and while
// the arm is dragged round, the two never have a touching contact.
TEST(GearsMotion, TheFixedAndTheCarriedDiscNeverCollide)
{
    auto scene = BuildScene<Gears>("Gears");
    ASSERT_TRUE(scene);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    b2Body* fixedDisc = bodies[2];
    b2Body* carriedDisc = bodies[4];
    ASSERT_EQ(fixedDisc->GetType(), b2_staticBody);
    auto touching = [&] {
        for (b2Contact* c = scene->m_world->GetContactList(); c; c = c->GetNext()) {
            const b2Body* a = c->GetFixtureA()->GetBody();
            const b2Body* b = c->GetFixtureB()->GetBody();
            if (c->IsTouching() && ((a == fixedDisc && b == carriedDisc) || (a == carriedDisc && b == fixedDisc)))
                return 1.0f;
        }
        return 0.0f;
    };
    EXPECT_EQ(LargestDeparture(scene.get(), 120, touching, 0.0f), 0.0f) << "at rest";
    EXPECT_EQ(LargestDeparture(scene.get(), 240, touching, 0.0f,
                               DragInCircles(scene.get(), b2Vec2(10.0f, 4.0f), b2Vec2(10.0f, 9.0f), 5.0f)),
              0.0f)
        << "while the arm goes round";
}

// ---- RopeJoint -------------------------------------------------------------

const b2Vec2 kRopeAnchor(0.0f, 15.0f);

float32 HeavyBoxReach(const RopeJoint& scene)
{
    return b2Distance(scene.m_tetherDef.bodyB->GetPosition(), kRopeAnchor);
}

// The largest distance of the heavy box from the rope's anchor over the frames.
float32 FarthestReach(RopeJoint& scene, int frames)
{
    float32 farthest = 0.0f;
    Settings settings = WithoutWorldDrawing();
    for (int frame = 0; frame < frames; ++frame) {
        RunFrame(&scene, settings);
        farthest = b2Max(farthest, HeavyBoxReach(scene));
    }
    return farthest;
}

// The rope's position correction leaves at most the linear slop (0.005)
// past its length. Without it the hinges of the light links give under the
// swinging box, which then reaches well beyond the chain's 9 (10.5
// measured).
const float32 kRopeLength = 9.01f;
const float32 kRopeTolerance = b2_linearSlop;

TEST(RopeJointMotion, RopeHoldsTheHeavyBoxWithinItsLength)
{
    auto scene = BuildScene<RopeJoint>("RopeJoint");
    ASSERT_TRUE(scene);
    float32 farthest = FarthestReach(*scene, 600);
    EXPECT_LE(farthest, kRopeLength + kRopeTolerance);
    EXPECT_GT(farthest, kRopeLength - 0.01f) << "the rope was pulled taut";
}

TEST(RopeJointMotion, WithoutTheRopeTheBoxSwingsFartherAndAfterJTwiceIsHeldAgain)
{
    auto scene = BuildScene<RopeJoint>("RopeJoint");
    ASSERT_TRUE(scene);
    scene->Keyboard('j');
    EXPECT_GT(FarthestReach(*scene, 600), kRopeLength + 0.5f);

    scene->Keyboard('j');
    ASSERT_NE(scene->m_tether, nullptr);
    // Re-created beyond its length, the rope pulls the box back in within
    // a second and holds it there.
    FarthestReach(*scene, 60);
    EXPECT_LE(FarthestReach(*scene, 540), kRopeLength + kRopeTolerance);
}

// ---- Slider Crank ----------------------------------------------------------

// Runs frames until the body sleeps (false if it is still awake after the
// given number of frames).
bool RunUntilAsleep(Test* scene, b2Body* body, int frames)
{
    Settings settings = WithoutWorldDrawing();
    for (int frame = 0; frame < frames && body->IsAwake(); ++frame)
        RunFrame(scene, settings);
    return !body->IsAwake();
}

TEST(SliderCrankMotion, MotorTurnsTheCrankAndDrivesThePistonUpAndDown)
{
    auto scene = BuildScene<SliderCrank>("Slider Crank");
    ASSERT_TRUE(scene);
    b2Body* piston = scene->m_pistonSlide->GetBodyB();
    float32 lowest = 100.0f, highest = 0.0f;
    Settings settings = WithoutWorldDrawing();
    for (int frame = 0; frame < 240; ++frame) {
        RunFrame(scene.get(), settings);
        lowest = b2Min(lowest, piston->GetPosition().y);
        highest = b2Max(highest, piston->GetPosition().y);
        ASSERT_LE(b2Abs(scene->m_crankMotor->GetMotorTorque(60.0f)), 10000.0f + 0.5f);
    }
    // Four seconds at pi rad/s are two turns; the piston travels twice the
    // crank's throw of 2 (less the rod's swing), between 9 and 17.
    EXPECT_GT(scene->m_crankMotor->GetJointAngle(), 3.0f * b2_pi);
    EXPECT_LT(lowest, 9.5f);
    EXPECT_GT(highest, 16.0f);
    EXPECT_NEAR(piston->GetPosition().x, 0.0f, 0.01f) << "the piston slides on its axis";
}

// Both keys act on a mechanism that has come to rest with its crank motor off.
struct WakeCase
{
    unsigned char key;
    bool crankMotorAfter, pistonMotorAfter;
};

void PrintTo(const WakeCase& c, std::ostream* os)
{
    *os << "key " << c.key;
}

class SliderCrankWake : public testing::TestWithParam<WakeCase>
{
};

TEST_P(SliderCrankWake, KeyWakesTheBodyItsMotorDrivesAndTheMechanismMovesAgain)
{
    auto scene = BuildScene<SliderCrank>("Slider Crank");
    ASSERT_TRUE(scene);
    // Stop the motor as the crank comes up from the bottom: friction holds
    // the piston part way up its stroke.
    for (int frame = 0; frame < 300 && scene->m_crankMotor->GetJointAngle() < 4.2f; ++frame)
        RunFrames(scene.get(), 1);
    ASSERT_GE(scene->m_crankMotor->GetJointAngle(), 4.2f) << "the motor turns the crank forward";
    scene->Keyboard('m');
    b2Body* crank = scene->m_crankMotor->GetBodyB();
    b2Body* piston = scene->m_pistonSlide->GetBodyB();
    ASSERT_TRUE(RunUntilAsleep(scene.get(), crank, 600)) << "the piston's friction holds the mechanism";
    ASSERT_FALSE(piston->IsAwake());
    DrawLog log;
    Settings settings = WithoutWorldDrawing();
    RunFrame(scene.get(), settings, &log, "Slider Crank");
    EXPECT_NE(log.FindScreenText("Motor Torque =     0"), nullptr) << "the crank motor is off";

    const WakeCase& c = GetParam();
    scene->Keyboard(c.key);
    EXPECT_EQ(scene->m_crankMotor->IsMotorEnabled(), c.crankMotorAfter);
    EXPECT_EQ(scene->m_pistonSlide->IsMotorEnabled(), c.pistonMotorAfter);
    b2Body* driven = c.key == 'm' ? crank : piston;
    EXPECT_TRUE(driven->IsAwake());

    // The crank motor turns the crank again; without friction the piston
    // and its payload sink and turn the crank down.
    float32 angle = scene->m_crankMotor->GetJointAngle();
    float32 height = piston->GetPosition().y;
    RunFrames(scene.get(), 20);
    EXPECT_GT(b2Abs(scene->m_crankMotor->GetJointAngle() - angle), 0.1f);
    if (c.key == 'f') {
        EXPECT_LT(piston->GetPosition().y, height - 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, SliderCrankWake,
                         testing::Values(WakeCase{'m', true, true}, WakeCase{'f', false, false}),
                         [](const testing::TestParamInfo<WakeCase>& info) {
                             return std::string(1, info.param.key);
                         });

// ---- Revolute -------------------------------------------------------------

// The small ball leaves its start at 100 rad/s about its hinge. 2.4.1
// solves a revolute limit with the rotational inertia about the body's own
// centre only, so a light ball far out on its hinge runs past the limit
// before it is stopped; still it never goes round while the limit is on.
TEST(RevoluteMotion, WithTheLimitOnTheBallNeverGoesRoundAndComesToRestAtTheUpperLimit)
{
    auto scene = BuildScene<Revolute>("Revolute");
    ASSERT_TRUE(scene);
    b2RevoluteJoint* hinge = scene->m_hinge;
    auto angle = [&] { return hinge->GetJointAngle(); };
    EXPECT_LT(LargestDeparture(scene.get(), 600, angle, 0.0f), 2.0f * b2_pi);
    // Gravity holds the ball against the upper limit, a quarter turn to the
    // left of the hinge, to within the angular slop.
    RunFrames(scene.get(), 2400);
    EXPECT_NEAR(hinge->GetJointAngle(), hinge->GetUpperLimit(), b2_angularSlop);
    EXPECT_NEAR(hinge->GetJointSpeed(), 0.0f, 1e-3f);
}

TEST(RevoluteMotion, WithTheLimitOffTheThrownBallGoesRoundTheHinge)
{
    auto scene = BuildScene<Revolute>("Revolute");
    ASSERT_TRUE(scene);
    scene->Keyboard('l');
    b2RevoluteJoint* hinge = scene->m_hinge;
    EXPECT_GT(LargestDeparture(scene.get(), 600, [&] { return hinge->GetJointAngle(); }, 0.0f), 2.0f * b2_pi);
    b2Vec2 ball = hinge->GetBodyB()->GetPosition();
    EXPECT_NEAR(b2Distance(ball, b2Vec2(-10.0f, 12.0f)), 8.0f, 0.01f) << "still on its hinge";
}

// With the limit off, the motor turns the ball round its hinge its own way
// (counter-clockwise), with at most the motor's torque. The ball starts at
// rest below the hinge, where it would otherwise stay. (The library's motor
// acts on the ball's spin about its own centre and overshoots: the ball
// settles near 15 rad/s rather than pi, measured.)
TEST(RevoluteMotion, MotorTurnsTheBallCounterClockwiseRoundItsHinge)
{
    auto scene = BuildScene<Revolute>("Revolute");
    ASSERT_TRUE(scene);
    b2RevoluteJoint* hinge = scene->m_hinge;
    b2Body* ball = hinge->GetBodyB();
    scene->Keyboard('l');
    ball->SetTransform(b2Vec2(-10.0f, 4.0f), b2_pi);
    ball->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    ball->SetAngularVelocity(0.0f);
    RunFrames(scene.get(), 30);
    EXPECT_NEAR(hinge->GetJointAngle(), b2_pi, 0.01f) << "at rest without the motor";

    scene->Keyboard('m');
    Settings settings = WithoutWorldDrawing();
    float32 previous = hinge->GetJointAngle();
    for (int frame = 0; frame < 240; ++frame) {
        RunFrame(scene.get(), settings);
        ASSERT_GT(hinge->GetJointAngle(), previous) << "frame " << frame;
        previous = hinge->GetJointAngle();
        ASSERT_LE(b2Abs(hinge->GetMotorTorque(settings.hz)), 10000.0f + 0.5f);
    }
    EXPECT_GT(hinge->GetJointAngle(), b2_pi + 4.0f * b2_pi) << "at least two turns in four seconds";
    EXPECT_NEAR(b2Distance(ball->GetPosition(), b2Vec2(-10.0f, 12.0f)), 8.0f, 0.01f) << "still on its hinge";
}

// ---- Prismatic ------------------------------------------------------------

float32 Travel(Prismatic& scene, int frames)
{
    float32 start = scene.m_slider->GetJointTranslation();
    RunFrames(&scene, frames);
    return scene.m_slider->GetJointTranslation() - start;
}

// 2.4.1 solves the slider's limit apart from the constraint that keeps the
// box's angle, so with the joint's anchor far from the box the box does
// not stay pressed against a limit: it bounces back by up to about one unit
// (measured) before the motor drives it up again.
TEST(PrismaticMotion, MotorSlidesTheBoxAtItsSpeedUpToTheUpperLimit)
{
    auto scene = BuildScene<Prismatic>("Prismatic");
    ASSERT_TRUE(scene);
    b2PrismaticJoint* slider = scene->m_slider;
    RunFrames(scene.get(), 30);
    // Two thirds of a second at 10 per second, once up to speed.
    EXPECT_NEAR(Travel(*scene, 40), 10.0f * 40.0f / 60.0f, 0.5f);
    RunFrames(scene.get(), 60);
    float32 highest = 0.0f, lowest = 20.0f;
    Settings settings = WithoutWorldDrawing();
    for (int frame = 0; frame < 300; ++frame) {
        RunFrame(scene.get(), settings);
        highest = b2Max(highest, slider->GetJointTranslation());
        lowest = b2Min(lowest, slider->GetJointTranslation());
        ASSERT_NEAR(slider->GetBodyB()->GetAngle(), 0.5f * b2_pi, 1e-4f) << "the slider keeps the box's angle";
    }
    EXPECT_NEAR(highest, 20.0f, b2_linearSlop);
    EXPECT_GT(lowest, 18.5f) << "the motor keeps the box up at the limit";
}

// The lowest and highest translation over the frames.
b2Vec2 TravelRange(Prismatic& scene, int frames)
{
    b2Vec2 range(scene.m_slider->GetJointTranslation(), scene.m_slider->GetJointTranslation());
    Settings settings = WithoutWorldDrawing();
    for (int frame = 0; frame < frames; ++frame) {
        RunFrame(&scene, settings);
        range.x = b2Min(range.x, scene.m_slider->GetJointTranslation());
        range.y = b2Max(range.y, scene.m_slider->GetJointTranslation());
    }
    return range;
}

// Reversed, or switched off, the motor lets the box come back down to the
// lower limit, which holds it.
struct DownCase
{
    unsigned char key;
    int frames;
};

void PrintTo(const DownCase& c, std::ostream* os)
{
    *os << "key " << c.key;
}

class PrismaticDown : public testing::TestWithParam<DownCase>
{
};

TEST_P(PrismaticDown, BoxComesBackDownToTheLowerLimit)
{
    auto scene = BuildScene<Prismatic>("Prismatic");
    ASSERT_TRUE(scene);
    RunFrames(scene.get(), 150);
    scene->Keyboard(GetParam().key);
    EXPECT_LT(Travel(*scene, 40), -1.0f) << "on its way down";
    b2Vec2 range = TravelRange(*scene, GetParam().frames);
    EXPECT_LE(range.x, b2_linearSlop) << "reached the lower limit";
    EXPECT_GE(range.x, -b2_linearSlop) << "and no farther";
}

INSTANTIATE_TEST_SUITE_P(Keys, PrismaticDown, testing::Values(DownCase{'s', 120}, DownCase{'m', 240}),
                         [](const testing::TestParamInfo<DownCase>& info) {
                             return std::string(1, info.param.key);
                         });

TEST(PrismaticMotion, WithoutTheLimitTheMotorDrivesTheBoxPastTwenty)
{
    auto scene = BuildScene<Prismatic>("Prismatic");
    ASSERT_TRUE(scene);
    scene->Keyboard('l');
    RunFrames(scene.get(), 240);
    EXPECT_GT(scene->m_slider->GetJointTranslation(), 25.0f);
}

} // namespace
