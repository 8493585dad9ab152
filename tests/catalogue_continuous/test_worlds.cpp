// The worlds the six continuous-collision scenes build.
#include "physics/two_sided.h"
#include "scenes/catalogue/continuous/bullet_test.h"
#include "scenes/catalogue/continuous/character_collision.h"
#include "scenes/catalogue/continuous/continuous_test.h"
#include "scenes/catalogue/continuous/dump_shell.h"
#include "scenes/catalogue/continuous/edge_test.h"
#include "scenes/catalogue/continuous/time_of_impact.h"
#include "tests/catalogue_continuous/continuous_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Every given point is a vertex of the polygon and the polygon has no other.
void ExpectPolygonCorners(const b2Fixture* fixture, const std::vector<b2Vec2>& corners)
{
    // The cast below is valid only for a polygon. A failed ASSERT leaves this helper but not the
    // test that called it.
    ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
    const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    ASSERT_EQ(polygon->m_count, int32(corners.size()));
    // Corners are searched for rather than compared by index, because b2PolygonShape builds a hull
    // and may reorder its points. With equal counts and distinct corners, finding each corner also
    // means that the polygon has no extra vertex.
    for (const b2Vec2& corner : corners) {
        bool found = false;
        for (int32 i = 0; i < polygon->m_count; ++i)
            found = found || b2Distance(polygon->m_vertices[i], corner) < 1e-6f;
        EXPECT_TRUE(found) << "corner (" << corner.x << ", " << corner.y << ")";
    }
}

// A dynamic body at (x, y), unturned and awake, with one fixture.
void ExpectDynamicAt(const b2Body* body, float32 x, float32 y)
{
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    ExpectVec(body->GetPosition(), x, y, "dynamic body position");
    EXPECT_EQ(body->GetAngle(), 0.0f);
    EXPECT_TRUE(body->IsAwake());
    // Must stop here on a body without fixtures, as the next line follows the list's first entry.
    ASSERT_NE(body->GetFixtureList(), nullptr);
    EXPECT_EQ(body->GetFixtureList()->GetNext(), nullptr) << "one fixture";
}

// The static ground of "Bullet Test" and "Continuous Test".
void ExpectGroundWithPost(b2Body* ground)
{
    ExpectStaticAt(ground, 0.0f, 0.0f);
    // Box2D puts new fixtures at the head of a body's list, so the indices below hold only after
    // the helper has restored creation order.
    std::vector<b2Fixture*> fixtures = FixturesInCreationOrder(ground);
    ASSERT_EQ(fixtures.size(), 2u);
    ExpectTwoSidedEdge(fixtures[0], b2Vec2(-10.0f, 0.0f), b2Vec2(10.0f, 0.0f));
    // Half extents 0.2 and 1 about (0.5, 1) make a post from x = 0.3 to 0.7 that stands on the
    // ground edge and reaches y = 2.
    ExpectAxisBox(fixtures[1], 0.2f, 1.0f, b2Vec2(0.5f, 1.0f));
    EXPECT_EQ(fixtures[1]->GetDensity(), 0.0f);
}

// The thin plank of "Bullet Test" and "Continuous Test", a default body.
void ExpectPlank(const b2Body* plank, float32 y)
{
    ExpectDynamicAt(plank, 0.0f, y);
    // Box2D still sweeps an ordinary dynamic body against static ones, so the plank needs no
    // bullet flag to be stopped by the ground and its post.
    EXPECT_FALSE(plank->IsBullet());
    EXPECT_TRUE(plank->IsSleepingAllowed());
    ExpectAxisBox(plank->GetFixtureList(), 2.0f, 0.1f);
    EXPECT_FLOAT_EQ(plank->GetFixtureList()->GetDensity(), 1.0f);
}

TEST(BulletTestWorld, PlankOverAPostAndAHeavyBulletFiredDown)
{
    auto scene = BuildScene<BulletTest>("Bullet Test");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    // Four bodies, four fixtures and no joints. The fixtures are the ground edge, the post, the
    // plank and the bullet, which leaves none for m_groundBody.
    ExpectCounts(world, 4, 4, 0);

    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    EXPECT_EQ(bodies[0], scene->m_groundBody);
    ExpectGroundWithPost(bodies[1]);
    EXPECT_EQ(bodies[2], scene->m_plank);
    ExpectPlank(scene->m_plank, 4.0f);
    ExpectVec(scene->m_plank->GetLinearVelocity(), 0.0f, 0.0f, "plank velocity");

    EXPECT_EQ(bodies[3], scene->m_shot);
    // Compared without tolerance, so a start position drawn at random would fail here.
    EXPECT_EQ(scene->m_shotX, 0.20352793f);
    ExpectDynamicAt(scene->m_shot, 0.20352793f, 10.0f);
    // The flag makes Box2D sweep this body against the dynamic plank too. At 60 steps a second a
    // speed of 50 covers 0.83 per step, more than the 0.7 that bullet and plank measure together
    // in height, so a discrete check could miss the hit.
    EXPECT_TRUE(scene->m_shot->IsBullet());
    ExpectVec(scene->m_shot->GetLinearVelocity(), 0.0f, -50.0f, "bullet velocity");
    EXPECT_EQ(scene->m_shot->GetAngularVelocity(), 0.0f);
    ExpectAxisBox(scene->m_shot->GetFixtureList(), 0.25f, 0.25f);
    // The bullet's area of 0.25 at density 100 gives a mass of 25, against 0.8 for the plank (4 by
    // 0.2 at density 1).
    EXPECT_FLOAT_EQ(scene->m_shot->GetFixtureList()->GetDensity(), 100.0f);
}

TEST(ContinuousTestWorld, PlankFallsFastWithASpinFromOneRandomNumber)
{
    for (unsigned seed : {3u, 404u, 65535u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        srand(seed);
        // Repeats the scene's own arithmetic on the first number after the seed: a unit value of
        // 0.25, for example, gives 100 * 0.25 - 50 = -25.
        const float32 spin = 100.0f * UnitFromRand(rand()) - 50.0f;
        // The second number of the sequence, kept to find out later how many the scene has drawn.
        const int next = rand();

        // The same seed replays the same sequence, so the scene receives the number that spin was
        // computed from. Nothing else may call rand() between here and the check below.
        srand(seed);
        auto scene = BuildScene<ContinuousTest>("Continuous Test");
        ASSERT_TRUE(scene);
        EXPECT_EQ(rand(), next) << "the scene draws exactly one random number";
        b2World* world = scene->m_world;
        ExpectCounts(world, 3, 3, 0);

        std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
        EXPECT_EQ(bodies[0], scene->m_groundBody);
        ExpectGroundWithPost(bodies[1]);
        EXPECT_EQ(bodies[2], scene->m_plank);
        ExpectPlank(scene->m_plank, 20.0f);
        EXPECT_FLOAT_EQ(scene->m_spinRate, spin);
        ExpectVec(scene->m_plank->GetLinearVelocity(), 0.0f, -100.0f, "plank velocity");
        EXPECT_FLOAT_EQ(scene->m_plank->GetAngularVelocity(), spin);
    }
}

TEST(TimeOfImpactWorld, TwoLooseBoxesAndNoBodies)
{
    auto scene = BuildScene<TimeOfImpact>("Time of Impact");
    ASSERT_TRUE(scene);
    // The two boxes are shapes held by the scene itself and not fixtures, so the world contains
    // nothing but the ground body.
    ExpectCounts(scene->m_world, 1, 0, 0);
    EXPECT_EQ(scene->m_world->GetBodyList(), scene->m_groundBody);

    struct
    {
        // A reference into the scene, which therefore has to outlive this table.
        const b2PolygonShape& shape;
        float32 hx, hy;
    } boxes[] = {{scene->m_bigBox, 25.0f, 5.0f}, {scene->m_smallBox, 2.5f, 2.5f}};
    for (const auto& box : boxes) {
        ASSERT_EQ(box.shape.m_count, 4);
        for (int32 i = 0; i < 4; ++i) {
            // Absolute values make the check independent of the order of the vertices: each corner
            // of the big box is (+-25, +-5). The centroid check below adds that the box is centred
            // on its origin.
            EXPECT_FLOAT_EQ(std::fabs(box.shape.m_vertices[i].x), box.hx);
            EXPECT_FLOAT_EQ(std::fabs(box.shape.m_vertices[i].y), box.hy);
        }
        ExpectVec(box.shape.m_centroid, 0.0f, 0.0f, "box centre");
    }
}

// The "Edge Test" ground points, left to right.
const b2Vec2 kEdgePoints[7] = {b2Vec2(-10.0f, 0.0f), b2Vec2(-7.0f, -2.0f), b2Vec2(-4.0f, 0.0f), b2Vec2(0.0f, 0.0f),
                               b2Vec2(4.0f, 0.0f),   b2Vec2(7.0f, 2.0f),   b2Vec2(10.0f, 0.0f)};

bool SamePoint(const b2Vec2& a, const b2Vec2& b)
{
    return b2Distance(a, b) < 1e-5f;
}

// The fixtures of a body without the hidden twins of its two-sided chains.
std::vector<b2Fixture*> VisibleFixtures(b2Body* body)
{
    // World fixture counts include the twins, while the sizes checked on this list count just the
    // fixtures that are not twins.
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f : FixturesInCreationOrder(body))
        if (!compat::IsTwin(f))
            fixtures.push_back(f);
    return fixtures;
}

// Edge i of the ground (joining points i and i + 1), one-sided with the
// neighbouring points as ghosts, or the straight continuation at the ends
// of the ground; true when its solid side faces up.
bool ExpectGhostedEdge(const b2Fixture* fixture, int i)
{
    // Only non-fatal checks are possible here, because GoogleTest's ASSERT macros need a function
    // that returns void.
    EXPECT_EQ(fixture->GetType(), b2Shape::e_edge);
    EXPECT_EQ(fixture->GetDensity(), 0.0f);
    const b2EdgeShape* edge = EdgeOf(fixture);
    EXPECT_TRUE(edge->m_oneSided) << "ghost vertices come with one-sided edges";
    const b2Vec2 left = kEdgePoints[i], right = kEdgePoints[i + 1];
    // Past the left end the first edge is mirrored: for i = 0, (-10, 0) + (-3, 2) gives the ghost
    // (-13, 2).
    const b2Vec2 beforeLeft = i > 0 ? kEdgePoints[i - 1] : left + (left - right);
    // i + 2 stays within the seven points only while i < 5. For i = 5 the ghost is (10, 0) + (3,
    // -2) = (13, -2).
    const b2Vec2 afterRight = i < 5 ? kEdgePoints[i + 2] : right + (right - left);
    // An edge and its twin run in opposite directions between the same two points, so either order
    // is accepted and the ghosts are swapped to match.
    bool forward = SamePoint(edge->m_vertex1, left) && SamePoint(edge->m_vertex2, right);
    bool backward = SamePoint(edge->m_vertex1, right) && SamePoint(edge->m_vertex2, left);
    EXPECT_TRUE(forward || backward) << "end points";
    EXPECT_TRUE(SamePoint(edge->m_vertex0, forward ? beforeLeft : afterRight));
    EXPECT_TRUE(SamePoint(edge->m_vertex3, forward ? afterRight : beforeLeft));

    // A one-sided edge is solid on the right of vertex1 -> vertex2.
    b2Vec2 along = edge->m_vertex2 - edge->m_vertex1;
    // The ground points run strictly left to right, so the sign of x settles the direction. An
    // edge from (0, 0) to (-4, 0) heads left, which puts its right-hand side, the solid one, on
    // top.
    return along.x < 0.0f;
}

TEST(EdgeTestWorld, SixGhostedEdgesSolidOnBothSidesAndTwoSleeplessBodies)
{
    auto scene = BuildScene<EdgeTest>("Edge Test");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    // Twelve fixtures: the six edges and their hidden twins.
    ExpectCounts(world, 4, 14, 0);

    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    ExpectStaticAt(bodies[1], 0.0f, 0.0f);
    std::vector<b2Fixture*> edges = VisibleFixtures(bodies[1]);
    ASSERT_EQ(edges.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(testing::Message() << "edge " << i + 1);
        const b2Fixture* twin = compat::GetTwin(edges[i]);
        ASSERT_NE(twin, nullptr) << "solid from both sides";
        bool up = ExpectGhostedEdge(edges[i], i);
        // The twin goes through the same end point and ghost checks; only its solid side has to
        // differ.
        EXPECT_NE(ExpectGhostedEdge(twin, i), up) << "one of the pair is solid on top, the other underneath";
        compat::GhostFlags ghosts;
        ASSERT_TRUE(compat::GetGhostFlags(edges[i], &ghosts));
        // The flags tell real neighbours from the extended ends: the first edge has a ghost point
        // on its left but no previous edge, and the last has no next one.
        EXPECT_EQ(ghosts.hasPrevious, i > 0);
        EXPECT_EQ(ghosts.hasNext, i < 5);
    }

    struct BodyCase
    {
        float32 x, y;
        b2Shape::Type type;
    };
    // The ground is flat at y = 0 from x = -4 to 4, so both shapes, reaching 0.5 below their
    // centres, start 0.1 above it.
    const BodyCase expected[2] = {{-0.5f, 0.6f, b2Shape::e_circle}, {1.0f, 0.6f, b2Shape::e_polygon}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << "body " << i);
        // Bodies 0 and 1 are the world's ground body and the edges.
        b2Body* body = bodies[2 + i];
        ExpectDynamicAt(body, expected[i].x, expected[i].y);
        EXPECT_FALSE(body->IsSleepingAllowed());
        EXPECT_FALSE(body->IsFixedRotation());
        EXPECT_FLOAT_EQ(body->GetFixtureList()->GetDensity(), 1.0f);
        if (expected[i].type == b2Shape::e_circle)
            ExpectCircle(body->GetFixtureList(), 0.5f);
        else
            ExpectAxisBox(body->GetFixtureList(), 0.5f, 0.5f);
    }
}

// A two-sided chain or loop fixture through the given points.
void ExpectTwoSidedChain(b2Fixture* fixture, const std::vector<b2Vec2>& points, bool loop)
{
    ASSERT_EQ(fixture->GetType(), b2Shape::e_chain);
    EXPECT_EQ(fixture->GetDensity(), 0.0f);
    const b2ChainShape* chain = static_cast<const b2ChainShape*>(fixture->GetShape());
    // A loop stores its first vertex again at the end.
    ASSERT_EQ(chain->m_count, int32(points.size()) + (loop ? 1 : 0));
    // Compares the given points in order; the closing vertex of a loop is covered by the count
    // above.
    for (size_t i = 0; i < points.size(); ++i)
        ExpectVec(chain->m_vertices[i], points[i].x, points[i].y, "chain vertex");
    EXPECT_NE(compat::GetTwin(fixture), nullptr) << "solid from both sides";
}

TEST(CharacterCollisionWorld, GroundPiecesInOrderThenFourCharactersAndTheRunner)
{
    auto scene = BuildScene<CharacterCollision>("Character Collision");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    // Eighteen fixtures: fifteen that draw, plus the hidden twins that
    // make the chain and the two loops solid from both sides.
    ExpectCounts(world, 12, 18, 0);

    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    // Guards the fixed indices below: 0 is the scene's ground body, 1 to 6 the ground pieces, 7 to
    // 10 the characters and 11 the runner.
    ASSERT_EQ(bodies.size(), 12u);
    EXPECT_EQ(bodies[0], scene->m_groundBody);

    ExpectStaticAt(bodies[1], 0.0f, 0.0f);
    std::vector<b2Fixture*> ground = VisibleFixtures(bodies[1]);
    ASSERT_EQ(ground.size(), 1u);
    ExpectTwoSidedEdge(ground[0], b2Vec2(-20.0f, 0.0f), b2Vec2(20.0f, 0.0f));

    ExpectStaticAt(bodies[2], 0.0f, 0.0f);
    std::vector<b2Fixture*> collinear = VisibleFixtures(bodies[2]);
    ASSERT_EQ(collinear.size(), 3u);
    // The three edges lie end to end at y = 1, from -8 to -6, -6 to -4 and -4 to -2.
    for (int i = 0; i < 3; ++i)
        ExpectTwoSidedEdge(collinear[i], b2Vec2(-8.0f + 2.0f * i, 1.0f), b2Vec2(-6.0f + 2.0f * i, 1.0f));

    // The body is turned by pi / 4, while the vertices below are in its own frame. In the world,
    // (5, 7) therefore lies near (-1.41, 8.49).
    ExpectStaticAt(bodies[3], 0.0f, 0.0f, 0.7853982f);
    std::vector<b2Fixture*> chain = VisibleFixtures(bodies[3]);
    ASSERT_EQ(chain.size(), 1u);
    ExpectTwoSidedChain(chain[0], {b2Vec2(5.0f, 7.0f), b2Vec2(6.0f, 8.0f), b2Vec2(7.0f, 8.0f), b2Vec2(8.0f, 7.0f)},
                        false);

    ExpectStaticAt(bodies[4], 0.0f, 0.0f);
    std::vector<b2Fixture*> boxes = VisibleFixtures(bodies[4]);
    ASSERT_EQ(boxes.size(), 3u);
    // Centres 2 apart and half widths of 1 make the boxes touch, spanning 3 to 5, 5 to 7 and 7 to
    // 9 with level tops at y = 4.
    for (int i = 0; i < 3; ++i) {
        ExpectAxisBox(boxes[i], 1.0f, 1.0f, b2Vec2(4.0f + 2.0f * i, 3.0f));
        EXPECT_EQ(boxes[i]->GetDensity(), 0.0f);
    }

    ExpectStaticAt(bodies[5], 0.0f, 0.0f);
    std::vector<b2Fixture*> square = VisibleFixtures(bodies[5]);
    ASSERT_EQ(square.size(), 1u);
    ExpectTwoSidedChain(square[0], {b2Vec2(-1.0f, 3.0f), b2Vec2(1.0f, 3.0f), b2Vec2(1.0f, 5.0f), b2Vec2(-1.0f, 5.0f)},
                        true);

    // The loop's points are relative to this position, so its local (6, 0) is (-4, 4) in the
    // world.
    ExpectStaticAt(bodies[6], -10.0f, 4.0f);
    std::vector<b2Fixture*> edgeLoop = VisibleFixtures(bodies[6]);
    ASSERT_EQ(edgeLoop.size(), 1u);
    ExpectTwoSidedChain(edgeLoop[0],
                        {b2Vec2(0.0f, 0.0f), b2Vec2(6.0f, 0.0f), b2Vec2(6.0f, 2.0f), b2Vec2(4.0f, 1.0f),
                         b2Vec2(2.0f, 2.0f), b2Vec2(0.0f, 2.0f), b2Vec2(-2.0f, 2.0f), b2Vec2(-4.0f, 3.0f),
                         b2Vec2(-6.0f, 2.0f), b2Vec2(-6.0f, 0.0f)},
                        true);

    const b2Vec2 characterAt[4] = {b2Vec2(-3.0f, 8.0f), b2Vec2(-5.0f, 5.0f), b2Vec2(-5.0f, 8.0f), b2Vec2(3.0f, 5.0f)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "character " << char('a' + i));
        b2Body* body = bodies[7 + i];
        ExpectDynamicAt(body, characterAt[i].x, characterAt[i].y);
        EXPECT_TRUE(body->IsFixedRotation());
        EXPECT_FALSE(body->IsSleepingAllowed());
        b2Fixture* fixture = body->GetFixtureList();
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 20.0f);
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.2f);
    }
    ExpectAxisBox(bodies[7]->GetFixtureList(), 0.5f, 0.5f);
    ExpectAxisBox(bodies[8]->GetFixtureList(), 0.25f, 0.25f);
    std::vector<b2Vec2> hexagon;
    // Six corners at radius 0.5, one every 60 degrees, starting with (0.5, 0) and (0.25, 0.433).
    for (int i = 0; i < 6; ++i)
        hexagon.push_back(0.5f * b2Vec2(std::cos(i * b2_pi / 3.0f), std::sin(i * b2_pi / 3.0f)));
    ExpectPolygonCorners(bodies[9]->GetFixtureList(), hexagon);
    ExpectCircle(bodies[10]->GetFixtureList(), 0.5f);

    b2Body* runner = bodies[11];
    EXPECT_EQ(runner, scene->m_runner);
    // At x = -7 the runner is above the slope of the edge loop from local (4, 1) to (2, 2), whose
    // height there is 5.5 in the world. Its lowest point starts at 5.75.
    ExpectDynamicAt(runner, -7.0f, 6.0f);
    EXPECT_FALSE(runner->IsFixedRotation()) << "the runner rolls";
    EXPECT_FALSE(runner->IsSleepingAllowed());
    ExpectCircle(runner->GetFixtureList(), 0.25f);
    EXPECT_FLOAT_EQ(runner->GetFixtureList()->GetDensity(), 20.0f);
    EXPECT_FLOAT_EQ(runner->GetFixtureList()->GetFriction(), 1.0f);
}

TEST(DumpShellWorld, TelescopingArmHingedInAClosedBoxWithoutGravity)
{
    auto scene = BuildScene<DumpShell>("Dump Shell");
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    // Six fixtures are one polygon on each arm body and the four walls; none of them is a twin, so
    // the walls can be listed without filtering.
    ExpectCounts(world, 4, 6, 2);
    ExpectVec(world->GetGravity(), 0.0f, 0.0f, "gravity");

    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    EXPECT_EQ(bodies[0], scene->m_groundBody);
    b2Body* outer = bodies[1];
    b2Body* inner = bodies[2];
    b2Body* box = bodies[3];

    struct ArmCase
    {
        b2Body* body;
        float32 x;
        std::vector<b2Vec2> corners;
    };
    // The corners are in body coordinates. In the world the outer piece spans x from about 6.14 to
    // 13.24 and the inner one from about 0.53 to 7.76, so the two overlap from the start.
    const ArmCase arms[2] = {
        {outer, 13.043478f, {b2Vec2(-6.9f, -0.3f), b2Vec2(0.2f, -0.3f), b2Vec2(0.2f, 0.2f), b2Vec2(-6.9f, 0.2f)}},
        {inner, 0.84782606f,
         {b2Vec2(-0.3228f, -0.2957f), b2Vec2(6.8859f, -0.3641f), b2Vec2(6.9076f, 0.3272f), b2Vec2(-0.3228f, 0.2826f)}},
    };
    for (const ArmCase& arm : arms) {
        SCOPED_TRACE(testing::Message() << "arm body at x = " << arm.x);
        ExpectDynamicAt(arm.body, arm.x, 2.5f);
        EXPECT_FLOAT_EQ(arm.body->GetLinearDamping(), 0.5f);
        EXPECT_FLOAT_EQ(arm.body->GetAngularDamping(), 0.5f);
        b2Fixture* fixture = arm.body->GetFixtureList();
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 1.0f);
        EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.5f);
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 10.0f);
        // These are Box2D's default filter values, which let the pieces collide with everything;
        // it is the joints that turn off collision between the bodies they connect.
        EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0001);
        EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
        EXPECT_EQ(fixture->GetFilterData().groupIndex, 0);
        ExpectPolygonCorners(fixture, arm.corners);
    }

    ExpectStaticAt(box, 0.0f, 0.0f);
    std::vector<b2Fixture*> walls = FixturesInCreationOrder(box);
    ASSERT_EQ(walls.size(), 4u);
    const float32 w = 44.52174f, h = 16.695652f;
    const b2Vec2 ends[4][2] = {{b2Vec2(w, h), b2Vec2(w, 0.0f)},
                               {b2Vec2(0.0f, h), b2Vec2(0.0f, 0.0f)},
                               {b2Vec2(0.0f, h), b2Vec2(w, h)},
                               {b2Vec2(0.0f, 0.0f), b2Vec2(w, 0.0f)}};
    // In order: right, left, top and bottom wall.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "wall " << i);
        ExpectTwoSidedEdge(walls[i], ends[i][0], ends[i][1]);
        EXPECT_FLOAT_EQ(walls[i]->GetFriction(), 10.0f);
        EXPECT_EQ(walls[i]->GetRestitution(), 0.0f);
        EXPECT_FLOAT_EQ(RadiusOf(walls[i]), 0.01f);
    }

    // The joint list holds the newest joint first.
    b2Joint* hinge = world->GetJointList();
    // The hinge was created after the slider, so it comes first in the list and the slider follows
    // it.
    ASSERT_NE(hinge, nullptr);
    b2Joint* slider = hinge->GetNext();
    ASSERT_NE(slider, nullptr);

    ASSERT_EQ(slider->GetType(), e_prismaticJoint);
    b2PrismaticJoint* prismatic = static_cast<b2PrismaticJoint*>(slider);
    EXPECT_EQ(prismatic->GetBodyA(), inner);
    EXPECT_EQ(prismatic->GetBodyB(), outer);
    // Needed because the two arm pieces overlap: colliding, they would be pushed apart.
    EXPECT_FALSE(prismatic->GetCollideConnected());
    ExpectVec(prismatic->GetLocalAnchorA(), 0.0f, 0.0f, "slider anchor A");
    // The distance between the two bodies, 0.84782606 - 13.043478, which puts both anchors on the
    // same world point and makes the starting translation zero.
    ExpectVec(prismatic->GetLocalAnchorB(), -12.195652f, 0.0f, "slider anchor B");
    // The axis points left, so moving the outer piece 5 to the right reads as a translation of -5.
    // The limits of -20 and 0 thus let the arm lengthen by up to 20 but not get shorter than it
    // was built.
    ExpectVec(prismatic->GetLocalAxisA(), -1.0f, 0.0f, "slider axis, normalised");
    EXPECT_EQ(prismatic->GetReferenceAngle(), 0.0f);
    EXPECT_TRUE(prismatic->IsLimitEnabled());
    EXPECT_FLOAT_EQ(prismatic->GetLowerLimit(), -20.0f);
    EXPECT_FLOAT_EQ(prismatic->GetUpperLimit(), 0.0f);
    // A motor with target speed 0 works as a brake, resisting sliding with a force of at most 10.
    EXPECT_TRUE(prismatic->IsMotorEnabled());
    EXPECT_FLOAT_EQ(prismatic->GetMaxMotorForce(), 10.0f);
    EXPECT_EQ(prismatic->GetMotorSpeed(), 0.0f);
    EXPECT_NEAR(prismatic->GetJointTranslation(), 0.0f, 1e-5f) << "built at its upper limit";

    ASSERT_EQ(hinge->GetType(), e_revoluteJoint);
    b2RevoluteJoint* revolute = static_cast<b2RevoluteJoint*>(hinge);
    EXPECT_EQ(revolute->GetBodyA(), inner);
    EXPECT_EQ(revolute->GetBodyB(), box);
    EXPECT_FALSE(revolute->GetCollideConnected());
    ExpectVec(revolute->GetLocalAnchorA(), 0.0f, 0.0f, "hinge anchor A");
    // The box sits unturned at the origin, so this local anchor is also a world point: the inner
    // piece's own position, about which it turns.
    ExpectVec(revolute->GetLocalAnchorB(), 0.84782606f, 2.5f, "hinge anchor B");
    EXPECT_EQ(revolute->GetReferenceAngle(), 0.0f);
    EXPECT_FALSE(revolute->IsLimitEnabled());
    EXPECT_EQ(revolute->GetLowerLimit(), 0.0f);
    EXPECT_EQ(revolute->GetUpperLimit(), 0.0f);
    EXPECT_FALSE(revolute->IsMotorEnabled());
    EXPECT_EQ(revolute->GetMotorSpeed(), 0.0f);
    EXPECT_EQ(revolute->GetMaxMotorTorque(), 0.0f);
}

} // namespace
