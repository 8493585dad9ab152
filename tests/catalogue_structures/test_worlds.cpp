// The worlds the six jointed-structure scenes build.
#include "scenes/catalogue/structures/breakable.h"
#include "scenes/catalogue/structures/bridge.h"
#include "scenes/catalogue/structures/cantilever.h"
#include "scenes/catalogue/structures/chain.h"
#include "scenes/catalogue/structures/dominos.h"
#include "scenes/catalogue/structures/web.h"
#include "tests/catalogue_structures/structure_probe.h"

#include <cfloat>
#include <cmath>

namespace {

// The two triangles and `balls` balls dropped on the plank scenes, starting
// at bodies[first].
void ExpectTrianglesAndBalls(const std::vector<b2Body*>& bodies, size_t first, int balls)
{
    // The exact total is checked before the vector is indexed, and it also proves that nothing was
    // created after the balls. For the bridge it is 32 + 2 + 3 = 37, for the cantilever 29 + 2 + 2
    // = 33. A failed ASSERT leaves only this helper, not the calling test, so both callers run it
    // last.
    ASSERT_EQ(bodies.size(), first + 2 + balls);
    const b2Vec2 triangleAt[2] = {b2Vec2(-8.0f, 12.0f), b2Vec2(0.0f, 12.0f)};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << "triangle " << i);
        b2Body* body = bodies[first + i];
        ExpectDynamicAt(body, triangleAt[i]);
        b2Fixture* fixture = OnlyFixture(body);
        ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
        const b2PolygonShape* triangle = static_cast<const b2PolygonShape*>(fixture->GetShape());
        ASSERT_EQ(triangle->m_count, 3);
        // Box2D builds a convex hull and may store the corners in another order than they were
        // given, so each corner is looked for at any index. The coordinates themselves are copied
        // unchanged, which makes the exact comparison valid.
        for (b2Vec2 corner : {b2Vec2(-0.5f, 0.0f), b2Vec2(0.5f, 0.0f), b2Vec2(0.0f, 1.5f)}) {
            bool found = false;
            for (int k = 0; k < 3; ++k)
                found = found || triangle->m_vertices[k] == corner;
            EXPECT_TRUE(found) << corner.x << ", " << corner.y;
        }
        ExpectPlainFixture(fixture, 1.0f, 0.2f);
    }
    for (int i = 0; i < balls; ++i) {
        SCOPED_TRACE(testing::Message() << "ball " << i);
        b2Body* body = bodies[first + 2 + i];
        // Balls stand 6 apart from x = -6: three land at -6, 0 and 6, two at -6 and 0.
        ExpectDynamicAt(body, b2Vec2(-6.0f + 6.0f * i, 10.0f));
        b2Fixture* fixture = OnlyFixture(body);
        ExpectCircle(fixture, 0.5f);
        ExpectPlainFixture(fixture, 1.0f, 0.2f);
    }
}

// No frame is run before the checks, so positions and hinge anchors are still those of
// construction and can be compared with round numbers.
TEST(BridgeWorld, ThirtyPlanksOnThirtyOneHingesBetweenTwoGroundAnchors)
{
    auto scene = BuildScene<Bridge>("Bridge");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    // Bodies, fixtures, joints: two grounds, 30 planks, two triangles and three balls make 37
    // bodies. Each has one fixture except the framework's own ground body, which gives 36.
    ASSERT_TRUE(HasCounts(world, 37, 36, 31));

    // The rest of the test relies on this order: index 0 is the framework's ground, 1 the ground
    // with the floor, 2 to 31 the planks from left to right, and the dropped shapes follow from
    // 32.
    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    EXPECT_EQ(bodies[0], scene->m_groundBody);
    b2Body* ground = bodies[1];
    ExpectStandardFloor(*scene, ground);

    std::vector<b2Joint*> joints = JointsInCreationOrder(world);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(testing::Message() << "plank " << i);
        b2Body* plank = bodies[2 + i];
        ExpectDynamicAt(plank, b2Vec2(-14.5f + i, 5.0f));
        b2Fixture* fixture = OnlyFixture(plank);
        ExpectBox(fixture, 0.5f, 0.125f);
        ExpectPlainFixture(fixture, 20.0f, 0.2f);
        // Each plank hangs on the one before it by its left end.
        ExpectHinge(joints[i], i == 0 ? ground : bodies[1 + i], plank, b2Vec2(-15.0f + i, 5.0f), false);
    }
    // The closing hinge names the last plank as body A and the ground as body B, the reverse of
    // the first hinge. Plank 29 has its centre at 14.5, so its right end is at 15.
    ExpectHinge(joints[30], bodies[31], ground, b2Vec2(15.0f, 5.0f), false);
    // With 30 planks none is centred on x = 0. Index 15 is the one just right of the middle: -14.5
    // + 15 = 0.5.
    EXPECT_EQ(scene->m_centerPlank, bodies[2 + 15]);
    ExpectVec(scene->m_centerPlank->GetPosition(), b2Vec2(0.5f, 5.0f), "centre plank");

    ExpectTrianglesAndBalls(bodies, 32, 3);
}

TEST(ChainWorld, ThirtyOverlappingLinksPinnedAtTheLeft)
{
    auto scene = BuildScene<Chain>("Chain");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    // One joint per link and none after the last, so the right end of the chain hangs free, unlike
    // the bridge with its 31st hinge.
    ASSERT_TRUE(HasCounts(world, 32, 31, 30));

    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    b2Body* ground = bodies[1];
    ExpectStandardFloor(*scene, ground);
    std::vector<b2Joint*> joints = JointsInCreationOrder(world);
    // Links are 1.2 long but only 1 apart, so neighbours overlap by 0.2. Link 0 reaches from -0.1
    // to 1.1 and link 1 from 0.9 to 2.1; their hinge at x = 1 lies in the middle of the overlap.
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(testing::Message() << "link " << i);
        b2Body* link = bodies[2 + i];
        ExpectDynamicAt(link, b2Vec2(0.5f + i, 25.0f));
        b2Fixture* fixture = OnlyFixture(link);
        ExpectBox(fixture, 0.6f, 0.125f);
        ExpectPlainFixture(fixture, 20.0f, 0.2f);
        ExpectHinge(joints[i], i == 0 ? ground : bodies[1 + i], link, b2Vec2(float32(i), 25.0f), false);
    }
}

// Beam layout: plank count, half-size, first centre, grounded, spring.
struct BeamCase
{
    int count;
    float32 hx;
    b2Vec2 firstCentre;
    bool grounded;
    // Both are zero for a beam without springs. ExpectedWeldSpring then gives zero stiffness and
    // damping, which Box2D solves as a rigid weld.
    float32 frequencyHz, dampingRatio;
};

// Rows must keep the order in which the scene creates its beams, because the test walks the bodies
// and joints alongside them. The counts add up to 27 planks and, as a free beam has one weld fewer
// than planks, 8 + 3 + 7 + 7 = 25 welds.
const BeamCase kBeams[4] = {
    {8, 0.5f, b2Vec2(-14.5f, 5.0f), true, 0.0f, 0.0f},
    {3, 1.0f, b2Vec2(-14.0f, 15.0f), true, 5.0f, 0.7f},
    {8, 0.5f, b2Vec2(-4.5f, 5.0f), false, 0.0f, 0.0f},
    {8, 0.5f, b2Vec2(5.5f, 10.0f), false, 8.0f, 0.7f},
};

// Stiffness and damping of a weld spring of this frequency between two
// planks of half-size (hx, 0.125) and density 20, or between a plank and the
// ground: the planks' rotational inertia about their centres, halved for two
// planks, times omega squared.
void ExpectedWeldSpring(const BeamCase& beam, bool toGround, float32& stiffness, float32& damping)
{
    // Full width and height, as the inertia formula for a box needs, not the half-sizes. For hx =
    // 1 the mass is 20 * 2 * 0.25 = 10 and the inertia 10 * 4.0625 / 12, about 3.385.
    const float32 w = 2.0f * beam.hx, h = 0.25f;
    const float32 mass = 20.0f * w * h;
    const float32 inertia = mass * (w * w + h * h) / 12.0f;
    // Two bodies joined by a spring act with the inertia I1 * I2 / (I1 + I2), which is I / 2 for
    // equal planks. The static ground cannot turn, so there the plank's whole inertia counts.
    const float32 effective = toGround ? inertia : 0.5f * inertia;
    const float32 omega = 2.0f * b2_pi * beam.frequencyHz;
    stiffness = effective * omega * omega;
    damping = 2.0f * effective * beam.dampingRatio * omega;
}

TEST(CantileverWorld, FourWeldedBeamsTwoOfThemOnTheGround)
{
    auto scene = BuildScene<Cantilever>("Cantilever");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    ASSERT_TRUE(HasCounts(world, 33, 32, 25));

    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    b2Body* ground = bodies[1];
    ExpectStandardFloor(*scene, ground);
    std::vector<b2Joint*> joints = JointsInCreationOrder(world);

    // Two separate cursors, because the first plank of a free beam uses up a body but no weld.
    // After the four beams they stand at 10 and 8, 13 and 11, 21 and 18, 29 and 25.
    size_t body = 2, joint = 0;
    for (int b = 0; b < 4; ++b) {
        const BeamCase& beam = kBeams[b];
        for (int i = 0; i < beam.count; ++i, ++body) {
            SCOPED_TRACE(testing::Message() << "beam " << b + 1 << " plank " << i);
            b2Body* plank = bodies[body];
            const b2Vec2 centre = beam.firstCentre + b2Vec2(2.0f * beam.hx * i, 0.0f);
            ExpectDynamicAt(plank, centre);
            b2Fixture* fixture = OnlyFixture(plank);
            ExpectBox(fixture, beam.hx, 0.125f);
            ExpectPlainFixture(fixture, 20.0f, 0.2f);

            if (i == 0 && !beam.grounded) {
                EXPECT_EQ(CountJointsOf(plank), 1) << "a free beam's first plank is welded only to the next";
                // Skipping here still advances the body cursor but not the joint cursor. The next
                // plank then finds this one at bodies[body - 1] as its body A.
                continue;
            }
            ASSERT_LT(joint, joints.size());
            b2Joint* weld = joints[joint++];
            ASSERT_EQ(weld->GetType(), e_weldJoint);
            b2Body* previous = i == 0 ? ground : bodies[body - 1];
            EXPECT_EQ(weld->GetBodyA(), previous);
            EXPECT_EQ(weld->GetBodyB(), plank);
            // The weld sits at the plank's left end, which is also the right end of the plank
            // before it. For the first plank of beam 1 that is -14.5 - 0.5 = -15.
            const b2Vec2 anchor = centre - b2Vec2(beam.hx, 0.0f);
            ExpectNear(weld->GetAnchorA(), anchor, 1e-5f, "weld anchor on A");
            ExpectNear(weld->GetAnchorB(), anchor, 1e-5f, "weld anchor on B");
            EXPECT_EQ(static_cast<b2WeldJoint*>(weld)->GetReferenceAngle(), 0.0f);
            EXPECT_FALSE(weld->GetCollideConnected());

            float32 stiffness = 0.0f, damping = 0.0f;
            // Index 0 can stand for the ground here, since the first plank of a free beam has
            // already left the loop body above.
            ExpectedWeldSpring(beam, i == 0, stiffness, damping);
            b2WeldJoint* w = static_cast<b2WeldJoint*>(weld);
            // The relative part allows for float rounding in large values, about 0.33 at a
            // stiffness of 3341. The small absolute part keeps the tolerance above zero for the
            // rigid beams, whose expected value is 0.
            EXPECT_NEAR(w->GetStiffness(), stiffness, 1e-4f * stiffness + 1e-6f);
            EXPECT_NEAR(w->GetDamping(), damping, 1e-4f * damping + 1e-6f);
        }
    }
    // Every weld was matched to a plank, so no extra joint is left at the end of the list.
    EXPECT_EQ(joint, joints.size());
    // The beams end where they should.
    ExpectVec(bodies[9]->GetPosition(), b2Vec2(-7.5f, 5.0f), "tip of beam 1");
    // The beams occupy bodies 2 to 9, 10 to 12, 13 to 20 and 21 to 28. This tip is the third plank
    // of beam 2: -14 + 2 * 2 = -10.
    ExpectVec(bodies[12]->GetPosition(), b2Vec2(-10.0f, 15.0f), "tip of beam 2");
    ExpectVec(bodies[28]->GetPosition(), b2Vec2(12.5f, 10.0f), "tip of beam 4");
    // A 5 Hz weld of a 2 m plank on the ground: I = 10 (4 + 1/16) / 12.
    EXPECT_NEAR(static_cast<b2WeldJoint*>(joints[8])->GetStiffness(), 3341.3f, 1.0f);

    ExpectTrianglesAndBalls(bodies, 29, 2);
}

struct LinkCase
{
    int bodyA; // -1: the scene's ground; else a node index
    b2Vec2 localAnchorA;
    int bodyB;
    b2Vec2 localAnchorB;
    float32 restLength;
};

const float32 kDiagonal = 4.5f * std::sqrt(2.0f);
// Row i describes m_links[i], so the order matters. The first four rows tie the outer corners of
// the boxes to the ground, the last four join the boxes in a ring. Centres 10 apart less two
// half-widths of 0.5 leave a rest length of 9.
const LinkCase kLinks[8] = {
    {-1, b2Vec2(-10.0f, 0.0f), 0, b2Vec2(-0.5f, -0.5f), kDiagonal},
    {-1, b2Vec2(10.0f, 0.0f), 1, b2Vec2(0.5f, -0.5f), kDiagonal},
    {-1, b2Vec2(10.0f, 20.0f), 2, b2Vec2(0.5f, 0.5f), kDiagonal},
    {-1, b2Vec2(-10.0f, 20.0f), 3, b2Vec2(-0.5f, 0.5f), kDiagonal},
    {0, b2Vec2(0.5f, 0.0f), 1, b2Vec2(-0.5f, 0.0f), 9.0f},
    {1, b2Vec2(0.0f, 0.5f), 2, b2Vec2(0.0f, -0.5f), 9.0f},
    {2, b2Vec2(-0.5f, 0.0f), 3, b2Vec2(0.5f, 0.0f), 9.0f},
    {3, b2Vec2(0.0f, -0.5f), 0, b2Vec2(0.0f, 0.5f), 9.0f},
};

TEST(WebWorld, FourBoxesOnEightSoftSpringsAtRest)
{
    auto scene = BuildScene<Web>("Web");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    ASSERT_TRUE(HasCounts(world, 6, 5, 8));

    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    b2Body* ground = bodies[1];
    ExpectStandardFloor(*scene, ground);
    const b2Vec2 nodeAt[4] = {b2Vec2(-5.0f, 5.0f), b2Vec2(5.0f, 5.0f), b2Vec2(5.0f, 15.0f), b2Vec2(-5.0f, 15.0f)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "node " << i);
        EXPECT_EQ(scene->m_nodes[i], bodies[2 + i]);
        ExpectDynamicAt(scene->m_nodes[i], nodeAt[i]);
        b2Fixture* fixture = OnlyFixture(scene->m_nodes[i]);
        ExpectBox(fixture, 0.5f, 0.5f);
        ExpectPlainFixture(fixture, 5.0f, 0.2f);
    }

    std::vector<b2Joint*> joints = JointsInCreationOrder(world);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(testing::Message() << "link " << i);
        const LinkCase& c = kLinks[i];
        // This ties the table row, the scene's array and the creation order together. It must hold
        // before the checks below, which would otherwise compare a row with a different spring.
        ASSERT_EQ(scene->m_links[i], joints[i]);
        ASSERT_EQ(joints[i]->GetType(), e_distanceJoint);
        b2DistanceJoint* spring = static_cast<b2DistanceJoint*>(joints[i]);
        EXPECT_EQ(spring->GetBodyA(), c.bodyA < 0 ? ground : scene->m_nodes[c.bodyA]);
        EXPECT_EQ(spring->GetBodyB(), scene->m_nodes[c.bodyB]);
        ExpectVec(spring->GetLocalAnchorA(), c.localAnchorA, "local anchor A");
        ExpectVec(spring->GetLocalAnchorB(), c.localAnchorB, "local anchor B");
        EXPECT_FLOAT_EQ(spring->GetLength(), c.restLength);
        // GetLength is the configured rest length, while GetCurrentLength is measured between the
        // anchors. Their equality means that no spring pulls or pushes before the first step.
        EXPECT_FLOAT_EQ(spring->GetCurrentLength(), c.restLength) << "every spring starts at rest";
        EXPECT_FALSE(spring->GetCollideConnected());
        // Soft: free to stretch and compress about its rest length.
        EXPECT_LE(spring->GetMinLength(), b2_linearSlop);
        EXPECT_EQ(spring->GetMaxLength(), FLT_MAX);
        // 2 Hz on a node of 5 kg (to the ground) or on two of them (2.5 kg).
        const float32 mass = c.bodyA < 0 ? 5.0f : 2.5f;
        // Two pi times 2 Hz, about 12.57. The stiffness mass * omega squared is then about 789.6
        // for a spring to the ground and 394.8 between two boxes, whose combined mass is 5 * 5 /
        // (5 + 5) = 2.5.
        const float32 omega = 4.0f * b2_pi;
        EXPECT_NEAR(spring->GetStiffness(), mass * omega * omega, 1e-3f);
        EXPECT_EQ(spring->GetDamping(), 0.0f);
    }
}

TEST(DominosWorld, PendulumDominosSeesawBucketAndBalls)
{
    auto scene = BuildScene<Dominos>("Dominos");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    // There is one more fixture than bodies: the framework's ground has none, but the bucket has
    // three.
    ASSERT_TRUE(HasCounts(world, 24, 25, 5));

    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    b2Body* ground = bodies[1];
    ExpectStandardFloor(*scene, ground);

    b2Body* shelf = bodies[2];
    ExpectStaticAt(shelf, b2Vec2(-1.5f, 10.0f));
    ExpectBox(OnlyFixture(shelf), 6.0f, 0.25f);
    // Dominos stand 1 apart and are 2 high, so a toppling one reaches its neighbour. They run from
    // x = -6 to 3, within the shelf's span of -7.5 to 4.5.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(testing::Message() << "domino " << i);
        b2Body* domino = bodies[3 + i];
        ExpectDynamicAt(domino, b2Vec2(-6.0f + i, 11.25f));
        b2Fixture* fixture = OnlyFixture(domino);
        ExpectBox(fixture, 0.1f, 1.0f);
        ExpectPlainFixture(fixture, 20.0f, 0.1f);
        // Standing on the upper shelf, whose top is at 10.25.
        EXPECT_FLOAT_EQ(domino->GetPosition().y - 1.0f, 10.25f);
    }
    b2Body* tilted = bodies[13];
    ExpectStaticAt(tilted, b2Vec2(1.0f, 6.0f));
    // The slope of 0.3 is expected in the shape's own vertices, whereas the seesaw below carries
    // its -0.15 as the angle of the body.
    ExpectBox(OnlyFixture(tilted), 7.0f, 0.25f, b2Vec2(0.0f, 0.0f), 0.3f);
    b2Body* post = bodies[14];
    ExpectStaticAt(post, b2Vec2(-7.0f, 4.0f));
    ExpectBox(OnlyFixture(post), 0.25f, 1.5f);

    b2Body* seesaw = bodies[15];
    ExpectDynamicAt(seesaw, b2Vec2(-0.9f, 1.0f), -0.15f);
    ExpectBox(OnlyFixture(seesaw), 6.0f, 0.125f);
    ExpectPlainFixture(OnlyFixture(seesaw), 10.0f, 0.2f);

    b2Body* pendulum = bodies[16];
    ExpectDynamicAt(pendulum, b2Vec2(-10.0f, 15.0f));
    ExpectBox(OnlyFixture(pendulum), 0.25f, 0.25f);
    ExpectPlainFixture(OnlyFixture(pendulum), 10.0f, 0.2f);

    b2Body* bucket = bodies[17];
    ExpectDynamicAt(bucket, b2Vec2(6.5f, 3.0f));
    // Creation order is floor, left wall, right wall, and the three box checks depend on it.
    std::vector<b2Fixture*> sides = FixturesInCreationOrder(bucket);
    ASSERT_EQ(sides.size(), 3u);
    ExpectBox(sides[0], 1.0f, 0.1f, b2Vec2(0.0f, -0.9f));
    ExpectBox(sides[1], 0.1f, 1.0f, b2Vec2(-0.9f, 0.0f));
    ExpectBox(sides[2], 0.1f, 1.0f, b2Vec2(0.9f, 0.0f));
    for (b2Fixture* side : sides)
        ExpectPlainFixture(side, 10.0f, 0.1f);

    b2Body* lid = bodies[18];
    // The lid's underside, 4.1 - 0.1 = 4, rests level with the top of the walls at 3 + 1. Its
    // hinge at (7.5, 4) is its lower right corner.
    ExpectDynamicAt(lid, b2Vec2(6.5f, 4.1f));
    ExpectBox(OnlyFixture(lid), 1.0f, 0.1f);
    ExpectPlainFixture(OnlyFixture(lid), 30.0f, 0.2f);

    b2Body* bar = bodies[19];
    // The bar reaches from y = 0 to 2, so its top meets the underside of the bucket at 3 - 0.9 -
    // 0.1 = 2.
    ExpectDynamicAt(bar, b2Vec2(7.4f, 1.0f));
    ExpectBox(OnlyFixture(bar), 0.1f, 1.0f);
    ExpectPlainFixture(OnlyFixture(bar), 10.0f, 0.2f);

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "ball " << i);
        b2Body* ball = bodies[20 + i];
        ExpectDynamicAt(ball, b2Vec2(5.9f + 0.4f * i, 2.4f));
        ExpectCircle(OnlyFixture(ball), 0.2f);
        ExpectPlainFixture(OnlyFixture(ball), 10.0f, 0.2f);
        // Inside the bucket: on its floor (top at 2.2) and between its walls
        // (inner faces at 5.7 and 7.3).
        EXPECT_NEAR(ball->GetPosition().y - 0.2f, 2.2f, 1e-5f);
        // The four balls touch each other and fill the bucket exactly: the outer ones end at 5.9 -
        // 0.2 = 5.7 and 7.1 + 0.2 = 7.3. Without the slack, float rounding could fail these
        // bounds.
        EXPECT_GE(ball->GetPosition().x - 0.2f, 5.7f - 1e-5f);
        EXPECT_LE(ball->GetPosition().x + 0.2f, 7.3f + 1e-5f);
    }

    std::vector<b2Joint*> joints = JointsInCreationOrder(world);
    ExpectHinge(joints[0], ground, seesaw, b2Vec2(-2.0f, 1.0f), true);
    // The pivot is far above the post, level with the pendulum and 3 to its right. The pendulum
    // therefore starts horizontal and swings down to about y = 12, just below the first domino's
    // top at 12.25.
    ExpectHinge(joints[1], post, pendulum, b2Vec2(-7.0f, 15.0f), true);
    ExpectHinge(joints[2], ground, bucket, b2Vec2(6.0f, 2.0f), true);
    ExpectHinge(joints[3], bucket, lid, b2Vec2(7.5f, 4.0f), true);

    ASSERT_EQ(joints[4]->GetType(), e_distanceJoint);
    b2DistanceJoint* rod = static_cast<b2DistanceJoint*>(joints[4]);
    EXPECT_EQ(rod->GetBodyA(), seesaw);
    EXPECT_EQ(rod->GetBodyB(), bar);
    ExpectVec(rod->GetLocalAnchorA(), b2Vec2(6.0f, 0.0f), "rod anchor on the seesaw");
    ExpectVec(rod->GetLocalAnchorB(), b2Vec2(0.0f, -1.0f), "rod anchor on the bar");
    EXPECT_FALSE(rod->GetCollideConnected());
    // From the seesaw's far end to the bottom of the bar, rigid at that length.
    const b2Vec2 seesawEnd(-0.9f + 6.0f * std::cos(-0.15f), 1.0f + 6.0f * std::sin(-0.15f));
    // The seesaw's end is near (5.033, 0.103) and the bar's bottom at (7.4, 0), which gives a
    // length of about 2.370.
    const float32 length = b2Distance(seesawEnd, b2Vec2(7.4f, 0.0f));
    EXPECT_NEAR(rod->GetLength(), length, 1e-5f);
    EXPECT_NEAR(rod->GetMinLength(), length, 1e-5f);
    EXPECT_NEAR(rod->GetMaxLength(), length, 1e-5f);
    // Equal minimum and maximum lengths already make the joint a rigid rod, so no spring is
    // expected on top.
    EXPECT_EQ(rod->GetStiffness(), 0.0f);
    EXPECT_EQ(rod->GetDamping(), 0.0f);
}

TEST(BreakableWorld, TiltedBodyOfTwoSquaresHighAbove)
{
    auto scene = BuildScene<Breakable>("Breakable");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    ASSERT_TRUE(HasCounts(world, 3, 3, 0));

    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    ExpectStandardFloor(*scene, bodies[1]);

    b2Body* brittle = scene->m_brittleBody;
    EXPECT_EQ(brittle, bodies[2]);
    // At 45 degrees the lowest point is the outer lower corner of the left square, about 1.06
    // below the centre, so a body dropped without spin strikes the floor with one corner.
    ExpectDynamicAt(brittle, b2Vec2(0.0f, 40.0f), 0.7853982f);
    std::vector<b2Fixture*> halves = FixturesInCreationOrder(brittle);
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_EQ(scene->m_leftFixture, halves[0]);
    EXPECT_EQ(scene->m_rightFixture, halves[1]);
    ExpectBox(halves[0], 0.5f, 0.5f, b2Vec2(-0.5f, 0.0f));
    ExpectBox(halves[1], 0.5f, 0.5f, b2Vec2(0.5f, 0.0f));
    for (b2Fixture* half : halves)
        ExpectPlainFixture(half, 1.0f, 0.2f);
    // Two unit squares of density 1. Their equal masses put the common centre on the shared edge
    // at the local origin, so each half's own centre lies 0.5 from it after a split.
    EXPECT_FLOAT_EQ(brittle->GetMass(), 2.0f);
    ExpectNear(brittle->GetLocalCenter(), b2Vec2(0.0f, 0.0f), 1e-6f, "centre of the whole body");

    EXPECT_FALSE(scene->m_isBroken);
    // A body that started armed would split in the first frame without any impact.
    EXPECT_FALSE(scene->m_breakPending);
}

} // namespace
