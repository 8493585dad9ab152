// How "Sensor Test", "One-Sided Platform", "Conveyor Belt" and "Pinball"
// behave once they run.
#include "scenes/catalogue/contacts/conveyor_belt.h"
#include "scenes/catalogue/contacts/one_sided_platform.h"
#include "scenes/catalogue/contacts/pinball.h"
#include "scenes/catalogue/contacts/sensor_test.h"
#include "tests/catalogue_contacts/contacts_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const b2Vec2 kSensorCentre(0.0f, 10.0f);

// ---- Sensor Test -------------------------------------------------------------

// The balls fall from 20 m. Balls 2 to 5 (x = -4 ... 5) pass within 6 m of
// the centre and are drawn toward it on their way through; 0, 1 and 6 fall
// straight past.
TEST(SensorPull, OnlyTheBallsThatFallThroughTheSensorAreDrawnToItsCentre)
{
    auto scene = BuildScene<SensorTest>("Sensor Test");
    ASSERT_TRUE(scene);
    Settings settings = WithoutWorldDrawing();
    const bool passes[7] = {false, false, true, true, true, true, false};
    bool entered[7] = {};
    float32 firstPull[7] = {}; // sideways speed one frame after entering
    int frame = 0;
    auto allThrough = [&] {
        for (int i = 0; i < 7; ++i)
            if (passes[i] && (!entered[i] || scene->m_inSensor[i]))
                return false;
        return true;
    };
    for (; frame < 150 && !allThrough(); ++frame) {
        bool wasInside[7];
        for (int i = 0; i < 7; ++i)
            wasInside[i] = scene->m_inSensor[i];
        RunFrame(scene.get(), settings);
        for (int i = 0; i < 7; ++i) {
            if (wasInside[i] && !entered[i]) {
                entered[i] = true;
                firstPull[i] = scene->m_balls[i]->GetLinearVelocity().x;
            }
            if (!passes[i]) {
                ASSERT_FALSE(scene->m_inSensor[i]) << "ball " << i << ", frame " << frame;
                ASSERT_EQ(scene->m_balls[i]->GetPosition().x, -10.0f + 3.0f * i) << "ball " << i;
            }
        }
    }
    ASSERT_LT(frame, 150) << "the balls did not come out of the sensor";
    float32 lowest = FLT_MAX, highest = -FLT_MAX;
    for (int i = 0; i < 7; ++i) {
        if (!passes[i])
            continue;
        SCOPED_TRACE(testing::Message() << "ball " << i);
        EXPECT_TRUE(entered[i]);
        float32 startX = -10.0f + 3.0f * i;
        EXPECT_LT(firstPull[i] * startX, 0.0f) << "first pulled toward the centre's side";
        lowest = b2Min(lowest, scene->m_balls[i]->GetPosition().x);
        highest = b2Max(highest, scene->m_balls[i]->GetPosition().x);
    }
    EXPECT_LT(highest - lowest, 4.0f) << "nine metres apart when they fell in, drawn together";
}

struct PullCase
{
    b2Vec2 position;
    b2Vec2 direction; // of the pull, unit length
};

void PrintTo(const PullCase& c, std::ostream* os)
{
    *os << "ball at (" << c.position.x << ", " << c.position.y << ")";
}

class SensorPullDirection : public testing::TestWithParam<PullCase>
{
};

// Without gravity, a ball at rest inside the sensor is pulled with 100 N
// straight at the centre: after one step of 1/60 s it moves at
// 100 / (pi * 60) m/s that way, without spinning.
TEST_P(SensorPullDirection, HundredNewtonsTowardTheCentre)
{
    const PullCase& c = GetParam();
    auto scene = BuildScene<SensorTest>("Sensor Test");
    ASSERT_TRUE(scene);
    b2Body* ball = scene->m_balls[3];
    ball->SetGravityScale(0.0f);
    ball->SetTransform(c.position, 0.0f);
    Settings settings = WithoutWorldDrawing();
    RunFrame(scene.get(), settings); // the sensor contact begins; the pull is applied
    ASSERT_TRUE(scene->m_inSensor[3]);
    EXPECT_EQ(ball->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    RunFrame(scene.get(), settings); // the world acts on the pull
    const float32 speed = 100.0f / (b2_pi * 60.0f);
    b2Vec2 v = ball->GetLinearVelocity();
    EXPECT_NEAR(v.x, speed * c.direction.x, 1e-4f);
    EXPECT_NEAR(v.y, speed * c.direction.y, 1e-4f);
    EXPECT_NEAR(ball->GetAngularVelocity(), 0.0f, 1e-6f);
}

const float32 kHalfRoot2 = 0.70710678f;
INSTANTIATE_TEST_SUITE_P(Spots, SensorPullDirection,
                         testing::Values(PullCase{b2Vec2(3.0f, 10.0f), b2Vec2(-1.0f, 0.0f)},
                                         PullCase{b2Vec2(0.0f, 13.0f), b2Vec2(0.0f, -1.0f)},
                                         PullCase{b2Vec2(-2.0f, 8.0f), b2Vec2(kHalfRoot2, kHalfRoot2)},
                                         PullCase{b2Vec2(0.0f, 5.5f), b2Vec2(0.0f, 1.0f)}));

struct CentreCase
{
    const char* name;
    b2Vec2 offset; // from the sensor's centre
    bool pulled;
};

void PrintTo(const CentreCase& c, std::ostream* os)
{
    *os << c.name;
}

class SensorCentre : public testing::TestWithParam<CentreCase>
{
};

// A sleeping ball marked as inside: a pull would wake it, but at the exact
// centre there is no direction to pull in.
TEST_P(SensorCentre, ABallAtTheCentreIsLeftAlone)
{
    const CentreCase& c = GetParam();
    auto scene = BuildScene<SensorTest>("Sensor Test");
    ASSERT_TRUE(scene);
    b2Body* ball = scene->m_balls[2];
    ball->SetTransform(kSensorCentre + c.offset, 0.0f);
    ball->SetAwake(false);
    scene->m_inSensor[2] = true;
    Settings settings = WithoutWorldDrawing();
    RunFrames(scene.get(), settings, 2);
    EXPECT_EQ(ball->IsAwake(), c.pulled);
    EXPECT_EQ(ball->GetPosition() != kSensorCentre + c.offset, c.pulled);
}

INSTANTIATE_TEST_SUITE_P(Offsets, SensorCentre,
                         testing::Values(CentreCase{"AtTheCentre", b2Vec2(0.0f, 0.0f), false},
                                         CentreCase{"HalfAMetreOff", b2Vec2(0.5f, 0.0f), true},
                                         CentreCase{"AMillimetreOff", b2Vec2(0.0f, 0.001f), true}),
                         [](const testing::TestParamInfo<CentreCase>& info) { return info.param.name; });

TEST(SensorPull, ABallThatLeavesIsNoLongerPulled)
{
    auto scene = BuildScene<SensorTest>("Sensor Test");
    ASSERT_TRUE(scene);
    b2Body* ball = scene->m_balls[4];
    ball->SetGravityScale(0.0f);
    ball->SetTransform(b2Vec2(3.0f, 10.0f), 0.0f);
    Settings settings = WithoutWorldDrawing();
    RunFrame(scene.get(), settings);
    ASSERT_TRUE(scene->m_inSensor[4]);

    // Out of the sensor: the contact ends in the next step, and that frame
    // applies no pull any more.
    ball->SetTransform(b2Vec2(30.0f, 20.0f), 0.0f);
    RunFrame(scene.get(), settings);
    EXPECT_FALSE(scene->m_inSensor[4]);
    ball->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    b2Vec2 outside = ball->GetPosition();
    RunFrames(scene.get(), settings, 2);
    EXPECT_EQ(ball->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(ball->GetPosition(), outside);
}

class SensorOrder : public testing::TestWithParam<bool>
{
};

// The sensor is fixture A of a contact with an older proxy than the ball's,
// B otherwise; either way the ball is marked on entering and cleared on
// leaving.
TEST_P(SensorOrder, EitherFixtureOrderMarksTheBall)
{
    const bool sensorAsB = GetParam();
    auto scene = BuildScene<SensorTest>("Sensor Test");
    ASSERT_TRUE(scene);
    b2Body* ball = scene->m_balls[3];
    if (sensorAsB) {
        // The floor's proxy is the oldest; freed last, it is the next one
        // handed out, to the ball's new fixture.
        ball->DestroyFixture(ball->GetFixtureList());
        b2Body* ground = scene->m_sensorFixture->GetBody();
        ground->DestroyFixture(FixturesInCreationOrder(ground)[0]);
        b2CircleShape circle;
        circle.m_radius = 1.0f;
        ball->CreateFixture(&circle, 1.0f);
    }
    ball->SetGravityScale(0.0f);
    ball->SetTransform(b2Vec2(2.0f, 10.0f), 0.0f);
    Settings settings = WithoutWorldDrawing();
    RunFrame(scene.get(), settings);
    b2Contact* contact = scene->m_world->GetContactList();
    while (contact && contact->GetFixtureA() != scene->m_sensorFixture &&
           contact->GetFixtureB() != scene->m_sensorFixture)
        contact = contact->GetNext();
    ASSERT_NE(contact, nullptr);
    ASSERT_EQ(contact->GetFixtureB() == scene->m_sensorFixture, sensorAsB);
    EXPECT_TRUE(scene->m_inSensor[3]);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(scene->m_inSensor[i], i == 3) << "ball " << i;

    ball->SetTransform(b2Vec2(30.0f, 10.0f), 0.0f);
    RunFrame(scene.get(), settings);
    EXPECT_FALSE(scene->m_inSensor[3]);
}

INSTANTIATE_TEST_SUITE_P(Orders, SensorOrder, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "SensorAsFixtureB" : "SensorAsFixtureA";
                         });

// ---- One-Sided Platform ---------------------------------------------------

float32 ActorY(OneSidedPlatform& scene)
{
    return scene.m_actorFixture->GetBody()->GetPosition().y;
}

TEST(OneSidedPlatformRun, TheActorThrownDownLandsOnThePlatform)
{
    auto scene = BuildScene<OneSidedPlatform>("One-Sided Platform");
    ASSERT_TRUE(scene);
    Settings settings = WithoutWorldDrawing();
    float32 lowest = ActorY(*scene);
    for (int frame = 0; frame < 120; ++frame) {
        RunFrame(scene.get(), settings);
        lowest = b2Min(lowest, ActorY(*scene));
    }
    b2Body* actor = scene->m_actorFixture->GetBody();
    EXPECT_GT(lowest, 10.98f) << "it never sank into the platform";
    EXPECT_NEAR(actor->GetPosition().y, 11.0f, 0.01f);
    EXPECT_NEAR(actor->GetPosition().x, 0.0f, 0.01f);
    EXPECT_LT(actor->GetLinearVelocity().Length(), 0.01f);
    EXPECT_TRUE(AreTouching(scene->m_world, scene->m_actorFixture, scene->m_platformFixture));
}

struct HoldCase
{
    float32 startY; // the actor's centre, at rest, overlapping the platform top
    bool held;
};

void PrintTo(const HoldCase& c, std::ostream* os)
{
    *os << "centre at " << c.startY;
}

class OneSidedPlatformHold : public testing::TestWithParam<HoldCase>
{
};

// The platform holds the actor only while its centre is at least 10.985 high
// (0.015 below resting height), to within a millimetre either side.
TEST_P(OneSidedPlatformHold, HoldsOnlyAnActorWhoseCentreIsHighEnough)
{
    const HoldCase& c = GetParam();
    auto scene = BuildScene<OneSidedPlatform>("One-Sided Platform");
    ASSERT_TRUE(scene);
    b2Body* actor = scene->m_actorFixture->GetBody();
    actor->SetTransform(b2Vec2(0.0f, c.startY), 0.0f);
    actor->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    Settings settings = WithoutWorldDrawing();
    RunFrames(scene.get(), settings, 90);
    if (c.held)
        EXPECT_NEAR(ActorY(*scene), 11.0f, 0.01f);
    else
        EXPECT_NEAR(ActorY(*scene), 0.5f, 0.01f) << "fell through onto the floor";
}

INSTANTIATE_TEST_SUITE_P(StartHeights, OneSidedPlatformHold,
                         testing::Values(HoldCase{11.0f, true}, HoldCase{10.99f, true}, HoldCase{10.986f, true},
                                         HoldCase{10.984f, false}, HoldCase{10.98f, false}, HoldCase{10.8f, false}),
                         [](const testing::TestParamInfo<HoldCase>& info) {
                             return "Centre" + std::to_string(int(std::lround(info.param.startY * 1000)));
                         });

TEST(OneSidedPlatformRun, TheActorDraggedUpFromBelowPassesAndThenRestsOnTop)
{
    auto scene = BuildScene<OneSidedPlatform>("One-Sided Platform");
    ASSERT_TRUE(scene);
    b2Body* actor = scene->m_actorFixture->GetBody();
    actor->SetTransform(b2Vec2(0.0f, 0.5f), 0.0f);
    actor->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    Settings settings = WithoutWorldDrawing();
    RunFrames(scene.get(), settings, 10);

    scene->MouseDown(actor->GetPosition());
    ASSERT_NE(scene->m_mouseJoint, nullptr);
    scene->MouseMove(b2Vec2(0.0f, 15.0f));
    RunFrames(scene.get(), settings, 120);
    EXPECT_NEAR(ActorY(*scene), 15.0f, 0.1f) << "through the platform to the mouse";
    EXPECT_NEAR(actor->GetPosition().x, 0.0f, 0.05f);

    scene->MouseUp(b2Vec2(0.0f, 15.0f));
    RunFrames(scene.get(), settings, 120);
    EXPECT_NEAR(ActorY(*scene), 11.0f, 0.01f) << "dropped, it lands on top";
}

// Only the actor passes: a bomb fired up from below bounces off the underside.
TEST(OneSidedPlatformRun, OtherBodiesMeetBothSides)
{
    auto scene = BuildScene<OneSidedPlatform>("One-Sided Platform");
    ASSERT_TRUE(scene);
    scene->LaunchBomb(b2Vec2(0.0f, 5.0f), b2Vec2(0.0f, 20.0f));
    Settings settings = WithoutWorldDrawing();
    float32 highest = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        RunFrame(scene.get(), settings);
        highest = b2Max(highest, scene->m_bomb->GetPosition().y);
    }
    EXPECT_LT(highest, 9.5f - 0.29f);
    EXPECT_GT(highest, 9.0f) << "it reached the underside";
}

// ---- Conveyor Belt -----------------------------------------------------------

TEST(ConveyorBeltRun, BoxesRideTheBeltToItsRightEndAndDropOff)
{
    auto scene = BuildScene<ConveyorBelt>("Conveyor Belt");
    ASSERT_TRUE(scene);
    std::vector<b2Body*> boxes = BodiesInCreationOrder(scene->m_world);
    boxes.erase(boxes.begin(), boxes.begin() + 3);
    ASSERT_EQ(boxes.size(), 5u);
    Settings settings = WithoutWorldDrawing();
    // A drop of about half a second, then friction (mixed 0.4) takes 1.25 s
    // to bring a box up to the belt's speed.
    RunFrames(scene.get(), settings, 110);
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "box " << i);
        EXPECT_NEAR(boxes[i]->GetPosition().y, 6.0f, 0.02f) << "on the belt";
        EXPECT_NEAR(boxes[i]->GetLinearVelocity().x, 5.0f, 0.05f) << "at the belt's speed";
        EXPECT_NEAR(boxes[i]->GetLinearVelocity().y, 0.0f, 0.05f);
    }
    RunFrames(scene.get(), settings, 300);
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "box " << i);
        EXPECT_GT(boxes[i]->GetPosition().x, 5.0f) << "past the belt's right end";
        EXPECT_LT(boxes[i]->GetPosition().y, 1.5f) << "down on the floor";
    }
}

// Each belt contact gets the belt speed with the sign of the belt's place in
// it: +5 as fixture A, -5 as fixture B.
TEST(ConveyorBeltRun, TangentSpeedSignFollowsTheBeltsPlaceInTheContact)
{
    auto scene = BuildScene<ConveyorBelt>("Conveyor Belt");
    ASSERT_TRUE(scene);
    // Freeing the floor's broad-phase proxy (the oldest) lets a new box take
    // it, and the older proxy of a pair is fixture A.
    b2Body* floor = BodiesInCreationOrder(scene->m_world)[1];
    floor->DestroyFixture(floor->GetFixtureList());
    b2Body* early = CreateDynamicBody(scene->m_world, b2Vec2(-14.0f, 7.0f));
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2Fixture* earlyFixture = early->CreateFixture(&box, 20.0f);

    Settings settings = WithoutWorldDrawing();
    RunFrames(scene.get(), settings, 45);
    int asA = 0, asB = 0;
    for (b2Contact* c = scene->m_world->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching())
            continue;
        if (c->GetFixtureA() == scene->m_beltFixture) {
            ++asA;
            EXPECT_EQ(c->GetTangentSpeed(), 5.0f);
        } else if (c->GetFixtureB() == scene->m_beltFixture) {
            ++asB;
            EXPECT_EQ(c->GetFixtureA(), earlyFixture);
            EXPECT_EQ(c->GetTangentSpeed(), -5.0f);
        } else {
            EXPECT_EQ(c->GetTangentSpeed(), 0.0f) << "contacts away from the belt keep a still surface";
        }
    }
    EXPECT_EQ(asA, 5);
    EXPECT_EQ(asB, 1);
}

// ---- Pinball -------------------------------------------------------------------

const b2Vec2 kTable[5] = {b2Vec2(0.0f, -2.0f), b2Vec2(8.0f, 6.0f), b2Vec2(8.0f, 20.0f), b2Vec2(-8.0f, 20.0f),
                          b2Vec2(-8.0f, 6.0f)};

// Smallest distance from p to the table's walls, negative outside.
float32 DepthInTable(const b2Vec2& p)
{
    float32 depth = FLT_MAX;
    for (int i = 0; i < 5; ++i) {
        b2Vec2 a = kTable[i], b = kTable[(i + 1) % 5];
        b2Vec2 edge = b - a;
        depth = b2Min(depth, b2Cross(edge, p - a) / edge.Length()); // counter-clockwise: inside is left
    }
    return depth;
}

struct FlipperCase
{
    const char* name;
    bool keyHeld;
    float32 leftAngle, rightAngle;
};

void PrintTo(const FlipperCase& c, std::ostream* os)
{
    *os << c.name;
}

class PinballFlippers : public testing::TestWithParam<FlipperCase>
{
};

TEST_P(PinballFlippers, MotorsDriveThemToTheirLimits)
{
    const FlipperCase& c = GetParam();
    auto scene = BuildScene<Pinball>("Pinball");
    ASSERT_TRUE(scene);
    Settings settings = WithoutWorldDrawing();
    if (c.keyHeld)
        scene->Keyboard('a');
    RunFrames(scene.get(), settings, 30);
    EXPECT_NEAR(scene->m_leftFlipperJoint->GetJointAngle(), c.leftAngle, 0.01f);
    EXPECT_NEAR(scene->m_rightFlipperJoint->GetJointAngle(), c.rightAngle, 0.01f);
    EXPECT_NEAR(scene->m_leftFlipperJoint->GetBodyB()->GetPosition().x, -2.0f, 0.01f) << "held on its hinge";
    EXPECT_NEAR(scene->m_rightFlipperJoint->GetBodyB()->GetPosition().y, 0.0f, 0.01f) << "held on its hinge";
}

const float32 kDegree = b2_pi / 180.0f;
INSTANTIATE_TEST_SUITE_P(Key, PinballFlippers,
                         testing::Values(FlipperCase{"Released", false, -30.0f * kDegree, 30.0f * kDegree},
                                         FlipperCase{"Held", true, 5.0f * kDegree, -5.0f * kDegree}),
                         [](const testing::TestParamInfo<FlipperCase>& info) { return info.param.name; });

// A user flipping on and off for a minute: the ball never leaves the table.
TEST(PinballRun, TheBallStaysInTheTableWhileTheFlippersWork)
{
    auto scene = BuildScene<Pinball>("Pinball");
    ASSERT_TRUE(scene);
    Settings settings = WithoutWorldDrawing();
    for (int frame = 0; frame < 3600; ++frame) {
        if (frame % 40 == 0)
            scene->Keyboard('a');
        if (frame % 40 == 20)
            scene->KeyboardUp('a');
        RunFrame(scene.get(), settings);
        ASSERT_GT(DepthInTable(scene->m_ballBody->GetPosition()), 0.1f) << "frame " << frame;
    }
}

// Flipping as the ball lands near a flipper's inner end throws it hard
// against the top wall; it comes back down, still inside, every time.
TEST(PinballRun, FlippedBallsHitTheTopWallAndStayInTheTable)
{
    auto scene = BuildScene<Pinball>("Pinball");
    ASSERT_TRUE(scene);
    Settings settings = WithoutWorldDrawing();
    b2Body* ball = scene->m_ballBody;
    b2Fixture* flippers[2] = {scene->m_leftFlipperJoint->GetBodyB()->GetFixtureList(),
                              scene->m_rightFlipperJoint->GetBodyB()->GetFixtureList()};
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        int side = round % 2; // left, right, left, ...
        float32 x = (0.6f + 0.08f * float32(round / 2)) * (side ? 1.0f : -1.0f);
        ball->SetTransform(b2Vec2(x, 3.0f), 0.0f);
        ball->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        ball->SetAngularVelocity(0.0f);
        ball->SetAwake(true);
        int wait = 0;
        while (!AreTouching(scene->m_world, ball->GetFixtureList(), flippers[side]) && wait++ < 120)
            RunFrame(scene.get(), settings);
        ASSERT_LT(wait, 120) << "the ball did not land on the flipper";

        scene->Keyboard('a');
        float32 highest = ball->GetPosition().y;
        for (int frame = 0; frame < 240; ++frame) {
            if (frame == 20)
                scene->KeyboardUp('a');
            RunFrame(scene.get(), settings);
            ASSERT_GT(DepthInTable(ball->GetPosition()), 0.1f) << "frame " << frame;
            highest = b2Max(highest, ball->GetPosition().y);
        }
        EXPECT_GT(highest, 19.5f) << "thrown up to the top wall (at 20, ball radius 0.2)";
    }
}

// The table is solid from outside too: bombs thrown down at it, as the space
// key throws them, land on its top wall and stay out, and so does a ball put
// above it.
struct DropCase
{
    const char* name;
    float32 x;
};

void PrintTo(const DropCase& c, std::ostream* os)
{
    *os << c.name;
}

class PinballFromAbove : public testing::TestWithParam<DropCase>
{
};

TEST_P(PinballFromAbove, BombsLandOnTheTableAndStayOut)
{
    auto scene = BuildScene<Pinball>("Pinball");
    ASSERT_TRUE(scene);
    Settings settings = WithoutWorldDrawing();
    const b2Vec2 start(GetParam().x, 30.0f);
    scene->LaunchBomb(start, -5.0f * start);
    float32 lowest = start.y;
    for (int frame = 0; frame < 180; ++frame) {
        RunFrame(scene.get(), settings);
        const b2Vec2 p = scene->m_bomb->GetPosition();
        ASSERT_LT(DepthInTable(p), 0.0f) << "frame " << frame << ": the bomb is in the table at (" << p.x << ", "
                                         << p.y << ")";
        lowest = std::min(lowest, p.y);
    }
    EXPECT_LT(lowest, 20.5f) << "the bomb came down to the table";
}

INSTANTIATE_TEST_SUITE_P(Drops, PinballFromAbove,
                         testing::Values(DropCase{"Middle", 0.0f}, DropCase{"RightOfMiddle", 4.0f},
                                         DropCase{"Left", -6.0f}, DropCase{"BesideTheTable", 12.0f}),
                         [](const testing::TestParamInfo<DropCase>& info) { return info.param.name; });

TEST(PinballFromAbove, ABallPutAboveTheTableRestsOnIt)
{
    auto scene = BuildScene<Pinball>("Pinball");
    ASSERT_TRUE(scene);
    Settings settings = WithoutWorldDrawing();
    b2Body* ball = scene->m_ballBody;
    ball->SetTransform(b2Vec2(0.0f, 25.0f), 0.0f);
    RunFrames(scene.get(), settings, 120);
    EXPECT_NEAR(ball->GetPosition().y, 20.2f, 0.02f) << "on the top wall";
    EXPECT_LT(DepthInTable(ball->GetPosition()), 0.0f);
}

} // namespace
