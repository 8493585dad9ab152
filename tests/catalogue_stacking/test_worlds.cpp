// The worlds the nine stacking and material scenes build.
#include "scenes/catalogue/stacking/add_pair.h"
#include "scenes/catalogue/stacking/confined.h"
#include "scenes/catalogue/stacking/pyramid.h"
#include "scenes/catalogue/stacking/sphere_stack.h"
#include "scenes/catalogue/stacking/tiles.h"
#include "scenes/catalogue/stacking/tumbler.h"
#include "scenes/catalogue/stacking/varying_friction.h"
#include "scenes/catalogue/stacking/varying_restitution.h"
#include "scenes/catalogue/stacking/vertical_stack.h"
#include "tests/support/fixture_checks.h"
#include "tests/support/scene_cast.h"
#include "tests/support/scene_random.h"
#include "tests/support/world_probe.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A static body at the origin whose first fixture is the floor edge.
void ExpectStandardFloor(b2Body* ground)
{
    ExpectStaticAt(ground, 0.0f, 0.0f);
    std::vector<b2Fixture*> fixtures = FixturesInCreationOrder(ground);
    // Guards fixtures[0]. A failed ASSERT leaves only this helper, so the calling test carries on.
    ASSERT_FALSE(fixtures.empty());
    ExpectTwoSidedEdge(fixtures[0], b2Vec2(-40.0f, 0.0f), b2Vec2(40.0f, 0.0f));
}

// A freshly made default dynamic body at (x, y) with one fixture.
void ExpectDynamicAt(const b2Body* body, float32 x, float32 y)
{
    // Velocity is left to the caller, since the SphereStack bodies pass through here while already
    // moving. The last check reads through the first fixture, so the body must have at least one.
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    ExpectVec(body->GetPosition(), x, y, "dynamic body position");
    EXPECT_EQ(body->GetAngle(), 0.0f);
    EXPECT_TRUE(body->IsAwake());
    EXPECT_TRUE(body->IsSleepingAllowed());
    EXPECT_FALSE(body->IsBullet());
    EXPECT_EQ(body->GetFixtureList()->GetNext(), nullptr) << "one fixture";
}

// The 210-box pyramid: row i starts at (-7 + 0.5625 i, 0.75 + 1.25 i) and holds
// 20 - i boxes 1.125 apart, created row by row from the bottom.
void ExpectBoxPyramid(const std::vector<b2Body*>& boxes)
{
    // 20 + 19 + ... + 1 = 210. Stopping here on a mismatch keeps the indexing below in range.
    ASSERT_EQ(boxes.size(), 210u);
    size_t n = 0;
    for (int row = 0; row < 20; ++row) {
        // n runs on across rows while k restarts. Row 1 begins at n = 20, at (-6.4375, 2.0).
        for (int k = 0; k < 20 - row; ++k, ++n) {
            SCOPED_TRACE(testing::Message() << "row " << row << " box " << k);
            // The row shift 0.5625 is half the box spacing 1.125, which centres each row over the
            // one below.
            ExpectDynamicAt(boxes[n], -7.0f + 0.5625f * row + 1.125f * k, 0.75f + 1.25f * row);
            ExpectAxisBox(boxes[n]->GetFixtureList(), 0.5f, 0.5f);
            EXPECT_EQ(boxes[n]->GetFixtureList()->GetDensity(), 5.0f);
        }
    }
    // Corners of the pyramid, spelled out.
    ExpectVec(boxes.front()->GetPosition(), -7.0f, 0.75f, "bottom left");
    // Box 19 ends the bottom row: -7 + 1.125 * 19 = 14.375. The single box of row 19 sits at -7 +
    // 0.5625 * 19 = 3.6875 and 0.75 + 1.25 * 19 = 24.5. These literals check the formula above
    // independently.
    ExpectVec(boxes[19]->GetPosition(), 14.375f, 0.75f, "bottom right");
    ExpectVec(boxes.back()->GetPosition(), 3.6875f, 24.5f, "top");
}

TEST(VerticalStackWorld, FloorWallAndFiveColumnsOfSixteenBoxes)
{
    auto scene = BuildScene<VerticalStack>("Vertical Stack");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    // Bodies: the framework's ground, the scene's floor and 5 * 16 boxes. Fixtures: the floor
    // edge, the wall edge and one for each box.
    ExpectCounts(world, 82, 82, 0);
    EXPECT_EQ(scene->m_projectile, nullptr);

    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    // The framework's ground comes first, so the scene's own bodies start at index 1 and the boxes
    // at index 2.
    EXPECT_EQ(bodies[0], scene->m_groundBody);
    ExpectStandardFloor(bodies[1]);
    std::vector<b2Fixture*> groundFixtures = FixturesInCreationOrder(bodies[1]);
    ASSERT_EQ(groundFixtures.size(), 2u);
    ExpectTwoSidedEdge(groundFixtures[1], b2Vec2(20.0f, 0.0f), b2Vec2(20.0f, 20.0f));

    // The columns stand in creation order, not left to right: the middle one is built first.
    // Heights rise by 1.54 from 0.752, so the top box is at 0.752 + 15 * 1.54 = 23.852.
    const float32 columnX[5] = {0.0f, -10.0f, -5.0f, 5.0f, 10.0f};
    const float32 rowY[16] = {0.752f,  2.292f,  3.832f,  5.372f,  6.912f,  8.452f,  9.992f,  11.532f,
                              13.072f, 14.612f, 16.152f, 17.692f, 19.232f, 20.772f, 22.312f, 23.852f};
    for (int j = 0; j < 5; ++j) {
        for (int i = 0; i < 16; ++i) {
            // Column 2, row 3 gives n = 35: the box at (-5, 5.372), which is bodies[37].
            int n = 16 * j + i;
            SCOPED_TRACE(testing::Message() << "box " << n);
            b2Body* box = scene->m_boxes[n];
            EXPECT_EQ(box, bodies[2 + n]) << "boxes are created column by column, bottom up";
            ExpectDynamicAt(box, columnX[j], rowY[i]);
            EXPECT_EQ(scene->m_boxIds[n], n);
            // Compares addresses, not values: the user data has to point at this box's own slot in
            // the scene's array, so an equal number stored elsewhere would fail.
            EXPECT_EQ(compat::GetUserData(box), &scene->m_boxIds[n]);
            b2Fixture* fixture = box->GetFixtureList();
            ExpectAxisBox(fixture, 0.5f, 0.5f);
            EXPECT_FLOAT_EQ(fixture->GetDensity(), 1.0f);
            EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.3f);
            EXPECT_EQ(fixture->GetRestitution(), 0.0f);
        }
    }
}

TEST(PyramidWorld, FloorAndTwoHundredTenBoxes)
{
    auto scene = BuildScene<Pyramid>("Pyramid");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    // Two grounds and 210 boxes make 212 bodies, but the framework's ground has no fixture, which
    // leaves 211.
    ExpectCounts(world, 212, 211, 0);

    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    EXPECT_EQ(bodies[0], scene->m_groundBody);
    ExpectStandardFloor(bodies[1]);
    EXPECT_EQ(bodies[1]->GetFixtureList()->GetNext(), nullptr);
    // Skips both grounds, because the helper expects exactly the 210 boxes.
    ExpectBoxPyramid(std::vector<b2Body*>(bodies.begin() + 2, bodies.end()));
}

TEST(SphereStackWorld, TenSpheresStartDownwardAtFiftyMetresPerSecond)
{
    auto scene = BuildScene<SphereStack>("SphereStack");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    ExpectCounts(world, 12, 11, 0);

    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    ExpectStandardFloor(bodies[1]);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(testing::Message() << "sphere " << i);
        b2Body* sphere = scene->m_spheres[i];
        EXPECT_EQ(sphere, bodies[2 + i]);
        // Centres 3 apart with radius 1 leave a gap of 1 between neighbours, so the spheres start
        // without touching.
        ExpectDynamicAt(sphere, 0.0f, 4.0f + 3.0f * i);
        ExpectVec(sphere->GetLinearVelocity(), 0.0f, -50.0f, "velocity");
        ExpectCircle(sphere->GetFixtureList(), 1.0f);
        EXPECT_FLOAT_EQ(sphere->GetFixtureList()->GetDensity(), 1.0f);
    }
    ExpectVec(scene->m_spheres[9]->GetPosition(), 0.0f, 31.0f, "top sphere");
}

TEST(TilesWorld, TwoThousandTilesUnderThePyramid)
{
    auto scene = BuildScene<Tiles>("Tiles");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    // The 2000 tiles are all fixtures of one ground body, so they raise the fixture count without
    // raising the body count: 2000 + 210 fixtures on 2 + 210 bodies.
    ExpectCounts(world, 212, 2210, 0);
    EXPECT_EQ(scene->m_fixturesMade, 2210);
    EXPECT_GT(scene->m_buildMilliseconds, 0.0f);

    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    b2Body* ground = bodies[1];
    ExpectStaticAt(ground, 0.0f, -0.5f);
    std::vector<b2Fixture*> tiles = FixturesInCreationOrder(ground);
    ASSERT_EQ(tiles.size(), 2000u);
    // Starts from a real tile because b2AABB has no initial value of its own; combining into an
    // unset box would give garbage bounds.
    b2AABB cover = tiles[0]->GetAABB(0);
    for (size_t k = 0; k < tiles.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "tile " << k);
        // Row by row from the top, left to right.
        ExpectAxisBox(tiles[k], 0.5f, 0.5f, b2Vec2(-100.0f + float32(k % 200), -float32(k / 200)));
        EXPECT_EQ(tiles[k]->GetDensity(), 0.0f);
        cover.Combine(tiles[k]->GetAABB(0));
    }
    // The fattened broad-phase boxes stand a polygon radius outside the tiles.
    const float32 skin = b2_polygonRadius + 1e-4f;
    // Tile centres run from -100 to 99 and each tile reaches 0.5 further, giving -100.5 and 99.5.
    // Vertically the body offset of -0.5 puts the top edge at 0 and the bottom at -0.5 - 9 - 0.5 =
    // -10, so the pyramid rests on level 0.
    EXPECT_NEAR(cover.lowerBound.x, -100.5f, skin);
    EXPECT_NEAR(cover.upperBound.x, 99.5f, skin);
    EXPECT_NEAR(cover.lowerBound.y, -10.0f, skin);
    EXPECT_NEAR(cover.upperBound.y, 0.0f, skin);

    ExpectBoxPyramid(std::vector<b2Body*>(bodies.begin() + 2, bodies.end()));
}

TEST(ConfinedWorld, ClosedSquareBoxWithoutGravity)
{
    auto scene = BuildScene<Confined>("Confined");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    // The framework's ground and one body with four edges; the circles come later, one for each
    // key press.
    ExpectCounts(world, 2, 4, 0);
    ExpectVec(world->GetGravity(), 0.0f, 0.0f, "gravity");

    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    ExpectStaticAt(bodies[1], 0.0f, 0.0f);
    std::vector<b2Fixture*> walls = FixturesInCreationOrder(bodies[1]);
    ASSERT_EQ(walls.size(), 4u);
    // Floor, left wall, right wall, ceiling. The edges share their corner points, so the square
    // has no gap.
    ExpectTwoSidedEdge(walls[0], b2Vec2(-10.0f, 0.0f), b2Vec2(10.0f, 0.0f));
    ExpectTwoSidedEdge(walls[1], b2Vec2(-10.0f, 0.0f), b2Vec2(-10.0f, 20.0f));
    ExpectTwoSidedEdge(walls[2], b2Vec2(10.0f, 0.0f), b2Vec2(10.0f, 20.0f));
    ExpectTwoSidedEdge(walls[3], b2Vec2(-10.0f, 20.0f), b2Vec2(10.0f, 20.0f));
}

TEST(AddPairWorld, RandomCloudOfCirclesAndAFastBox)
{
    const unsigned seed = 4242;
    // The scene places its circles with rand(), so the same seed is used twice: once to predict
    // the positions and once for the build.
    srand(seed);
    std::vector<b2Vec2> expected;
    for (int i = 0; i < 400; ++i) {
        // y has to be drawn before x, as the sequence is shared. Swapping the two lines would hand
        // each random number to the other coordinate.
        float32 y = 2.0f * UnitFromRand(rand()) + 4.0f;
        float32 x = 6.0f * UnitFromRand(rand()) - 6.0f;
        expected.push_back(b2Vec2(x, y));
    }

    // Reseeding directly before the build matters: any rand() call in between would shift every
    // expected position.
    srand(seed);
    auto scene = BuildScene<AddPair>("Add Pair Stress Test");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    // Without a ground of its own, the scene has the framework's ground, 400 circles and the box,
    // so the circles start at index 1 and the box is 401.
    ExpectCounts(world, 402, 401, 0);
    ExpectVec(world->GetGravity(), 0.0f, 0.0f, "gravity");

    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    EXPECT_EQ(bodies[0], scene->m_groundBody);
    EXPECT_EQ(scene->m_groundBody->GetFixtureList(), nullptr) << "there is no ground";
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(testing::Message() << "circle " << i);
        b2Body* body = bodies[1 + i];
        ExpectDynamicAt(body, expected[i].x, expected[i].y);
        ExpectCircle(body->GetFixtureList(), 0.1f);
        EXPECT_FLOAT_EQ(body->GetFixtureList()->GetDensity(), 0.01f);
    }

    b2Body* box = bodies[401];
    // ExpectDynamicAt does not fit here because it demands a body that is not a bullet. The flag
    // makes Box2D sweep the box against other dynamic bodies too; at 150 m/s and 60 steps a second
    // it covers 2.5 m in one step, far more than a circle's width of 0.2.
    EXPECT_EQ(box->GetType(), b2_dynamicBody);
    EXPECT_TRUE(box->IsBullet());
    ExpectVec(box->GetPosition(), -40.0f, 5.0f, "box position");
    ExpectVec(box->GetLinearVelocity(), 150.0f, 0.0f, "box velocity");
    ExpectAxisBox(box->GetFixtureList(), 1.5f, 1.5f);
    EXPECT_FLOAT_EQ(box->GetFixtureList()->GetDensity(), 1.0f);
}

TEST(TumblerWorld, MotorisedDrumHingedAtItsCentre)
{
    auto scene = BuildScene<Tumbler>("Tumbler");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    ExpectCounts(world, 3, 4, 1);
    EXPECT_EQ(scene->m_droppedCount, 0);

    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    b2Body* ground = bodies[1];
    ExpectStaticAt(ground, 0.0f, 0.0f);
    EXPECT_EQ(ground->GetFixtureList(), nullptr);

    b2Body* drum = bodies[2];
    // Checked by hand because ExpectDynamicAt demands one fixture and a body that may sleep. The
    // drum has four walls and must not sleep.
    EXPECT_EQ(drum->GetType(), b2_dynamicBody);
    ExpectVec(drum->GetPosition(), 0.0f, 10.0f, "drum position");
    EXPECT_FALSE(drum->IsSleepingAllowed());
    std::vector<b2Fixture*> walls = FixturesInCreationOrder(drum);
    ASSERT_EQ(walls.size(), 4u);
    // Right, left, top, bottom, in drum coordinates. The wall centres lie 10 from the hinge, so
    // the walls turn about the middle of the drum.
    ExpectAxisBox(walls[0], 0.5f, 10.0f, b2Vec2(10.0f, 0.0f));
    ExpectAxisBox(walls[1], 0.5f, 10.0f, b2Vec2(-10.0f, 0.0f));
    ExpectAxisBox(walls[2], 10.0f, 0.5f, b2Vec2(0.0f, 10.0f));
    ExpectAxisBox(walls[3], 10.0f, 0.5f, b2Vec2(0.0f, -10.0f));
    for (b2Fixture* wall : walls)
        EXPECT_FLOAT_EQ(wall->GetDensity(), 5.0f);

    b2RevoluteJoint* hinge = scene->m_drumHinge;
    ASSERT_NE(hinge, nullptr);
    // With one joint in the world, the list head must be this hinge. The cast gives both sides the
    // base pointer type.
    EXPECT_EQ(static_cast<b2Joint*>(hinge), world->GetJointList());
    EXPECT_EQ(hinge->GetType(), e_revoluteJoint);
    EXPECT_EQ(hinge->GetBodyA(), ground);
    EXPECT_EQ(hinge->GetBodyB(), drum);
    // The ground is at the origin, so its local anchor equals the world point (0, 10); the drum's
    // own position is that point, so its local anchor is zero.
    ExpectVec(hinge->GetLocalAnchorA(), 0.0f, 10.0f, "anchor on the ground");
    ExpectVec(hinge->GetLocalAnchorB(), 0.0f, 0.0f, "anchor on the drum");
    EXPECT_EQ(hinge->GetReferenceAngle(), 0.0f);
    EXPECT_TRUE(hinge->IsMotorEnabled());
    // 0.05 pi radians per second, one full turn in 40 seconds.
    EXPECT_FLOAT_EQ(hinge->GetMotorSpeed(), 0.15707964f);
    EXPECT_FLOAT_EQ(hinge->GetMaxMotorTorque(), 1e8f);
    EXPECT_FALSE(hinge->IsLimitEnabled());
    EXPECT_FALSE(hinge->GetCollideConnected());
}

TEST(VaryingFrictionWorld, ZigZagRampsAndFiveBoxes)
{
    auto scene = BuildScene<VaryingFriction>("Varying Friction");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    // Two grounds, five boards and five boxes; the boards occupy indices 2 to 6 and the boxes 7 to
    // 11.
    ExpectCounts(world, 12, 11, 0);

    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    ExpectStandardFloor(bodies[1]);

    // Half extents, then centre, then angle in radians.
    struct Board
    {
        float32 hx, hy, x, y, angle;
    };
    // Long ramps tilted by 0.25 rad in alternating directions, with a short upright between each
    // pair near the lower end of the ramp above.
    const Board boards[5] = {
        {13.0f, 0.25f, -4.0f, 22.0f, -0.25f}, {0.25f, 1.0f, 10.5f, 19.0f, 0.0f},
        {13.0f, 0.25f, 4.0f, 14.0f, 0.25f},   {0.25f, 1.0f, -10.5f, 11.0f, 0.0f},
        {13.0f, 0.25f, -4.0f, 6.0f, -0.25f},
    };
    for (int b = 0; b < 5; ++b) {
        SCOPED_TRACE(testing::Message() << "board " << b + 1);
        b2Body* board = bodies[2 + b];
        EXPECT_EQ(board->GetType(), b2_staticBody);
        ExpectVec(board->GetPosition(), boards[b].x, boards[b].y, "board position");
        EXPECT_FLOAT_EQ(board->GetAngle(), boards[b].angle);
        ASSERT_NE(board->GetFixtureList(), nullptr);
        EXPECT_EQ(board->GetFixtureList()->GetNext(), nullptr);
        // The vertices are in body coordinates, so the board's tilt does not affect this
        // comparison; the angle is checked separately above.
        ExpectAxisBox(board->GetFixtureList(), boards[b].hx, boards[b].hy);
    }

    const float32 friction[5] = {0.75f, 0.5f, 0.35f, 0.1f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(testing::Message() << "box " << i);
        b2Body* box = bodies[7 + i];
        // Boxes at x = -15, -11, -7, -3 and 1, all at the same height, so friction is what differs
        // between them.
        ExpectDynamicAt(box, -15.0f + 4.0f * i, 28.0f);
        b2Fixture* fixture = box->GetFixtureList();
        ExpectAxisBox(fixture, 0.5f, 0.5f);
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 25.0f);
        EXPECT_FLOAT_EQ(fixture->GetFriction(), friction[i]);
        EXPECT_EQ(fixture->GetRestitution(), 0.0f);
    }
}

TEST(VaryingRestitutionWorld, SevenBallsInARow)
{
    auto scene = BuildScene<VaryingRestitution>("Varying Restitution");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    // Two grounds and seven balls; only the floor and the balls carry fixtures.
    ExpectCounts(world, 9, 8, 0);

    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    ExpectStandardFloor(bodies[1]);
    const float32 restitution[7] = {0.0f, 0.1f, 0.3f, 0.5f, 0.75f, 0.9f, 1.0f};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(testing::Message() << "ball " << i);
        b2Body* ball = bodies[2 + i];
        // From -10 to 8 in steps of 3. With radius 1 neighbours keep a gap of 1 and fall without
        // touching.
        ExpectDynamicAt(ball, -10.0f + 3.0f * i, 20.0f);
        b2Fixture* fixture = ball->GetFixtureList();
        ExpectCircle(fixture, 1.0f);
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 1.0f);
        // 0.2 is Box2D's default friction, so restitution is the one property that varies along
        // the row.
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.2f);
        EXPECT_FLOAT_EQ(fixture->GetRestitution(), restitution[i]);
    }
}

} // namespace
