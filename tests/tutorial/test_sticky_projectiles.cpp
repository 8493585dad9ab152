// "Sticky projectiles": the arena as built, the keys, arrow drag, when an
// arrow sticks (and only once), both stick-in modes, which arrows are drawn
// as the graphic, and that a body turned into a fixture leaves no pointer
// behind.
#include "tests/tutorial/sticky_fixture.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

namespace {
TEST_F(StickyTest, ArenaTargetsAndLauncherAsBuilt)
{
    EXPECT_EQ(world->GetGravity(), b2Vec2(0.0f, -10.0f));

    // Arena: hardness by wall, found by the box centres.
    int walls = 0;
    for (b2Fixture* f = sticky->m_groundBody->GetFixtureList(); f; f = f->GetNext(), ++walls) {
        b2Vec2 c = static_cast<b2PolygonShape*>(f->GetShape())->m_centroid;
        const float* hardness = static_cast<const float*>(compat::GetUserData(f));
        ASSERT_NE(hardness, nullptr);
        EXPECT_EQ(*hardness, c.x == -50.0f ? 100.0f : 5.0f) << c.x << ", " << c.y;
        EXPECT_EQ(hardness, c.x == -50.0f ? &sticky->m_hardnessHigh : &sticky->m_hardnessMid);
    }
    EXPECT_EQ(walls, 4);

    const struct
    {
        b2Body* body;
        float hardness;
        b2Shape::Type shape;
    } targets[] = {
        {post, 1.0f, b2Shape::e_polygon},
        {hanging1, 5.0f, b2Shape::e_polygon},
        {hanging2, 5.0f, b2Shape::e_polygon},
        {sticky->m_kinematicBox, 5.0f, b2Shape::e_polygon},
        {ball, 1.0f, b2Shape::e_circle},
    };
    for (const auto& t : targets) {
        ASSERT_NE(t.body, nullptr);
        b2Fixture* f = t.body->GetFixtureList();
        EXPECT_EQ(f->GetType(), t.shape);
        EXPECT_EQ(*static_cast<const float*>(compat::GetUserData(f)), t.hardness);
    }
    EXPECT_FLOAT_EQ(post->GetAngle(), -0.17453292f);
    EXPECT_EQ(sticky->m_kinematicBox->GetType(), b2_kinematicBody);
    EXPECT_EQ(sticky->m_kinematicBox->GetPosition(), b2Vec2(40.0f, 50.0f));
    for (b2Body* box : {hanging1, hanging2}) {
        b2DistanceJoint* joint = static_cast<b2DistanceJoint*>(box->GetJointList()->joint);
        ASSERT_EQ(joint->GetType(), e_distanceJoint);
        EXPECT_FLOAT_EQ(joint->GetMinLength(), 1.0f);
        EXPECT_FLOAT_EQ(joint->GetMaxLength(), 1.0f);
        EXPECT_EQ(joint->GetLocalAnchorB(), b2Vec2(0.0f, 3.5f));
    }

    b2Body* launcher = sticky->m_launcher;
    EXPECT_EQ(launcher->GetPosition(), b2Vec2(-35.0f, 5.0f));
    EXPECT_EQ(compat::GetUserData(launcher->GetFixtureList()), nullptr);
    auto* motor = static_cast<b2RevoluteJoint*>(launcher->GetJointList()->joint);
    EXPECT_TRUE(motor->IsMotorEnabled());
    EXPECT_EQ(motor->GetMotorSpeed(), 0.0f);
    EXPECT_EQ(motor->GetMaxMotorTorque(), 250.0f);
    EXPECT_FALSE(motor->IsLimitEnabled());

    // The loaded arrow: the library's hull order, no hardness, no gravity,
    // and on the launcher once a frame has run.
    b2Body* arrow = sticky->m_loadedArrow;
    auto* shape = static_cast<b2PolygonShape*>(arrow->GetFixtureList()->GetShape());
    ASSERT_EQ(shape->m_count, 4);
    const b2Vec2 stored[4] = {b2Vec2(0.6f, 0.0f), b2Vec2(0.0f, 0.1f), b2Vec2(-1.4f, 0.0f), b2Vec2(0.0f, -0.1f)};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shape->m_vertices[i], stored[i]) << i;
    EXPECT_EQ(compat::GetUserData(arrow->GetFixtureList()), nullptr);
    EXPECT_EQ(arrow->GetGravityScale(), 0.0f);
    EXPECT_EQ(arrow->GetAngularDamping(), 3.0f);
    EXPECT_TRUE(sticky->m_flyingArrows.empty());
    Frames(1);
    EXPECT_EQ(arrow->GetPosition(), b2Vec2(-31.5f, 5.0f));
}

TEST_F(StickyTest, HelpAndStateLines)
{
    std::vector<std::string> expected = {
        "Use q to fire an arrow",
        "Use a/s to change the launch velocity",
        "Use m to toggle stick-in mode",
        "Use w to toggle arrow draw",
        "Current launch velocity: 50.0",
        "Number of arrows: 0",
        "Current stick-in mode: weld joint",
    };
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(sticky->m_textLine, 30 + 7 * 15);
}

TEST_F(StickyTest, KeysChangeSpeedModeAndDrawing)
{
    sticky->Keyboard('a');
    EXPECT_EQ(Line("Current launch"), "Current launch velocity: 51.0");
    sticky->Keyboard('s');
    sticky->Keyboard('s');
    EXPECT_FLOAT_EQ(sticky->m_launchSpeed, 50.0f * 1.02f * 0.98f * 0.98f);
    EXPECT_EQ(Line("Current launch"), "Current launch velocity: 49.0");

    sticky->Keyboard('m');
    EXPECT_EQ(Line("Current stick"), "Current stick-in mode: create new fixture");
    sticky->Keyboard('m');
    EXPECT_EQ(Line("Current stick"), "Current stick-in mode: weld joint");

    sticky->Keyboard('w');
    EXPECT_FALSE(g_showArrowGraphic);
    sticky->Keyboard('w');
    EXPECT_TRUE(g_showArrowGraphic);

    sticky->Keyboard('x'); // not bound
    sticky->KeyboardUp('a');
    EXPECT_FLOAT_EQ(sticky->m_launchSpeed, 50.0f * 1.02f * 0.98f * 0.98f);
}

// Holding 'a' long enough stops the speed at its ceiling,
// and an arrow fired at that speed keeps the world finite.
TEST_F(StickyTest, LaunchSpeedStopsAtTheLargestFloat)
{
    for (int i = 0; i < 5000; ++i)
        sticky->Keyboard('a');
    EXPECT_EQ(sticky->m_launchSpeed, kMaxLaunchSpeed);
    Fire();
    Frames(10);
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        EXPECT_TRUE(std::isfinite(b->GetPosition().x));
        EXPECT_TRUE(std::isfinite(b->GetPosition().y));
    }
}

TEST_F(StickyTest, FiringLaunchesAlongTheLauncherAndReloads)
{
    Frames(1);
    sticky->m_launcher->SetTransform(sticky->m_launcher->GetPosition(), 0.5f);
    b2Body* loaded = sticky->m_loadedArrow;
    b2Body* arrow = Fire();
    EXPECT_EQ(arrow, loaded);
    EXPECT_NE(sticky->m_loadedArrow, loaded);
    EXPECT_TRUE(InWorld(world, sticky->m_loadedArrow));
    EXPECT_EQ(arrow->GetGravityScale(), 1.0f);
    EXPECT_TRUE(arrow->IsAwake());
    EXPECT_EQ(arrow->GetAngle(), 0.5f);
    EXPECT_EQ(arrow->GetPosition(), sticky->m_launcher->GetWorldPoint(b2Vec2(3.0f, 0.0f)));
    EXPECT_NEAR(arrow->GetLinearVelocity().x, 50.0f * std::cos(0.5f), 1e-4f);
    EXPECT_NEAR(arrow->GetLinearVelocity().y, 50.0f * std::sin(0.5f), 1e-4f);
    EXPECT_EQ(Line("Number"), "Number of arrows: 1");
    Fire();
    EXPECT_EQ(Line("Number"), "Number of arrows: 2");
}

// One frame in free space without gravity: the drag takes
// (1 - cos(heading - travel)) x speed^2 x 0.1 per unit mass off the speed.
TEST_F(StickyTest, DragGrowsWithTheAngleBetweenHeadingAndTravel)
{
    const float speed = 30.0f;
    const struct
    {
        float degrees;
        float expectedLoss;
    } cases[] = {{0.0f, 0.0f}, {60.0f, 0.5f * 90.0f * kFrame}, {90.0f, 90.0f * kFrame}, {180.0f, 180.0f * kFrame}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        b2Body* arrow = ArrowAt(b2Vec2(0.0f, 60.0f + c.degrees / 10.0f), c.degrees * b2_pi / 180.0f,
                                b2Vec2(speed, 0.0f));
        arrow->SetGravityScale(0.0f);
        Frames(1);
        EXPECT_NEAR(speed - arrow->GetLinearVelocity().x, c.expectedLoss, 1e-3f);
        EXPECT_NEAR(arrow->GetLinearVelocity().y, 0.0f, 1e-3f) << "the drag opposes the travel";
    }
}

TEST_F(StickyTest, DragTurnsASidewaysArrowTipFirst)
{
    b2Body* arrow = ArrowAt(b2Vec2(0.0f, 60.0f), 0.5f * b2_pi, b2Vec2(30.0f, 0.0f));
    arrow->SetGravityScale(0.0f);
    Frames(20);
    b2Vec2 heading = arrow->GetWorldVector(b2Vec2(1.0f, 0.0f));
    b2Vec2 travel = arrow->GetLinearVelocity();
    travel.Normalize();
    EXPECT_GT(b2Dot(heading, travel), 0.9f);
}

TEST_F(StickyTest, ArrowAtRestGetsNoDrag)
{
    b2Body* arrow = ArrowAt(b2Vec2(0.0f, 60.0f), 1.0f, b2Vec2(0.0f, 0.0f));
    arrow->SetGravityScale(0.0f);
    Frames(5);
    EXPECT_EQ(arrow->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(arrow->GetAngle(), 1.0f);
}

// Whether an arrow sticks depends on its own speed against the hardness of
// what it meets.
TEST_F(StickyTest, ArrowSticksOnlyFasterThanTheTargetsHardness)
{
    enum Target { Ground, Launcher, Post };
    const struct
    {
        const char* name;
        Target target;
        b2Vec2 position;
        float angle;
        b2Vec2 velocity;
        bool sticks;
    } cases[] = {
        {"left wall at 90", Ground, b2Vec2(-47.0f, 50.0f), b2_pi, b2Vec2(-90.0f, 0.0f), false},
        {"left wall at 110", Ground, b2Vec2(-47.0f, 50.0f), b2_pi, b2Vec2(-110.0f, 0.0f), true},
        {"right wall at 4", Ground, b2Vec2(47.5f, 80.0f), 0.0f, b2Vec2(4.0f, 0.0f), false},
        {"right wall at 8", Ground, b2Vec2(47.5f, 80.0f), 0.0f, b2Vec2(8.0f, 0.0f), true},
        {"launcher wheel at 60", Launcher, b2Vec2(-41.0f, 5.0f), 0.0f, b2Vec2(60.0f, 0.0f), false},
        {"static post at 3", Post, b2Vec2(-1.5f, 5.0f), 0.0f, b2Vec2(3.0f, 0.0f), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Frames(1);
        b2Body* bodies[] = {sticky->m_groundBody, sticky->m_launcher, post};
        b2Body* arrow = ArrowAt(c.position, c.angle, c.velocity);
        Frames(30);
        std::vector<b2WeldJoint*> welds = WeldsOn(arrow);
        bool stuck = welds.size() == 1 && welds[0]->GetBodyA() == bodies[c.target];
        EXPECT_EQ(stuck, c.sticks);
        EXPECT_LE(welds.size(), 1u);
    }
}

// Against a moving target the arrow's own speed counts, not the speed at
// which the two meet: the kinematic box (hardness 5) runs at 10 up or down
// while an arrow touches its side.
TEST_F(StickyTest, ArrowSticksByItsOwnSpeedNotTheSpeedOfTheImpact)
{
    const struct
    {
        const char* name;
        float boxSpeed;   // upward
        b2Vec2 velocity;  // of the arrow
        bool sticks;
    } cases[] = {
        {"riding up with the box: own speed 10, meeting at 1", 10.0f, b2Vec2(1.0f, 10.0f), true},
        {"slow while the box sweeps down: own speed 3, meeting at 10.4", -10.0f, b2Vec2(3.0f, 0.0f), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        world->DestroyBody(ball); // it rides on the box
        Frames(1);
        b2Body* box = sticky->m_kinematicBox;
        // The box chases its point at the speed of the distance to it.
        float chased = 50.0f + 25.0f * std::sin(float(sticky->m_stepCount) * 0.01f);
        box->SetTransform(b2Vec2(40.0f, chased - c.boxSpeed), 0.0f);
        // Tip 0.05 into the box's left side, gravity off.
        b2Body* arrow = ArrowAt(b2Vec2(38.95f, box->GetPosition().y), 0.0f, c.velocity);
        arrow->SetGravityScale(0.0f);
        Frames(1);
        ASSERT_NEAR(box->GetLinearVelocity().y, c.boxSpeed, 0.05f * std::fabs(c.boxSpeed)) << "the box's speed";
        bool welded = !WeldsOn(arrow).empty() || WeldedWithin(arrow, 9);
        EXPECT_EQ(welded, c.sticks);
        if (welded) {
            EXPECT_EQ(WeldsOn(arrow)[0]->GetBodyA(), box);
        }
    }
}

TEST_F(StickyTest, ArrowSticksIntoTheBallButTheBallNeverSticks)
{
    Frames(1);
    b2Vec2 p = ball->GetPosition();
    b2Body* arrow = ArrowAt(p - b2Vec2(1.5f, 0.0f), 0.0f, b2Vec2(3.0f, 0.0f) + ball->GetLinearVelocity());
    ASSERT_TRUE(WeldedWithin(arrow, 30));
    EXPECT_EQ(WeldsOn(arrow)[0]->GetBodyA(), ball);

    // The ball thrown fast against the floor does not stick.
    SetUp();
    ball->SetTransform(b2Vec2(-20.0f, 3.0f), 0.0f);
    ball->SetLinearVelocity(b2Vec2(0.0f, -50.0f));
    Frames(30);
    EXPECT_TRUE(WeldsOn(ball).empty());
}

// Weld mode: welded at the tip with the pose it has after the step; it
// stays an arrow of the scene and keeps that pose.
TEST_F(StickyTest, WeldModeHoldsTheArrowAtItsTip)
{
    Frames(1);
    b2Body* arrow = Fire(); // straight at the static post
    ASSERT_TRUE(WeldedWithin(arrow, 90));
    b2WeldJoint* weld = WeldsOn(arrow)[0];
    EXPECT_EQ(weld->GetBodyA(), post);
    EXPECT_EQ(weld->GetBodyB(), arrow);
    EXPECT_NEAR(weld->GetLocalAnchorB().x, 0.6f, 1e-5f);
    EXPECT_NEAR(weld->GetLocalAnchorB().y, 0.0f, 1e-5f);
    EXPECT_NEAR(weld->GetReferenceAngle(), arrow->GetAngle() - post->GetAngle(), 1e-4f);
    b2Vec2 stuckAt = arrow->GetPosition();
    EXPECT_EQ(Line("Number"), "Number of arrows: 1");
    Frames(60);
    EXPECT_LT((arrow->GetPosition() - stuckAt).Length(), 0.01f);
    EXPECT_EQ(WeldsOn(arrow).size(), 1u) << "stuck once";
}

// Fixture mode: the target gains an arrow-shaped fixture and the arrow body
// goes; the count drops by one.
TEST_F(StickyTest, FixtureModeTurnsTheArrowIntoAFixtureOfTheTarget)
{
    sticky->Keyboard('m');
    Frames(1);
    int bodies = world->GetBodyCount();
    Fire();
    Frames(10);
    Fire(); // still in flight when the first one sticks
    EXPECT_EQ(Line("Number"), "Number of arrows: 2");
    int frames = 0;
    while (FixtureCount(post) == 1 && frames++ < 90)
        Frames(1);
    ASSERT_EQ(FixtureCount(post), 2);
    EXPECT_EQ(world->GetBodyCount(), bodies + 2 - 1); // two fired (reloaded), one gone
    EXPECT_EQ(sticky->m_flyingArrows.size(), 1u);

    b2Fixture* embedded = post->GetFixtureList(); // newest first
    EXPECT_EQ(compat::GetUserData(embedded), nullptr);
    EXPECT_FLOAT_EQ(embedded->GetFriction(), 0.2f);
    EXPECT_FLOAT_EQ(embedded->GetDensity(), 1.0f);
    auto* shape = static_cast<b2PolygonShape*>(embedded->GetShape());
    EXPECT_EQ(shape->m_count, 4);
    b2MassData mass;
    shape->ComputeMass(&mass, 1.0f);
    EXPECT_NEAR(mass.mass, 0.2f, 1e-4f) << "the arrow's kite: 2 long, 0.2 wide";
}

// Fixture mode keeps the arrow where it was: the new fixture's corners,
// seen in the world, are the arrow's corners at the end of the step, on a
// turned static target and on a dynamic one.
TEST_F(StickyTest, FixtureModeEmbedsTheArrowWhereItWas)
{
    const struct
    {
        const char* name;
        bool hangingBox; // else the post
        b2Vec2 offset;   // arrow position from the target's centre
        float angle;
    } cases[] = {
        {"static post turned -10 degrees", false, b2Vec2(-1.1f, 1.5f), 0.3f},
        {"hanging box", true, b2Vec2(-1.2f, -2.0f), -0.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        sticky->Keyboard('m');
        settings.pause = 1; // the step has length 0: nothing moves
        Frames(1);
        b2Body* target = c.hangingBox ? hanging1 : post;
        b2Body* arrow = ArrowAt(target->GetPosition() + c.offset, c.angle, b2Vec2(0.0f, 0.0f));
        b2Vec2 corners[4];
        for (int i = 0; i < 4; ++i)
            corners[i] = arrow->GetWorldPoint(tamrel_StickyProjectiles::kArrowVertices[i]);
        sticky->m_impacts = {{arrow, target}};
        Frames(1);
        ASSERT_FALSE(InWorld(world, arrow));
        ASSERT_EQ(FixtureCount(target), 2);

        auto* shape = static_cast<b2PolygonShape*>(target->GetFixtureList()->GetShape()); // newest first
        ASSERT_EQ(shape->m_count, 4);
        for (const b2Vec2& corner : corners) {
            float nearest = FLT_MAX;
            for (int i = 0; i < 4; ++i)
                nearest = std::min(nearest, (target->GetWorldPoint(shape->m_vertices[i]) - corner).Length());
            EXPECT_LT(nearest, 1e-4f) << "no fixture corner at " << corner.x << ", " << corner.y;
        }
    }
}

TEST_F(StickyTest, FixtureModeAddsTheArrowsMassToADynamicTarget)
{
    sticky->Keyboard('m');
    Frames(1);
    float before = hanging1->GetMass();
    b2Vec2 p = hanging1->GetPosition();
    ArrowAt(p - b2Vec2(2.5f, 0.0f), 0.0f, b2Vec2(40.0f, 0.0f));
    int frames = 0;
    while (FixtureCount(hanging1) == 1 && frames++ < 30)
        Frames(1);
    ASSERT_EQ(FixtureCount(hanging1), 2);
    EXPECT_NEAR(hanging1->GetMass(), before + 0.2f, 1e-3f);
    EXPECT_EQ(Line("Number"), "Number of arrows: 0");
}

// Impacts recorded more than once for one projectile in a step: it sticks
// once, in either mode.
TEST_F(StickyTest, RepeatedImpactsOfOneArrowStickItOnce)
{
    for (bool weld : {true, false}) {
        SCOPED_TRACE(weld ? "weld" : "fixture");
        SetUp();
        sticky->m_weldMode = weld;
        settings.pause = 1;
        Frames(1);
        b2Body* arrow = Fire();
        b2Body* ground = sticky->m_groundBody;
        int fixtures = CountFixtures(world);
        int joints = world->GetJointCount();
        sticky->m_impacts = {{arrow, ground}, {arrow, post}, {arrow, ground}};
        Frames(1);
        EXPECT_TRUE(sticky->m_impacts.empty());
        if (weld) {
            EXPECT_EQ(world->GetJointCount(), joints + 1);
            EXPECT_EQ(WeldsOn(arrow).size(), 1u);
        } else {
            EXPECT_EQ(CountFixtures(world), fixtures); // one arrow out, one fixture in
            EXPECT_FALSE(InWorld(world, arrow));
            EXPECT_EQ(FixtureCount(ground) + FixtureCount(post), 4 + 1 + 1);
        }
    }
}

// A scene that counts the impacts recorded for one body during the step.
class CountingSticky : public tamrel_StickyProjectiles
{
public:
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override
    {
        tamrel_StickyProjectiles::PreSolve(contact, oldManifold);
        int n = 0;
        for (const StickyInfo& impact : m_impacts)
            n += impact.projectile == watched;
        recorded = std::max(recorded, n);
    }
    b2Body* watched = nullptr;
    int recorded = 0;
};

TEST(StickyCorner, ArrowMeetingFloorAndWallAtOnceSticksOnce)
{
    auto owned = std::make_unique<CountingSticky>();
    CountingSticky& scene = *owned;
    Settings settings;
    RunFrame(&scene, settings);
    scene.Keyboard('q');
    b2Body* arrow = scene.m_flyingArrows.back();
    // Tip first into the corner of the left wall and the floor.
    float angle = 1.25f * b2_pi;
    b2Vec2 heading(std::cos(angle), std::sin(angle));
    arrow->SetTransform(b2Vec2(-48.7f, 1.3f) - 0.7f * heading, angle);
    arrow->SetLinearVelocity(150.0f * heading);
    scene.watched = arrow;
    for (int i = 0; i < 5 && WeldsOn(arrow).empty(); ++i)
        RunFrame(&scene, settings);
    EXPECT_GE(scene.recorded, 2) << "both walls (or one twice) reported the arrow in one step";
    EXPECT_EQ(WeldsOn(arrow).size(), 1u);
}

// Fixture mode must not leave the scene pointing at a body it destroyed.
// Here the launcher aims down and something (a bomb, say) has knocked the
// loaded arrow: holding it on the launcher keeps its velocity, which carries
// it into the floor within a step.
TEST_F(StickyTest, LoadedArrowKnockedIntoTheFloorIsReplaced)
{
    sticky->Keyboard('m');
    sticky->m_launcher->SetTransform(sticky->m_launcher->GetPosition(), -1.0f);
    Frames(1);
    b2Body* loaded = sticky->m_loadedArrow;
    int floorFixtures = FixtureCount(sticky->m_groundBody);
    int bodies = world->GetBodyCount();
    loaded->SetLinearVelocity(b2Vec2(0.0f, -60.0f));

    int frames = 0;
    while (FixtureCount(sticky->m_groundBody) == floorFixtures && frames++ < 30)
        Frames(1);
    ASSERT_EQ(FixtureCount(sticky->m_groundBody), floorFixtures + 1) << "the loaded arrow never stuck";
    // A fresh arrow took its place (the allocator may hand it the same address).
    EXPECT_EQ(world->GetBodyCount(), bodies);
    ASSERT_TRUE(InWorld(world, sticky->m_loadedArrow));
    EXPECT_EQ(sticky->m_loadedArrow->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    EXPECT_TRUE(sticky->m_flyingArrows.empty());

    // The launcher holds the new arrow and can fire it.
    sticky->m_launcher->SetTransform(sticky->m_launcher->GetPosition(), 0.0f);
    Frames(1);
    EXPECT_LT((sticky->m_loadedArrow->GetPosition() - sticky->m_launcher->GetWorldPoint(b2Vec2(3.5f, 0.0f))).Length(),
              1e-4f);
    Fire();
    EXPECT_EQ(Line("Number"), "Number of arrows: 1");
}

TEST_F(StickyTest, LoadedArrowKnockedIntoTheFloorInWeldModeIsReplaced)
{
    sticky->m_launcher->SetTransform(sticky->m_launcher->GetPosition(), -1.0f);
    Frames(1);
    b2Body* loaded = sticky->m_loadedArrow;
    int joints = world->GetJointCount();
    int bodies = world->GetBodyCount();
    loaded->SetLinearVelocity(b2Vec2(0.0f, -60.0f));

    int frames = 0;
    while (world->GetJointCount() == joints && frames++ < 30)
        Frames(1);
    ASSERT_EQ(world->GetJointCount(), joints + 1) << "the loaded arrow never stuck";
    EXPECT_EQ(world->GetBodyCount(), bodies + 1) << "the stuck arrow stays, a new one is loaded";
    EXPECT_NE(sticky->m_loadedArrow, loaded);

    // The launcher holds the new arrow, and firing sends it off.
    sticky->m_launcher->SetTransform(sticky->m_launcher->GetPosition(), 0.0f);
    Frames(1);
    EXPECT_LT((sticky->m_loadedArrow->GetPosition() - sticky->m_launcher->GetWorldPoint(b2Vec2(3.5f, 0.0f))).Length(),
              1e-4f);
    b2Body* fired = Fire();
    EXPECT_NE(fired, loaded);
    EXPECT_GT(fired->GetLinearVelocity().Length(), 40.0f);
    EXPECT_EQ(Line("Number"), "Number of arrows: 1");
}

// An arrow dragged with the mouse into the post: the mouse joint goes with
// the arrow body.
TEST_F(StickyTest, DraggedArrowThatSticksTakesTheMouseJointWithIt)
{
    sticky->Keyboard('m');
    Frames(1);
    b2Body* arrow = ArrowAt(b2Vec2(-3.0f, 6.0f), 0.0f, b2Vec2(0.0f, 0.0f));
    arrow->SetGravityScale(0.0f);
    sticky->MouseDown(arrow->GetPosition());
    ASSERT_NE(sticky->m_mouseJoint, nullptr);
    ASSERT_EQ(sticky->m_mouseJoint->GetBodyB(), arrow);
    sticky->MouseMove(b2Vec2(4.0f, 6.0f));

    int frames = 0;
    while (FixtureCount(post) == 1 && frames++ < 60)
        Frames(1);
    ASSERT_EQ(FixtureCount(post), 2) << "the dragged arrow never stuck";
    EXPECT_EQ(sticky->m_mouseJoint, nullptr);
    EXPECT_FALSE(InWorld(world, arrow));
    EXPECT_TRUE(sticky->m_flyingArrows.empty());
    Frames(5);
    sticky->MouseUp(b2Vec2(4.0f, 6.0f));
    EXPECT_EQ(world->GetJointCount(), 3) << "the launcher's and the two hanging boxes' joints";
}

// The kinematic box itself becomes a projectile once it carries an arrow
// fixture that sweeps into the ball faster than the ball's hardness.
TEST_F(StickyTest, KinematicBoxThatSticksStopsBeingDriven)
{
    sticky->Keyboard('m');
    Frames(1);
    b2Body* box = sticky->m_kinematicBox;
    b2Vec2 p = box->GetPosition();
    ArrowAt(p + b2Vec2(-2.5f, 0.0f), 0.0f, b2Vec2(60.0f, 0.0f) + box->GetLinearVelocity());
    int frames = 0;
    while (FixtureCount(box) == 1 && frames++ < 10)
        Frames(1);
    ASSERT_EQ(FixtureCount(box), 2) << "the arrow did not stick into the box";

    // Put the ball against the protruding shaft and let the box run fast.
    auto* embedded = static_cast<b2PolygonShape*>(box->GetFixtureList()->GetShape());
    b2Vec2 tail = embedded->m_vertices[0];
    for (int i = 1; i < embedded->m_count; ++i)
        if (embedded->m_vertices[i].x < tail.x)
            tail = embedded->m_vertices[i];
    ASSERT_LT(tail.x, -1.0f) << "the shaft sticks out of the box";
    ball->SetTransform(box->GetWorldPoint(tail + b2Vec2(0.3f, 0.7f)), 0.0f);
    ball->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    box->SetTransform(box->GetPosition() - b2Vec2(0.0f, 20.0f), 0.0f);
    ball->SetTransform(ball->GetPosition() - b2Vec2(0.0f, 20.0f), 0.0f);
    frames = 0;
    while (sticky->m_kinematicBox && frames++ < 10)
        Frames(1);
    EXPECT_EQ(sticky->m_kinematicBox, nullptr);
    EXPECT_FALSE(InWorld(world, box));
    Frames(30); // the scene runs on without its moving target
}

// A projectile destroyed in fixture mode may be the target of a later record
// in the same step; that record is dropped.
TEST_F(StickyTest, TargetDestroyedEarlierInTheSameStepIsSkipped)
{
    sticky->Keyboard('m');
    settings.pause = 1;
    Frames(1);
    b2Body* a = Fire();
    b2Body* b = Fire();
    b2Body* first = std::less<b2Body*>()(a, b) ? a : b; // handled first after sorting
    b2Body* second = first == a ? b : a;
    int groundFixtures = FixtureCount(sticky->m_groundBody);
    sticky->m_impacts = {{second, first}, {first, sticky->m_groundBody}};
    Frames(1);
    EXPECT_EQ(FixtureCount(sticky->m_groundBody), groundFixtures + 1);
    EXPECT_FALSE(InWorld(world, first));
    ASSERT_TRUE(InWorld(world, second));
    ASSERT_EQ(sticky->m_flyingArrows.size(), 1u);
    EXPECT_EQ(sticky->m_flyingArrows[0], second);
    EXPECT_EQ(Line("Number"), "Number of arrows: 1");
}

TEST_F(StickyTest, KinematicTargetChasesAPointMovingUpAndDown)
{
    Frames(100);
    b2Body* box = sticky->m_kinematicBox;
    b2Vec2 before = box->GetPosition();
    float target = 50.0f + 25.0f * std::sin(float(sticky->m_stepCount) * 0.01f);
    Frames(1);
    b2Vec2 expected = before + kFrame * b2Vec2(40.0f - before.x, target - before.y);
    EXPECT_NEAR(box->GetPosition().x, expected.x, 1e-4f);
    EXPECT_NEAR(box->GetPosition().y, expected.y, 1e-4f);
    EXPECT_GT(box->GetPosition().y, 50.0f) << "the chased point rises first";
}

TEST_F(StickyTest, RestartKeepsTheArrowDrawingChoiceOnly)
{
    sticky->Keyboard('w');
    sticky->Keyboard('m');
    sticky->Keyboard('a');
    scene.reset();
    scene = CreateScene("Sticky projectiles");
    auto* fresh = static_cast<tamrel_StickyProjectiles*>(scene.get());
    EXPECT_FALSE(g_showArrowGraphic);
    EXPECT_TRUE(fresh->m_weldMode);
    EXPECT_EQ(fresh->m_launchSpeed, 50.0f);
}

} // namespace
