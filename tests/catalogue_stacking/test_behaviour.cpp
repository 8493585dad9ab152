// How the stacking and material scenes behave once they run.
#include "scenes/catalogue/stacking/confined.h"
#include "scenes/catalogue/stacking/tumbler.h"
#include "scenes/catalogue/stacking/varying_friction.h"
#include "scenes/catalogue/stacking/varying_restitution.h"
#include "scenes/catalogue/stacking/vertical_stack.h"
#include "tests/support/frames.h"
#include "tests/support/scene_cast.h"
#include "tests/support/scene_random.h"
#include "tests/support/world_probe.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Drives the built scenes through keys, the mouse and simulated frames, then reads the resulting
// state straight from the Box2D world. Box2D puts a new body at the head of its list, so several
// checks take GetBodyList() as the body created last and walk on to older ones. Where a scene uses
// rand(), the test sets the seed itself, either to predict positions or to keep a run repeatable.
// Long runs check settled results with tolerances, while bodies that have not been stepped yet are
// compared exactly.
int CountBullets(b2World* world)
{
    int bullets = 0;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        bullets += b->IsBullet() ? 1 : 0;
    return bullets;
}

// Call this right after a launch, before another frame runs: position and velocity are compared
// exactly, and one step would already change them.
void ExpectFreshProjectile(const VerticalStack& scene)
{
    b2Body* projectile = scene.m_projectile;
    ASSERT_NE(projectile, nullptr);
    EXPECT_EQ(projectile, scene.m_world->GetBodyList()) << "the newest body";
    EXPECT_EQ(projectile->GetType(), b2_dynamicBody);
    EXPECT_TRUE(projectile->IsBullet());
    EXPECT_TRUE(projectile->IsAwake());
    EXPECT_EQ(projectile->GetPosition(), b2Vec2(-31.0f, 5.0f));
    EXPECT_EQ(projectile->GetLinearVelocity(), b2Vec2(400.0f, 0.0f));
    b2Fixture* fixture = projectile->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->GetNext(), nullptr);
    ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
    EXPECT_FLOAT_EQ(RadiusOf(fixture), 0.25f);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 20.0f);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.05f);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.2f);
}

TEST(VerticalStackBullet, EachLaunchReplacesThePreviousBullet)
{
    auto scene = BuildScene<VerticalStack>("Vertical Stack");
    ASSERT_TRUE(scene);
    Settings settings;

    scene->Keyboard(',');
    ExpectFreshProjectile(*scene);
    // The count includes the bullet, leaving 82 other bodies. It has to be the same after the
    // later launches, since each new bullet takes the old one's place.
    EXPECT_EQ(scene->m_world->GetBodyCount(), 83);

    // Let the first bullet fly into the stacks, then fire again at once.
    RunFrames(scene.get(), settings, 5);
    EXPECT_GT(scene->m_projectile->GetPosition().x, -31.0f);
    // With no frame between the two presses, the second one replaces a bullet that has never been
    // stepped.
    scene->Keyboard(',');
    scene->Keyboard(',');
    ExpectFreshProjectile(*scene);
    EXPECT_EQ(scene->m_world->GetBodyCount(), 83);
    EXPECT_EQ(CountBullets(scene->m_world), 1);
}

TEST(VerticalStackBullet, ReplacingADraggedBulletDropsTheMouseJoint)
{
    auto scene = BuildScene<VerticalStack>("Vertical Stack");
    ASSERT_TRUE(scene);
    scene->Keyboard(',');
    // This is the bullet's launch point, and no frame has run since the key press, so the click
    // lands on its centre.
    scene->MouseDown(b2Vec2(-31.0f, 5.0f));
    ASSERT_NE(scene->m_mouseJoint, nullptr);
    scene->Keyboard(',');
    // Box2D destroys a body's joints along with the body, so the scene's own pointer must be
    // cleared too or it would dangle.
    EXPECT_EQ(scene->m_mouseJoint, nullptr);
    EXPECT_EQ(scene->m_world->GetJointCount(), 0);
    ExpectFreshProjectile(*scene);
}

TEST(ConfinedCircles, KeyCPlacesACircleFromTheNextTwoRandomNumbers)
{
    auto scene = BuildScene<Confined>("Confined");
    ASSERT_TRUE(scene);
    for (unsigned seed : {1u, 77u, 9001u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        srand(seed);
        // The scene uses its first number for y and the second for x. UnitFromRand gives 0 to 1,
        // so y lies between 2 and 4 and x between -1 and 1.
        float32 y = 3.0f + (2.0f * UnitFromRand(rand()) - 1.0f);
        float32 x = 2.0f * UnitFromRand(rand()) - 1.0f;

        // The prediction used up two numbers; seeding again makes the key press receive the same
        // two.
        srand(seed);
        scene->Keyboard('c');
        b2Body* circle = scene->m_world->GetBodyList();
        EXPECT_EQ(circle->GetType(), b2_dynamicBody);
        EXPECT_FLOAT_EQ(circle->GetPosition().x, x);
        EXPECT_FLOAT_EQ(circle->GetPosition().y, y);
        b2Fixture* fixture = circle->GetFixtureList();
        ASSERT_NE(fixture, nullptr);
        ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
        EXPECT_FLOAT_EQ(RadiusOf(fixture), 2.0f);
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 1.0f);
        EXPECT_EQ(fixture->GetFriction(), 0.0f);
        EXPECT_EQ(fixture->GetRestitution(), 0.0f);
    }
    // Two bodies belong to the scene, and each of the three seeds added one circle.
    EXPECT_EQ(scene->m_world->GetBodyCount(), 2 + 3) << "circles accumulate";
}

// Twelve circles of radius 2 start with their centres inside a 2 by 2 square, so they overlap
// heavily and the solver must push them apart. The limits apply to centres, not rims.
TEST(ConfinedCircles, OverlappingCirclesStayInsideTheBox)
{
    auto scene = BuildScene<Confined>("Confined");
    ASSERT_TRUE(scene);
    srand(5);
    for (int i = 0; i < 12; ++i)
        scene->Keyboard('c');
    Settings settings;
    RunFrames(scene.get(), settings, 240);
    int circles = 0;
    for (b2Body* b = scene->m_world->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() != b2_dynamicBody)
            continue;
        ++circles;
        b2Vec2 p = b->GetPosition();
        EXPECT_GT(p.x, -10.0f);
        EXPECT_LT(p.x, 10.0f);
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, 20.0f);
    }
    // Without this count, the loop would pass even if no circle existed.
    EXPECT_EQ(circles, 12);
}

TEST(TumblerSteps, StopsAtEightHundredBoxesAlsoWhilePaused)
{
    auto scene = BuildScene<Tumbler>("Tumbler");
    ASSERT_TRUE(scene);
    Settings settings;
    settings.drawShapes = 0;
    RunFrames(scene.get(), settings, 796);
    // One box is dropped per frame, so 796 frames stop four short of the limit.
    EXPECT_EQ(scene->m_droppedCount, 796);

    settings.pause = 1;
    RunFrames(scene.get(), settings, 10);
    // Ten paused frames would bring 806, but only the four missing boxes are added: dropping
    // continues during a pause and still ends at 800.
    EXPECT_EQ(scene->m_droppedCount, 800);
    EXPECT_EQ(scene->m_world->GetBodyCount(), 3 + 800);
    // The four boxes of the paused frames have not moved from the centre.
    b2Body* box = scene->m_world->GetBodyList();
    // Walks from the newest box, number 799, back to 796. They keep the exact drop position
    // because a paused world is not stepped.
    for (int i = 0; i < 4; ++i, box = box->GetNext())
        EXPECT_EQ(box->GetPosition(), b2Vec2(0.0f, 10.0f)) << "box " << 799 - i;

    settings.pause = 0;
    RunFrames(scene.get(), settings, 3);
    EXPECT_EQ(scene->m_droppedCount, 800);
    EXPECT_EQ(scene->m_world->GetBodyCount(), 3 + 800);
}

TEST(TumblerSteps, DrumTurnsCounterClockwiseAtItsMotorSpeed)
{
    auto scene = BuildScene<Tumbler>("Tumbler");
    ASSERT_TRUE(scene);
    Settings settings;
    RunFrames(scene.get(), settings, 120);
    b2RevoluteJoint* hinge = scene->m_drumHinge;
    EXPECT_NEAR(hinge->GetJointSpeed(), 0.05f * b2_pi, 1e-3f);
    // 120 frames are two seconds at sixty per second, so at 0.05 * pi per second the angle reaches
    // about 0.314. Positive values mean counter-clockwise.
    EXPECT_NEAR(hinge->GetJointAngle(), 2.0f * 0.05f * b2_pi, 0.02f);
    b2Vec2 centre = hinge->GetBodyB()->GetPosition();
    EXPECT_NEAR(centre.x, 0.0f, 0.01f);
    EXPECT_NEAR(centre.y, 10.0f, 0.01f);
}

// Highest point a ball's centre reaches after its first impact, which is
// where its fall (faster than 5 m/s) is stopped or turned.
std::vector<float32> ReboundHeights(VaryingRestitution& scene, int frames)
{
    std::vector<b2Body*> balls;
    for (b2Body* b : BodiesInCreationOrder(scene.m_world))
        if (b->GetType() == b2_dynamicBody)
            balls.push_back(b);
    std::vector<bool> falling(balls.size(), false), landed(balls.size(), false);
    std::vector<float32> heights(balls.size(), 0.0f);
    Settings settings;
    for (int frame = 0; frame < frames; ++frame) {
        RunFrame(&scene, settings);
        for (size_t i = 0; i < balls.size(); ++i) {
            float32 vy = balls[i]->GetLinearVelocity().y;
            // Both flags latch. Without the first, a ball that has just been released, with a
            // speed near zero, would count as landed and its starting height would win the
            // maximum.
            falling[i] = falling[i] || vy < -5.0f;
            // The limit is slightly below zero, so a ball that stops dead counts as landed as well
            // as one that turns upwards.
            landed[i] = landed[i] || (falling[i] && vy > -0.5f);
            if (landed[i])
                heights[i] = b2Max(heights[i], balls[i]->GetPosition().y);
        }
    }
    return heights;
}

TEST(VaryingRestitutionBounce, LivelierBallsBounceHigher)
{
    auto scene = BuildScene<VaryingRestitution>("Varying Restitution");
    ASSERT_TRUE(scene);
    // The drop takes about two seconds; the elastic ball is back near the
    // top of its rebound after four.
    std::vector<float32> heights = ReboundHeights(*scene, 240);
    // Guards the fixed indices 0 and 6 used next.
    ASSERT_EQ(heights.size(), 7u);
    EXPECT_LT(heights[0], 1.1f) << "restitution 0 stays on the floor";
    EXPECT_GT(heights[6], 17.0f) << "restitution 1 comes back nearly to its drop height";
    for (size_t i = 1; i < heights.size(); ++i)
        EXPECT_GT(heights[i], heights[i - 1]) << "ball " << i;
}

TEST(VaryingFrictionSlide, GrippyBoxStaysOnTheTopRampWhileTheSlipperyOneLeavesIt)
{
    auto scene = BuildScene<VaryingFriction>("Varying Friction");
    ASSERT_TRUE(scene);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    b2Body* grippy = bodies[7];
    b2Body* slippery = bodies[11];
    // The boxes are picked by creation index, so their friction is asserted first; a changed build
    // order then stops the test here.
    ASSERT_FLOAT_EQ(grippy->GetFixtureList()->GetFriction(), 0.75f);
    ASSERT_FLOAT_EQ(slippery->GetFixtureList()->GetFriction(), 0.0f);

    Settings settings;
    RunFrames(scene.get(), settings, 240);
    // The top ramp runs from about y 25 down to y 19 near x 8.6.
    EXPECT_GT(grippy->GetPosition().y, 20.0f);
    // The height alone would also pass for a box still creeping down the ramp; the low speed shows
    // that it rests.
    EXPECT_LT(grippy->GetLinearVelocity().Length(), 0.05f) << "friction holds it on the slope";
    // Below 19, the ramp's lower end, so this box must have slid off.
    EXPECT_LT(slippery->GetPosition().y, 18.0f);
}

} // namespace
