// How the vehicle and mechanism scenes behave once they run.
#include "scenes/catalogue/vehicles/apply_force.h"
#include "scenes/catalogue/vehicles/body_types.h"
#include "scenes/catalogue/vehicles/car.h"
#include "scenes/catalogue/vehicles/theo_jansen.h"
#include "tests/catalogue_vehicles/vehicle_probe.h"
#include "tests/support/scene_springs.h"

#include <cmath>

namespace {

// ---- Car --------------------------------------------------------------------

// The view centre is set from the chassis before the world steps, so after a
// frame it holds where the chassis was when the frame began.
TEST(CarCamera, FollowsTheChassisEveryFrameAlsoWhilePaused)
{
    auto scene = BuildScene<Car>("Car");
    ASSERT_TRUE(scene);
    Settings settings;
    // The start is well off the car: the -7 has to be overwritten in the first frame, while the 13
    // has to survive all 300.
    settings.viewCenter.Set(-7.0f, 13.0f);
    scene->Keyboard('d');
    for (int frame = 0; frame < 300; ++frame) {
        // Frames 0 to 239 run and 240 to 299 are paused, so the last fifth of the loop checks that
        // the centre is still set when the world does not step.
        settings.pause = frame >= 240 ? 1 : 0;
        // This is read before the frame because the step inside it moves the chassis after the
        // centre was set. Read afterwards, it would be one step ahead, and the exact comparison
        // would fail for a moving car.
        float32 x = scene->m_chassis->GetPosition().x;
        RunFrame(scene.get(), settings);
        ASSERT_EQ(settings.viewCenter.x, x) << "frame " << frame;
        ASSERT_EQ(settings.viewCenter.y, 13.0f) << "the height is the user's";
    }
    EXPECT_GT(settings.viewCenter.x, 5.0f) << "the car drove off and the camera went with it";
    // A paused frame does not move the chassis, so its position before and after the last frame is
    // the same and may be read here, after the loop.
    EXPECT_EQ(settings.viewCenter.x, scene->m_chassis->GetPosition().x) << "paused: the car stands still";
}

// Arrow keys and right-drags move the view; the scene takes the x back on
// the next frame but leaves the height and zoom alone.
TEST(CarCamera, HorizontalPanLastsOneFrameVerticalPanStays)
{
    auto scene = BuildScene<Car>("Car");
    ASSERT_TRUE(scene);
    Settings settings;
    RunFrame(scene.get(), settings);
    // Stands for a user's pan between two frames. The height expected below follows from a
    // starting height of 20: 20 - 4.5 = 15.5.
    settings.viewCenter += b2Vec2(6.0f, -4.5f);
    float32 x = scene->m_chassis->GetPosition().x;
    RunFrame(scene.get(), settings);
    EXPECT_EQ(settings.viewCenter.x, x);
    EXPECT_EQ(settings.viewCenter.y, 15.5f);
}

struct DriveCase
{
    char key;
    // The sign also picks the comparison in the test: 10 asks for an advance above 10 m, -10 for
    // one below -10 m, so a car driving the wrong way fails either case.
    float32 minAdvance; // signed: positive is to the right
};

class CarDrive : public testing::TestWithParam<DriveCase>
{
};

TEST_P(CarDrive, RearMotorDrivesTheCar)
{
    auto scene = BuildScene<Car>("Car");
    ASSERT_TRUE(scene);
    Settings settings;
    float32 start = scene->m_chassis->GetPosition().x;
    // One key event is enough for the whole run, since the motor speed it sets stays until another
    // key changes it.
    scene->Keyboard(GetParam().key);
    RunFrames(scene.get(), settings, 180);
    float32 advance = scene->m_chassis->GetPosition().x - start;
    if (GetParam().minAdvance > 0.0f)
        EXPECT_GT(advance, GetParam().minAdvance);
    else
        EXPECT_LT(advance, GetParam().minAdvance);
    // The front wheel rolls along without a motor of its own.
    EXPECT_FALSE(scene->m_frontSpring->IsMotorEnabled());
}

// Three seconds at full speed; 50 rad/s on a 0.4 m wheel is up to 20 m/s.
INSTANTIATE_TEST_SUITE_P(Keys, CarDrive, testing::Values(DriveCase{'d', 10.0f}, DriveCase{'a', -10.0f}),
                         [](const testing::TestParamInfo<DriveCase>& info) {
                             // GoogleTest wants parameter names that are unique and made of
                             // letters, digits or underscores; the key itself serves, giving names
                             // that end in /d and /a.
                             return std::string(1, info.param.key);
                         });

TEST(CarDrive, StandsStillWithoutKeysAndBrakesWithS)
{
    auto scene = BuildScene<Car>("Car");
    ASSERT_TRUE(scene);
    Settings settings;
    RunFrames(scene.get(), settings, 120);
    EXPECT_NEAR(scene->m_chassis->GetPosition().x, 0.0f, 0.05f) << "the enabled motor holds the rear wheel";

    // A short run that ends on the flat start of the course.
    scene->Keyboard('d');
    RunFrames(scene.get(), settings, 30);
    scene->Keyboard('s');
    // The brake holds the wheel at once; the car rocks on its springs a
    // little before it stands.
    auto stands = [&] {
        return std::fabs(scene->m_rearWheel->GetAngularVelocity()) < 0.05f &&
               std::fabs(scene->m_chassis->GetLinearVelocity().x) < 0.1f;
    };
    RunFrames(scene.get(), settings, 60);
    for (int frame = 0; frame < 240 && !stands(); ++frame)
        RunFrame(scene.get(), settings);
    EXPECT_GT(scene->m_chassis->GetPosition().x, 1.0f);
    EXPECT_LT(scene->m_chassis->GetPosition().x, 18.0f);
    EXPECT_NEAR(scene->m_rearWheel->GetAngularVelocity(), 0.0f, 0.05f);
    EXPECT_LT(std::fabs(scene->m_chassis->GetLinearVelocity().x), 0.1f);
}

// Sag of the chassis over the wheels after it settles.
float32 SettledRideHeight(const char* keys)
{
    auto scene = BuildScene<Car>("Car");
    // GoogleTest's ASSERT_ macros need a function that returns void, so a scene that was not built
    // gives 0 here. Equal heights of 0 then fail the strict comparisons in the caller.
    if (!scene)
        return 0.0f;
    // The keys go in before the first frame, so the 180 frames that follow are spent settling on
    // the chosen springs.
    for (const char* k = keys; *k; ++k)
        scene->Keyboard(static_cast<unsigned char>(*k));
    Settings settings;
    RunFrames(scene.get(), settings, 180);
    // Measuring from the rear wheel rather than from the world's zero cancels the height of the
    // ground wherever the car rests.
    return scene->m_chassis->GetPosition().y - scene->m_rearWheel->GetPosition().y;
}

TEST(CarSuspension, SofterSpringsLetTheChassisSinkAndZeroHertzDropsIt)
{
    // Each key moves the frequency by 1 Hz from the initial 4: four e give 4 + 4 = 8, two q give 4
    // - 2 = 2, and the fifth q finds it already at 0, where it stays.
    float32 stiff = SettledRideHeight("eeee"); // 8 Hz
    float32 usual = SettledRideHeight("");     // 4 Hz
    float32 soft = SettledRideHeight("qq");    // 2 Hz
    float32 free = SettledRideHeight("qqqqq"); // 0 Hz
    EXPECT_GT(stiff, usual);
    // Under the same load a spring's sag goes with one over the frequency squared. If the sag at 4
    // Hz is s, it is s/4 at 8 Hz and 4s at 2 Hz, so the gap here is about four times the one above
    // and can carry a margin.
    EXPECT_GT(usual, soft + 0.05f);
    // Without a spring nothing holds the chassis up but the ground.
    EXPECT_LT(free, soft - 0.05f);
}

TEST(CarSuspension, ChangingTheFrequencyWakesASleepingCar)
{
    auto scene = BuildScene<Car>("Car");
    ASSERT_TRUE(scene);
    Settings settings;
    RunFrames(scene.get(), settings, 600);
    // This is the precondition of the test: with a car still awake, the drop below would show
    // nothing about waking. Box2D puts bodies to sleep after a short rest, and 600 frames are ten
    // seconds.
    ASSERT_FALSE(scene->m_chassis->IsAwake()) << "the resting car fell asleep";
    float32 y = scene->m_chassis->GetPosition().y;
    // Four presses take the springs from 4 Hz to 0. A sleeping body is not simulated, so the
    // chassis can only sink if the key handling also wakes it.
    for (int i = 0; i < 4; ++i)
        scene->Keyboard('q');
    RunFrames(scene.get(), settings, 60);
    EXPECT_LT(scene->m_chassis->GetPosition().y, y - 0.1f);
}

// ---- Theo Jansen's Walker ---------------------------------------------------

float32 HullTravel(const char* keys, int frames)
{
    auto scene = BuildScene<TheoJansen>("Theo Jansen's Walker");
    if (!scene)
        return 0.0f;
    for (const char* k = keys; *k; ++k)
        scene->Keyboard(static_cast<unsigned char>(*k));
    Settings settings;
    // The start is taken from this scene rather than assumed to be 0, so the result is a signed
    // distance that does not depend on where the walker is built.
    float32 start = scene->m_hull->GetPosition().x;
    RunFrames(scene.get(), settings, frames);
    return scene->m_hull->GetPosition().x - start;
}

TEST(TheoJansenWalking, TheCrankWalksItOneWayOrTheOther)
{
    float32 forward = HullTravel("", 600);
    float32 reverse = HullTravel("a", 600);
    EXPECT_GT(std::fabs(forward), 3.0f);
    EXPECT_GT(std::fabs(reverse), 3.0f);
    // A negative product means opposite signs without fixing which way is forward. The two checks
    // above come first in importance, since a slight wobble either way could also give opposite
    // signs.
    EXPECT_LT(forward * reverse, 0.0f) << "a walks the other way";
    // Two fresh scenes given the same motor speed step through the same arithmetic, hence the
    // tight tolerance over ten seconds of walking.
    EXPECT_NEAR(HullTravel("d", 600), forward, 1e-4f) << "d is the starting direction";
}

// Braked, the crank holds and the walker stays where it stood. With the
// motor off the free crank gives way under the legs until they rest: the
// walker comes to a stop well short of where walking takes it.
TEST(TheoJansenWalking, StandsWhenBrakedOrWithTheMotorOff)
{
    EXPECT_LT(std::fabs(HullTravel("s", 600)), 1.0f);
    float32 walked = std::fabs(HullTravel("", 600));
    float32 settled = HullTravel("m", 900);
    EXPECT_LT(std::fabs(settled), 0.5f * walked);
    EXPECT_NEAR(HullTravel("m", 1200), settled, 0.01f) << "at rest";
}

// The joint speed is the hull's spin relative to the wheel (body B less
// body A), which the motor holds at its speed: the wheel turns clockwise
// against the hull at speed 2, and counter-clockwise after a.
TEST(TheoJansenWalking, CrankTurnsAtTheMotorSpeed)
{
    for (const char* keys : {"", "a"}) {
        SCOPED_TRACE(keys);
        auto scene = BuildScene<TheoJansen>("Theo Jansen's Walker");
        ASSERT_TRUE(scene);
        for (const char* k = keys; *k; ++k)
            scene->Keyboard(static_cast<unsigned char>(*k));
        Settings settings;
        RunFrames(scene.get(), settings, 300);
        // The empty string has a terminator as its first character and so selects 2; "a" selects
        // -2.
        float32 expected = keys[0] ? -2.0f : 2.0f;
        EXPECT_NEAR(scene->m_crankJoint->GetJointSpeed(), expected, 0.1f);
        // Taken from the bodies themselves as a second opinion on the joint's own figure. It
        // subtracts the other way round, so a joint speed of 2 must show as -2.
        float32 relative = scene->m_crankWheel->GetAngularVelocity() - scene->m_hull->GetAngularVelocity();
        EXPECT_NEAR(relative, -expected, 0.1f);
    }
}

// The walker's parts pass through each other; they touch only the ground
// and the pebbles.
TEST(TheoJansenWalking, WalkerPartsNeverTouchEachOther)
{
    auto scene = BuildScene<TheoJansen>("Theo Jansen's Walker");
    ASSERT_TRUE(scene);
    Settings settings;
    // Counting the allowed contacts keeps the loop from passing merely because nothing ever
    // touched.
    int groundOrPebble = 0;
    for (int frame = 0; frame < 300; ++frame) {
        RunFrame(scene.get(), settings);
        for (b2Contact* c = scene->m_world->GetContactList(); c; c = c->GetNext()) {
            // Box2D lists a contact as soon as the bounding boxes of two fixtures overlap, so
            // pairs that do not really touch have to be skipped.
            if (!c->IsTouching())
                continue;
            // Fixtures that share a negative group index never collide under Box2D's filter rules.
            // Here the index -1 also marks a fixture as part of the walker.
            bool walkerA = c->GetFixtureA()->GetFilterData().groupIndex == -1;
            bool walkerB = c->GetFixtureB()->GetFilterData().groupIndex == -1;
            ASSERT_FALSE(walkerA && walkerB) << "frame " << frame;
            // Adds 1 when exactly one side is a walker part. A pebble lying on the ground has no
            // walker side and adds 0.
            groundOrPebble += walkerA != walkerB;
        }
    }
    EXPECT_GT(groundOrPebble, 0) << "the feet stand on something";
}

// ---- Springs as 2.3 tuned them --------------------------------------------

// The stiffness of every step against 2.3's at that step's pose, as ratios
// (a spring runs at f times the square root of the ratio).
std::string Describe(const spring_probe::Spread& spread)
{
    return "ratio " + std::to_string(spread.lowest) + " to " + std::to_string(spread.highest) + " over " +
           std::to_string(spread.samples) + " joint steps";
}

void ExpectSpringsOf23(Test* scene, Settings& settings, int frames, float frequencyHz, float dampingRatio)
{
    SceneSpringSpread spread = MeasureSpringSpread(scene, settings, frames, frequencyHz, dampingRatio);
    ASSERT_GT(spread.stiffness.samples, 0);
    EXPECT_LT(spread.stiffness.Error(), 1e-4f) << "stiffness " << Describe(spread.stiffness);
    EXPECT_LT(spread.damping.Error(), 1e-4f) << "damping " << Describe(spread.damping);
}

TEST(TheoJansenSprings, EveryStepTunesTheLegsToTheirPose)
{
    auto scene = BuildScene<TheoJansen>("Theo Jansen's Walker");
    ASSERT_TRUE(scene);
    Settings settings;
    ExpectSpringsOf23(scene.get(), settings, 300, 10.0f, 0.5f);
}

TEST(CarSprings, EveryStepTunesTheWheelsToTheirPoseWhileDriving)
{
    auto scene = BuildScene<Car>("Car");
    ASSERT_TRUE(scene);
    Settings settings;
    scene->Keyboard('a');
    ExpectSpringsOf23(scene.get(), settings, 300, 4.0f, 0.7f);
}

// q and e change the frequency the bridge keeps; the next steps tune to it.
TEST(CarSprings, KeysChangeTheFrequencyTheStepsTuneTo)
{
    auto scene = BuildScene<Car>("Car");
    ASSERT_TRUE(scene);
    Settings settings;
    RunFrames(scene.get(), settings, 30);
    scene->Keyboard('e');
    scene->Keyboard('e');
    ExpectSpringsOf23(scene.get(), settings, 60, 6.0f, 0.7f);
    scene->Keyboard('q');
    ExpectSpringsOf23(scene.get(), settings, 60, 5.0f, 0.7f);
}

// ---- Apply Force ------------------------------------------------------------

TEST(ApplyForceBehaviour, RocketFloatsAwakeWithoutGravity)
{
    auto scene = BuildScene<ApplyForce>("Apply Force");
    ASSERT_TRUE(scene);
    Settings settings;
    // Ten seconds is far beyond the short rest after which Box2D puts a still body to sleep, so
    // being awake afterwards means that sleep is ruled out for the rocket.
    RunFrames(scene.get(), settings, 600);
    b2Body* rocket = scene->m_rocket;
    EXPECT_TRUE(rocket->IsAwake());
    // Exact equality is fair here: with no gravity and no push the velocity stays 0, and adding
    // nothing each step causes no rounding.
    EXPECT_EQ(rocket->GetPosition(), b2Vec2(0.0f, 2.0f));
    EXPECT_FLOAT_EQ(rocket->GetAngle(), b2_pi);
}

TEST(ApplyForceBehaviour, BoxesStopAfterAPushAndTheRocketCoasts)
{
    auto scene = BuildScene<ApplyForce>("Apply Force");
    ASSERT_TRUE(scene);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    // The last body created is taken as the box, so a body added to the scene after the boxes
    // would change what this test pushes.
    b2Body* box = bodies.back();
    box->ApplyLinearImpulseToCenter(b2Vec2(4.0f, 0.0f), true);
    box->ApplyAngularImpulse(0.5f, true);
    // An impulse of mass times 0.05 starts the rocket at 0.05 m/s whatever its mass. With a linear
    // damping of 0.1, 120 steps divide that by (1 + 0.1/60) each, leaving about 0.041, just over
    // the 0.04 asked for below.
    scene->m_rocket->ApplyLinearImpulseToCenter(b2Vec2(0.0f, 0.05f * scene->m_rocket->GetMass()), true);
    Settings settings;
    RunFrames(scene.get(), settings, 120);
    EXPECT_GT(box->GetPosition().x, 0.3f) << "it slid before stopping";
    EXPECT_LT(box->GetLinearVelocity().Length(), 1e-3f);
    EXPECT_LT(std::fabs(box->GetAngularVelocity()), 1e-3f);
    EXPECT_GT(scene->m_rocket->GetLinearVelocity().y, 0.04f) << "only air drag slows the rocket";
}

TEST(ApplyForceBehaviour, HeldThrustFliesTheRocketIntoTheCeilingAndBack)
{
    auto scene = BuildScene<ApplyForce>("Apply Force");
    ASSERT_TRUE(scene);
    Settings settings;
    float32 highest = 0.0f;
    for (int frame = 0; frame < 240; ++frame) {
        scene->Keyboard('w'); // a held key repeats
        RunFrame(scene.get(), settings);
        // The peak is kept because the rocket may have come back down by the last frame, when its
        // final height would say little.
        highest = b2Max(highest, scene->m_rocket->GetPosition().y);
        ASSERT_LT(scene->m_rocket->GetPosition().y, 40.0f) << "the box holds it";
    }
    EXPECT_GT(highest, 10.0f);
}

// ---- Body Types -------------------------------------------------------------

struct PatrolCase
{
    // Becomes the test's name, so it has to be unique and free of spaces.
    const char* name;
    float32 x;
    float32 vx;
    float32 vxAfter;
};

class BodyTypesPatrol : public testing::TestWithParam<PatrolCase>
{
};

// One frame of a kinematic platform placed at x moving at vx.
TEST_P(BodyTypesPatrol, TurnsOnlyWhenMovingOutwardPastABound)
{
    const PatrolCase& c = GetParam();
    auto scene = BuildScene<BodyTypes>("Body Types");
    ASSERT_TRUE(scene);
    // The key comes first because it also sets the velocity to -3; pressed later, it would
    // overwrite the speed of the case.
    scene->Keyboard('k');
    b2Body* platform = scene->m_slidingPlatform;
    platform->SetTransform(b2Vec2(c.x, 5.0f), 0.0f);
    platform->SetLinearVelocity(b2Vec2(c.vx, 0.0f));
    Settings settings;
    RunFrame(scene.get(), settings);
    EXPECT_EQ(platform->GetLinearVelocity().x, c.vxAfter);
    // The position shows when the turn happened. From -10.2 moving left, turning before the step
    // gives -10.2 + 3/60 = -10.15; turning after it would give -10.25.
    EXPECT_FLOAT_EQ(platform->GetPosition().x, c.x + c.vxAfter / 60.0f) << "turned before the step";
}

// A platform past a bound but already heading back is left alone, otherwise it would flip again
// each frame and never return. Exactly on a bound does not count as past it. The -30 case shows
// that a turn flips the sign and keeps the speed, here 1.5.
INSTANTIATE_TEST_SUITE_P(Cases, BodyTypesPatrol,
                         testing::Values(PatrolCase{"PastLeftMovingLeft", -10.2f, -3.0f, 3.0f},
                                         PatrolCase{"PastLeftMovingRight", -10.2f, 3.0f, 3.0f},
                                         PatrolCase{"PastRightMovingRight", 10.2f, 3.0f, -3.0f},
                                         PatrolCase{"PastRightMovingLeft", 10.2f, -3.0f, -3.0f},
                                         PatrolCase{"OnLeftBound", -10.0f, -3.0f, -3.0f},
                                         PatrolCase{"OnRightBound", 10.0f, 3.0f, 3.0f},
                                         PatrolCase{"InsideMovingLeft", -9.9f, -3.0f, -3.0f},
                                         PatrolCase{"InsideMovingRight", 9.9f, 3.0f, 3.0f},
                                         PatrolCase{"FarLeftKeepsItsSpeed", -30.0f, -1.5f, 1.5f}),
                         [](const testing::TestParamInfo<PatrolCase>& info) { return std::string(info.param.name); });

TEST(BodyTypesPatrolRun, KinematicPlatformPatrolsBetweenTheBounds)
{
    auto scene = BuildScene<BodyTypes>("Body Types");
    ASSERT_TRUE(scene);
    Settings settings;
    // Half a second as built first, so that the patrol begins from a scene already in motion.
    RunFrames(scene.get(), settings, 30);
    scene->Keyboard('k');
    b2Body* platform = scene->m_slidingPlatform;
    float32 lowest = platform->GetPosition().x, highest = lowest;
    int turns = 0;
    float32 vx = platform->GetLinearVelocity().x;
    // The 1200 frames cover 60 m. With d metres to go to the left bound, the turns fall at about
    // d, d + 20 and d + 40, and a fourth only at d + 60, so a start between the bounds gives
    // three.
    for (int frame = 0; frame < 1200; ++frame) {
        RunFrame(scene.get(), settings);
        b2Vec2 v = platform->GetLinearVelocity();
        // Contacts and joints do not change the velocity of a kinematic body and a turn only flips
        // its sign, so the speed can be compared exactly.
        ASSERT_EQ(std::fabs(v.x), 3.0f) << "frame " << frame;
        ASSERT_EQ(v.y, 0.0f);
        ASSERT_EQ(platform->GetAngularVelocity(), 0.0f);
        // Adds 1 when the direction differs from that of the previous frame.
        turns += (v.x > 0.0f) != (vx > 0.0f);
        vx = v.x;
        lowest = b2Min(lowest, platform->GetPosition().x);
        highest = b2Max(highest, platform->GetPosition().x);
    }
    // Twenty seconds at 3 m/s over a 20 m beat: three turns.
    EXPECT_EQ(turns, 3);
    // A turn needs the platform to be past the bound, so some overshoot is required. One step is
    // 3/60 = 0.05 m, which puts the lowest point between -10.05 and -10; the 1e-4 allows for
    // rounding.
    EXPECT_LT(lowest, -10.0f);
    EXPECT_GT(lowest, -10.0f - 3.0f / 60.0f - 1e-4f) << "one step past the bound at most";
    EXPECT_GT(highest, 10.0f);
    EXPECT_LT(highest, 10.0f + 3.0f / 60.0f + 1e-4f);
}

// Only the kinematic platform patrols: dynamic or static, it is not turned.
TEST(BodyTypesPatrolRun, OtherTypesAreNotTurned)
{
    for (char key : {'d', 's'}) {
        SCOPED_TRACE(key);
        auto scene = BuildScene<BodyTypes>("Body Types");
        ASSERT_TRUE(scene);
        scene->Keyboard('k');
        b2Body* platform = scene->m_slidingPlatform;
        platform->SetTransform(b2Vec2(-10.5f, 5.0f), 0.0f);
        // The type is changed after the k press and before the velocity is set, because changing a
        // body to static clears its velocity.
        scene->Keyboard(key);
        platform->SetLinearVelocity(b2Vec2(-3.0f, 0.0f));
        Settings settings;
        RunFrame(scene.get(), settings);
        // The dynamic platform keeps moving left, and the static one stays at 0 because Box2D
        // ignores a velocity given to a static body. A turn would show as a positive value.
        EXPECT_LE(platform->GetLinearVelocity().x, 0.0f);
    }
}

TEST(BodyTypesPatrolRun, StaticPlatformHoldsItsPlaceAndThePayload)
{
    auto scene = BuildScene<BodyTypes>("Body Types");
    ASSERT_TRUE(scene);
    Settings settings;
    scene->Keyboard('s');
    b2Vec2 where = scene->m_slidingPlatform->GetPosition();
    RunFrames(scene.get(), settings, 180);
    EXPECT_EQ(scene->m_slidingPlatform->GetPosition(), where);
    // The payload is found by its place in the creation order, so creating another body ahead of
    // it in the scene means changing this index.
    b2Body* payload = BodiesInCreationOrder(scene->m_world)[4];
    // The bar's top is at 5.5 and the payload's centre rests 0.75 above it, at 6.25.
    EXPECT_NEAR(payload->GetPosition().y, 5.5f + 0.75f, 0.05f) << "resting on the bar";
}

} // namespace
