// "Top-down car": the car as built, its keys, tyre grip and drag, steering,
// the ground areas' traction and the overlay line.
#include "scenes/tutorial/topdown_car.h"
#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Largest change of a steer joint's angle in one frame, in radians, whatever the frame rate. From
// the centre to the lock takes 0.61086524 / 0.04654211 = 13.1 steps, so thirteen full turns and a
// partial one.
const float kTurnPerFrame = 0.04654211f;
// Steering angle at full lock in radians, positive for 'a' and negated for 'd'.
const float kLock = 0.61086524f;

// Holds one scene and the helpers that drive it. Tests that loop over cases call SetUp() again to
// get a fresh car, but that leaves settings alone, so pause and hz carry over from one case to the
// next.
class TopdownCarTest : public testing::Test
{
protected:
    // Assigning to scene destroys the previous one, so tyres, joints and bodies fetched before a
    // repeated call are dangling and must be fetched again.
    void SetUp() override
    {
        scene = CreateScene("Top-down car");
        ASSERT_NE(scene, nullptr);
        car = dynamic_cast<tamrel_TopdownCar*>(scene.get());
        ASSERT_NE(car, nullptr);
    }

    // Index order is rear left, rear right, front left, front right.
    TDTire* Tire(int i) { return car->m_vehicle->m_tireList[i]; }
    b2Body* Chassis() { return car->m_vehicle->m_chassis; }
    // Reads the first entry of the body's joint list, which is enough because a tyre hangs on one
    // joint. The list is empty once that joint is destroyed, so don't call this for the tyre
    // afterwards.
    b2RevoluteJoint* JointOf(TDTire* tire)
    {
        return static_cast<b2RevoluteJoint*>(tire->m_tireBody->GetJointList()->joint);
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            RunFrame(scene.get(), settings);
    }

    // Keys stay held until Release(), since each one sets a bit in the scene's key flags. All keys
    // of the string are down together in the next frame.
    void Press(const char* keys)
    {
        for (const char* k = keys; *k; ++k)
            car->Keyboard(static_cast<unsigned char>(*k));
    }

    void Release(const char* keys)
    {
        for (const char* k = keys; *k; ++k)
            car->KeyboardUp(static_cast<unsigned char>(*k));
    }

    // Projects the velocity on the chassis' local y axis, so the result is negative in reverse and
    // ignores sideways sliding.
    float ForwardSpeed()
    {
        return b2Dot(Chassis()->GetWorldVector(b2Vec2(0.0f, 1.0f)), Chassis()->GetLinearVelocity());
    }

    // Moves one tyre by itself and runs a paused frame, so the world only
    // updates its contacts (and the grip impulses act).
    void PlaceTire(TDTire* tire, const b2Vec2& p)
    {
        tire->m_tireBody->SetTransform(p, 0.0f);
        // The tyre starts at rest, so the paused frame has no speed for the grip to act on and the
        // placement stays exact.
        tire->m_tireBody->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        tire->m_tireBody->SetAngularVelocity(0.0f);
        // Pause stays on after the call. A test that needs forces or motion afterwards has to set
        // it back to 0.
        settings.pause = 1;
        Frames(1);
    }

    Settings settings;
    std::unique_ptr<::Test> scene;
    // Typed view of the object that scene owns.
    tamrel_TopdownCar* car = nullptr;
};

// No frame is run here, so these are the values straight after construction.
TEST_F(TopdownCarTest, WorldAsBuilt)
{
    b2World* world = car->m_world;
    EXPECT_EQ(world->GetGravity(), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(world->GetBodyCount(), 7); // ground, areas, chassis, four tyres
    EXPECT_EQ(world->GetJointCount(), 4);

    // Areas: two sensors on a static body, newest fixture first.
    const float factors[2] = {0.2f, 0.5f};
    int area = 0;
    for (b2Fixture* f = car->m_areaBody->GetFixtureList(); f; f = f->GetNext(), ++area) {
        // Stops the loop before factors is read past its end if the body ever gains a third
        // fixture.
        ASSERT_LT(area, 2);
        EXPECT_TRUE(f->IsSensor());
        auto* data = static_cast<FixtureUserData*>(compat::GetUserData(f));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->getType(), fixtureKindGroundArea);
        EXPECT_EQ(static_cast<GroundAreaFUD*>(data)->m_tractionFactor, factors[area]);
    }
    EXPECT_EQ(area, 2);
    EXPECT_EQ(car->m_areaBody->GetType(), b2_staticBody);

    b2Fixture* chassisFixture = Chassis()->GetFixtureList();
    EXPECT_EQ(static_cast<b2PolygonShape*>(chassisFixture->GetShape())->m_count, 8);
    EXPECT_FLOAT_EQ(chassisFixture->GetDensity(), 0.1f);
    EXPECT_EQ(compat::GetUserData(chassisFixture), nullptr);
    EXPECT_FLOAT_EQ(Chassis()->GetAngularDamping(), 3.0f);

    struct Expected
    {
        b2Vec2 anchor;
        float driveForce, gripLimit;
    };
    const Expected tires[4] = {
        {b2Vec2(-3.0f, 0.75f), 300.0f, 8.5f},
        {b2Vec2(3.0f, 0.75f), 300.0f, 8.5f},
        {b2Vec2(-3.0f, 8.5f), 500.0f, 7.5f},
        {b2Vec2(3.0f, 8.5f), 500.0f, 7.5f},
    };
    ASSERT_EQ(car->m_vehicle->m_tireList.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        TDTire* tire = Tire(i);
        // The tyres are created at the origin, not at their anchors; the joints pull them into
        // place once the world steps.
        EXPECT_EQ(tire->m_tireBody->GetPosition(), b2Vec2(0.0f, 0.0f));
        EXPECT_EQ(compat::GetUserData(tire->m_tireBody), tire);
        auto* data = static_cast<FixtureUserData*>(compat::GetUserData(tire->m_tireBody->GetFixtureList()));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->getType(), fixtureKindTire);
        EXPECT_FLOAT_EQ(tire->m_tireBody->GetMass(), 2.5f);
        EXPECT_EQ(tire->m_forwardSpeedLimit, 250.0f);
        EXPECT_EQ(tire->m_reverseSpeedLimit, -40.0f);
        EXPECT_EQ(tire->m_driveForce, tires[i].driveForce);
        EXPECT_EQ(tire->m_gripImpulseLimit, tires[i].gripLimit);
        EXPECT_EQ(tire->m_traction, 1.0f);
        b2RevoluteJoint* joint = JointOf(tire);
        EXPECT_EQ(joint->GetBodyA(), Chassis());
        EXPECT_EQ(joint->GetLocalAnchorA(), tires[i].anchor);
        EXPECT_TRUE(joint->IsLimitEnabled());
        // Equal limits lock the wheel at that angle. Steering works by moving both limits of the
        // front joints together.
        EXPECT_EQ(joint->GetLowerLimit(), 0.0f);
        EXPECT_EQ(joint->GetUpperLimit(), 0.0f);
    }
    EXPECT_EQ(car->m_vehicle->m_leftSteerJoint, JointOf(Tire(2)));
    EXPECT_EQ(car->m_vehicle->m_rightSteerJoint, JointOf(Tire(3)));
}

// Overlapping tyres report contacts too. Those must not be taken for ground areas, so traction has
// to remain 1 throughout.
TEST_F(TopdownCarTest, TyresSettleOntoTheChassisWithoutLosingTraction)
{
    Frames(1);
    int tyreContacts = 0;
    for (b2Contact* c = car->m_world->GetContactList(); c; c = c->GetNext()) {
        auto* a = static_cast<FixtureUserData*>(compat::GetUserData(c->GetFixtureA()));
        auto* b = static_cast<FixtureUserData*>(compat::GetUserData(c->GetFixtureB()));
        // The null checks are needed because the chassis fixture carries no user data.
        // IsTouching() is needed because the contact list also holds pairs whose bounding boxes
        // merely overlap.
        tyreContacts += c->IsTouching() && a && b && a->getType() == fixtureKindTire &&
                        b->getType() == fixtureKindTire;
    }
    EXPECT_GT(tyreContacts, 0) << "the tyres start on top of each other";
    Frames(120);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Tire(i)->m_traction, 1.0f);
        b2Vec2 corner = Chassis()->GetWorldPoint(JointOf(Tire(i))->GetLocalAnchorA());
        EXPECT_LT((Tire(i)->m_tireBody->GetPosition() - corner).Length(), 0.05f);
    }
}

TEST_F(TopdownCarTest, KeysSetAndClearTheirBitsOnly)
{
    const struct
    {
        unsigned char key;
        // A bit of 0 marks a key that must leave the flags alone, which includes the upper-case
        // 'A'.
        int bit;
    } cases[] = {{'a', 1}, {'d', 2}, {'w', 4}, {'s', 8}, {'A', 0}, {'q', 0}, {' ', 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        car->m_keyFlags = 16; // an unrelated bit must survive both calls
        car->Keyboard(c.key);
        EXPECT_EQ(car->m_keyFlags, 16 | c.bit);
        car->KeyboardUp(c.key);
        EXPECT_EQ(car->m_keyFlags, 16);
    }
}

// Tyre traction as it drives through the areas: entering area 2 while in
// area 1 keeps the better traction, leaving area 1 then drops to area 2's.
TEST_F(TopdownCarTest, TractionFollowsTheAreasUnderTheTyre)
{
    // The rows depend on their order: one tyre runs through them all, so each row starts with the
    // areas the previous one left it in. The last row enters both areas in a single step.
    const struct
    {
        const char* where;
        b2Vec2 position;
        float traction;
    } path[] = {
        {"outside", b2Vec2(-20.0f, 0.0f), 1.0f},
        {"area 1", b2Vec2(-12.0f, 12.0f), 0.5f},
        {"both", b2Vec2(-3.5f, 21.5f), 0.5f},
        {"area 2", b2Vec2(8.0f, 18.0f), 0.2f},
        {"outside again", b2Vec2(20.0f, 0.0f), 1.0f},
        {"both from outside", b2Vec2(-3.5f, 21.5f), 0.5f},
    };
    TDTire* tire = Tire(0);
    for (const auto& step : path) {
        SCOPED_TRACE(step.where);
        PlaceTire(tire, step.position);
        EXPECT_EQ(tire->m_traction, step.traction);
        EXPECT_EQ(Tire(1)->m_traction, 1.0f) << "other tyres stay where they were";
    }
}

// One paused frame: the grip impulse still acts, capped before traction.
TEST_F(TopdownCarTest, GripCancelsSidewaysSpeedUpToTheCap)
{
    // The impulse to stop the tyre is mass times sideways speed, limited to the cap, then scaled
    // by traction. In area 2 at speed 10 that is 25, cut to 8.5, times 0.2 = 1.7, which takes off
    // 1.7 / 2.5 = 0.68 and leaves 9.32. Capping after traction would give 5 instead and leave 8.
    // Spin loses a tenth per frame times traction, so 10 becomes 9, or 9.8 in area 2.
    const struct
    {
        const char* name;
        int tire;
        bool inArea2;
        float sideways, spin;
        float expectedSideways, expectedSpin;
    } cases[] = {
        {"rear, below the cap", 0, false, 2.0f, 10.0f, 0.0f, 9.0f},
        {"rear, above the cap", 0, false, 10.0f, 0.0f, 10.0f - 8.5f / 2.5f, 0.0f},
        {"front, above the cap", 2, false, 10.0f, 0.0f, 10.0f - 7.5f / 2.5f, 0.0f},
        {"rear in area 2, below the cap", 0, true, 2.0f, 10.0f, 2.0f - 0.2f * 2.0f, 9.8f},
        {"rear in area 2, above the cap", 1, true, 10.0f, 0.0f, 10.0f - 0.2f * 8.5f / 2.5f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TDTire* tire = Tire(c.tire);
        // Must come before the speeds are set, because it zeroes them. It also leaves the scene
        // paused for the measured frame.
        PlaceTire(tire, c.inArea2 ? b2Vec2(8.0f, 18.0f) : b2Vec2(-20.0f, 0.0f));
        ASSERT_EQ(tire->m_traction, c.inArea2 ? 0.2f : 1.0f);
        tire->m_tireBody->SetLinearVelocity(b2Vec2(c.sideways, 0.0f)); // the tyre's right
        tire->m_tireBody->SetAngularVelocity(c.spin);
        // With a step of length 0 the world solves no joints and forces add no speed, so the
        // chassis cannot pull on the tyre and only the impulses show.
        Frames(1);
        EXPECT_NEAR(tire->m_tireBody->GetLinearVelocity().x, c.expectedSideways, 1e-4f);
        EXPECT_EQ(tire->m_tireBody->GetLinearVelocity().y, 0.0f);
        EXPECT_NEAR(tire->m_tireBody->GetAngularVelocity(), c.expectedSpin, 1e-4f);
    }
}

// One frame of a tyre on its own (its joint gone), rolling straight ahead
// outside the areas or inside one: the drive force and the rolling drag both
// scale with the traction under it.
TEST_F(TopdownCarTest, DriveAndDragScaleWithTheTraction)
{
    const float mass = 2.5f;   // a 1 x 2.5 box of density 1
    const float rolling = 6.0f; // forward speed at the start of the frame
    const struct
    {
        const char* name;
        b2Vec2 where;
        float traction;
        const char* keys;
        float drive; // the tyre's drive force before traction
    } cases[] = {
        {"coasting outside", b2Vec2(-20.0f, 0.0f), 1.0f, "", 0.0f},
        {"coasting in area 1", b2Vec2(-12.0f, 12.0f), 0.5f, "", 0.0f},
        {"coasting in area 2", b2Vec2(8.0f, 18.0f), 0.2f, "", 0.0f},
        {"forward outside", b2Vec2(-20.0f, 0.0f), 1.0f, "w", 300.0f},
        {"forward in area 1", b2Vec2(-12.0f, 12.0f), 0.5f, "w", 300.0f},
        {"forward in area 2", b2Vec2(8.0f, 18.0f), 0.2f, "w", 300.0f},
        {"reverse in area 2", b2Vec2(8.0f, 18.0f), 0.2f, "s", -300.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TDTire* tire = Tire(0); // rear left (not a steering joint): drive force 300
        // With the joint in place the chassis would share the force and the change in speed would
        // not be the tyre's own.
        car->m_world->DestroyJoint(JointOf(tire));
        PlaceTire(tire, c.where);
        ASSERT_EQ(tire->m_traction, c.traction);
        tire->m_tireBody->SetLinearVelocity(b2Vec2(0.0f, rolling)); // along the tyre's forward axis
        // Forces need a step of real length, and PlaceTire() has just paused the scene.
        settings.pause = 0;
        Press(c.keys);
        Frames(1);
        // Forward in area 2: 0.2 x (300 - 12) = 57.6, which at 60 Hz adds 57.6 / 2.5 / 60 = 0.384
        // to the speed of 6.
        float force = c.traction * (c.drive - 2.0f * rolling);
        EXPECT_NEAR(tire->m_tireBody->GetLinearVelocity().y, rolling + force / mass / settings.hz, 1e-4f);
        EXPECT_NEAR(tire->m_tireBody->GetLinearVelocity().x, 0.0f, 1e-5f);
    }
}

TEST_F(TopdownCarTest, UpAndDownDriveTheCarOnlyOneAtATime)
{
    // The same start for every run: the tyres settle onto the chassis first.
    auto run = [this](const char* keys) {
        SetUp();
        Frames(60);
        Press(keys);
        Frames(120);
        return Chassis()->GetPosition();
    };
    b2Vec2 coasting = run("");
    b2Vec2 forward = run("w");
    // Has to be read before the next run, which replaces the car.
    EXPECT_GT(ForwardSpeed(), 100.0f);
    b2Vec2 backward = run("s");
    EXPECT_NEAR(ForwardSpeed(), -40.0f, 2.0f) << "reverse is held at its speed limit";
    b2Vec2 both = run("ws");

    EXPECT_GT(forward.y, coasting.y + 10.0f);
    EXPECT_LT(backward.y, coasting.y - 10.0f);
    // Exact equality is intended: both runs take identical steps from identical starts, so the
    // slightest drive force would separate them.
    EXPECT_EQ(both, coasting) << "w and s together apply no drive force";
}

TEST_F(TopdownCarTest, CoastingIsSlowedByTheRollingDrag)
{
    Frames(60);
    Press("w");
    Frames(60);
    Release("w");
    // The joints make the car slow down as one, so the drag of four tyres acts on the mass of all
    // five bodies.
    float mass = Chassis()->GetMass();
    for (int i = 0; i < 4; ++i)
        mass += Tire(i)->m_tireBody->GetMass();
    for (int i = 0; i < 30; ++i) {
        float before = ForwardSpeed();
        Frames(1);
        // Four tyres, each dragged by -2 x traction x forward velocity.
        float expectedLoss = 8.0f * before / mass / settings.hz;
        // The tolerance is relative because the loss shrinks along with the speed.
        EXPECT_NEAR(before - ForwardSpeed(), expectedLoss, 0.05f * expectedLoss);
    }
}

// Each frame the front limits move from the wheel's angle toward the target
// by exactly the fixed turn (or the rest of the way), whatever the Hertz.
TEST_F(TopdownCarTest, FrontWheelsTurnTowardTheLockAtAFixedRate)
{
    const struct
    {
        const char* keys;
        float target;
        float hz;
    } cases[] = {{"a", kLock, 60.0f}, {"d", -kLock, 60.0f}, {"ad", 0.0f, 60.0f}, {"", 0.0f, 60.0f},
                 {"a", kLock, 30.0f}, {"d", -kLock, 120.0f}, {"", 0.0f, 200.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.keys << "' at " << c.hz << " Hz");
        SetUp();
        // Set for every case, since SetUp() would keep the rate of the previous one.
        settings.hz = c.hz;
        Frames(30);
        Press("a");
        // Five turns reach about 0.23, well short of the lock, so every target still lies some way
        // off, including the lock itself.
        Frames(5); // start away from the centre
        Release("a");
        Press(c.keys);
        b2RevoluteJoint* left = car->m_vehicle->m_leftSteerJoint;
        float limit = left->GetLowerLimit();
        int fullTurns = 0;
        // The longest way, from about 0.23 to the opposite lock, is some 0.84 or 18 full turns, so
        // 40 frames leave time to arrive.
        for (int i = 0; i < 40; ++i) {
            // Taken before the frame because the new limits are worked out from the angle the
            // joint has at that moment, not from the old limits.
            float angleBefore = left->GetJointAngle();
            Frames(1);
            limit = left->GetLowerLimit();
            float turn = b2Clamp(c.target - angleBefore, -kTurnPerFrame, kTurnPerFrame);
            EXPECT_FLOAT_EQ(limit, angleBefore + turn) << "frame " << i;
            // Comparing floats exactly works here because b2Clamp returns the bound itself when it
            // cuts the turn.
            fullTurns += std::fabs(turn) == kTurnPerFrame;
            EXPECT_EQ(left->GetUpperLimit(), limit);
            EXPECT_EQ(car->m_vehicle->m_rightSteerJoint->GetLowerLimit(), limit);
            EXPECT_EQ(car->m_vehicle->m_rightSteerJoint->GetUpperLimit(), limit);
        }
        EXPECT_NEAR(limit, c.target, 0.02f);
        EXPECT_GT(fullTurns, 3) << "the wheels must turn at the full rate on the way";
        EXPECT_EQ(JointOf(Tire(0))->GetLowerLimit(), 0.0f) << "the rear wheels do not steer";
        EXPECT_EQ(JointOf(Tire(1))->GetUpperLimit(), 0.0f);
    }
}

TEST_F(TopdownCarTest, SteeringWhileDrivingTurnsTheCar)
{
    const struct
    {
        const char* keys;
        // Angles grow counterclockwise, so a left turn is positive; multiplying by the sign lets
        // one check serve both directions.
        float sign;
    } cases[] = {{"wa", 1.0f}, {"wd", -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        SetUp();
        Frames(60);
        Press(c.keys);
        Frames(90);
        EXPECT_GT(c.sign * Chassis()->GetAngle(), 0.5f);
    }
}

TEST_F(TopdownCarTest, HelpLineFollowsTheBaseLines)
{
    settings.pause = 1;
    DrawLog log;
    RunFrame(scene.get(), settings, &log, "Top-down car");
    std::vector<std::string> lines = log.ScreenLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "****PAUSED****");
    EXPECT_EQ(lines[1], "Press w/a/s/d to control the car");
    // The pause line takes the row above, so the help line sits one row of 15 lower than it would
    // in a running scene.
    EXPECT_EQ(log.FindScreenText("Press")->y, 45);
    EXPECT_EQ(log.FindScreenText("Press")->x, 5);
    EXPECT_EQ(scene->m_textLine, 60);
}

// The scene's own destruction listener must still forget a mouse joint the
// world destroys with its body: dragging the bomb and launching a new one.
TEST_F(TopdownCarTest, DraggedBombReplacedByANewLaunchLeavesNoMouseJoint)
{
    b2Vec2 far(30.0f, 30.0f);
    // Launched without speed, and the world has no gravity, so the bomb is still at this point
    // when the mouse picks it up.
    car->LaunchBomb(far, b2Vec2(0.0f, 0.0f));
    car->MouseDown(far);
    ASSERT_NE(car->m_mouseJoint, nullptr);
    // Launching again destroys the old bomb, and the world destroys the attached mouse joint along
    // with it. The scene's pointer must be cleared at that moment.
    car->LaunchBomb();
    EXPECT_EQ(car->m_mouseJoint, nullptr);
    Frames(3);
    // Releasing the button with no joint left must not destroy anything a second time.
    car->MouseUp(far);
    // Just the four tyre joints remain.
    EXPECT_EQ(car->m_world->GetJointCount(), 4);
}

} // namespace
