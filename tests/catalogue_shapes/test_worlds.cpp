// The worlds the six shape and query scenes build, and the drop templates.
#include "scenes/catalogue/shapes/compound_shapes.h"
#include "scenes/catalogue/shapes/convex_hull.h"
#include "scenes/catalogue/shapes/edge_shapes.h"
#include "scenes/catalogue/shapes/poly_shapes.h"
#include "scenes/catalogue/shapes/ray_cast.h"
#include "scenes/catalogue/shapes/shape_editing.h"
#include "tests/catalogue_shapes/shapes_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Checks each scene's world as it stands right after building, before any frame runs. A test
// builds the scene by title, lists its bodies in creation order and addresses them by index: 0 is
// m_groundBody, 1 the scene's own floor where it has one, and the moving bodies follow. The Expect
// helpers then compare types, poses, vertices and densities. For the two scenes that use random
// numbers, the test works out the expected values first and builds afterwards, so the order of
// draws here has to match the scene's.
void ExpectStaticAtOrigin(const b2Body* body)
{
    EXPECT_EQ(body->GetType(), b2_staticBody);
    ExpectVec(body->GetPosition(), 0.0f, 0.0f, "ground position");
    EXPECT_EQ(body->GetAngle(), 0.0f);
}

// The scene's own ground: a static body at the origin whose only fixture is
// the edge from (-40, 0) to (40, 0), created right after m_groundBody.
void ExpectStandardFloorWorld(::Test* scene)
{
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    // At least two, not exactly two, so a scene with further bodies could use this helper as well.
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_GE(bodies.size(), 2u);
    EXPECT_EQ(bodies[0], scene->m_groundBody);
    EXPECT_EQ(scene->m_groundBody->GetFixtureList(), nullptr) << "m_groundBody stays bare";
    ExpectStaticAtOrigin(bodies[1]);
    std::vector<b2Fixture*> fixtures = FixturesInCreationOrder(bodies[1]);
    ASSERT_EQ(fixtures.size(), 1u);
    ExpectTwoSidedEdge(fixtures[0], b2Vec2(-40.0f, 0.0f), b2Vec2(40.0f, 0.0f));
}

// A polygon holds exactly these vertices, in any order (Set reorders them).
void ExpectVertices(const b2PolygonShape& polygon, const std::vector<b2Vec2>& expected)
{
    // With equal counts, finding each expected vertex proves the two sets are the same, provided
    // the expected vertices lie further apart than the tolerance. The early return also avoids a
    // run of misleading "missing" messages.
    ASSERT_EQ(polygon.m_count, int32(expected.size()));
    for (const b2Vec2& v : expected) {
        bool found = false;
        for (int32 i = 0; i < polygon.m_count; ++i)
            found = found || Near(polygon.m_vertices[i], v, 1e-6f);
        EXPECT_TRUE(found) << "vertex (" << v.x << ", " << v.y << ") missing";
    }
}

// ---- the drop templates, the same in the three drop scenes ---------------

const char* const kDropScenes[] = {"Polygon Shapes", "Edge Shapes", "Ray-Cast"};

// The parameter is a scene title. The tests reach the scene through its DropRingTest base, so one
// set of checks serves three different scene classes.
class DropTemplates : public testing::TestWithParam<const char*>
{
};

TEST_P(DropTemplates, FourPolygonsAndACircle)
{
    std::unique_ptr<DropRingTest> scene = BuildScene<DropRingTest>(GetParam());
    ASSERT_TRUE(scene);
    ExpectVertices(scene->m_dropPolygons[0], {b2Vec2(-0.5f, 0.0f), b2Vec2(0.5f, 0.0f), b2Vec2(0.0f, 1.5f)});
    ExpectVertices(scene->m_dropPolygons[1], {b2Vec2(-0.1f, 0.0f), b2Vec2(0.1f, 0.0f), b2Vec2(0.0f, 1.5f)});
    // An octagon one unit wide, standing on y = 0. Its bottom side runs from x = -0.2071 to
    // 0.2071, a length of 0.4142, and each cut corner takes 0.5 - 0.2071 = 0.2929 off both
    // directions.
    ExpectVertices(scene->m_dropPolygons[2],
                   {b2Vec2(0.20710677f, 0.0f), b2Vec2(0.5f, 0.2928932f), b2Vec2(0.5f, 0.70710671f),
                    b2Vec2(0.20710677f, 1.0f), b2Vec2(-0.20710677f, 1.0f), b2Vec2(-0.5f, 0.70710671f),
                    b2Vec2(-0.5f, 0.2928932f), b2Vec2(-0.20710677f, 0.0f)});
    ExpectVertices(scene->m_dropPolygons[3],
                   {b2Vec2(-0.5f, -0.5f), b2Vec2(0.5f, -0.5f), b2Vec2(0.5f, 0.5f), b2Vec2(-0.5f, 0.5f)});
    EXPECT_FLOAT_EQ(scene->m_dropCircle.m_radius, 0.5f);
    ExpectVec(scene->m_dropCircle.m_p, 0.0f, 0.0f, "circle centre");

    // The octagon is regular: eight sides of one length.
    const b2PolygonShape& octagon = scene->m_dropPolygons[2];
    // ExpectVertices ignores order, so this also shows that neighbours in the array are neighbours
    // on the outline. The modulo closes the loop by measuring from vertex 7 back to vertex 0.
    for (int32 i = 0; i < 8; ++i)
        EXPECT_NEAR(b2Distance(octagon.m_vertices[i], octagon.m_vertices[(i + 1) % 8]), 0.41421356f, 1e-6f);
}

// An empty ring means that the next drop goes to slot 0 and no slot holds a body. The ASSERT in
// the loop stops at the first occupied slot.
TEST_P(DropTemplates, TheRingStartsEmpty)
{
    std::unique_ptr<DropRingTest> scene = BuildScene<DropRingTest>(GetParam());
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->m_nextSlot, 0);
    for (int i = 0; i < DropRingTest::e_slotCount; ++i)
        ASSERT_EQ(scene->m_dropped[i], nullptr) << "slot " << i;
}

// GoogleTest accepts only letters, digits and underscores in parameter names, and they must be
// unique. Dropping the rest turns "Ray-Cast" into "RayCast" and "Polygon Shapes" into
// "PolygonShapes".
INSTANTIATE_TEST_SUITE_P(ThreeScenes, DropTemplates, testing::ValuesIn(kDropScenes),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             // The cast to unsigned char matters because isalnum is undefined for
                             // negative values other than EOF, which a plain char may hold.
                             for (const char* c = info.param; *c; ++c)
                                 if (isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// ---- the scenes' worlds ---------------------------------------------------

TEST(PolygonShapesWorld, OnlyTheFloor)
{
    auto scene = BuildScene<PolyShapes>("Polygon Shapes");
    ASSERT_TRUE(scene);
    // The exact count is needed here because ExpectStandardFloorWorld accepts extra bodies.
    EXPECT_EQ(scene->m_world->GetBodyCount(), 2);
    ExpectStandardFloorWorld(scene.get());
}

TEST(RayCastWorld, OnlyTheFloorAndTheRayAtRest)
{
    auto scene = BuildScene<RayCast>("Ray-Cast");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->m_world->GetBodyCount(), 2);
    ExpectStandardFloorWorld(scene.get());
    EXPECT_EQ(scene->m_rayAngle, 0.0f);
    EXPECT_EQ(scene->m_castMode, RayCast::e_castClosest);
    // Pins the numbers behind the other two modes, so reordering the enum fails here even though
    // the starting mode is compared by name.
    EXPECT_EQ(RayCast::e_castAny, 1);
    EXPECT_EQ(RayCast::e_castMultiple, 2);
}

// Edge i covers half a unit of x starting at -20 + 0.5 * i, and both ends lie on y = 2 * cos(x /
// 10 * pi). Eighty edges of 0.5 span 40 units, from -20 to 20, which is two full waves of length
// 20.
TEST(EdgeShapesWorld, EightyEdgesAlongACosineWave)
{
    auto scene = BuildScene<EdgeShapes>("Edge Shapes");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->m_rayAngle, 0.0f);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0], scene->m_groundBody);
    ExpectStaticAtOrigin(bodies[1]);
    std::vector<b2Fixture*> edges = FixturesInCreationOrder(bodies[1]);
    ASSERT_EQ(edges.size(), 80u);

    for (size_t i = 0; i < edges.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "edge " << i);
        ASSERT_EQ(edges[i]->GetType(), b2Shape::e_edge);
        const b2EdgeShape* edge = static_cast<const b2EdgeShape*>(edges[i]->GetShape());
        EXPECT_FALSE(edge->m_oneSided);
        EXPECT_EQ(edges[i]->GetDensity(), 0.0f);
        // Computed from the index instead of summed up, so rounding does not build up on the
        // test's side; the tolerances below leave room for a scene that adds step by step.
        float32 x1 = -20.0f + 0.5f * float32(i);
        EXPECT_NEAR(edge->m_vertex1.x, x1, 1e-5f);
        EXPECT_NEAR(edge->m_vertex2.x, x1 + 0.5f, 1e-5f);
        EXPECT_NEAR(edge->m_vertex1.y, 2.0 * std::cos(x1 / 10.0 * M_PI), 1e-5);
        EXPECT_NEAR(edge->m_vertex2.y, 2.0 * std::cos((x1 + 0.5) / 10.0 * M_PI), 1e-5);
        // Compared exactly, unlike the positions above. Two ends that each pass within 1e-5 of the
        // curve could still leave a small gap between neighbours.
        if (i > 0) {
            const b2EdgeShape* previous = static_cast<const b2EdgeShape*>(edges[i - 1]->GetShape());
            EXPECT_EQ(edge->m_vertex1, previous->m_vertex2) << "the edges join without gaps";
        }
    }
    // Crests at both ends and in the middle, troughs at x = -10 and 10.
    auto vertexAt = [&](int i) { return static_cast<const b2EdgeShape*>(edges[i]->GetShape())->m_vertex1; };
    // The vertexAt helper reads only the start of an edge, so the wave's final point at x = 20 has
    // to come from the second vertex of the last edge. As an example of the checks below, edge 20
    // starts at x = -10, where 2 * cos(-pi) = -2.
    const b2Vec2 last = static_cast<const b2EdgeShape*>(edges.back()->GetShape())->m_vertex2;
    EXPECT_NEAR(vertexAt(0).y, 2.0f, 1e-5f);
    EXPECT_NEAR(vertexAt(20).y, -2.0f, 1e-5f);
    EXPECT_NEAR(vertexAt(40).y, 2.0f, 1e-5f);
    EXPECT_NEAR(vertexAt(60).y, -2.0f, 1e-5f);
    EXPECT_NEAR(last.x, 20.0f, 1e-5f);
    EXPECT_NEAR(last.y, 2.0f, 1e-5f);
}

TEST(ShapeEditingWorld, FloorAndABoxWithoutItsCircle)
{
    auto scene = BuildScene<ShapeEditing>("Shape Editing");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->m_world->GetBodyCount(), 3);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    ExpectStaticAtOrigin(bodies[1]);
    ASSERT_EQ(FixturesInCreationOrder(bodies[1]).size(), 1u);
    ExpectTwoSidedEdge(bodies[1]->GetFixtureList(), b2Vec2(-40.0f, 0.0f), b2Vec2(40.0f, 0.0f));

    b2Body* body = scene->m_editBody;
    EXPECT_EQ(body, bodies[2]);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    ExpectVec(body->GetPosition(), 0.0f, 10.0f, "edit body");
    EXPECT_EQ(body->GetAngle(), 0.0f);
    // The list head is the box fixture and the next check finds nothing behind it, so the body has
    // exactly one fixture.
    ASSERT_EQ(body->GetFixtureList(), scene->m_boxFixture);
    EXPECT_EQ(scene->m_boxFixture->GetNext(), nullptr);
    ASSERT_EQ(scene->m_boxFixture->GetType(), b2Shape::e_polygon);
    ExpectVertices(*static_cast<const b2PolygonShape*>(scene->m_boxFixture->GetShape()),
                   {b2Vec2(-4.0f, -4.0f), b2Vec2(4.0f, -4.0f), b2Vec2(4.0f, 4.0f), b2Vec2(-4.0f, 4.0f)});
    EXPECT_FLOAT_EQ(scene->m_boxFixture->GetDensity(), 10.0f);
    // Follows from the vertices and density above: 8 by 8 is an area of 64, times 10 gives 640.
    EXPECT_FLOAT_EQ(body->GetMass(), 640.0f);
    EXPECT_EQ(scene->m_extraFixture, nullptr);
    EXPECT_FALSE(scene->m_extraIsSensor);
}

// One compound body: dynamic, at position with angle, fixtures checked by
// the caller.
void ExpectCompoundBody(const b2Body* body, float32 x, float32 y, float32 angle)
{
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    ExpectVec(body->GetPosition(), x, y, "body position");
    EXPECT_FLOAT_EQ(body->GetAngle(), angle);
}

// The radius is fixed at 0.5 for all compound circles, while the centre is given in the body's own
// coordinates, not the world's.
void ExpectCircleFixture(const b2Fixture* fixture, float32 cx, float32 cy, float32 density)
{
    // Has to be an ASSERT: the static_cast below is valid only for a circle, and a failure returns
    // before it is reached.
    ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
    const b2CircleShape* circle = static_cast<const b2CircleShape*>(fixture->GetShape());
    EXPECT_FLOAT_EQ(circle->m_radius, 0.5f);
    ExpectVec(circle->m_p, cx, cy, "circle centre");
    EXPECT_EQ(fixture->GetDensity(), density);
}

// The type is asserted before the cast for the same reason as with circles. Vertices are in body
// coordinates and may be listed in any order.
void ExpectPolygonFixture(const b2Fixture* fixture, const std::vector<b2Vec2>& vertices, float32 density)
{
    ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
    ExpectVertices(*static_cast<const b2PolygonShape*>(fixture->GetShape()), vertices);
    EXPECT_EQ(fixture->GetDensity(), density);
}

// The corners of a box of half size (hx, hy) turned by angle about centre.
std::vector<b2Vec2> BoxCorners(float32 hx, float32 hy, b2Vec2 centre = b2Vec2(0.0f, 0.0f), float32 angle = 0.0f)
{
    // The transform rotates a corner first and then moves it by centre. With half size (0.25,
    // 0.5), centre (0, -0.5) and a quarter turn, the corner (0.25, 0.5) becomes (-0.5, 0.25) and
    // then (-0.5, -0.25).
    b2Transform xf(centre, b2Rot(angle));
    return {b2Mul(xf, b2Vec2(-hx, -hy)), b2Mul(xf, b2Vec2(hx, -hy)), b2Mul(xf, b2Vec2(hx, hy)),
            b2Mul(xf, b2Vec2(-hx, hy))};
}

TEST(CompoundShapesWorld, ThreeColumnsOfPairsAndAnOpenBox)
{
    // Repeating with a second seed shows that the poses follow the random sequence and do not
    // merely fit one set of numbers.
    for (unsigned seed : {3u, 1234u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        ExpectedRandom random(seed);
        // Each b2Vec2 is used as a plain pair here: x holds the sideways offset and y the body's
        // angle, not a coordinate.
        b2Vec2 circlePose[10], barPose[10];
        float32 triangleX[10];
        for (int i = 0; i < 10; ++i) {
            circlePose[i].x = random.InRange(-0.1f, 0.1f);
            circlePose[i].y = random.Angle();
        }
        // The columns are drawn one after another, not interleaved, and the offset comes before
        // the angle. Changing either order would give every later body the wrong expected pose.
        for (int i = 0; i < 10; ++i) {
            barPose[i].x = random.InRange(-0.1f, 0.1f);
            barPose[i].y = random.Angle();
        }
        for (int i = 0; i < 10; ++i)
            triangleX[i] = random.InRange(-0.1f, 0.1f);
        // Belongs between the last expected draw and BuildScene, because the scene draws its
        // numbers while it is being built.
        random.HandOver();

        auto scene = BuildScene<CompoundShapes>("Compound Shapes");
        ASSERT_TRUE(scene);
        random.ExpectSceneDrewAsMany();

        std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
        // Two grounds, three columns of ten and one box. The circles therefore sit at indices 2 to
        // 11, the bars at 12 to 21, the triangles at 22 to 31 and the box at 32.
        ASSERT_EQ(bodies.size(), 2u + 31u);
        EXPECT_EQ(bodies[0], scene->m_groundBody);
        ExpectStaticAtOrigin(bodies[1]);
        ASSERT_EQ(FixturesInCreationOrder(bodies[1]).size(), 1u);
        // This floor is longer than the standard one and runs from right to left, so
        // ExpectStandardFloorWorld cannot be used.
        ExpectTwoSidedEdge(bodies[1]->GetFixtureList(), b2Vec2(50.0f, 0.0f), b2Vec2(-50.0f, 0.0f));

        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(testing::Message() << "circle pair " << i);
            b2Body* body = bodies[2 + i];
            // The column stands around x = 5 and rises 2.5 per body, from y = 1.05 for the first
            // to 23.55 for the tenth.
            ExpectCompoundBody(body, circlePose[i].x + 5.0f, 1.05f + 2.5f * i, circlePose[i].y);
            std::vector<b2Fixture*> fixtures = FixturesInCreationOrder(body);
            ASSERT_EQ(fixtures.size(), 2u);
            ExpectCircleFixture(fixtures[0], -0.5f, 0.5f, 2.0f);
            ExpectCircleFixture(fixtures[1], 0.5f, 0.5f, 0.0f);
            // Density 2 times the area pi * 0.5 * 0.5 of one circle. The second circle has density
            // 0, so it collides but adds no mass.
            EXPECT_FLOAT_EQ(body->GetMass(), 2.0f * b2_pi * 0.25f) << "only the first circle weighs";
        }
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(testing::Message() << "crossed bars " << i);
            b2Body* body = bodies[12 + i];
            ExpectCompoundBody(body, barPose[i].x - 5.0f, 1.05f + 2.5f * i, barPose[i].y);
            std::vector<b2Fixture*> fixtures = FixturesInCreationOrder(body);
            ASSERT_EQ(fixtures.size(), 2u);
            ExpectPolygonFixture(fixtures[0], BoxCorners(0.25f, 0.5f), 2.0f);
            // The same bar turned by a quarter and lowered by 0.5, so it lies flat across the
            // lower end of the upright one.
            ExpectPolygonFixture(fixtures[1], BoxCorners(0.25f, 0.5f, b2Vec2(0.0f, -0.5f), 1.5707964f), 2.0f);
        }
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(testing::Message() << "triangle pair " << i);
            b2Body* body = bodies[22 + i];
            ExpectCompoundBody(body, triangleX[i], 2.05f + 2.5f * i, 0.0f);
            std::vector<b2Fixture*> fixtures = FixturesInCreationOrder(body);
            ASSERT_EQ(fixtures.size(), 2u);
            ExpectPolygonFixture(fixtures[0],
                                 {b2Vec2(0.0f, 0.0f), b2Vec2(0.89451921f, 1.7888083f), b2Vec2(0.000057518482f, 1.118034f)},
                                 2.0f);
            // The first triangle with every x negated. Mirroring reverses the winding, which does
            // no harm because vertices are compared as a set.
            ExpectPolygonFixture(
                fixtures[1],
                {b2Vec2(-0.89451921f, 1.7888083f), b2Vec2(0.0f, 0.0f), b2Vec2(-0.000057518482f, 1.118034f)}, 2.0f);
            EXPECT_NEAR(body->GetLocalCenter().x, 0.0f, 1e-6f) << "mirror images balance on the y axis";
        }

        b2Body* box = bodies[32];
        ExpectCompoundBody(box, 0.0f, 2.0f, 0.0f);
        std::vector<b2Fixture*> walls = FixturesInCreationOrder(box);
        ASSERT_EQ(walls.size(), 3u);
        ExpectPolygonFixture(walls[0], BoxCorners(1.5f, 0.15f), 4.0f);
        // A positive angle turns counter-clockwise, so the left wall's top leans outwards, and the
        // right wall mirrors it. The box widens upwards: the right wall's centre line goes from
        // about x = 0.91 at its foot to 1.99 at its top.
        ExpectPolygonFixture(walls[1], BoxCorners(0.15f, 2.7f, b2Vec2(-1.45f, 2.35f), 0.2f), 4.0f);
        ExpectPolygonFixture(walls[2], BoxCorners(0.15f, 2.7f, b2Vec2(1.45f, 2.35f), -0.2f), 4.0f);
    }
}

TEST(ConvexHullWorld, NothingButEightRandomPointsInTheSquare)
{
    for (unsigned seed : {1u, 99u, 31337u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        ExpectedRandom random(seed);
        b2Vec2 expected[8];
        for (b2Vec2& p : expected) {
            // Drawn in two separate statements to fix x before y. As arguments of a single call,
            // their order of evaluation would be left to the compiler.
            float32 x = 10.0f * random.Signed();
            float32 y = 10.0f * random.Signed();
            // Each coordinate is clamped on its own, so a point outside the square lands on its
            // border: a draw of 0.9 scales to 9 and ends at 8, while 0.5 stays at 5.
            p.Set(std::min(8.0f, std::max(-8.0f, x)), std::min(8.0f, std::max(-8.0f, y)));
        }
        random.HandOver();

        auto scene = BuildScene<ConvexHull>("Convex Hull");
        ASSERT_TRUE(scene);
        random.ExpectSceneDrewAsMany();
        EXPECT_EQ(scene->m_world->GetBodyCount(), 1) << "only m_groundBody";
        EXPECT_FALSE(scene->m_autoGenerate);
        // No tolerance is allowed, so the scene has to scale and clamp in the same float
        // arithmetic as the loop above.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(scene->m_hullPoints[i], expected[i]) << "point " << i;
    }
}

} // namespace
